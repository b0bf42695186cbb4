#include "shell/fileops.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "commands.h"
#include "support/desktop_session.h"
#include "support/folder_swap.h"
#include "shell/shell_folders.h"
#include "support/odd_names.h"
#include "support/private_mount.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"
#include "sys/trash.h"

namespace orv::shell {
namespace {

namespace fs = std::filesystem;

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool exists(const std::string& host) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(host, ec));
}

// A private home trash under the temp folder, so the tests and the
// command-line peer never touch the user's own.
class TrashTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  test::ScopedEnv data_{"XDG_DATA_HOME", dir_.host_path("data")};

  std::vector<sys::TrashEntry> mine() {
    std::vector<sys::TrashEntry> out;
    auto all = sys::list_trash();
    EXPECT_TRUE(all);
    for (auto& e : all.value_or(std::vector<sys::TrashEntry>{}))
      if (e.former_path.starts_with(dir_.win())) out.push_back(e);
    return out;
  }
};

// A listing of the bin while an item is on its way to the trash (its record
// written, the item not there yet) leaves that record: the item is in the bin
// once it arrives.
TEST_F(TrashTest, ARecordWhoseItemIsOnItsWayIsNoOrphan) {
  dir_.write("work/a.txt", "A");
  const std::string a = dir_.win_path("work\\a.txt");
  size_t forgotten = 99;
  sys::FaultRule between{"trash_recorded", "", 0, 1};
  // Another thread reads the bin at that moment (a window's list, the folder tree).
  between.act = [&] { std::thread([&] { forgotten = sys::forget_orphan_trash_records(); }).join(); };
  sys::ScopedFault at(between);
  ASSERT_TRUE(sys::move_all_to_trash({a}, now_ms));
  EXPECT_EQ(forgotten, 0u);
  const auto entries = mine();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].former_path, a);
}

TEST_F(TrashTest, RecycleListAndRestore) {
  dir_.write("work/a.txt", "A");
  dir_.write("work/folder/inner.txt", "I");
  std::string a = dir_.win_path("work\\a.txt"), folder = dir_.win_path("work\\folder");
  int64_t before = now_ms();
  ASSERT_EQ(recycle_items(nullptr, {a, folder}), true);
  EXPECT_FALSE(exists(dir_.host_path("work/a.txt")));
  EXPECT_FALSE(exists(dir_.host_path("work/folder")));

  auto entries = mine();
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& e : entries) {
    EXPECT_GE(e.deleted_ms, before / 1000 * 1000);  // the record holds whole seconds
    EXPECT_LE(e.deleted_ms, now_ms());
  }

  // The Recycle Bin folder shows where each item came from, and no file-system path.
  auto listed = list_shell_folder("::{645ff040-5081-101b-9f08-00aa002f954e}");
  ASSERT_TRUE(listed);
  int found = 0;
  for (const auto& s : *listed) {
    if (s.name != "a.txt" && s.name != "folder") continue;
    if (!s.type_text.ends_with(dir_.host_path("work"))) continue;
    ++found;
    EXPECT_EQ(s.type_text, "Deleted from " + dir_.host_path("work"));  // as this machine names it
    EXPECT_FALSE(s.is_filesystem);
    EXPECT_TRUE(s.path.starts_with(kRecycleBinPath));
    EXPECT_EQ(s.is_folder, s.name == "folder");
    EXPECT_EQ(s.size, s.name == "folder" ? 0u : 1u);
    EXPECT_GT(s.modified_ms, 0);
  }
  EXPECT_EQ(found, 2);

  auto restored = restore_recycled_items(nullptr, {{a, before}, {folder, before}});
  ASSERT_TRUE(restored);
  EXPECT_EQ(*restored, (std::vector<std::string>{a, folder}));
  EXPECT_EQ(test::read_file(dir_.host_path("work/a.txt")), "A");
  EXPECT_EQ(test::read_file(dir_.host_path("work/folder/inner.txt")), "I");
  EXPECT_TRUE(mine().empty());
}

// What goes to the trash of another volume (a tmpfs here: no block device
// under it) is listed from there and comes back. Needs a mount namespace of
// its own (root); skipped elsewhere.
TEST_F(TrashTest, TheTrashOfAVolumeWithoutADeviceIsListedAndRestored) {
  dir_.mkdir("ram");
  auto problem = test::on_private_tmpfs(dir_.host_path("ram"), [&]() -> std::string {
    sys::refresh_drives();
    dir_.write("ram/work/a.txt", "A");
    const std::string a = dir_.win_path("ram\\work\\a.txt");
    const int64_t before = now_ms();
    if (!recycle_items(nullptr, {a})) return "not recycled";
    // Into the volume's own trash, as the desktop's tools put it.
    const std::string uid = std::to_string(::geteuid());
    if (!exists(dir_.host_path("ram/.Trash-" + uid + "/files/a.txt"))) return "not in the volume's trash";
    auto entries = mine();
    if (entries.size() != 1 || entries[0].former_path != a) return "listed: " + std::to_string(entries.size());
    auto restored = restore_recycled_items(nullptr, {{a, before}});
    if (!restored || *restored != std::vector<std::string>{a}) return "not restored";
    if (test::read_file(dir_.host_path("ram/work/a.txt")) != "A" || !mine().empty()) return "not back";
    return "";
  });
  if (!problem) GTEST_SKIP() << "no mount namespace with a tmpfs here";
  EXPECT_EQ(*problem, "");
}

// Items of any name go to the Recycle Bin, list there under their names and
// the real characters of their folder, and come back byte for byte.
TEST_F(TrashTest, EveryNameRecyclesListsAndRestores) {
  test::write_odd_files(dir_.host_path("12:30 odd"));
  std::string folder = sys::to_windows(dir_.host_path("12:30 odd")).value();
  std::vector<std::string> items;
  std::vector<std::pair<std::string, int64_t>> back;
  int64_t before = now_ms();
  for (const auto& n : test::odd_names()) {
    items.push_back(folder + "\\" + sys::name_from_host(n.host));
    back.push_back({items.back(), before});
  }
  ASSERT_EQ(recycle_items(nullptr, items), true);
  EXPECT_TRUE(test::host_names_in(dir_.host_path("12:30 odd")).empty());
  auto listed = list_shell_folder("::{645ff040-5081-101b-9f08-00aa002f954e}");
  ASSERT_TRUE(listed);
  std::vector<std::string> names;
  for (const auto& s : *listed)
    if (s.type_text == "Deleted from " + dir_.host() + "/12:30 odd") names.push_back(s.name);  // as this machine names it
  std::vector<std::string> want;
  for (const auto& n : test::odd_names()) want.push_back(sys::name_from_host(n.host));
  std::sort(names.begin(), names.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names, want);
  std::vector<RecycledItem> recycled;
  for (const auto& [p, t] : back) recycled.push_back({p, t});
  auto restored = restore_recycled_items(nullptr, recycled);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->size(), items.size());
  EXPECT_TRUE(test::holds_odd_files(dir_.host_path("12:30 odd")));
}

TEST_F(TrashTest, RoundTripsWithTheCommandLineTools) {
  ORV_NEED_PROGRAMS("/usr/bin/trash-put");
  // What the desktop's tool put there, we list and restore.
  dir_.write("their file.txt", "theirs");
  int64_t before = now_ms();
  ASSERT_EQ(std::system(("trash-put '" + dir_.host_path("their file.txt") + "'").c_str()), 0);
  int64_t after = now_ms();
  std::string theirs = dir_.win_path("their file.txt");
  auto entries = mine();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].former_path, theirs);
  EXPECT_GE(entries[0].deleted_ms, before / 1000 * 1000);  // the record holds whole seconds
  EXPECT_LE(entries[0].deleted_ms, after);
  auto restored = restore_recycled_items(nullptr, {{theirs, before}});
  ASSERT_TRUE(restored);
  EXPECT_EQ(*restored, std::vector<std::string>{theirs});
  EXPECT_EQ(test::read_file(dir_.host_path("their file.txt")), "theirs");

  // What we put there, the desktop's tool lists and restores.
  dir_.write("our%file.txt", "ours");
  ASSERT_EQ(recycle_items(nullptr, {dir_.win_path("our%file.txt")}), true);
  std::string listing = test::command_output("trash-list");
  EXPECT_NE(listing.find(dir_.host_path("our%file.txt")), std::string::npos) << listing;
  ASSERT_EQ(std::system(("cd '" + dir_.host() + "' && echo 0 | trash-restore >/dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(test::read_file(dir_.host_path("our%file.txt")), "ours");
  EXPECT_TRUE(mine().empty());
}

// The bin path of the item recycled from `former` (as the bin lists it).
std::string bin_path_of(const std::string& former) {
  auto entries = sys::list_trash();
  if (!entries) return {};
  for (const auto& e : *entries)
    if (e.former_path == former) return std::string(kRecycleBinPath) + "\\" + e.item_path;
  return {};
}

// Putting items of the bin back: a free place, a taken one, a former folder
// that is gone, an item already gone from the bin; then a taken place kept
// both ways or replaced.
TEST_F(TrashTest, BinItemsGoBackOrSayWhyNot) {
  struct Case {
    const char* what;
    std::function<void(const std::string& former)> before;  // after the recycle, before the restore
    const char* outcome;                                     // "restored", "taken", "failed"
  };
  const std::vector<Case> cases = {
      {"its place is free", [](const std::string&) {}, "restored"},
      {"something took its place", [&](const std::string& former) { dir_.write(former, "new one"); }, "taken"},
      {"its folder is gone", [&](const std::string&) { fs::remove_all(dir_.host_path("work")); }, "restored"},
      {"it left the bin", [&](const std::string&) {
         auto e = mine();
         for (const auto& entry : e) fs::remove_all(*sys::to_host(entry.item_path));
       }, "failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_.host_path("work"));
    dir_.write("work/a.txt", "A");
    const std::string a = dir_.win_path("work\\a.txt");
    ASSERT_EQ(recycle_items(nullptr, {a}), true);
    const std::string bin = bin_path_of(a);
    ASSERT_FALSE(bin.empty());
    EXPECT_TRUE(is_recycle_bin_item(bin));
    ASSERT_TRUE(recycle_bin_entry(bin));
    c.before("work/a.txt");
    BinRestoreOutcome out = restore_bin_items({bin});
    const std::string outcome = !out.restored.empty() ? "restored" : !out.taken.empty() ? "taken" : "failed";
    EXPECT_EQ(outcome, c.outcome);
    if (outcome == "restored") {
      EXPECT_EQ(out.restored, std::vector<std::string>{a});
      EXPECT_EQ(test::read_file(dir_.host_path("work/a.txt")), "A");
      EXPECT_FALSE(recycle_bin_entry(bin)) << "its record is gone with it";
    }
    if (outcome == "taken") {
      EXPECT_TRUE(recycle_bin_entry(bin)) << "it stays in the bin";
    }
    (void)sys::forget_orphan_trash_records();
    for (const auto& e : mine()) (void)sys::restore_from_trash(e, e.former_path + ".left");
  }
}

// Another process renames the folder items go back to away after a few of
// them and puts a link to a folder outside in its place: none lands outside,
// and those left stay in the bin, named with why.
TEST_F(TrashTest, BinItemsNeverGoBackThroughAFolderSwappedForALink) {
  constexpr int kItems = 6, kSwapAfter = 2;
  test::fill_folder(dir_.host_path("work/d"), kItems, "inside");
  fs::create_directories(dir_.host_path("outside"));
  std::vector<std::string> bins;
  for (int i = 0; i < kItems; ++i) {
    const std::string item = dir_.win_path("work\\d\\f" + std::to_string(i));
    ASSERT_EQ(recycle_items(nullptr, {item}), true);
    bins.push_back(bin_path_of(item));
    ASSERT_FALSE(bins.back().empty());
  }
  // The swap comes as the item after the first few goes back (which goes where the folder went).
  sys::FaultRule swap{"trash_restore", dir_.win_path("work\\d"), 0, 1, kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(test::swap_for_link(dir_.host_path("work/d"), dir_.host_path("outside"))); };
  sys::ScopedFault at(swap);
  BinRestoreOutcome out = restore_bin_items(bins);
  EXPECT_TRUE(fs::is_empty(dir_.host_path("outside")));
  EXPECT_EQ(out.restored.size(), size_t(kSwapAfter + 1));
  EXPECT_TRUE(out.taken.empty());
  ASSERT_EQ(out.failed.size(), size_t(kItems - kSwapAfter - 1));
  for (size_t i = 0; i < out.failed.size(); ++i) {
    EXPECT_EQ(out.failed[i].first, bins[kSwapAfter + 1 + i]);
    EXPECT_EQ(out.failed[i].second, "A folder on its way was moved or replaced meanwhile, so it isn't put back there.");
    EXPECT_TRUE(recycle_bin_entry(out.failed[i].first)) << "it stays in the bin";
  }
  EXPECT_EQ(test::intact_files(dir_.host_path("work/d.away"), kItems, "inside"), kSwapAfter + 1);
  fs::remove(dir_.host_path("work/d"));
  fs::rename(dir_.host_path("work/d.away"), dir_.host_path("work/d"));
  for (const auto& e : mine()) (void)sys::restore_from_trash(e, e.former_path + ".left");
}

// The same swap while items whose place is taken go back beside what is
// there or replace it, and while an undo puts recycled items back: nothing
// outside is removed, nor does an item land there; those after the swap stay
// in the bin, named with why.
TEST_F(TrashTest, TakenPlacesAndUndoNeverReachThroughAFolderSwappedForALink) {
  constexpr int kItems = 6, kSwapAfter = 2;
  enum class Way { KeepBoth, Replace, Undo };
  for (const Way way : {Way::KeepBoth, Way::Replace, Way::Undo}) {
    SCOPED_TRACE(way == Way::KeepBoth ? "keep both" : way == Way::Replace ? "replace" : "undo");
    fs::remove_all(dir_.host_path("work"));
    fs::remove_all(dir_.host_path("outside"));
    test::fill_folder(dir_.host_path("work/d"), kItems, "inside");
    test::fill_folder(dir_.host_path("outside"), kItems, "outside");
    std::vector<RecycledItem> recycled;
    for (int i = 0; i < kItems; ++i) {
      const std::string item = dir_.win_path("work\\d\\f" + std::to_string(i));
      recycled.push_back({item, now_ms()});
      ASSERT_EQ(recycle_items(nullptr, {item}), true);
      // What took its place meanwhile.
      if (way != Way::Undo) dir_.write("work/d/f" + std::to_string(i), "there");
    }
    std::vector<sys::TrashEntry> entries;
    for (const auto& r : recycled) {
      auto entry = recycle_bin_entry(bin_path_of(r.former_path));
      ASSERT_TRUE(entry);
      entries.push_back(*entry);
    }
    // The swap comes as the item after the first few goes back (which goes
    // where the folder went), or as what is in its place is removed.
    sys::FaultRule swap{way == Way::Replace ? "delete" : "trash_restore", dir_.win_path("work\\d"), 0, 1, kSwapAfter};
    swap.act = [&] { ASSERT_TRUE(test::swap_for_link(dir_.host_path("work/d"), dir_.host_path("outside"))); };
    sys::ScopedFault at(swap);
    const std::string why = "A folder on its way was moved or replaced meanwhile, so it isn't put back there.";
    if (way == Way::Undo) {
      auto restored = restore_recycled_items(nullptr, recycled);
      ASSERT_FALSE(restored);
      EXPECT_EQ(restored.error().message(), why);
    } else {
      auto put = restore_bin_items_anyway(entries, way == Way::Replace);
      ASSERT_EQ(put.size(), size_t(kItems));
      for (int i = 0; i < kItems; ++i) {
        const std::string name = "f" + std::to_string(i);
        if (i > kSwapAfter) {
          ASSERT_FALSE(put[size_t(i)]) << i;
          EXPECT_EQ(put[size_t(i)].error().message(), why);
          EXPECT_FALSE(bin_path_of(recycled[size_t(i)].former_path).empty()) << "it stays in the bin";
          continue;
        }
        ASSERT_TRUE(put[size_t(i)]) << i;
        EXPECT_EQ(*put[size_t(i)], dir_.win_path("work\\d\\" + (way == Way::Replace ? name : name + " (2)")));
      }
    }
    EXPECT_EQ(test::intact_files(dir_.host_path("outside"), kItems, "outside"), kItems);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.host_path("outside")), fs::directory_iterator()), kItems);
    // The first few and the one the swap came with went back where the folder went.
    int back = 0;
    for (int i = 0; i < kItems; ++i) {
      const std::string name = "work/d.away/f" + std::to_string(i);
      if (test::read_file(dir_.host_path(way == Way::KeepBoth ? name + " (2)" : name)) ==
          "inside " + std::to_string(i))
        ++back;
    }
    EXPECT_EQ(back, kSwapAfter + 1);
    fs::remove(dir_.host_path("work/d"));
    fs::rename(dir_.host_path("work/d.away"), dir_.host_path("work/d"));
    for (const auto& e : mine()) (void)sys::restore_from_trash(e, e.former_path + ".left");
  }
}

TEST_F(TrashTest, ATakenPlaceKeepsBothOrIsReplaced) {
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replace" : "keep both");
    fs::remove_all(dir_.host_path("work"));
    dir_.write("work/a.txt", "old");
    const std::string a = dir_.win_path("work\\a.txt");
    ASSERT_EQ(recycle_items(nullptr, {a}), true);
    dir_.write("work/a.txt", "there");
    auto put = restore_bin_item_anyway(bin_path_of(a), replace);
    ASSERT_TRUE(put);
    EXPECT_EQ(*put, replace ? a : dir_.win_path("work\\a (2).txt"));
    EXPECT_EQ(test::read_file(dir_.host_path(replace ? "work/a.txt" : "work/a (2).txt")), "old");
    if (!replace) {
      EXPECT_EQ(test::read_file(dir_.host_path("work/a.txt")), "there");
    }
    EXPECT_TRUE(mine().empty());
  }
}

// An item moved out of the trash's files by anyone leaves its record behind
// until the next look, which removes it; records with their item stay.
TEST_F(TrashTest, RecordsOfItemsMovedOutGo) {
  dir_.write("work/a.txt", "A");
  dir_.write("work/b.txt", "B");
  ASSERT_EQ(recycle_items(nullptr, {dir_.win_path("work\\a.txt"), dir_.win_path("work\\b.txt")}), true);
  auto entries = mine();
  ASSERT_EQ(entries.size(), 2u);
  const std::string info = *sys::to_host(entries[0].item_path);
  fs::rename(info, dir_.host_path("moved out"));
  const std::string record = entries[0].trash_folder + "/info/" + entries[0].id + ".trashinfo";
  EXPECT_TRUE(exists(record));
  EXPECT_EQ(sys::forget_orphan_trash_records(), 1u);
  EXPECT_FALSE(exists(record));
  EXPECT_EQ(mine().size(), 1u);
  EXPECT_EQ(sys::forget_orphan_trash_records(), 0u);
}

TEST(RecycledEntryChoice, ClosestQualifyingEntryOnce) {
  const int64_t t = 1'700'000'000'000;
  struct Case {
    const char* what;
    std::vector<int64_t> times;
    std::vector<bool> taken;
    int want;
  } cases[] = {
      {"the closest, not the latest", {t - 1000, t + 60'000}, {false, false}, 0},
      {"later deletions qualify", {t + 5000}, {false}, 0},
      {"2.5 s before is too early", {t - 2500}, {false}, -1},
      {"2 s before still counts", {t - 2000}, {false}, 0},
      {"equal times: the one listed last", {t + 10, t + 10}, {false, false}, 1},
      {"equal distance: the one listed last", {t - 100, t + 100}, {false, false}, 1},
      {"an entry is handed out once", {t, t + 50'000}, {true, false}, 1},
      {"an unreadable time never matches", {0}, {false}, -1},
      {"nothing to choose from", {}, {}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(choose_recycled_entry(c.times, c.taken, t), c.want) << c.what;
}

TEST_F(TrashTest, RestoreTakesTheVersionOfTheRecordedTime) {
  std::string a = dir_.win_path("a.txt");
  const int64_t t1 = now_ms() - 600'000, t2 = now_ms() - 300'000;
  dir_.write("a.txt", "first");
  ASSERT_TRUE(sys::move_all_to_trash({a}, [&] { return int64_t(t1); }));
  dir_.write("a.txt", "second");
  ASSERT_TRUE(sys::move_all_to_trash({a}, [&] { return int64_t(t2); }));

  // Undoing the older deletion brings back the older version.
  auto restored = restore_recycled_items(nullptr, {{a, t1}});
  ASSERT_TRUE(restored);
  EXPECT_EQ(*restored, std::vector<std::string>{a});
  EXPECT_EQ(test::read_file(dir_.host_path("a.txt")), "first");

  // The same former path asked twice: each entry once; the taken place gives
  // the second a free name, and the former path is still reported.
  dir_.write("b.txt", "one");
  ASSERT_TRUE(sys::move_all_to_trash({dir_.win_path("b.txt")}, [&] { return int64_t(t1); }));
  restored = restore_recycled_items(nullptr, {{a, t2}, {a, t2}, {dir_.win_path("b.txt"), t1}});
  ASSERT_TRUE(restored);
  EXPECT_EQ(*restored, (std::vector<std::string>{a, dir_.win_path("b.txt")}));
  EXPECT_EQ(test::read_file(dir_.host_path("a (2).txt")), "second");
  EXPECT_EQ(test::read_file(dir_.host_path("b.txt")), "one");

  // Nothing matches: an empty answer.
  restored = restore_recycled_items(nullptr, {{dir_.win_path("never.txt"), t1}});
  ASSERT_TRUE(restored);
  EXPECT_TRUE(restored->empty());
}

TEST_F(TrashTest, AMissingFormerFolderFailsTheWholeRestore) {
  const int64_t t = now_ms() - 10'000;
  dir_.write("keep.txt", "k");
  dir_.write("gone/x.txt", "x");
  ASSERT_TRUE(sys::move_all_to_trash({dir_.win_path("keep.txt")}, [&] { return int64_t(t); }));
  ASSERT_TRUE(sys::move_all_to_trash({dir_.win_path("gone\\x.txt")}, [&] { return int64_t(t); }));
  fs::remove(dir_.host_path("gone"));
  auto restored =
      restore_recycled_items(nullptr, {{dir_.win_path("keep.txt"), t}, {dir_.win_path("gone\\x.txt"), t}});
  ASSERT_FALSE(restored);
  EXPECT_EQ(restored.error().code, sys::ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(exists(dir_.host_path("keep.txt")));  // nothing moved
  EXPECT_EQ(mine().size(), 2u);
}

// A batch looks its trash up once: each item still gets its own record and
// deletion time, a trash folder removed between two items is made again, and
// the first failure stops the batch with the items before it gone.
TEST_F(TrashTest, ABatchRecordsEachItemAndFindsItsTrashAgain) {
  for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt"}) dir_.write(std::string("work/") + n, n);
  const int64_t base = now_ms() - 3'600'000;
  std::vector<std::string> items;
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) items.push_back(dir_.win_path(std::string("work\\") + n));
  int calls = 0;
  auto clock = [&] {
    // Before the third item the whole trash goes away.
    if (++calls == 3) fs::remove_all(dir_.host_path("data/Trash"));
    return base + (calls - 1) * 5'000;
  };
  ASSERT_TRUE(sys::move_all_to_trash(items, clock));
  EXPECT_EQ(calls, 3);
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) EXPECT_FALSE(exists(dir_.host_path(std::string("work/") + n))) << n;
  auto entries = mine();
  ASSERT_EQ(entries.size(), 1u);  // a and b went with the removed trash
  EXPECT_EQ(entries[0].former_path, items[2]);
  EXPECT_EQ(entries[0].deleted_ms, (base + 10'000) / 1000 * 1000);
  EXPECT_EQ(test::read_file(dir_.host_path("data/Trash/files/c.txt")), "c.txt");

  // Two items in one batch, a second apart: each record has its own time.
  dir_.write("work/a.txt", "again");
  calls = 0;
  ASSERT_TRUE(sys::move_all_to_trash({dir_.win_path("work\\a.txt"), dir_.win_path("work\\d.txt")}, clock));
  entries = mine();
  ASSERT_EQ(entries.size(), 3u);
  for (const auto& e : entries) {
    if (e.former_path == dir_.win_path("work\\a.txt")) {
      EXPECT_EQ(e.deleted_ms, base / 1000 * 1000);
    }
    if (e.former_path == dir_.win_path("work\\d.txt")) {
      EXPECT_EQ(e.deleted_ms, (base + 5'000) / 1000 * 1000);
    }
  }

  // A failure in the middle: the item before it went, the ones after stay.
  for (const char* n : {"e.txt", "g.txt"}) dir_.write(std::string("work/") + n, n);
  calls = 0;
  auto r = sys::move_all_to_trash(
      {dir_.win_path("work\\e.txt"), dir_.win_path("work\\f.txt"), dir_.win_path("work\\g.txt")}, clock);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, sys::ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(exists(dir_.host_path("work/e.txt")));
  EXPECT_TRUE(exists(dir_.host_path("work/g.txt")));
  EXPECT_EQ(mine().size(), 4u);
}

TEST_F(TrashTest, RecycleChecksEveryPathFirst) {
  dir_.write("a.txt");
  auto r = recycle_items(nullptr, {dir_.win_path("a.txt"), dir_.win_path("missing.txt")});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, sys::ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(exists(dir_.host_path("a.txt")));
  sys::ScopedFault denied({"trash", dir_.win_path("a.txt"), sys::ERROR_ACCESS_DENIED});
  r = recycle_items(nullptr, {dir_.win_path("a.txt")});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, sys::ERROR_ACCESS_DENIED);
  EXPECT_TRUE(mine().empty());
}

TEST_F(TrashTest, TrashRecordsAreSharedWithOtherTools) {
  // Names with spaces, percent signs and non-ASCII letters survive the record.
  dir_.write("Ünïcode 100%.txt", "u");
  std::string p = dir_.win_path("Ünïcode 100%.txt");
  ASSERT_TRUE(sys::move_all_to_trash({p}, [&] { return int64_t(now_ms()); }));
  auto entries = mine();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].former_path, p);
  std::string info = test::read_file(dir_.host_path("data/Trash/info/" + entries[0].id + ".trashinfo"));
  EXPECT_NE(info.find("Path=" + sys::trash_path_encode(dir_.host_path("Ünïcode 100%.txt"))), std::string::npos);
  EXPECT_NE(info.find("%C3%9Cn%C3%AFcode%20100%25.txt"), std::string::npos) << info;
  EXPECT_EQ(sys::trash_path_decode("%2Fa%20b%zz%4"), "/a b%zz%4");
}

TEST(ShellFileOps, CopyMoveAndDelete) {
  test::TempDir dir;
  dir.write("src/a.txt", "new");
  dir.write("src/tree/one.txt", "1");
  dir.write("dst/a.txt", "old");
  dir.write("dst/tree/two.txt", "2");
  std::string src = dir.win_path("src"), dst = dir.win_path("dst");

  // A missing second source: nothing at all is copied.
  auto r = copy_or_move_items(nullptr, {{src + "\\a.txt", dst, "copy.txt"}, {src + "\\nope", dst, ""}}, false);
  ASSERT_FALSE(r);
  EXPECT_FALSE(exists(dir.host_path("dst/copy.txt")));

  // Copies replace files without asking and merge folders.
  r = copy_or_move_items(nullptr, {{src + "\\a.txt", dst, ""}, {src + "\\tree", dst, ""}}, false);
  ASSERT_EQ(r, true);
  EXPECT_EQ(test::read_file(dir.host_path("dst/a.txt")), "new");
  EXPECT_TRUE(exists(dir.host_path("dst/tree/one.txt")));
  EXPECT_TRUE(exists(dir.host_path("dst/tree/two.txt")));
  EXPECT_TRUE(exists(dir.host_path("src/tree/one.txt")));

  // A move under a new name; a folder can't go into itself.
  r = copy_or_move_items(nullptr, {{src + "\\a.txt", dst, "moved.txt"}}, true);
  ASSERT_EQ(r, true);
  EXPECT_FALSE(exists(dir.host_path("src/a.txt")));
  EXPECT_EQ(test::read_file(dir.host_path("dst/moved.txt")), "new");
  r = copy_or_move_items(nullptr, {{src, src + "\\tree", ""}}, false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, sys::ERROR_INVALID_PARAMETER);

  // Permanent deletion checks every path first.
  r = delete_items(nullptr, {dst, dir.win_path("missing")});
  ASSERT_FALSE(r);
  EXPECT_TRUE(exists(dir.host_path("dst/tree/two.txt")));
  ASSERT_EQ(delete_items(nullptr, {dst}), true);
  EXPECT_FALSE(exists(dir.host_path("dst")));
}

}  // namespace
}  // namespace orv::shell
