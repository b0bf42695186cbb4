// The other local job kinds end to end through the engine on real folders:
// their rows, file-log rows and undo records, and undo bringing the files
// back (compared by content hash).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "job_run.h"
#include "support/folder_swap.h"
#include "support/locations.h"
#include "core/properties.h"
#include "jobs/attributes.h"
#include "jobs/job_json.h"
#include "jobs/metadata_stream.h"
#include "jobs/undo.h"
#include "records/options.h"
#include "shell/propstore.h"
#include "shell/test_hooks.h"
#include "store/jobs.h"
#include "store/labels.h"
#include "sys/faults.h"
#include "sys/file_storage.h"
#include "sys/files.h"
#include "sys/item_settings.h"
#include "sys/test_hooks.h"
#include "vfs/archive_kind.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using test::JobRun;
using test::read_host;
using test::tree_hashes;

using test::TrashRun;
using test::bmp_bytes;


TEST(RecycleJob, RecyclesLogsAndUndoTakesTheItemsBack) {
  TrashRun t;
  t.dir.write("w/a.txt", "a");
  t.dir.write("w/sub/b.txt", "b");
  t.dir.write("w/stay.txt", "s");
  auto before = tree_hashes(t.host("w"));
  std::string id;
  auto f = t.run(spec::Recycle{locs({t.win("w\\a.txt"), t.win("w\\sub")})}, &id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Moved 2 items to the Recycle Bin");
  EXPECT_EQ(t.row(id, "kind"), "recycle");
  EXPECT_EQ(t.log(id), (std::vector<std::string>{"recycle|" + t.win("w\\a.txt") + "||ok|",
                                                 "recycle|" + t.win("w\\sub") + "||ok|"}));
  EXPECT_EQ(t.undo_action(id), "recycle");
  EXPECT_FALSE(fs::exists(t.host("w/a.txt")));
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(tree_hashes(t.host("w")), before);
}

TEST(RecycleJob, AFailingBatchStillRecordsWhatWent) {
  TrashRun t;
  t.dir.write("w/a.txt", "a");
  t.dir.write("w/b.txt", "b");
  sys::ScopedFault refused({"trash", t.win("w\\b.txt"), sys::ERROR_ACCESS_DENIED, -1});
  std::string id;
  auto f = t.run(spec::Recycle{locs({t.win("w\\a.txt"), t.win("w\\b.txt")})}, &id);
  EXPECT_TRUE(f.failed);
  // What went, and the item it failed at, by its path.
  const bool a_went = !fs::exists(t.host("w/a.txt"));
  EXPECT_EQ(f.text, std::string(a_went ? "Moved 1 item to the Recycle Bin. " : "") + "Couldn't move " +
                        t.host("w/b.txt") + " to the Recycle Bin: Access is denied.");
  EXPECT_EQ(t.row(id, "state"), "failed");
  // Whatever went to the Trash is logged and can be taken back.
  std::vector<std::string> went;
  if (a_went) went.push_back("recycle|" + t.win("w\\a.txt") + "||ok|");
  EXPECT_EQ(t.undo_action(id), went.empty() ? "" : "recycle");
  went.push_back("recycle|" + t.win("w\\b.txt") + "||failed|Access is denied.");
  EXPECT_EQ(t.log(id), went);
  EXPECT_TRUE(fs::exists(t.host("w/b.txt")));
}

TEST(DeleteJobs, PermanentDeletionAndDeletionByName) {
  TrashRun t;
  t.dir.write("w/a.tmp", "1");
  t.dir.write("w/b.txt", "2");
  t.dir.write("w/deep/c.bak", "3");
  t.dir.write("elsewhere/d.tmp", "4");
  fs::create_directory_symlink(t.host("elsewhere"), t.host("w/jump"));
  std::string id;
  auto byname = t.run(spec::DeleteByName{locs({t.win("w")}), "*.tmp; *.bak"}, &id);
  EXPECT_EQ(byname.text, "Moved 2 items to the Recycle Bin");
  EXPECT_TRUE(fs::exists(t.host("elsewhere/d.tmp")));  // the link to a folder is not entered
  EXPECT_FALSE(fs::exists(t.host("w/a.tmp")));
  auto none = t.run(spec::DeleteByName{locs({t.win("w")}), " *.zzz"}, &id);
  EXPECT_EQ(none.text, "No files named  *.zzz here");
  EXPECT_EQ(t.row(id, "state"), "");  // no row

  auto del = t.run(spec::Delete{locs({t.win("w\\b.txt"), t.win("w\\deep")})}, &id);
  EXPECT_EQ(del.text, "Permanently deleted 2 items");
  EXPECT_EQ(t.row(id, "kind"), "delete");
  EXPECT_EQ(t.log(id).size(), 2u);
  EXPECT_EQ(t.undo_action(id), "");
  EXPECT_FALSE(fs::exists(t.host("w/deep")));
}

TEST(WipeJob, OverwritesRemovesAndLeavesLinkTargetsAndHardLinkedFiles) {
  JobRun t;
  t.dir.write("w/big.bin", std::string((5 << 20) / 2, 'x'));
  t.dir.write("w/empty.bin", "");
  t.dir.write("w/ro.txt", "read only");
  ASSERT_EQ(::chmod(t.host("w/ro.txt").c_str(), 0444), 0);
  t.dir.write("target/keep.txt", "precious");
  fs::create_symlink(t.host("target/keep.txt"), t.host("w/file-link"));
  fs::create_directory_symlink(t.host("target"), t.host("w/folder-link"));
  std::string id;
  auto f = t.run(spec::Wipe{locs({t.win("w")})}, &id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Wiped 1 item");
  EXPECT_EQ(t.row(id, "kind"), "secure_delete");
  EXPECT_EQ(t.log(id).size(), 5u);
  EXPECT_FALSE(fs::exists(t.host("w")));
  EXPECT_EQ(read_host(t.host("target/keep.txt")), "precious");

  // A file with another hard link is not overwritten.
  t.dir.write("h/shared.txt", "shared");
  fs::create_hard_link(t.host("h/shared.txt"), t.host("other-name.txt"));
  auto h = t.run(spec::Wipe{locs({t.win("h\\shared.txt")})}, &id);
  EXPECT_TRUE(h.failed);
  EXPECT_EQ(h.text, "Wiped 0 items; 1 item couldn't be wiped");
  EXPECT_EQ(read_host(t.host("other-name.txt")), "shared");
  EXPECT_EQ(t.row(id, "state"), "failed");

  // A named pipe is neither waited on nor written to: it can't be wiped.
  ASSERT_EQ(::mkfifo(t.host("pipe").c_str(), 0600), 0);
  auto p = t.run(spec::Wipe{locs({t.win("pipe")})}, &id);
  EXPECT_TRUE(p.failed);
  EXPECT_EQ(p.text, "Wiped 0 items; 1 item couldn't be wiped");
  EXPECT_TRUE(fs::exists(t.host("pipe")));
}

// Another process swapping a folder of the tree for a link to a folder
// outside it, while the walk runs, never gets files outside deleted or
// overwritten.
TEST(WipeJob, AndDeleteNeverFollowAFolderSwappedForALink) {
  constexpr int kFiles = 60;
  for (bool wipe : {true, false}) {
    for (int trial = 0; trial < (wipe ? 4 : 10); ++trial) {
      TrashRun t;
      orv::test::fill_folder(t.host("outside"), kFiles, "outside");
      for (int k = 0; k < 3; ++k) orv::test::fill_folder(t.host("w/sub" + std::to_string(k)), kFiles, "inside");
      {
        orv::test::FolderSwapper racer(t.host("w/sub1"), t.host("outside"));
        while (racer.swaps() < 3) std::this_thread::yield();
        if (wipe)
          (void)t.run(spec::Wipe{locs({t.win("w")})});
        else
          (void)t.run(spec::Delete{locs({t.win("w")})});
      }
      ASSERT_EQ(orv::test::intact_files(t.host("outside"), kFiles, "outside"), kFiles)
          << (wipe ? "wipe" : "delete") << ", trial " << trial;
    }
  }
}

TEST(StoredJobs, NoPasswordOfAServerAddressIsStored) {
  JobRun t;
  const std::string address = "ftp://me:secret@host/x";
  std::string id;
  for (JobSpec spec : std::vector<JobSpec>{spec::Wipe{locs({address})}, spec::Attributes{{}, locs({address})},
                                           spec::Link{locs({address}), loc(t.win("")), vfs::LinkKind::Symbolic}}) {
    auto f = t.run(spec, &id);
    std::string kept = f.title + f.text + t.row(id, "settings") + t.row(id, "error");
    for (const auto& line : t.log(id)) kept += line;
    EXPECT_EQ(kept.find("secret"), std::string::npos) << kept;
    EXPECT_NE(t.row(id, "settings").find("ftp://me@host/x"), std::string::npos) << t.row(id, "settings");
  }
}

// Another process renames the folder items are moved into away after a few
// of them and puts a link to a folder outside in its place: none lands
// outside, nor is a folder made there, and the job names those it didn't move.
TEST(RenameJobs, NothingIsMovedIntoAFolderSwappedForALinkMidway) {
  JobRun t;
  constexpr int kItems = 6, kSwapAt = 3;
  std::vector<PathPair> pairs;
  for (int i = 0; i < kItems; ++i) {
    t.dir.write("w/f" + std::to_string(i), "x");
    // Every other item goes one folder deeper, made as it goes.
    pairs.emplace_back(t.win("w\\f" + std::to_string(i)),
                       t.win(std::string(i % 2 ? "w\\sub\\deep\\f" : "w\\sub\\f") + std::to_string(i)));
  }
  t.dir.mkdir("w/sub");
  t.dir.mkdir("outside");
  // The swap comes as the third item is moved (which goes where the folder went).
  sys::FaultRule swap{"rename", t.win("w"), 0, 1, kSwapAt - 1};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w/sub"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  std::string id;
  auto r = t.run(spec::Rename{loc_pairs(pairs)}, &id);
  EXPECT_TRUE(r.failed);
  EXPECT_TRUE(fs::is_empty(t.host("outside")));
  // The failing item is named by its path.
  EXPECT_EQ(r.text, "Renamed 3 items; 3 didn't (" + t.host("w/f3") +
                        ": A folder on its way was moved or replaced meanwhile, so it isn't moved there)");
  EXPECT_EQ(read_host(t.host("w/sub.away/f0")), "x");
  EXPECT_EQ(read_host(t.host("w/sub.away/deep/f1")), "x");
  EXPECT_EQ(read_host(t.host("w/sub.away/f2")), "x");
  for (int i = kSwapAt; i < kItems; ++i) EXPECT_EQ(read_host(t.host("w/f" + std::to_string(i))), "x") << i;
}

// The same swap while a rename whose names clash (so that every item waits
// under a temporary name first) puts items into new folders below their own
// (a batch rename to names with folders in them): a new folder is swapped
// as the one in it is made, and nothing is made or moved outside; every
// item stays in its folder (one whose name another took meanwhile under
// its temporary name).
TEST(RenameJobs, NoFolderIsMadeThroughAFolderSwappedForALinkWhileNamesClash) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> renames;  // within w, names with folders in them
    std::string swapped;                                        // the folder swapped, below w
    const char* made;                                           // the folder being made at the swap, below w
  };
  const Case cases[] = {
      {"two new folders", {{"a", "b"}, {"b", "n1\\n2\\b"}}, "n1", "n1\\n2"},
      {"each into its own", {{"a", "n1\\n2\\b"}, {"b", "a"}}, "n1", "n1\\n2"},
      {"three deep", {{"a", "b"}, {"b", "n1\\n2\\n3\\a"}}, "n1\\n2", "n1\\n2\\n3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JobRun t;
    t.dir.write("w/a", "inside a");
    t.dir.write("w/b", "inside b");
    t.dir.mkdir("outside");
    std::vector<PathPair> pairs;
    for (const auto& [from, to] : c.renames) pairs.emplace_back(t.win("w\\" + from), t.win("w\\" + to));
    std::string swapped_host = c.swapped;
    std::replace(swapped_host.begin(), swapped_host.end(), '\\', '/');
    sys::FaultRule swap{"mkdir", t.win(std::string("w\\") + c.made), 0, 1};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w/" + swapped_host), t.host("outside"))); };
    sys::ScopedFault at(swap);
    auto r = t.run(spec::Rename{loc_pairs(pairs)});
    EXPECT_TRUE(r.failed) << r.text;
    EXPECT_TRUE(fs::is_empty(t.host("outside")));
    EXPECT_NE(r.text.find("A folder on its way was moved or replaced meanwhile, so it isn't moved there"),
              std::string::npos)
        << r.text;
    for (const char* name : {"a", "b"}) {
      bool found = false;
      for (const auto& e : fs::recursive_directory_iterator(t.host("w")))
        found = found || (e.is_regular_file() && read_host(e.path().string()) == std::string("inside ") + name);
      EXPECT_TRUE(found) << name;
    }
  }
}

// The same swap of the items' own folder while renames that go through
// temporary names (a swap of names, a change of letter case) move the items
// aside: nothing outside is renamed, and every item keeps its name in the
// folder where it went.
TEST(RenameJobs, NamesSwappedOrRecasedNeverReachThroughAFolderSwappedForALink) {
  constexpr int kItems = 4;
  for (const bool recase : {false, true}) {
    SCOPED_TRACE(recase ? "letter case" : "swapped names");
    JobRun t;
    std::vector<PathPair> pairs;
    for (int i = 0; i < kItems; ++i) {
      const std::string name = "f" + std::to_string(i);
      t.dir.write("w/" + name, "inside " + std::to_string(i));
      t.dir.write("outside/" + name, "outside " + std::to_string(i));
      // f0 and f1 swap their names, and so do f2 and f3; or each takes a capital.
      const std::string to = recase ? "F" + std::to_string(i) : "f" + std::to_string(i ^ 1);
      pairs.emplace_back(t.win("w\\" + name), t.win("w\\" + to));
    }
    // The swap comes as the second item is moved aside (which goes where the folder went).
    sys::FaultRule swap{"rename", t.win("w"), 0, 1, 1};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w"), t.host("outside"))); };
    sys::ScopedFault at(swap);
    auto r = t.run(spec::Rename{loc_pairs(pairs)});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(orv::test::intact_files(t.host("outside"), kItems, "outside"), kItems);
    EXPECT_EQ(std::distance(fs::directory_iterator(t.host("outside")), fs::directory_iterator()), kItems);
    EXPECT_EQ(orv::test::intact_files(t.host("w.away"), kItems, "inside"), kItems);
    EXPECT_EQ(std::distance(fs::directory_iterator(t.host("w.away")), fs::directory_iterator()), kItems);
    EXPECT_EQ(r.text, "Couldn't rename " + t.host("w/f2") +
                          ": A folder on its way was moved or replaced meanwhile, so it isn't moved there");
  }
}

// Another process renames the folder a move's undo puts the items back into
// away after a few of them and puts a link to a folder outside in its place:
// none goes outside, and the undo names the first it didn't move back.
TEST(MoveJob, ItsUndoPutsNothingBackThroughAFolderSwappedForALink) {
  JobRun t;
  constexpr int kItems = 6, kSwapAfter = 2;
  orv::test::fill_folder(t.host("w/d"), kItems, "inside");
  t.dir.mkdir("dest");
  t.dir.mkdir("outside");
  std::vector<std::string> sources;
  for (int i = 0; i < kItems; ++i) sources.push_back(t.win("w\\d\\f" + std::to_string(i)));
  auto m = t.run(spec::Move{locs(sources), loc(t.win("dest"))});
  ASSERT_FALSE(m.failed) << m.text;
  // The swap comes as the item after the first few goes back (which goes where the folder went).
  sys::FaultRule swap{"rename", t.win("dest"), 0, 1, kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w/d"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto u = t.undo_last();
  EXPECT_TRUE(u.failed);
  EXPECT_TRUE(fs::is_empty(t.host("outside")));
  EXPECT_EQ(u.text, t.host("w/d/f" + std::to_string(kSwapAfter + 1)) +
                        ": A folder on its way was moved or replaced meanwhile, so it isn't moved there");
  EXPECT_EQ(orv::test::intact_files(t.host("w/d.away"), kItems, "inside"), kSwapAfter + 1);
  EXPECT_EQ(orv::test::intact_files(t.host("dest"), kItems, "inside"), kItems - kSwapAfter - 1);
}

// The same swap of the folder a move's undo takes the items from, as it
// looks whether an item's former place is free: nothing outside of the
// same names is moved back, the item it was looking at comes from the
// folder where it went, and the undo names the first it didn't move back.
TEST(MoveJob, ItsUndoTakesNothingFromAFolderSwappedForALink) {
  JobRun t;
  constexpr int kItems = 6, kSwapAt = 3;
  orv::test::fill_folder(t.host("w/d"), kItems, "inside");
  orv::test::fill_folder(t.host("outside"), kItems, "outside");
  t.dir.mkdir("dest");
  std::vector<std::string> sources;
  for (int i = 0; i < kItems; ++i) sources.push_back(t.win("w\\d\\f" + std::to_string(i)));
  auto m = t.run(spec::Move{locs(sources), loc(t.win("dest"))});
  ASSERT_FALSE(m.failed) << m.text;
  sys::FaultRule swap{"stat", t.win("w\\d\\f" + std::to_string(kSwapAt)), 0, 1};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("dest"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto u = t.undo_last();
  EXPECT_TRUE(u.failed);
  EXPECT_EQ(orv::test::intact_files(t.host("outside"), kItems, "outside"), kItems);
  EXPECT_EQ(std::distance(fs::directory_iterator(t.host("outside")), fs::directory_iterator()), kItems);
  EXPECT_EQ(u.text, t.host("dest/f" + std::to_string(kSwapAt + 1)) +
                        ": A folder on its way was moved or replaced meanwhile, so it isn't moved there");
  EXPECT_EQ(orv::test::intact_files(t.host("w/d"), kItems, "inside"), kSwapAt + 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(t.host("w/d")), fs::directory_iterator()), kSwapAt + 1);
  EXPECT_EQ(orv::test::intact_files(t.host("dest.away"), kItems, "inside"), kItems - kSwapAt - 1);
}

// The same swap while the undo of a move cut short across volumes inside
// the folders it made takes them away, once empty, the deepest first: the
// swap comes as the deeper one goes, and empty folders of their names
// outside both stay.
TEST(MoveJob, ItsUndoRemovesNoFolderThroughAFolderSwappedForALink) {
  JobRun t;
  t.dir.write("src/two/deep/a", "a");
  t.dir.write("src/two/deep/b", "b");
  t.dir.mkdir("dest");
  t.dir.mkdir("outside/two/deep");
  {
    sys::ScopedFault across({"rename", t.win("src\\two"), sys::ERROR_NOT_SAME_DEVICE, -1});
    // The second file fails, whichever of them comes first.
    sys::ScopedFault full({"copy_file", t.win("src\\two\\deep"), sys::ERROR_DISK_FULL, 1, 1});
    auto m = t.run(spec::Move{locs({t.win("src\\two")}), loc(t.win("dest"))});
    ASSERT_TRUE(m.failed) << m.text;
  }
  ASSERT_EQ(std::distance(fs::directory_iterator(t.host("dest/two/deep")), fs::directory_iterator()), 1);
  sys::FaultRule swap{"rmdir", t.win("dest\\two\\deep"), 0, 1};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("dest"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  (void)t.undo_last();
  EXPECT_TRUE(fs::is_directory(t.host("outside/two/deep")));
  EXPECT_EQ(read_host(t.host("src/two/deep/a")), "a");
  EXPECT_EQ(read_host(t.host("src/two/deep/b")), "b");
  // The deeper one went by its name where its folder went; the one above it stays there.
  EXPECT_FALSE(fs::exists(t.host("dest.away/two/deep")));
  EXPECT_TRUE(fs::is_directory(t.host("dest.away/two")));
}

// Another process renames the first of the nested new folders a job makes
// away as it makes the next one and puts a link to a folder outside in its
// place: that one goes where the folder went, no folder is made outside,
// and the job says why it stopped.
TEST(NewFoldersJob, NoFolderIsMadeInAFolderSwappedForALinkMidway) {
  JobRun t;
  // A base that isn't there yet is made with them, from the nearest folder that is.
  auto missing = t.run(spec::NewFolders{loc(t.win("m\\base")), {"x\\y"}});
  EXPECT_EQ(missing.text, "Made 4 folders");
  EXPECT_TRUE(fs::is_directory(t.host("m/base/x/y")));
  t.dir.mkdir("w");
  t.dir.mkdir("outside");
  // The swap comes as the second folder is made.
  sys::FaultRule swap{"mkdir", t.win("w\\n1"), 0, 1, 1};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w/n1"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto f = t.run(spec::NewFolders{loc(t.win("w")), {"n1\\n2\\n3"}});
  EXPECT_TRUE(f.failed);
  EXPECT_TRUE(fs::is_empty(t.host("outside")));
  EXPECT_EQ(f.text, "Couldn't make the folder after making 2 folders: A folder on its way was moved or replaced "
                    "meanwhile, so no folder is made there");
  EXPECT_TRUE(fs::is_empty(t.host("w/n1.away/n2")));
}

// The same swap while the undo of new folders, or of a rename into folders
// it made, removes those folders, the deepest first: the swap comes as the
// deeper one goes, and empty folders of their names outside both stay.
TEST(RenameJobs, TheirUndosRemoveNoFolderThroughAFolderSwappedForALink) {
  for (bool renamed : {false, true}) {
    JobRun t;
    t.dir.write("w/f", "x");
    t.dir.mkdir("outside/n1/n2");
    auto made = renamed ? t.run(spec::Rename{loc_pairs({{t.win("w\\f"), t.win("w\\n1\\n2\\f")}})})
                        : t.run(spec::NewFolders{loc(t.win("w")), {"n1\\n2"}});
    ASSERT_FALSE(made.failed) << made.text;
    ASSERT_TRUE(fs::is_directory(t.host("w/n1/n2")));
    sys::FaultRule swap{"rmdir", t.win("w\\n1\\n2"), 0, 1};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w"), t.host("outside"))); };
    sys::ScopedFault at(swap);
    (void)t.undo_last();
    EXPECT_TRUE(fs::is_directory(t.host("outside/n1/n2"))) << renamed;
    if (renamed) {
      EXPECT_EQ(read_host(t.host("w.away/f")), "x");
    }
    // The deeper one went by its name where its folder went; the one above it stays there.
    EXPECT_FALSE(fs::exists(t.host("w.away/n1/n2"))) << renamed;
    EXPECT_TRUE(fs::is_directory(t.host("w.away/n1"))) << renamed;
  }
}

// Another process swaps the folder items leave for a link to a folder
// outside as the folder they go into is made, before the first of them
// moves: in a rename into another folder and in the undo of one, nothing
// outside of the same names is moved, and every item stays where it was.
TEST(RenameJobs, NothingIsTakenFromAFolderSwappedForALink) {
  constexpr int kItems = 4;
  for (const bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "undo of a rename" : "rename");
    JobRun t;
    orv::test::fill_folder(t.host("w/from"), kItems, "inside");
    orv::test::fill_folder(t.host("outside"), kItems, "outside");
    std::vector<PathPair> pairs;
    for (int i = 0; i < kItems; ++i)
      pairs.emplace_back(t.win("w\\from\\f" + std::to_string(i)), t.win("w\\to\\f" + std::to_string(i)));
    // The undo moves them back from the folder the rename made into one
    // that has gone since, made again as they go back.
    std::string left = "w/from", made = "w\\to";
    if (undo) {
      auto r = t.run(spec::Rename{loc_pairs(pairs)});
      ASSERT_FALSE(r.failed) << r.text;
      fs::remove(t.host("w/from"));
      left = "w/to";
      made = "w\\from";
    }
    sys::FaultRule swap{"mkdir", t.win(made), 0, 1};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host(left), t.host("outside"))); };
    sys::ScopedFault at(swap);
    auto r = undo ? t.undo_last() : t.run(spec::Rename{loc_pairs(pairs)});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(orv::test::intact_files(t.host("outside"), kItems, "outside"), kItems);
    EXPECT_EQ(std::distance(fs::directory_iterator(t.host("outside")), fs::directory_iterator()), kItems);
    EXPECT_EQ(orv::test::intact_files(t.host(left + ".away"), kItems, "inside"), kItems);
    EXPECT_TRUE(fs::is_empty(t.host(undo ? "w/from" : "w/to")));
    const std::string why = "A folder on its way was moved or replaced meanwhile, so it isn't moved there";
    EXPECT_EQ(r.text, undo ? "Renamed 0 items back; 4 couldn't be (f3: " + why + ")"
                           : "Couldn't rename " + t.host("w/from/f0") + ": " + why);
  }
}

// Another process swaps the folder a copy went into for a link to a folder
// outside while its undo sends the copies to the Recycle Bin: none outside
// goes, and the undo says how many went before it stopped and where.
TEST(CopyJob, ItsUndoRecyclesNothingThroughAFolderSwappedForALink) {
  TrashRun t;
  constexpr int kItems = 6, kSwapAfter = 2;
  orv::test::fill_folder(t.host("src"), kItems, "inside");
  orv::test::fill_folder(t.host("outside"), kItems, "outside");
  t.dir.mkdir("dest");
  std::vector<std::string> sources;
  for (int i = 0; i < kItems; ++i) sources.push_back(t.win("src\\f" + std::to_string(i)));
  auto c = t.run(spec::Copy{locs(sources), loc(t.win("dest"))});
  ASSERT_FALSE(c.failed) << c.text;
  // The swap comes as the copy after the first few goes (which goes from where the folder went).
  sys::FaultRule swap{"trash", t.win("dest"), 0, 1, kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("dest"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto u = t.undo_last();
  EXPECT_TRUE(u.failed);
  EXPECT_EQ(orv::test::intact_files(t.host("outside"), kItems, "outside"), kItems);
  EXPECT_EQ(u.text, "Removed 3 items; " + t.host("dest/f" + std::to_string(kSwapAfter + 1)) +
                        ": A folder on its way was moved or replaced meanwhile, so nothing is deleted there");
  for (int i = 0; i < kItems; ++i)
    EXPECT_EQ(fs::exists(t.host("dest.away/f" + std::to_string(i))), i > kSwapAfter) << i;
}

// The same swap while the undo of a copy cut short inside a folder it made
// takes the copies back and then that folder, once empty: an empty folder
// of its name outside stays.
TEST(CopyJob, ItsUndoRemovesNoFolderThroughAFolderSwappedForALink) {
  TrashRun t;
  constexpr int kItems = 5;
  orv::test::fill_folder(t.host("src/new"), kItems, "inside");
  t.dir.mkdir("dest");
  t.dir.mkdir("outside/new");
  {
    sys::ScopedFault unreadable({"copy_data", t.win("src\\new\\f3"), sys::ERROR_READ_FAULT});
    auto c = t.run_answering(spec::Copy{locs({t.win("src\\new")}), loc(t.win("dest"))}, FailureChoice::Stop);
    ASSERT_TRUE(c.failed) << c.text;
  }
  // Those listed before the unreadable one were copied.
  const int copied = orv::test::intact_files(t.host("dest/new"), kItems, "inside");
  ASSERT_GE(copied, 1);
  // The swap comes as the last copy goes (which goes from the folder held).
  sys::FaultRule swap{"trash", t.win("dest\\new"), 0, 1, copied - 1};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("dest"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  (void)t.undo_last();
  EXPECT_TRUE(fs::is_directory(t.host("outside/new")));
  EXPECT_TRUE(fs::is_directory(t.host("dest.away/new")));
  EXPECT_TRUE(fs::is_empty(t.host("dest.away/new")));
}

// The same swap while the undo of a copy whose conflicts were answered
// "Rename existing" gives the items renamed aside their names back: nothing
// outside is renamed, and the undo names the first it left.
TEST(CopyJob, ItsUndoRenamesNothingBackThroughAFolderSwappedForALink) {
  TrashRun t;
  constexpr int kItems = 6, kSwapAfter = 2;
  orv::test::fill_folder(t.host("src"), kItems, "new");
  orv::test::fill_folder(t.host("dest"), kItems, "there");
  // What a rename back through the link would rename outside.
  for (int i = 0; i < kItems; ++i) t.dir.write("outside/f" + std::to_string(i) + " (2)", "outside");
  const auto outside = tree_hashes(t.host("outside"));
  std::vector<std::string> sources;
  for (int i = 0; i < kItems; ++i) sources.push_back(t.win("src\\f" + std::to_string(i)));
  std::string id = t.start(spec::Copy{locs(sources), loc(t.win("dest"))});
  ASSERT_TRUE(t.conflict(id));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::RenameExisting, {}, true});
  ASSERT_TRUE(t.events->wait_finished(id));
  ASSERT_EQ(t.events->finished(id)->text, "Copied 6 items");
  // The names go back last first; the swap comes as the one after the first few goes back.
  sys::FaultRule swap{"rename", t.win("dest"), 0, 1, kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("dest"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto u = t.undo_last();
  EXPECT_TRUE(u.failed);
  EXPECT_EQ(tree_hashes(t.host("outside")), outside);
  const int first_left = kItems - kSwapAfter - 2;
  EXPECT_EQ(u.text, "Undid copy of 6 items; " + t.host("dest/f" + std::to_string(first_left) + " (2)") +
                        ": A folder on its way was moved or replaced meanwhile, so it isn't moved there");
  // Those renamed back have their names again, in the folder where it went.
  EXPECT_EQ(orv::test::intact_files(t.host("dest.away"), kItems, "there"), kSwapAfter + 1);
  for (int i = 0; i <= first_left; ++i)
    EXPECT_EQ(read_host(t.host("dest.away/f" + std::to_string(i) + " (2)")), "there " + std::to_string(i)) << i;
}

TEST(RenameJobs, RenamesNewFoldersAndLinksAreUndone) {
  JobRun t;
  t.dir.write("w/a.txt", "a");
  t.dir.write("w/b.txt", "b");
  t.dir.write("w/c.txt", "c");
  auto before = tree_hashes(t.host("w"));
  std::string id;
  // A swap, a case change and a move into a new sub-folder, with one missing item.
  auto r = t.run(spec::Rename{loc_pairs({{t.win("w\\a.txt"), t.win("w\\b.txt")},
                               {t.win("w\\b.txt"), t.win("w\\a.txt")},
                               {t.win("w\\c.txt"), t.win("w\\sub\\C.txt")},
                               {t.win("w\\gone.txt"), t.win("w\\x.txt")}})},
                 &id);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.text, "Renamed 3 items; 1 didn't (" + t.host("w/gone.txt") + ": It's no longer there)");
  EXPECT_EQ(read_host(t.host("w/a.txt")), "b");
  EXPECT_EQ(read_host(t.host("w/sub/C.txt")), "c");
  EXPECT_EQ(t.log(id).size(), 4u);
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(tree_hashes(t.host("w")), before);

  auto nf = t.run(spec::NewFolders{loc(t.win("w")), {"A", "A\\B", "a.txt"}}, &id);
  EXPECT_EQ(nf.text, "Made 2 folders (1 already there)");
  EXPECT_EQ(nf.select, std::vector<std::string>{"A"});
  EXPECT_EQ(t.undo_last().failed, false);
  EXPECT_EQ(tree_hashes(t.host("w")), before);
  auto exists = t.run(spec::NewFolders{loc(t.win("w")), {"a.txt"}}, &id);
  EXPECT_EQ(exists.text, "“a.txt” already exists");
  EXPECT_EQ(t.row(id, "state"), "done");

  // A name that would step out of the folder makes nothing, anywhere.
  for (const char* escape : {"..\\out", "A\\..\\..\\out", "../out", "C:out", "A\\.\\B"}) {
    auto out = t.run(spec::NewFolders{loc(t.win("w")), {"fine", escape}}, &id);
    EXPECT_TRUE(out.failed) << escape;
    EXPECT_EQ(out.text, std::string("The name ") + escape + " can't be used here");
    EXPECT_EQ(t.row(id, "state"), "failed");
    EXPECT_FALSE(std::filesystem::exists(t.host("out"))) << escape;
    EXPECT_FALSE(std::filesystem::exists(t.host("w/fine"))) << escape;
  }

  auto l1 = t.run(spec::Link{locs({t.win("w\\a.txt")}), loc(t.win("w")), vfs::LinkKind::Symbolic}, &id);
  EXPECT_EQ(l1.text, "Made 1 symbolic link");
  EXPECT_EQ(l1.select, std::vector<std::string>{"a link.txt"});
  auto l2 = t.run(spec::Link{locs({t.win("w\\a.txt")}), loc(t.win("w")), vfs::LinkKind::Hard});
  EXPECT_EQ(l2.select, std::vector<std::string>{"a link (2).txt"});
  EXPECT_FALSE(t.undo_last().failed);
  EXPECT_FALSE(t.undo_last().failed);
  EXPECT_EQ(tree_hashes(t.host("w")), before);
}

// The list selects what each rename made in its item's folder: the new name,
// or the new sub-folder the item went into; items of a deeper folder too.
TEST(RenameJobs, TheListSelectsTheFirstStepOfEachNewName) {
  JobRun t;
  for (const char* f : {"w/a.txt", "w/b.txt", "w/c.txt", "w/d/e.txt"}) t.dir.write(f, "x");
  auto r = t.run(spec::Rename{loc_pairs({{t.win("w\\a.txt"), t.win("w\\a2.txt")},
                               {t.win("w\\b.txt"), t.win("w\\sub\\b.txt")},
                               {t.win("w\\c.txt"), t.win("w\\sub\\c.txt")},
                               {t.win("w\\d\\e.txt"), t.win("w\\d\\f.txt")}})});
  EXPECT_FALSE(r.failed) << r.text;
  EXPECT_EQ(r.select, (std::vector<std::string>{"a2.txt", "sub", "sub", "f.txt"}));
  EXPECT_EQ(read_host(t.host("w/sub/c.txt")), "x");
}

// A rename of more items than the log takes in one write: every pair is in
// the log once, in the order renamed, the failure after them, the row says
// how many were done, and the undo takes back every one.
TEST(RenameJobs, ALargeRenameLogsEveryPairInOrderAndUndoesThemAll) {
  JobRun t;
  constexpr int kCount = 2600;
  std::vector<PathPair> pairs;
  std::vector<std::string> want;
  for (int i = 0; i < kCount; ++i) {
    const std::string n = std::to_string(i);
    t.dir.write("w/f" + n + ".txt", n);
    pairs.emplace_back(t.win("w\\f" + n + ".txt"), t.win("w\\g" + n + ".txt"));
    want.push_back("rename|" + pairs.back().first + "|" + pairs.back().second + "|ok|");
  }
  pairs.emplace_back(t.win("w\\gone.txt"), t.win("w\\x.txt"));
  want.push_back("rename|" + t.win("w\\gone.txt") + "||failed|It's no longer there");
  auto before = tree_hashes(t.host("w"));
  std::string id;
  auto r = t.run(spec::Rename{loc_pairs(pairs)}, &id);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.text, "Renamed 2,600 items; 1 didn't (" + t.host("w/gone.txt") + ": It's no longer there)");
  EXPECT_EQ(t.log(id), want);
  EXPECT_EQ(t.row(id, "state"), "failed");
  EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT)"), std::to_string(kCount));
  // The settings, written after the names, hold every pair.
  const std::string settings = t.row(id, "settings");
  const auto stored = nlohmann::json::parse(settings, nullptr, false);
  ASSERT_TRUE(stored.is_object() && stored["pairs"].is_array()) << settings.substr(0, 200);
  EXPECT_EQ(stored["pairs"].size(), pairs.size());
  EXPECT_EQ(stored["pairs"].back(), (nlohmann::json{pairs.back().first, pairs.back().second}));
  EXPECT_EQ(read_host(t.host("w/g2599.txt")), "2599");
  EXPECT_EQ(t.undo_action(id), "rename");
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(tree_hashes(t.host("w")), before);
}

// The items go in chunks of 512, each read in one pass and changed in a
// second: a chunk that begins in one branch of the tree and ends in another
// goes back, in its second pass, to a folder whose parent the first pass left.
TEST(AttributeJobs, AChunkSpanningTwoBranchesChangesEveryItem) {
  JobRun t;
  constexpr int kPerFolder = 600;
  std::vector<std::string> files;
  for (const char* folder : {"w/d0/e0", "w/d1/e1", "w/d2/e2"})
    for (int i = 0; i < kPerFolder; ++i) files.push_back(std::string(folder) + "/f" + std::to_string(i));
  for (const std::string& f : files) t.dir.write(f, "x");
  AttrChange change{.set = sys::FILE_ATTRIBUTE_READONLY, .clear = 0, .created = std::nullopt,
                    .modified = std::nullopt, .recursive = true};
  auto r = t.run(spec::Attributes{change, locs({t.win("w")})});
  EXPECT_FALSE(r.failed) << r.text;
  EXPECT_EQ(r.text, "Changed 1,807 items");  // the files, the three folders of each branch and the chosen one
  size_t writable = 0;
  for (const std::string& f : files) {
    struct stat st {};
    writable += ::lstat(t.host(f).c_str(), &st) == 0 && (st.st_mode & 0222) != 0;
  }
  EXPECT_EQ(writable, 0u);
}

// Past the most states an undo record keeps, the job keeps no record, and
// each item is read once: no state is read again at its end only to be
// dropped. Read-only alone then writes only the files' modes: the bits kept
// beside the items stay as they were, also where an item fails.
TEST(AttributeJobs, OverTheUndoLimitNoRecordIsKeptEachItemIsReadOnceAndStoredBitsStay) {
  JobRun t;
  fs::create_directories(t.host("w/sub"));
  for (size_t i = 0; i <= kMaxAttributeUndoStates; ++i) std::ofstream(t.host("w/f" + std::to_string(i)));
  for (const char* f : {"w/.dot", "w/sub/b"}) std::ofstream(t.host(f)) << "x";
  ASSERT_EQ(::symlink("f2", t.host("w/to-f2").c_str()), 0);
  constexpr uint32_t kReadOnly = sys::FILE_ATTRIBUTE_READONLY, kHidden = sys::FILE_ATTRIBUTE_HIDDEN,
                     kArchive = sys::FILE_ATTRIBUTE_ARCHIVE, kSystem = sys::FILE_ATTRIBUTE_SYSTEM;
  ASSERT_TRUE(sys::set_file_attributes(t.win("w\\f1"), kHidden | kArchive));
  ASSERT_TRUE(sys::set_file_attributes(t.win("w\\f3"), kArchive));
  ASSERT_TRUE(sys::set_file_attributes(t.win("w\\sub\\b"), kSystem));
  auto attrs_of = [&](const std::string& rel) { return sys::get_file_attributes(t.win(rel)).value_or(~0u); };
  auto mode_of = [&](const std::string& rel) {
    struct stat st {};
    return ::lstat(t.host(rel).c_str(), &st) == 0 ? st.st_mode & 07777 : 07777u;
  };
  const AttributeWalk walk = walk_attribute_targets({t.win("w")}, true);
  ASSERT_GT(walk.items.size(), 1u);
  const std::string first = walk.path_of(walk.items[1]);
  std::string id;
  {
    // The job's own read goes through; a second read of the item fails once.
    sys::ScopedFault second_read({"stat", first, sys::ERROR_ACCESS_DENIED, 1, 1});
    sys::ScopedFault refused({"setattr", t.win("w\\f3"), sys::ERROR_ACCESS_DENIED});
    auto r = t.run(spec::Attributes{AttrChange{.set = kReadOnly, .recursive = true}, locs({t.win("w")})}, &id);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.text, "Changed 20,005 items. Couldn't change " + t.host("w/f3") + ": Access is denied");
    EXPECT_FALSE(r.undoable);
    EXPECT_EQ(t.undo_action(id), "");
    EXPECT_FALSE(sys::file_info(first, false)) << "the item was read again after its change";
  }
  EXPECT_EQ(mode_of("w/f0"), 0444u);
  EXPECT_EQ(attrs_of("w\\f1"), kReadOnly | kHidden | kArchive);
  EXPECT_EQ(attrs_of("w\\f3"), kArchive);
  EXPECT_EQ(mode_of("w/f3"), 0644u);
  EXPECT_EQ(attrs_of("w\\sub\\b"), kReadOnly | kSystem);
  EXPECT_EQ(attrs_of("w\\.dot"), kReadOnly | kHidden);
  char buf[32];
  EXPECT_LT(::lgetxattr(t.host("w/.dot").c_str(), sys::kAttributeXattr, buf, sizeof buf), 0)
      << "a dot name's hidden bit is never written beside it";
  EXPECT_EQ(mode_of("w/sub"), 0755u) << "a folder keeps its write bits";
  EXPECT_EQ(mode_of("w/f2"), 0444u);
  EXPECT_EQ(fs::symlink_status(t.host("w/to-f2")).type(), fs::file_type::symlink);

  // Read-only cleared the same way: the modes come back, the bits beside stay.
  auto c = t.run(spec::Attributes{AttrChange{.clear = kReadOnly, .recursive = true}, locs({t.win("w")})});
  EXPECT_FALSE(c.failed) << c.text;
  EXPECT_EQ(c.text, "Changed 20,006 items");
  EXPECT_EQ(mode_of("w/f0"), 0644u);
  EXPECT_EQ(attrs_of("w\\f1"), kHidden | kArchive);
  EXPECT_EQ(attrs_of("w\\f3"), kArchive);
  EXPECT_EQ(attrs_of("w\\sub\\b"), kSystem);
  EXPECT_EQ(attrs_of("w\\.dot"), kHidden);
}

TEST(AttributeJobs, ChangesAreUndoneAndProgressComesEveryFiftyItems) {
  JobRun t;
  for (int i = 0; i < 119; ++i) t.dir.write("w/f" + std::to_string(i), "x");
  ASSERT_TRUE(sys::set_file_times(t.win("w\\f0"), std::nullopt, 1'600'000'000'000));
  auto before_attrs = sys::get_file_attributes(t.win("w\\f0")).value();
  AttrChange change{.set = sys::FILE_ATTRIBUTE_HIDDEN | sys::FILE_ATTRIBUTE_READONLY, .clear = 0,
                    .created = std::nullopt, .modified = 1'700'000'000'000, .recursive = true};
  std::string id;
  auto f = t.run(spec::Attributes{change, locs({t.win("w")})}, &id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Changed 120 items");
  EXPECT_EQ(sys::get_file_attributes(t.win("w\\f0")).value() & 0x3, 0x3u);
  size_t progress = 0;
  for (const auto& k : t.events->kinds_of(id)) progress += k == "Progress";
  EXPECT_EQ(progress, 2u);
  EXPECT_EQ(t.undo_action(id), "attributes");
  EXPECT_FALSE(t.undo_last().failed);
  EXPECT_EQ(sys::get_file_attributes(t.win("w\\f0")).value(), before_attrs);
  EXPECT_EQ(sys::file_info(t.win("w\\f0"))->modified_ms, 1'600'000'000'000);

  // A creation time the file system can't take fails that item only.
  AttrChange created{.set = 0, .clear = 0, .created = 5000, .modified = std::nullopt, .recursive = false};
  auto c = t.run(spec::Attributes{created, locs({t.win("w\\f1")})}, &id);
  EXPECT_TRUE(c.failed);
  EXPECT_EQ(c.text, "Couldn't change " + t.host("w/f1") +
                        ": Couldn't set its dates: The request is not supported. (os error 50)");
}

// Inside the chosen folders every item is reached by its name in its folder:
// a link there is an item of its own and never entered, bits beside the
// items are written and removed, and a folder that can't be listed is a
// failure while everything else changes.
TEST(AttributeJobs, ItemsInsideFoldersAreChangedByNameAndLinksAreNotEntered) {
  JobRun t;
  for (const char* f : {"w/a.txt", "w/sub/b.txt", "w/sub/deep/c.txt", "w/sub/.dot"}) t.dir.write(f, "x");
  ASSERT_EQ(::symlink("sub", t.host("w/to-sub").c_str()), 0);
  const std::vector<std::string> files = {"w/a.txt", "w/sub/b.txt", "w/sub/deep/c.txt", "w/sub/.dot"};
  auto mode_of = [&](const std::string& rel) {
    struct stat st {};
    return ::lstat(t.host(rel).c_str(), &st) == 0 ? st.st_mode & 0777 : 0777u;
  };
  auto attrs_of = [&](const std::string& rel) { return sys::get_file_attributes(t.win(rel)).value_or(~0u); };

  // Each item once, before the items inside it; nothing through the link.
  AttributeWalk walk = walk_attribute_targets({t.win("w")}, true);
  std::vector<std::string> order;
  for (const auto& item : walk.items) order.push_back(walk.path_of(item));
  ASSERT_EQ(order.size(), 8u);
  EXPECT_EQ(order[0], t.win("w"));
  auto at = [&](const std::string& rel) { return std::find(order.begin(), order.end(), t.win(rel)) - order.begin(); };
  for (const char* rel : {"w/a.txt", "w/sub", "w/sub/b.txt", "w/sub/deep", "w/sub/deep/c.txt", "w/sub/.dot", "w/to-sub"})
    EXPECT_LT(at(rel), 8) << rel;
  EXPECT_LT(at("w/sub"), at("w/sub/deep"));
  EXPECT_LT(at("w/sub/deep"), at("w/sub/deep/c.txt"));
  EXPECT_TRUE(walk.unlisted.empty());

  AttrChange readonly{.set = sys::FILE_ATTRIBUTE_READONLY, .recursive = true};
  std::string id;
  auto r = t.run(spec::Attributes{readonly, locs({t.win("w")})}, &id);
  EXPECT_FALSE(r.failed) << r.text;
  EXPECT_EQ(r.text, "Changed 8 items");
  for (const auto& f : files) EXPECT_EQ(mode_of(f), 0444u) << f;
  EXPECT_EQ(mode_of("w/sub"), 0755u) << "a folder keeps its write bits";

  // Stored bits: a link can't hold them and fails alone.
  AttrChange hide{.set = sys::FILE_ATTRIBUTE_HIDDEN | sys::FILE_ATTRIBUTE_ARCHIVE, .recursive = true};
  auto h = t.run(spec::Attributes{hide, locs({t.win("w")})}, &id);
  EXPECT_TRUE(h.failed);
  EXPECT_EQ(h.text, "Changed 7 items. Couldn't change " + t.host("w/to-sub") + ": Access is denied");
  for (const auto& f : files)
    EXPECT_EQ(attrs_of(f), sys::FILE_ATTRIBUTE_READONLY | sys::FILE_ATTRIBUTE_HIDDEN | sys::FILE_ATTRIBUTE_ARCHIVE) << f;
  EXPECT_EQ(attrs_of("w/sub/deep"), sys::FILE_ATTRIBUTE_DIRECTORY | sys::FILE_ATTRIBUTE_HIDDEN | sys::FILE_ATTRIBUTE_ARCHIVE);

  // Everything cleared, then put back by the undo.
  AttrChange clear{.clear = sys::FILE_ATTRIBUTE_READONLY | sys::FILE_ATTRIBUTE_HIDDEN | sys::FILE_ATTRIBUTE_ARCHIVE,
                   .recursive = true};
  auto c = t.run(spec::Attributes{clear, locs({t.win("w")})}, &id);
  EXPECT_TRUE(c.failed);
  EXPECT_EQ(c.text, "Changed 7 items. Couldn't change " + t.host("w/sub/.dot") +
                        ": Its name starts with a dot, so it stays hidden");
  for (const char* f : {"w/a.txt", "w/sub/b.txt", "w/sub/deep/c.txt"}) {
    EXPECT_EQ(mode_of(f), 0644u) << f;
    EXPECT_EQ(attrs_of(f), 0u) << f;
  }
  EXPECT_EQ(mode_of("w/sub/.dot"), 0444u) << "the item that stays hidden keeps its bits";
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  for (const auto& f : files)
    EXPECT_EQ(attrs_of(f), sys::FILE_ATTRIBUTE_READONLY | sys::FILE_ATTRIBUTE_HIDDEN | sys::FILE_ATTRIBUTE_ARCHIVE) << f;

  // A folder inside that can't be listed: its items are left, the rest change.
  AttrChange writable{.clear = sys::FILE_ATTRIBUTE_READONLY, .recursive = true};
  {
    sys::ScopedFault unlisted({"list", t.win("w\\sub\\deep"), sys::ERROR_ACCESS_DENIED, 1});
    auto l = t.run(spec::Attributes{writable, locs({t.win("w")})}, &id);
    EXPECT_TRUE(l.failed);
    EXPECT_EQ(l.text, "Changed 7 items. Couldn't change " + t.host("w/sub/deep") + ": Access is denied. (os error 5)");
  }
  EXPECT_EQ(mode_of("w/sub/deep/c.txt"), 0444u);
  EXPECT_EQ(mode_of("w/sub/b.txt"), 0644u);
  EXPECT_EQ(mode_of("w/sub/.dot"), 0644u);
}

// Another process swapping a folder of the tree for a link to a folder
// outside it, while a recursive Read-only runs, never gets a file outside
// changed.
TEST(AttributeJobs, ReadOnlyInsideNeverFollowsAFolderSwappedForALink) {
  constexpr int kFiles = 60;
  for (int trial = 0; trial < 6; ++trial) {
    JobRun t;
    orv::test::fill_folder(t.host("outside"), kFiles, "outside");
    for (int k = 0; k < 3; ++k) orv::test::fill_folder(t.host("w/sub" + std::to_string(k)), kFiles, "inside");
    {
      orv::test::FolderSwapper racer(t.host("w/sub1"), t.host("outside"));
      while (racer.swaps() < 3) std::this_thread::yield();
      (void)t.run(spec::Attributes{AttrChange{.set = sys::FILE_ATTRIBUTE_READONLY, .recursive = true}, locs({t.win("w")})});
    }
    int writable = 0;
    for (const auto& e : fs::directory_iterator(t.host("outside")))
      writable += (fs::symlink_status(e.path()).permissions() & fs::perms::owner_write) != fs::perms::none;
    ASSERT_EQ(writable, kFiles) << "trial " << trial;
  }
}

// Another process swaps the folder of the items whose Read-only an undo
// takes back for a link to a folder outside after a few of them: no item
// outside is made writable, and the undo counts those it left.
TEST(AttributeJobs, TheirUndoChangesNothingThroughAFolderSwappedForALink) {
  JobRun t;
  constexpr int kItems = 6, kSwapAfter = 2;
  orv::test::fill_folder(t.host("w"), kItems, "inside");
  orv::test::fill_folder(t.host("outside"), kItems, "outside");
  std::vector<std::string> items;
  for (int i = 0; i < kItems; ++i) {
    items.push_back(t.win("w\\f" + std::to_string(i)));
    fs::permissions(t.host("outside/f" + std::to_string(i)), fs::perms::owner_write | fs::perms::group_write |
                    fs::perms::others_write, fs::perm_options::remove);
  }
  auto a = t.run(spec::Attributes{AttrChange{.set = sys::FILE_ATTRIBUTE_READONLY}, locs(items)});
  ASSERT_FALSE(a.failed) << a.text;
  // The swap comes as the item after the first few is made writable again (which is where the
  // folder went); each item's bits are written twice, writable first so that its dates can be set.
  sys::FaultRule swap{"setattr", t.win("w"), 0, 1, 2 * kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto u = t.undo_last();
  EXPECT_TRUE(u.failed);
  EXPECT_EQ(u.text, std::to_string(kItems - kSwapAfter - 1) + " items couldn't be put back");
  auto writable = [](const std::string& host) {
    return (fs::status(host).permissions() & fs::perms::owner_write) != fs::perms::none;
  };
  for (int i = 0; i < kItems; ++i) {
    const std::string f = "f" + std::to_string(i);
    EXPECT_FALSE(writable(t.host("outside/" + f))) << f;
    EXPECT_EQ(writable(t.host("w.away/" + f)), i <= kSwapAfter) << f;
  }
}

// Another process swaps the folder of the chosen items for a link to a
// folder outside after a few of them were made read-only, or the folder of
// a chosen folder as the job reads what it is: nothing outside is changed,
// the items left fail naming why, and those changed went by their names
// where the folder went.
TEST(AttributeJobs, ChosenItemsNeverChangeThroughAFolderSwappedForALink) {
  constexpr int kItems = 6, kSwapAfter = 2;
  struct Case {
    const char* files;  // the folder of the files changed; "w" is swapped
    bool recursive;     // the files' folder chosen, its items changed inside it
    const char* op;     // the call on `files` at whose (skip + 1)th the swap comes
    int skip;
    int changed_away;  // the files changed where the folder went
  };
  const Case cases[] = {
      {"w", false, "setattr", kSwapAfter, kSwapAfter + 1},
      // The chosen folder is read once by the walk, then again before its items change.
      {"w/top", true, "stat", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    JobRun t;
    const std::string below = std::string(c.files).substr(1);  // the files' folder below the swapped one
    orv::test::fill_folder(t.host(c.files), kItems, "inside");
    orv::test::fill_folder(t.host("outside" + below), kItems, "outside");
    std::vector<std::string> items;
    if (c.recursive) {
      items.push_back(t.win(c.files));
    } else {
      for (int i = 0; i < kItems; ++i) items.push_back(t.win(std::string(c.files) + "/f" + std::to_string(i)));
    }
    sys::FaultRule swap{c.op, t.win(c.files), 0, 1, c.skip};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w"), t.host("outside"))); };
    sys::ScopedFault at(swap);
    auto a = t.run(spec::Attributes{AttrChange{.set = sys::FILE_ATTRIBUTE_READONLY, .recursive = c.recursive},
                                    locs(items)});
    EXPECT_TRUE(a.failed);
    EXPECT_NE(a.text.find("A folder on its way was moved or replaced meanwhile, so it isn't changed"),
              std::string::npos)
        << a.text;
    auto writable = [](const std::string& host) {
      return (fs::status(host).permissions() & fs::perms::owner_write) != fs::perms::none;
    };
    for (int i = 0; i < kItems; ++i) {
      const std::string f = "/f" + std::to_string(i);
      EXPECT_TRUE(writable(t.host("outside" + below + f))) << f;
      EXPECT_EQ(writable(t.host("w.away" + below + f)), i >= c.changed_away) << f;
    }
    EXPECT_TRUE(writable(t.host("outside")));
  }
}

// Another process swaps a folder of the tree for a link to a folder outside
// after a few of its files were compressed: every file is compressed by its
// name where the folder went, none outside.
TEST(AttributeJobs, CompressionInsideNeverFollowsAFolderSwappedForALink) {
  JobRun t;
  t.dir.write("probe.txt", "p");
  if (!sys::set_compression(t.win("probe.txt"), true))
    GTEST_SKIP() << "the temporary folder's file system keeps no compression flag (tmpfs, for one)";
  constexpr int kFiles = 6, kSwapAfter = 2;
  orv::test::fill_folder(t.host("w/sub"), kFiles, "inside");
  orv::test::fill_folder(t.host("outside"), kFiles, "outside");
  auto compressed = [](const std::string& host) {
    const std::string cmd = "lsattr -d '" + host + "' 2>/dev/null | cut -d' ' -f1 | grep -q c";
    return std::system(cmd.c_str()) == 0;
  };
  // The swap comes as the file after the first few is compressed (the folder itself is first).
  sys::FaultRule swap{"compress", t.win("w\\sub"), 0, 1, 1 + kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w/sub"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto a = t.run(spec::Attributes{AttrChange{.set = sys::FILE_ATTRIBUTE_COMPRESSED, .recursive = true},
                                  locs({t.win("w")})});
  ASSERT_FALSE(a.failed) << a.text;
  for (int i = 0; i < kFiles; ++i) {
    const std::string f = "f" + std::to_string(i);
    EXPECT_FALSE(compressed(t.host("outside/" + f))) << f;
    EXPECT_TRUE(compressed(t.host("w/sub.away/" + f))) << f;
  }
}

TEST(DetailsJob, SavesBesideTheFileAndUndoPutsEachValueBack) {
  JobRun t;
  t.dir.write("w/a.txt", "a");
  t.dir.write("w/b.txt", "b");
  ASSERT_TRUE(write_own_text(t.win("w\\b.txt"), R"({"System.Rating":{"Number":25}})"));
  std::string id;
  auto f = t.run(spec::Details{locs({t.win("w\\a.txt"), t.win("w\\b.txt")}),
                               {{"System.Rating", core::MetaNumber{75}}, {"System.Comment", core::MetaText{"hi"}}}},
                 &id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Saved the details of 2 items");
  EXPECT_EQ(t.row(id, "kind"), "metadata");
  EXPECT_EQ(read_own_text(t.win("w\\b.txt")), R"({"System.Comment":{"Text":"hi"},"System.Rating":{"Number":75}})");
  auto items = t.undo_items(id);
  EXPECT_NE(items.find(R"("stream":null)"), std::string::npos) << items;
  EXPECT_FALSE(t.undo_last().failed);
  EXPECT_EQ(read_own_text(t.win("w\\a.txt")), std::nullopt);
  EXPECT_EQ(read_own_text(t.win("w\\b.txt")), R"({"System.Rating":{"Number":25}})");
}

// Another process swaps the folder of the files whose details a job writes,
// or whose former values its undo puts back, for a link to a folder outside
// as it reaches one of them: the files of the same names outside stay as
// they were (their own values, and a picture's or audio file's bytes), the
// file it had reached gets its value where the folder went (its own values,
// or inside a picture or audio file), and the job names those it didn't
// write.
TEST(DetailsJob, NothingIsWrittenThroughAFolderSwappedForALink) {
  constexpr int kItems = 6, kSwapAt = 3;
  const std::string theirs = R"({"System.Rating":{"Number":25}})", hi = R"({"System.Comment":{"Text":"hi"}})";
  const std::string why = "A folder on its way was moved or replaced meanwhile, so nothing is written there";
  const core::MetaField comment{"Comments", "System.Comment", core::MetaKind::Text, core::kMetaAnyFile, true};
  // The swap comes as the job or its undo first reaches the file's own
  // values; for a media file, as it first looks at the file (the job reads
  // its former values there, the undo writes them before its own values).
  struct Kind {
    const char* name;
    std::string ext, bytes;
    const char* swap_op;
  };
  const Kind kinds[] = {
      {"plain files", "", "", "streams"},
      {"pictures", ".jpg", test::jpeg_bytes(), "stat"},
      {"audio files", ".wav", test::wav_bytes(), "stat"},
  };
  for (const Kind& kind : kinds)
    for (const bool undo : {false, true}) {
      SCOPED_TRACE(std::string(kind.name) + (undo ? ", undo" : ", details"));
      const bool media = !kind.ext.empty();
      JobRun t;
      auto file_name = [&](int i) { return "f" + std::to_string(i) + kind.ext; };
      // The media files outside hold a comment of their own.
      std::vector<std::string> outside_bytes;
      if (media) {
        for (int i = 0; i < kItems; ++i) {
          t.dir.write("w/" + file_name(i), kind.bytes);
          t.dir.write("outside/" + file_name(i), kind.bytes);
          ASSERT_TRUE(shell::write_shell_properties(t.win("outside\\" + file_name(i)),
                                                    {{"System.Comment", core::MetaText{"theirs"}}}));
          outside_bytes.push_back(read_host(t.host("outside/" + file_name(i))));
        }
      } else {
        orv::test::fill_folder(t.host("w"), kItems, "inside");
        orv::test::fill_folder(t.host("outside"), kItems, "outside");
      }
      std::vector<std::string> files;
      for (int i = 0; i < kItems; ++i) {
        files.push_back(t.win("w\\" + file_name(i)));
        ASSERT_TRUE(write_own_text(t.win("outside\\" + file_name(i)), theirs));
      }
      const spec::Details details{locs(files), {{"System.Comment", core::MetaText{"hi"}}}};
      if (undo) {
        auto f = t.run(details);
        ASSERT_FALSE(f.failed) << f.text;
      }
      sys::FaultRule swap{kind.swap_op, t.win("w\\" + file_name(kSwapAt)), 0, 1};
      swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w"), t.host("outside"))); };
      sys::ScopedFault at(swap);
      std::string id;
      auto r = undo ? t.undo_last() : t.run(details, &id);
      // The former values it keeps for its undo are those of its own files.
      if (!undo) {
        EXPECT_EQ(t.undo_items(id).find("theirs"), std::string::npos) << t.undo_items(id);
      }
      EXPECT_TRUE(r.failed);
      EXPECT_EQ(r.text, undo ? "Put back the details of 4 items; 2 couldn't be (" + file_name(4) + ": " + why + ")"
                             : "Saved the details of 4 items; 2 items: " + why);
      for (int i = 0; i < kItems; ++i) {
        const std::string name = file_name(i);
        EXPECT_EQ(read_own_text(t.win("outside\\" + name)), theirs) << name;
        const bool written = undo ? i > kSwapAt : i <= kSwapAt;
        // A media file keeps the comment inside, a plain file beside it.
        EXPECT_EQ(read_own_text(t.win("w.away\\" + name)), written && !media ? std::optional(hi) : std::nullopt) << name;
        EXPECT_EQ(read_item_details(t.win("w.away\\" + name), {comment}).front(),
                  written ? core::MetaValue(core::MetaText{"hi"}) : core::MetaValue(core::MetaEmpty{}))
            << name;
        if (media) {
          EXPECT_EQ(read_host(t.host("outside/" + name)), outside_bytes[size_t(i)]) << name;
        }
      }
      if (!media) {
        EXPECT_EQ(orv::test::intact_files(t.host("outside"), kItems, "outside"), kItems);
      }
    }
}

// An edit of several properties, one of which the file's kind doesn't keep,
// copies each file once for all it takes and looks at it once to read the
// former values: one open to read, one to change, one copy ("create").
TEST(DetailsJob, EachFileIsReadOnceAndCopiedOnceForAllTheChangesItTakes) {
  const std::vector<shell::PropertyEdit> changes = {{"System.Title", core::MetaText{"Tide"}},
                                                    {"System.Music.Artist", core::MetaList{{"Ann"}}},
                                                    {"System.Rating", core::MetaNumber{75}}};
  const core::MetaField* title = core::meta_field_for_key("System.Title");
  const core::MetaField* artist = core::meta_field_for_key("System.Music.Artist");
  ASSERT_TRUE(title && artist);
  struct Case {
    const char* name;
    std::string ext, bytes;
    int opens, copies;
    bool title_kept, artist_kept;  // in the file
    const char* refused;           // the label of what it can't keep; "" when it keeps all
  };
  const Case cases[] = {
      // Audio keeps the title and the artist; the rating goes beside it.
      {"audio", ".wav", test::wav_bytes(), 2, 1, true, true, ""},
      // A picture keeps the title and the rating, but has no artist.
      {"picture", ".jpg", test::jpeg_bytes(), 2, 1, true, false, "Artist"},
      // A plain file takes nothing: nothing is copied.
      {"plain file", ".txt", "plain", 1, 0, false, false, "Title or Artist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRun t;
    std::vector<std::string> files;
    std::vector<std::atomic<int>> opens(2), copies(2);
    std::vector<std::unique_ptr<sys::ScopedFault>> counted;
    for (int i = 0; i < 2; ++i) {
      const std::string name = "f" + std::to_string(i) + c.ext;
      t.dir.write("w/" + name, c.bytes);
      files.push_back(t.win("w\\" + name));
      sys::FaultRule open{"open", files.back(), 0, -1};
      open.act = [&n = opens[size_t(i)]] { ++n; };
      sys::FaultRule create{"create", files.back(), 0, -1};
      create.act = [&n = copies[size_t(i)]] { ++n; };
      counted.push_back(std::make_unique<sys::ScopedFault>(open));
      counted.push_back(std::make_unique<sys::ScopedFault>(create));
    }
    std::string id;
    auto f = t.run(spec::Details{locs(files), changes}, &id);
    counted.clear();
    EXPECT_EQ(f.failed, *c.refused != '\0') << f.text;
    if (*c.refused) {
      EXPECT_EQ(f.text, "Saved the details of 0 items; 2 items: it can't keep " + std::string(c.refused));
    }
    for (size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(files[i]);
      EXPECT_EQ(opens[i].load(), c.opens);
      EXPECT_EQ(copies[i].load(), c.copies);
      const auto values = read_item_details(files[i], {*title, *artist});
      EXPECT_EQ(values[0], c.title_kept ? core::MetaValue(core::MetaText{"Tide"}) : core::MetaValue(core::MetaEmpty{}));
      EXPECT_EQ(values[1], c.artist_kept ? core::MetaValue(core::MetaList{{"Ann"}}) : core::MetaValue(core::MetaEmpty{}));
      // The rating is in the file or beside it.
      const core::MetaField* rating = core::meta_field_for_key("System.Rating");
      EXPECT_EQ(read_item_details(files[i], {*rating}).front(), core::MetaValue(core::MetaNumber{75}));
    }
    // Undo gives each file its former values back.
    EXPECT_FALSE(t.undo_last().failed);
    for (const auto& file : files)
      EXPECT_EQ(read_item_details(file, {*title}).front(), core::MetaValue(core::MetaEmpty{})) << file;
  }
}

// A WAV file of `size` bytes of 8-bit silence that is mostly holes: its
// data lies in a few islands, which a copy takes one step each.
void write_sparse_wav(const std::string& host, uint32_t size) {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const std::string head = "RIFF" + u32(size - 8) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
                           u32(8000) + u16(1) + u16(8) + "data" + u32(size - 44);
  const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), ssize_t(head.size()));
  const std::string island(4096, '\x80');
  for (uint32_t at = 4u << 20; at + island.size() < size; at += 4u << 20)
    ASSERT_EQ(::pwrite(fd, island.data(), island.size(), off_t(at)), ssize_t(island.size()));
  ASSERT_EQ(::pwrite(fd, island.data(), island.size(), off_t(size - island.size())), ssize_t(island.size()));
  ::close(fd);
}

// A large file's edit shows its copy in the job's bytes as it is made, and
// a stop asked meanwhile ends the copy with the file as it was: nothing of
// the copy left beside it, nothing kept beside it either.
TEST(DetailsJob, ALargeFilesCopyShowsInTheJobsBytesAndAStopLeavesTheFileAsItWas) {
  constexpr uint32_t kSize = 24u << 20;
  const std::vector<shell::PropertyEdit> changes = {{"System.Title", core::MetaText{"Tide"}},
                                                    {"System.Rating", core::MetaNumber{75}}};
  const core::MetaField* title = core::meta_field_for_key("System.Title");
  ASSERT_TRUE(title);
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "whole");
    JobRun t;
    t.dir.mkdir("w");
    const bool clones = orv::test::folder_clones(t.host("w"));
    write_sparse_wav(t.host("w/big.wav"), kSize);
    const std::string file = t.win("w\\big.wav");
    const auto before = tree_hashes(t.host("w"));
    // The stop comes from the job's list as the copy's first step is made.
    sys::FaultRule step{"copy_step", file, 0, stop ? 1 : 0};
    step.act = [&] {
      for (const auto& e : t.events->entries())
        if (std::holds_alternative<event::Started>(e.event)) cancel_job(t.engine, test::id_of(e.event));
    };
    sys::ScopedFault at(step);
    std::string id;
    auto f = t.run(spec::Details{locs({file}), changes}, &id);
    std::vector<event::Progress> progress;
    for (const auto& e : t.events->entries())
      if (const auto* p = std::get_if<event::Progress>(&e.event); p && p->id == id) progress.push_back(*p);
    if (stop) {
      EXPECT_EQ(f.text, "Saved the details of 0 items");
      EXPECT_EQ(tree_hashes(t.host("w")), before);
      EXPECT_EQ(read_own_text(file), std::nullopt);
      EXPECT_EQ(t.undo_items(id), "");
      continue;
    }
    EXPECT_FALSE(f.failed) << f.text;
    EXPECT_EQ(read_item_details(file, {*title}).front(), core::MetaValue(core::MetaText{"Tide"}));
    // The bytes grow up to the file's, which are the job's.
    std::vector<uint64_t> shown;
    for (const auto& p : progress)
      if (p.bytes_total > 0) {
        EXPECT_EQ(p.bytes_total, kSize);
        if (!shown.empty()) {
          EXPECT_GE(p.bytes_done, shown.back());
        }
        shown.push_back(p.bytes_done);
      }
    EXPECT_EQ(shown.empty() ? 0 : shown.back(), kSize);
    // A copy in steps shows the bytes between; a clone is made in one.
    if (!clones) {
      EXPECT_GE(std::count_if(shown.begin(), shown.end(), [](uint64_t n) { return n > 0 && n < kSize; }), 2);
    }
  }
}

TEST(PictureJob, ConvertsToAFreeNameAndUndoRemovesThePictures) {
  TrashRun t;
  t.dir.write("p/photo.bmp", bmp_bytes());
  t.dir.write("out/photo.png", "taken");
  auto before = tree_hashes(t.host("out"));
  records::ConvertOptions o;
  o.format = records::PictureFormat::Png;
  std::string id;
  auto f = t.run(spec::ConvertPictures{locs({t.win("p\\photo.bmp"), t.win("p\\nothing.bmp")}), loc(t.win("out")), o}, &id);
  EXPECT_TRUE(f.failed);
  EXPECT_TRUE(f.text.starts_with("Converted 1 picture. Couldn't convert " + t.host("p/nothing.bmp") + ": ")) << f.text;
  EXPECT_TRUE(fs::exists(t.host("out/photo (2).png")));
  EXPECT_EQ(t.log(id).size(), 2u);
  EXPECT_EQ(t.undo_action(id), "convert");
  EXPECT_EQ(std::distance(fs::directory_iterator(t.host("out")), fs::directory_iterator()), 2);
  EXPECT_FALSE(t.undo_last().failed);
  EXPECT_EQ(tree_hashes(t.host("out")), before);
}

// Another process renames the folder pictures are converted into away after
// a few of them and puts a link to a folder outside in its place: no picture
// lands outside, and the job fails naming those it didn't write.
TEST(PictureJob, NoPictureLandsInAFolderSwappedForALinkMidway) {
  TrashRun t;
  constexpr int kPictures = 5, kSwapAt = 3;
  std::vector<std::string> pictures;
  for (int i = 0; i < kPictures; ++i) {
    t.dir.write("p/p" + std::to_string(i) + ".bmp", bmp_bytes());
    pictures.push_back(t.win("p\\p" + std::to_string(i) + ".bmp"));
  }
  t.dir.mkdir("w");
  t.dir.mkdir("outside");
  // The swap comes as the third picture's file is made (which goes where the folder went).
  sys::FaultRule swap{"create", t.win("w"), 0, 1, kSwapAt - 1};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  records::ConvertOptions o;
  o.format = records::PictureFormat::Png;
  std::string id;
  auto f = t.run(spec::ConvertPictures{locs(pictures), loc(t.win("w")), o}, &id);
  EXPECT_TRUE(f.failed);
  EXPECT_TRUE(fs::is_empty(t.host("outside")));
  EXPECT_EQ(f.text, "Converted 3 pictures. Couldn't convert " + t.host("p/p3.bmp") +
                        ": the folder was moved or replaced while the pictures were converted, so it isn't written "
                        "there. 2 pictures weren't converted.");
  EXPECT_EQ(t.row(id, "state"), "failed");
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(t.host("w.away"))) made.push_back(e.path().filename().string());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"p0.png", "p1.png", "p2.png"}));
}

// Another process renames the folder an archive is made in away as the
// archive's file is made and puts a link to a folder outside in its place:
// nothing lands outside, nothing is left where the folder went, and the job
// says it didn't make the archive.
TEST(ArchiveJobs, AnArchiveIsNeverMadeInAFolderSwappedForALink) {
  for (vfs::ArchiveKind kind : {vfs::ArchiveKind::Zip, vfs::ArchiveKind::SevenZ}) {
    TrashRun t;
    orv::test::fill_folder(t.host("src/s"), 3, "inside");
    t.dir.mkdir("w");
    t.dir.mkdir("outside");
    sys::FaultRule swap{"create", t.win("w"), 0, 1, 0};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w"), t.host("outside"))); };
    sys::ScopedFault at(swap);
    std::string id;
    auto made = t.run(spec::Archive{locs({t.win("src\\s")}), loc(t.win("w\\s.pack")), std::nullopt, 1, kind}, &id);
    EXPECT_TRUE(made.failed) << int(kind);
    EXPECT_EQ(made.text, "Couldn't make s.pack: the folder was moved or replaced while the archive was made, so it "
                         "isn't left there");
    EXPECT_TRUE(fs::is_empty(t.host("outside"))) << int(kind);
    EXPECT_TRUE(fs::is_empty(t.host("w.away"))) << int(kind);
    EXPECT_EQ(t.row(id, "state"), "failed");
  }
}

TEST(ArchiveJobs, ZipExtractAndTheirUndo) {
  TrashRun t;
  t.dir.write("src/a.txt", std::string(1000, 'a'));
  t.dir.write("src/sub/b.txt", "b");
  std::string id;
  // A password no temporary folder's name can hold, so that finding it in the record means it was stored.
  const std::string password = "pass word #7";
  auto z = t.run(spec::Archive{locs({t.win("src")}), loc(t.win("out.zip")), password, 3, vfs::ArchiveKind::Zip}, &id);
  EXPECT_FALSE(z.failed) << z.text;
  EXPECT_EQ(z.text, "Made out.zip with 2 files");
  std::string spec_text = t.row(id, "settings");
  EXPECT_NE(spec_text.find(R"("password":true)"), std::string::npos) << spec_text;
  EXPECT_EQ(spec_text.find(password), std::string::npos) << spec_text;
  EXPECT_EQ(t.undo_action(id), "zip");
  auto tar_pw = t.run(spec::Archive{locs({t.win("src")}), loc(t.win("out.tar")), password, 0, vfs::ArchiveKind::Tar}, &id);
  EXPECT_TRUE(tar_pw.failed);
  EXPECT_EQ(t.row(id, "state"), "failed");
  EXPECT_FALSE(fs::exists(t.host("out.tar")));

  auto x = t.run(spec::Archive{locs({t.win("src")}), loc(t.win("plain.zip")), std::nullopt, 0, vfs::ArchiveKind::Zip});
  ASSERT_FALSE(x.failed) << x.text;
  auto e = t.run(spec::Extract{loc(t.win("plain.zip")), {}, loc(t.win("new\\place"))}, &id);
  EXPECT_FALSE(e.failed) << e.text;
  EXPECT_EQ(e.text, "Extracted 2 files from plain.zip");
  EXPECT_EQ(read_host(t.host("new/place/src/sub/b.txt")), "b");
  EXPECT_EQ(t.log(id), std::vector<std::string>{"extract|" + t.win("plain.zip") + "|" + t.win("new\\place") + "|ok|"});
  EXPECT_FALSE(t.undo_last().failed);
  EXPECT_FALSE(fs::exists(t.host("new/place")));

  // A failed entry is named by the last step of its inner path.
  auto missing = t.run(spec::Extract{loc(t.win("plain.zip")), {"src/missing.txt"}, loc(t.win("other"))}, &id);
  EXPECT_TRUE(missing.failed);
  EXPECT_EQ(missing.text, "1 couldn't be (missing.txt: isn't in the archive)");
  EXPECT_EQ(t.row(id, "state"), "failed");
}

// Another process renames the folder an extraction made away after a few of
// its files and puts a link to a folder outside in its place: nothing lands
// outside, the job fails naming the items it couldn't write, and its notice
// counts only what it wrote.
TEST(ArchiveJobs, ExtractingIntoAFolderSwappedForALinkWritesNothingOutside) {
  TrashRun t;
  constexpr int kFiles = 12, kSwapAfter = 4;
  orv::test::fill_folder(t.host("src/s"), kFiles, "inside");
  const std::string cmd = "cd '" + t.host("src") + "' && bsdtar -cf ../s.tar s";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  t.dir.mkdir("outside");
  // The swap comes as the file after the first few is made.
  sys::FaultRule swap{"create", t.win("out\\s"), 0, 1, kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("out/s"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  std::string id;
  auto e = t.run(spec::Extract{loc(t.win("s.tar")), {}, loc(t.win("out"))}, &id);
  EXPECT_TRUE(e.failed);
  EXPECT_TRUE(fs::is_empty(t.host("outside")));
  EXPECT_TRUE(e.text.starts_with("Extracted " + std::to_string(kSwapAfter) + " files; " +
                                 std::to_string(kFiles - kSwapAfter) + " couldn't be ("))
      << e.text;
  EXPECT_NE(e.text.find("a folder on its way was moved or replaced"), std::string::npos) << e.text;
  EXPECT_EQ(t.row(id, "state"), "failed");
  EXPECT_EQ(orv::test::intact_files(t.host("out/s.away"), kFiles, "inside"), kSwapAfter);
}

// An extraction into a folder it made stopped by a wrong password: the
// folder goes again by its name in its parent held since it was made, and
// only while it is still the folder made. Where another process put a link
// to a folder outside in the parent's place meanwhile, the empty folder of
// its name there stays; so does another empty folder put in its own place.
TEST(ArchiveJobs, AFolderAFailedExtractionMadeGoesOnlyFromWhereItWasMade) {
  struct Case {
    const char* what;
    std::function<bool(TrashRun&)> act;  // another process, as the archive's folder is made in it
    std::vector<std::string> stay;       // folders there after the job
    std::vector<std::string> gone;
  };
  const Case cases[] = {
      {"the parent swapped for a link",
       [](TrashRun& t) { return orv::test::swap_for_link(t.host("out"), t.host("outside")); },
       {"outside/x"},
       {"out.away/x"}},
      {"another folder in its place",
       [](TrashRun& t) {
         std::error_code ec;
         fs::rename(t.host("out/x"), t.host("out/x.mine"), ec);
         return !ec && fs::create_directory(t.host("out/x"), ec);
       },
       {"out/x", "out/x.mine"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrashRun t;
    t.dir.write("src/Secret/a.txt", "aaa");
    const std::string cmd =
        "cd '" + t.host("src") + "' && 7zz a -bd -tzip -psecret -mem=AES256 ../enc.zip Secret >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    t.dir.mkdir("out");
    t.dir.mkdir("outside/x");
    const std::string enc = t.win("enc.zip");
    vfs::remember_archive_password(enc, "wrong");
    sys::FaultRule swap{"mkdir", t.win("out\\x\\Secret"), 0, 1, 0};
    swap.act = [&] { ASSERT_TRUE(c.act(t)); };
    sys::ScopedFault at(swap);
    std::string id;
    auto e = t.run(spec::Extract{loc(enc), {}, loc(t.win("out\\x"))}, &id);
    vfs::forget_archive_password(enc);
    EXPECT_TRUE(e.failed);
    EXPECT_EQ(t.row(id, "state"), "failed");
    for (const auto& f : c.stay) EXPECT_TRUE(fs::is_directory(t.host(f))) << f;
    for (const auto& f : c.gone) EXPECT_FALSE(fs::exists(t.host(f))) << f;
  }
}

// The same swap while an extraction's clashes (a file of the archive where
// it made a folder of that name) are answered "Rename existing" or
// "Replace": nothing outside is renamed out of the way or removed, each
// folder renamed aside or removed goes by its name where its folder went,
// and the notice counts what was written.
TEST(ArchiveJobs, AnswersToATakenNameNeverReachThroughAFolderSwappedForALink) {
  constexpr int kClashes = 6, kSwapAfter = 2;
  for (ConflictChoice choice : {ConflictChoice::RenameExisting, ConflictChoice::Replace}) {
    const bool replace = choice == ConflictChoice::Replace;
    TrashRun t;
    std::string cmd = "cd '" + t.host("") + "' && mkdir -p c/s c/o";
    for (int i = 0; i < kClashes; ++i) {
      const std::string n = std::to_string(i);
      cmd += " && mkdir c/s/d" + n + " && printf in > c/s/d" + n + "/a && printf file" + n + " > c/o/d" + n;
    }
    cmd += " && bsdtar -cf clash.tar -C c -s ',^o/,s/,' s o/d0 o/d1 o/d2 o/d3 o/d4 o/d5";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // What a rename aside or a removal through the link would change outside.
    for (int i = 0; i < kClashes; ++i) t.dir.write("outside/d" + std::to_string(i) + "/a", "outside");
    const auto outside = tree_hashes(t.host("outside"));
    // The swap comes as the folder after the first few is renamed out of the way or removed.
    sys::FaultRule swap{replace ? "delete" : "rename", t.win("out\\s"), 0, 1, kSwapAfter};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("out/s"), t.host("outside"))); };
    sys::ScopedFault at(swap);
    std::string id = t.start(spec::Extract{loc(t.win("clash.tar")), {}, loc(t.win("out"))});
    ASSERT_TRUE(t.conflict(id));
    answer_job(t.engine, id, reply::Answer{choice, {}, true});
    ASSERT_TRUE(t.events->wait_finished(id));
    auto f = *t.events->finished(id);
    EXPECT_TRUE(f.failed);
    EXPECT_EQ(tree_hashes(t.host("outside")), outside) << replace;
    EXPECT_EQ(f.text, "Extracted " + std::to_string(kClashes + kSwapAfter) + " files; " +
                          std::to_string(kClashes - kSwapAfter) + " couldn't be (d" + std::to_string(kSwapAfter) +
                          ": a folder on its way was moved or replaced while the extraction ran, so it isn't written "
                          "there)" + (replace ? " (2 replaced)" : ""));
    EXPECT_EQ(t.row(id, "state"), "failed");
    // Those renamed aside or removed, the one at the swap too, went by their names where the folder went.
    for (int i = 0; i < kClashes; ++i) {
      const std::string d = t.host("out/s.away/d" + std::to_string(i));
      EXPECT_EQ(fs::is_directory(d + " (2)"), !replace && i <= kSwapAfter) << i;
      EXPECT_EQ(fs::is_regular_file(d), i < kSwapAfter) << i;
      EXPECT_EQ(fs::is_directory(d), i > kSwapAfter) << i;
    }
  }
}

// Another process renames the folder links are made in away after a few of
// them and puts a link to a folder outside in its place: no link lands
// outside, for any kind, and the job fails naming the links it didn't make.
TEST(LinkJobs, NoLinkLandsInAFolderSwappedForALinkMidway) {
  for (vfs::LinkKind kind : {vfs::LinkKind::Symbolic, vfs::LinkKind::Hard, vfs::LinkKind::Junction}) {
    JobRun t;
    constexpr int kSources = 6, kSwapAt = 3;
    std::vector<std::string> sources;
    for (int i = 0; i < kSources; ++i) {
      // A junction points at a folder.
      if (kind == vfs::LinkKind::Junction)
        t.dir.mkdir("src/f" + std::to_string(i));
      else
        t.dir.write("src/f" + std::to_string(i), "x");
      sources.push_back(t.win("src\\f" + std::to_string(i)));
    }
    t.dir.mkdir("w");
    t.dir.mkdir("outside");
    // The swap comes as the third link is made (which goes where the folder went).
    const char* step = kind == vfs::LinkKind::Hard ? "hardlink" : kind == vfs::LinkKind::Junction ? "reparse" : "symlink";
    sys::FaultRule swap{step, t.win("w"), 0, 1, kSwapAt - 1};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w"), t.host("outside"))); };
    sys::ScopedFault at(swap);
    std::string id;
    auto f = t.run(spec::Link{locs(sources), loc(t.win("w")), kind}, &id);
    EXPECT_TRUE(f.failed) << f.text;
    EXPECT_TRUE(fs::is_empty(t.host("outside"))) << int(kind);
    EXPECT_NE(f.text.find("the folder was moved or replaced"), std::string::npos) << f.text;
    int made = 0;
    for (const auto& e : fs::directory_iterator(t.host("w.away"))) made += e.path().filename().string().starts_with("f");
    EXPECT_EQ(made, kSwapAt) << int(kind);
  }
}

// The same swap while the undo of links removes them: no link of their
// names outside goes, for any kind, and the undo counts those it removed.
TEST(LinkJobs, TheirUndoRemovesNoLinkThroughAFolderSwappedForALink) {
  for (vfs::LinkKind kind : {vfs::LinkKind::Symbolic, vfs::LinkKind::Hard, vfs::LinkKind::Junction}) {
    JobRun t;
    constexpr int kSources = 6, kSwapAfter = 2;
    std::vector<std::string> sources;
    t.dir.write("outside.real", "outside");
    t.dir.mkdir("outside");
    for (int i = 0; i < kSources; ++i) {
      const std::string f = "f" + std::to_string(i);
      // A junction points at a folder.
      if (kind == vfs::LinkKind::Junction)
        t.dir.write("src/" + f + "/in", "x");
      else
        t.dir.write("src/" + f, "x");
      sources.push_back(t.win("src\\" + f));
      // What a removal through the link would remove outside.
      if (kind == vfs::LinkKind::Hard)
        fs::create_hard_link(t.host("outside.real"), t.host("outside/" + f));
      else if (kind == vfs::LinkKind::Junction)
        fs::create_directory_symlink(t.host("src/" + f) + "/", t.host("outside/" + f));
      else
        fs::create_symlink(t.host("outside.real"), t.host("outside/" + f));
    }
    t.dir.mkdir("w");
    auto made = t.run(spec::Link{locs(sources), loc(t.win("w")), kind});
    ASSERT_FALSE(made.failed) << made.text;
    // The swap comes as the link after the first few goes (which goes from where the folder went).
    sys::FaultRule swap{"delete", t.win("w"), 0, 1, kSwapAfter};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("w"), t.host("outside"))); };
    sys::ScopedFault at(swap);
    auto u = t.undo_last();
    EXPECT_TRUE(u.failed) << int(kind);
    EXPECT_EQ(u.text, "Removed 3 of 6 new links; the rest are gone or in use") << int(kind);
    for (int i = 0; i < kSources; ++i) {
      const std::string f = "f" + std::to_string(i);
      EXPECT_TRUE(fs::exists(fs::symlink_status(t.host("outside/" + f)))) << int(kind) << f;
      EXPECT_EQ(fs::exists(fs::symlink_status(t.host("w.away/" + f))), i > kSwapAfter) << int(kind) << f;
      EXPECT_EQ(read_host(t.host(kind == vfs::LinkKind::Junction ? "src/" + f + "/in" : "src/" + f)), "x");
    }
  }
}

// A whole tar with hard links, one of them at the top: the job names each
// link it leaves out, and is not done without a word about them.
TEST(ArchiveJobs, ExtractingAWholeTarNamesItsHardLinks) {
  TrashRun t;
  t.dir.write("src/dir/real.txt", "real");
  t.dir.write("src/top.txt", "top");
  const std::string cmd = "cd '" + t.host("src") + "' && ln dir/real.txt dir/h_in && ln top.txt h_top && " +
                          "bsdtar -cnf ../links.tar dir dir/real.txt dir/h_in top.txt h_top";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string id;
  auto e = t.run(spec::Extract{loc(t.win("links.tar")), {}, loc(t.win("out"))}, &id);
  EXPECT_TRUE(e.failed);
  EXPECT_EQ(e.text, "Extracted 2 files; 2 couldn't be (h_in: it's a hard link, and links aren't extracted)");
  EXPECT_EQ(t.row(id, "state"), "failed");
  const std::vector<std::string> log = t.log(id);
  EXPECT_EQ(std::count(log.begin(), log.end(), "extract|dir\\h_in||failed|it's a hard link, and links aren't extracted"), 1)
      << ::testing::PrintToString(log);
  EXPECT_EQ(std::count(log.begin(), log.end(), "extract|h_top||failed|it's a hard link, and links aren't extracted"), 1)
      << ::testing::PrintToString(log);
  EXPECT_EQ(read_host(t.host("out/dir/real.txt")), "real");
  EXPECT_EQ(read_host(t.host("out/top.txt")), "top");
}

// The item at a path as a comparison of this moment sees it.
std::optional<SeenItem> seen_now(const std::string& windows_path) {
  auto d = sys::find_first_file(windows_path);
  if (!d) return std::nullopt;
  return seen_item(*d);
}

// An archive's item whose name is taken where it goes asks as a copy asks:
// the card names the archive's member and where it goes, with the stored
// size; the answer holds for the rest when asked so, and the job's text
// counts what was skipped or replaced. Names that differ in letter case
// alone come out side by side; a destination that folds letter case finds
// the second spelling's name taken.
TEST(ArchiveJobs, ExtractionAsksAboutATakenName) {
  TrashRun t;
  const std::string cmd = "cd '" + t.host("") + "' && mkdir -p c/dir k && printf a > c/dir/a && printf file > c/other && " +
                          "bsdtar -cf clash.tar -C c -s ',^other$,dir,' dir other && printf lower > k/x.txt && " +
                          "printf UPPER > k/X.txt && tar -cf case.tar -C k x.txt X.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // A file where the archive made a folder of its name: the card, then each answer.
  struct Answered {
    ConflictChoice choice;
    const char* into;
    const char* text;
  };
  for (const Answered& a : {Answered{ConflictChoice::Skip, "one", "Extracted 1 file from clash.tar (1 skipped)"},
                            Answered{ConflictChoice::KeepBoth, "two", "Extracted 2 files from clash.tar"},
                            Answered{ConflictChoice::Replace, "three", "Extracted 2 files from clash.tar (1 replaced)"}}) {
    std::string id = t.start(spec::Extract{loc(t.win("clash.tar")), {}, loc(t.win(a.into))});
    auto q = t.conflict(id);
    ASSERT_TRUE(q) << a.into;
    EXPECT_EQ(q->source, t.win("clash.tar\\dir"));
    EXPECT_EQ(q->destination, t.win(std::string(a.into) + "\\dir"));
    EXPECT_EQ(q->source_size, 4u);
    EXPECT_FALSE(q->source_is_folder);
    answer_job(t.engine, id, reply::Answer{a.choice, {}, false});
    ASSERT_TRUE(t.events->wait_finished(id));
    EXPECT_FALSE(t.events->finished(id)->failed) << a.into;
    EXPECT_EQ(t.events->finished(id)->text, a.text);
  }
  EXPECT_EQ(read_host(t.host("one/dir/a")), "a");
  EXPECT_EQ(read_host(t.host("two/dir (2)")), "file");
  EXPECT_EQ(read_host(t.host("two/dir/a")), "a");
  EXPECT_EQ(read_host(t.host("three/dir")), "file");

  // Letter case: both spellings, nothing asked.
  auto both = t.run(spec::Extract{loc(t.win("case.tar")), {}, loc(t.win("apart"))});
  EXPECT_EQ(both.text, "Extracted 2 files from case.tar");
  EXPECT_EQ(read_host(t.host("apart/x.txt")), "lower");
  EXPECT_EQ(read_host(t.host("apart/X.txt")), "UPPER");
  // A destination that can't hold both: the second spelling asks.
  sys::ScopedFault folded({"create", t.win("folded\\X.txt"), sys::ERROR_FILE_EXISTS, 1, 1});
  std::string id = t.start(spec::Extract{loc(t.win("case.tar")), {}, loc(t.win("folded"))});
  auto q = t.conflict(id);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->source, t.win("case.tar\\X.txt"));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Skip, {}, true});
  ASSERT_TRUE(t.events->wait_finished(id));
  EXPECT_EQ(t.events->finished(id)->text, "Extracted 1 file from case.tar (1 skipped)");
  EXPECT_EQ(read_host(t.host("folded/x.txt")), "lower");
}

// An archive made of links and a pipe: the links are stored as links (one
// to nothing too) and the pipe, which can't be read, is named; the job is
// done with a warning, not failed, and its archive stays.
TEST(ArchiveJobs, AnArchiveOfLinksIsDoneAndNamesWhatItLeftOut) {
  TrashRun t;
  t.dir.write("src/x.txt", "x");
  const std::string cmd = "cd '" + t.host("src") + "' && ln -s x.txt link-rel && ln -s gone dangling-link && mkfifo pipe";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (auto [file, kind] : {std::pair{"l.zip", vfs::ArchiveKind::Zip}, {"l.7z", vfs::ArchiveKind::SevenZ},
                            {"l.tar.gz", vfs::ArchiveKind::TarGz}}) {
    std::string id;
    auto made = t.run(spec::Archive{locs({t.win("src\\x.txt"), t.win("src\\link-rel"), t.win("src\\dangling-link"),
                                     t.win("src\\pipe")}),
                                    loc(t.win(file)), std::nullopt, 1, kind},
                      &id);
    EXPECT_FALSE(made.failed) << made.text;
    EXPECT_TRUE(made.warning) << file;
    EXPECT_TRUE(made.text.starts_with(std::string("Made ") + file + " with 3 files; 1 couldn't be read (" +
                                      t.host("src/pipe") + ": "))
        << made.text;
    EXPECT_EQ(t.row(id, "state"), "done");
    ASSERT_TRUE(fs::exists(t.host(file))) << file;
    auto out = t.run(spec::Extract{loc(t.win(file)), {}, loc(t.win(std::string("out_") + file))});
    EXPECT_FALSE(out.failed) << out.text;
    EXPECT_EQ(fs::read_symlink(t.host(std::string("out_") + file + "/link-rel")), "x.txt") << file;
    EXPECT_EQ(fs::read_symlink(t.host(std::string("out_") + file + "/dangling-link")), "gone") << file;
  }
}

// Undoing an extraction takes away only what the job made: a name it had
// planned but couldn't write, and an item put in place of one it made
// (another file under the name), stay, and the undo says so.
TEST(ArchiveJobs, ExtractUndoLeavesWhatTheJobDidNotMake) {
  TrashRun t;
  t.dir.write("src/a.txt", "a");
  t.dir.write("src/sub/b.txt", "b");
  auto x = t.run(spec::Archive{locs({t.win("src")}), loc(t.win("plain.zip")), std::nullopt, 0, vfs::ArchiveKind::Zip});
  ASSERT_FALSE(x.failed) << x.text;
  t.dir.mkdir("dest");
  {
    sys::ScopedFault refused({"create", t.win("dest\\a.txt"), sys::ERROR_ACCESS_DENIED});
    std::string id;
    auto e = t.run(spec::Extract{loc(t.win("plain.zip")), {"src\\a.txt", "src\\sub\\b.txt"}, loc(t.win("dest"))}, &id);
    ASSERT_TRUE(e.failed) << e.text;
    EXPECT_EQ(t.undo_action(id), "extract") << e.text;
  }
  t.dir.write("dest/a.txt", "mine, made later");
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(u.text, "Removed 1 item");
  EXPECT_EQ(read_host(t.host("dest/a.txt")), "mine, made later");
  EXPECT_FALSE(fs::exists(t.host("dest/b.txt")));

  auto e = t.run(spec::Extract{loc(t.win("plain.zip")), {"src\\sub\\b.txt"}, loc(t.win("dest"))});
  ASSERT_FALSE(e.failed) << e.text;
  fs::remove(t.host("dest/b.txt"));
  t.dir.write("dest/b.txt", "another b");
  u = t.undo_last();
  EXPECT_TRUE(u.failed) << u.text;
  EXPECT_EQ(u.text, "Removed 0 items; 1 wasn't the item the job made and stays (b.txt)");
  EXPECT_EQ(read_host(t.host("dest/b.txt")), "another b");

  e = t.run(spec::Extract{loc(t.win("plain.zip")), {"src\\sub\\b.txt"}, loc(t.win("dest"))});
  ASSERT_FALSE(e.failed) << e.text;
  EXPECT_TRUE(fs::exists(t.host("dest/b (2).txt")));
  u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_FALSE(fs::exists(t.host("dest/b (2).txt")));
}

TEST(SyncJob, CopiesReplacesRecyclesAndUndoes) {
  TrashRun t;
  t.dir.write("l/a.txt", "a");
  t.dir.write("l/b.txt", "b-new");
  t.dir.write("r/b.txt", "b-old");
  t.dir.write("r/gone.txt", "g");
  std::string id;
  auto f = t.run(spec::Sync{{CopyEntry{loc(t.win("l\\a.txt")), loc(t.win("r\\a.txt")), std::nullopt},
                             CopyEntry{loc(t.win("l\\b.txt")), loc(t.win("r\\b.txt")), seen_now(t.win("r\\b.txt"))},
                             DeleteEntry{loc(t.win("r\\gone.txt")), *seen_now(t.win("r\\gone.txt"))}},
                            false},
                 &id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Synchronized: Copied 1 item, replaced 1 item, deleted 1 item");
  EXPECT_EQ(read_host(t.host("r/b.txt")), "b-new");
  EXPECT_FALSE(fs::exists(t.host("r/gone.txt")));
  EXPECT_EQ(t.log(id).size(), 3u);
  // What the undo can't take back is said beside its hint, and by the undo.
  EXPECT_EQ(f.undo_note, "Ctrl+Z takes back the new items; the 1 replaced item can't come back.");
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed);
  EXPECT_EQ(u.text, "Undid the sync: removed 1 item, restored 1 item; the 1 item it replaced can't come back (b.txt)");
  EXPECT_FALSE(fs::exists(t.host("r/a.txt")));
  EXPECT_EQ(read_host(t.host("r/gone.txt")), "g");
  auto nothing = t.run(spec::Sync{{}, false});
  EXPECT_EQ(nothing.text, "Synchronized: Nothing to do");
}

// A sync that only replaced items has nothing to take back: Ctrl+Z passes it
// by, and the undo list still shows it, as one that can't be undone.
TEST(SyncJob, OneThatOnlyReplacedIsListedAsOneThatCantBeUndone) {
  TrashRun t;
  t.dir.write("l/b.txt", "b-new");
  t.dir.write("r/b.txt", "b-old");
  std::string id;
  auto f = t.run(spec::Sync{{CopyEntry{loc(t.win("l\\b.txt")), loc(t.win("r\\b.txt")), seen_now(t.win("r\\b.txt"))}}, false},
                 &id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(read_host(t.host("r/b.txt")), "b-new");
  EXPECT_FALSE(f.undoable);
  auto listed = store::store_list_undo_entries(t.db.store, 10);
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().action, "sync");
  EXPECT_EQ(listed->front().state, "expired");
  EXPECT_TRUE(undo_takes_nothing_back(listed->front().action, listed->front().items)) << listed->front().items.dump();
  EXPECT_EQ(t.log(id).size(), 1u);
}

// Another process renames a folder a synchronisation copies into away after
// a few of its files and puts a link to a folder outside in its place:
// nothing lands outside, and the job fails naming the first file it didn't
// copy, its summary counting only those it did.
TEST(SyncJob, AFolderSwappedForALinkMidwayGetsNothingWrittenOutside) {
  TrashRun t;
  constexpr int kFiles = 10, kSwapAfter = 4;
  orv::test::fill_folder(t.host("l/s"), kFiles, "inside");
  t.dir.mkdir("r/s");
  t.dir.mkdir("outside");
  std::vector<SyncOp> ops;
  for (int i = 0; i < kFiles; ++i)
    ops.push_back(CopyEntry{loc(t.win("l\\s\\f" + std::to_string(i))), loc(t.win("r\\s\\f" + std::to_string(i))), std::nullopt});
  // The swap comes as the file after the first few is copied (which goes where the folder went).
  sys::FaultRule swap{"copy_file", t.win("l\\s"), 0, 1, kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("r/s"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  std::string id;
  auto f = t.run(spec::Sync{ops, false}, &id);
  EXPECT_TRUE(f.failed);
  EXPECT_TRUE(fs::is_empty(t.host("outside")));
  EXPECT_EQ(f.text, t.host("r/s/f" + std::to_string(kSwapAfter + 1)) +
                        ": a folder on its way was moved or replaced while the synchronisation ran, so it isn't "
                        "copied there. Copied " + std::to_string(kSwapAfter + 1) + " items");
  EXPECT_EQ(t.row(id, "state"), "failed");
  EXPECT_EQ(orv::test::intact_files(t.host("r/s.away"), kFiles, "inside"), kSwapAfter + 1);
}

// The same swap while a synchronisation replaces the files there, or sends
// the folders in their way to the Recycle Bin before copying the files in
// their place: nothing outside is written, replaced or recycled, and the
// summary counts only what was done before the swap.
TEST(SyncJob, ReplacingAndClearingTheWayNeverReachThroughAFolderSwappedForALink) {
  constexpr int kFiles = 8, kSwapAfter = 3;
  struct Case {
    const char* what;
    bool clash;  // a folder is in each file's way
    std::string op, summary;
  };
  for (const Case& c : {Case{"replace", false, "copy_file", "Replaced 4 items"},
                        Case{"clear the way", true, "trash", "Copied 4 items, deleted 4 items"}}) {
    SCOPED_TRACE(c.what);
    TrashRun t;
    orv::test::fill_folder(t.host("l/s"), kFiles, "inside");
    orv::test::fill_folder(t.host("outside"), kFiles, "outside");
    std::vector<SyncOp> ops;
    for (int i = 0; i < kFiles; ++i) {
      const std::string f = "f" + std::to_string(i);
      if (c.clash)
        t.dir.write("r/s/" + f + "/in.txt", "in the way");
      else
        t.dir.write("r/s/" + f, "old");
      ops.push_back(CopyEntry{loc(t.win("l\\s\\" + f)), loc(t.win("r\\s\\" + f)), seen_now(t.win("r\\s\\" + f))});
    }
    // The swap comes as the item after the first few is replaced or sent
    // away (which goes where the folder went).
    sys::FaultRule swap{c.op, c.clash ? t.win("r\\s") : t.win("l\\s"), 0, 1, kSwapAfter};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("r/s"), t.host("outside"))); };
    sys::ScopedFault at(swap);
    auto f = t.run(spec::Sync{ops, false});
    EXPECT_TRUE(f.failed);
    EXPECT_EQ(orv::test::intact_files(t.host("outside"), kFiles, "outside"), kFiles);
    EXPECT_EQ(std::distance(fs::directory_iterator(t.host("outside")), fs::directory_iterator()), kFiles);
    EXPECT_EQ(f.text, t.host("r/s/f" + std::to_string(kSwapAfter + 1)) +
                          ": a folder on its way was moved or replaced while the synchronisation ran, so it isn't "
                          "copied there. " + c.summary);
    EXPECT_EQ(orv::test::intact_files(t.host("r/s.away"), kFiles, "inside"), kSwapAfter + 1);
  }
}

// The same swap while a synchronisation deletes the items there: nothing
// outside goes to the Recycle Bin, and the summary counts what went before.
TEST(SyncJob, NothingOutsideIsDeletedThroughAFolderSwappedForALink) {
  constexpr int kFiles = 6, kSwapAfter = 2;
  TrashRun t;
  orv::test::fill_folder(t.host("r/s"), kFiles, "inside");
  orv::test::fill_folder(t.host("outside"), kFiles, "outside");
  std::vector<SyncOp> ops;
  for (int i = 0; i < kFiles; ++i) {
    const std::string f = t.win("r\\s\\f" + std::to_string(i));
    ops.push_back(DeleteEntry{loc(f), *seen_now(f)});
  }
  // The swap comes as the item after the first few goes (which goes from where the folder went).
  sys::FaultRule swap{"trash", t.win("r\\s"), 0, 1, kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("r/s"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto f = t.run(spec::Sync{ops, false});
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(orv::test::intact_files(t.host("outside"), kFiles, "outside"), kFiles);
  EXPECT_EQ(f.text, t.host("r/s/f" + std::to_string(kSwapAfter + 1)) +
                        ": a folder on its way was moved or replaced while the synchronisation ran, so nothing is "
                        "deleted there. Deleted 3 items");
  for (int i = 0; i < kFiles; ++i)
    EXPECT_EQ(fs::exists(t.host("r/s.away/f" + std::to_string(i))), i > kSwapAfter) << i;
  // Its undo brings back what went.
  fs::remove(t.host("r/s"));
  fs::rename(t.host("r/s.away"), t.host("r/s"));
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(orv::test::intact_files(t.host("r/s"), kFiles, "inside"), kFiles);
}

// The same swap while a synchronisation's conflicts (items there that the
// comparison didn't see) are answered "Rename existing": nothing outside is
// renamed out of the way, and the summary counts what was copied before.
TEST(SyncJob, RenamingExistingItemsAsideNeverReachesThroughAFolderSwappedForALink) {
  constexpr int kFiles = 6, kSwapAfter = 2;
  TrashRun t;
  orv::test::fill_folder(t.host("l/s"), kFiles, "inside");
  orv::test::fill_folder(t.host("r/s"), kFiles, "there");
  orv::test::fill_folder(t.host("outside"), kFiles, "outside");
  const auto outside = tree_hashes(t.host("outside"));
  std::vector<SyncOp> ops;
  for (int i = 0; i < kFiles; ++i) {
    const std::string f = "f" + std::to_string(i);
    ops.push_back(CopyEntry{loc(t.win("l\\s\\" + f)), loc(t.win("r\\s\\" + f)), std::nullopt});
  }
  // The swap comes as the item after the first few is renamed out of the way.
  sys::FaultRule swap{"rename", t.win("r\\s"), 0, 1, kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("r/s"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  std::string id = t.start(spec::Sync{ops, false});
  ASSERT_TRUE(t.conflict(id));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::RenameExisting, {}, true});
  ASSERT_TRUE(t.events->wait_finished(id));
  auto f = *t.events->finished(id);
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(tree_hashes(t.host("outside")), outside);
  EXPECT_EQ(f.text, t.host("r/s/f" + std::to_string(kSwapAfter)) +
                        ": a folder on its way was moved or replaced while the synchronisation ran, so it isn't "
                        "copied there. Copied 2 items");
  EXPECT_EQ(orv::test::intact_files(t.host("r/s.away"), kFiles, "inside"), kSwapAfter);
  for (int i = 0; i < kFiles; ++i)
    EXPECT_EQ(fs::exists(t.host("r/s.away/f" + std::to_string(i) + " (2)")), i <= kSwapAfter) << i;
}

// Sets a host item's access and modification times to `sec` (since 1970).
void set_host_times(const std::string& host_path, time_t sec) {
  const struct timespec ts[2] = {{sec, 0}, {sec, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, host_path.c_str(), ts, 0), 0) << host_path;
}

// A host item's modification time (seconds) and permission bits.
std::pair<time_t, unsigned> host_time_and_mode(const std::string& host_path) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0) return {-1, 0};
  return {st.st_mtim.tv_sec, unsigned(st.st_mode & 07777)};
}

// The same swap as a synchronisation copies its last file: the times and
// modes it gives folders afterwards (a folder written in keeps its time, a
// folder row takes its source's) never reach a folder outside through the
// link, and the summary counts none given.
TEST(SyncJob, FolderTimesAndModesNeverReachThroughAFolderSwappedForALink) {
  constexpr int kFiles = 3;
  TrashRun t;
  orv::test::fill_folder(t.host("l/s"), kFiles, "inside");
  for (const char* d : {"l/s/d", "r/s/d", "outside/d"}) t.dir.mkdir(d);
  fs::permissions(t.host("l/s/d"), fs::perms::owner_all, fs::perm_options::replace);
  set_host_times(t.host("l/s/d"), 1050000000);
  set_host_times(t.host("r/s"), 1100000000);
  for (const char* o : {"outside/d", "outside"}) set_host_times(t.host(o), 1000000000);
  const auto outside = host_time_and_mode(t.host("outside")), outside_d = host_time_and_mode(t.host("outside/d"));
  std::vector<SyncOp> ops;
  for (int i = 0; i < kFiles; ++i) {
    const std::string f = "f" + std::to_string(i);
    ops.push_back(CopyEntry{loc(t.win("l\\s\\" + f)), loc(t.win("r\\s\\" + f)), std::nullopt});
  }
  ops.push_back(CopyEntry{loc(t.win("l\\s\\d")), loc(t.win("r\\s\\d")), seen_now(t.win("r\\s\\d"))});
  sys::FaultRule swap{"copy_file", t.win("l\\s"), 0, 1, kFiles - 1};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("r/s"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto f = t.run(spec::Sync{ops, false});
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Synchronized: Copied 3 items");
  EXPECT_EQ(host_time_and_mode(t.host("outside")), outside);
  EXPECT_EQ(host_time_and_mode(t.host("outside/d")), outside_d);
  EXPECT_EQ(orv::test::intact_files(t.host("r/s.away"), kFiles, "inside"), kFiles);
}

// The same swap of the folder a copy makes a new folder in, as the copy
// writes the new folder's last file: the new folder takes its source's time
// and mode where it went, and a folder of its name outside keeps its own.
TEST(CopyJob, ANewFolderTakesItsTimeAndModeNeverThroughAFolderSwappedForALink) {
  constexpr int kFiles = 3;
  TrashRun t;
  orv::test::fill_folder(t.host("src/new"), kFiles, "inside");
  fs::permissions(t.host("src/new"), fs::perms::owner_all, fs::perm_options::replace);
  set_host_times(t.host("src/new"), 1050000000);
  t.dir.mkdir("dest");
  t.dir.mkdir("outside/new");
  set_host_times(t.host("outside/new"), 1000000000);
  const auto outside = host_time_and_mode(t.host("outside/new"));
  sys::FaultRule swap{"copy_file", t.win("src\\new"), 0, 1, kFiles - 1};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("dest"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto c = t.run(spec::Copy{locs({t.win("src\\new")}), loc(t.win("dest"))});
  EXPECT_FALSE(c.failed) << c.text;
  EXPECT_EQ(host_time_and_mode(t.host("outside/new")), outside);
  EXPECT_EQ(host_time_and_mode(t.host("dest.away/new")), (std::pair<time_t, unsigned>{1050000000, 0700}));
  EXPECT_EQ(orv::test::intact_files(t.host("dest.away/new"), kFiles, "inside"), kFiles);
}

// A host link's own modification time (seconds), its target never followed.
time_t link_time(const std::string& host_path) {
  struct stat st {};
  return ::lstat(host_path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : -1;
}

// The same swap while a copy with options (the permissions copied, the
// attributes and streams left behind) fills a new folder: what the options
// change after each file's copy is changed in the copy where it went, never
// in the files of that name outside.
TEST(CopyJob, ItsOptionsNeverChangeAnythingThroughAFolderSwappedForALink) {
  constexpr int kFiles = 5, kSwapAfter = 1;
  TrashRun t;
  orv::test::fill_folder(t.host("src/new"), kFiles, "inside");
  orv::test::fill_folder(t.host("outside/new"), kFiles, "outside");
  for (int i = 0; i < kFiles; ++i) {
    const std::string in = t.host("src/new/f" + std::to_string(i)), out = t.host("outside/new/f" + std::to_string(i));
    fs::permissions(in, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    fs::permissions(out, fs::perms::owner_all | fs::perms::group_read, fs::perm_options::replace);
    for (const std::string& p : {in, out}) ASSERT_EQ(::setxattr(p.c_str(), "user.note", "x", 1, 0), 0) << p;
  }
  t.dir.mkdir("dest");
  records::CopyOptions o;
  o.security = true;
  o.attributes = false;
  o.streams = false;
  sys::FaultRule swap{"copy_file", t.win("src\\new"), 0, 1, kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("dest"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto c = t.run(spec::CopyWithOptions{locs({t.win("src\\new")}), loc(t.win("dest")), o, false});
  EXPECT_FALSE(c.failed) << c.text;
  for (int i = 0; i < kFiles; ++i) {
    const std::string out = t.host("outside/new/f" + std::to_string(i)), made = t.host("dest.away/new/f" + std::to_string(i));
    EXPECT_EQ(host_time_and_mode(out).second, 0740u) << i;
    EXPECT_EQ(::getxattr(out.c_str(), "user.note", nullptr, 0), 1) << i;
    EXPECT_EQ(host_time_and_mode(made).second, 0600u) << i;
    EXPECT_LT(::getxattr(made.c_str(), "user.note", nullptr, 0), 0) << i;
  }
  EXPECT_EQ(orv::test::intact_files(t.host("outside/new"), kFiles, "outside"), kFiles);
}

// The same swap while a copy makes the links of a new folder: each link's
// own time goes to the link made where the folder went, never to a link of
// that name outside.
TEST(CopyJob, ALinksOwnTimeNeverGoesThroughAFolderSwappedForALink) {
  constexpr int kLinks = 5, kSwapAfter = 1;
  TrashRun t;
  t.dir.mkdir("src/new");
  t.dir.mkdir("outside/new");
  t.dir.mkdir("dest");
  for (int i = 0; i < kLinks; ++i) {
    const std::string name = "/new/l" + std::to_string(i);
    fs::create_symlink("target-" + std::to_string(i), t.host("src" + name));
    fs::create_symlink("outside-" + std::to_string(i), t.host("outside" + name));
    for (const auto& [p, sec] : {std::pair{t.host("src" + name), time_t(1050000000)},
                                 std::pair{t.host("outside" + name), time_t(1000000000)}}) {
      const struct timespec ts[2] = {{sec, 0}, {sec, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), ts, AT_SYMLINK_NOFOLLOW), 0) << p;
    }
  }
  sys::FaultRule swap{"symlink", t.win("dest"), 0, 1, kSwapAfter};
  swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("dest"), t.host("outside"))); };
  sys::ScopedFault at(swap);
  auto c = t.run(spec::Copy{locs({t.win("src\\new")}), loc(t.win("dest"))});
  EXPECT_FALSE(c.failed) << c.text;
  for (int i = 0; i < kLinks; ++i) {
    const std::string name = "/new/l" + std::to_string(i);
    EXPECT_EQ(link_time(t.host("outside" + name)), 1000000000) << i;
    EXPECT_EQ(fs::read_symlink(t.host("outside" + name)), "outside-" + std::to_string(i)) << i;
    EXPECT_EQ(link_time(t.host("dest.away" + name)), 1050000000) << i;
  }
}

// Without a swap the folder written in keeps its time and the folder row's
// target takes its source's time and mode.
TEST(SyncJob, FoldersWrittenInKeepTheirTimesAndFolderRowsTakeTheirSources) {
  TrashRun t;
  t.dir.write("l/s/f0", "new");
  for (const char* d : {"l/s/d", "r/s/d"}) t.dir.mkdir(d);
  fs::permissions(t.host("l/s/d"), fs::perms::owner_all, fs::perm_options::replace);
  set_host_times(t.host("l/s/d"), 1050000000);
  set_host_times(t.host("r/s"), 1100000000);
  auto f = t.run(spec::Sync{{CopyEntry{loc(t.win("l\\s\\f0")), loc(t.win("r\\s\\f0")), std::nullopt},
                             CopyEntry{loc(t.win("l\\s\\d")), loc(t.win("r\\s\\d")), seen_now(t.win("r\\s\\d"))}},
                            false});
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Synchronized: Copied 1 item, updated the times and permissions of 1 item");
  EXPECT_EQ(host_time_and_mode(t.host("r/s/d")), (std::pair<time_t, unsigned>{1050000000, 0700}));
  EXPECT_EQ(host_time_and_mode(t.host("r/s")).first, 1100000000);
}

// The same swap while a synchronisation copies links, new ones and ones
// that replace a link there: none is made outside, nor replaces anything there.
TEST(SyncJob, LinksAreNeverMadeThroughAFolderSwappedForALink) {
  constexpr int kLinks = 6, kSwapAfter = 2;
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replace" : "new");
    TrashRun t;
    // What a link replacing one would replace outside.
    if (replace)
      orv::test::fill_folder(t.host("outside"), kLinks, "outside");
    else
      t.dir.mkdir("outside");
    t.dir.mkdir("l/s");
    t.dir.mkdir("r/s");
    std::vector<SyncOp> ops;
    for (int i = 0; i < kLinks; ++i) {
      const std::string f = "f" + std::to_string(i);
      fs::create_symlink("target-" + std::to_string(i), t.host("l/s/" + f));
      if (replace) fs::create_symlink("old", t.host("r/s/" + f));
      ops.push_back(CopyEntry{loc(t.win("l\\s\\" + f)), loc(t.win("r\\s\\" + f)),
                              replace ? seen_now(t.win("r\\s\\" + f)) : std::nullopt});
    }
    // The swap comes as the link after the first few is made (which goes where the folder went).
    sys::FaultRule swap{"symlink", t.win("r\\s"), 0, 1, kSwapAfter};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("r/s"), t.host("outside"))); };
    sys::ScopedFault at(swap);
    auto f = t.run(spec::Sync{ops, false});
    EXPECT_TRUE(f.failed);
    EXPECT_EQ(orv::test::intact_files(t.host("outside"), kLinks, "outside"), replace ? kLinks : 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(t.host("outside")), fs::directory_iterator()), replace ? kLinks : 0);
    EXPECT_EQ(f.text, t.host("r/s/f" + std::to_string(kSwapAfter + 1)) +
                          ": a folder on its way was moved or replaced while the synchronisation ran, so it isn't "
                          "copied there. " + (replace ? "Replaced 3 items" : "Copied 3 items"));
    for (int i = 0; i < kLinks; ++i) {
      const std::string f = t.host("r/s.away/f" + std::to_string(i));
      if (i <= kSwapAfter)
        EXPECT_EQ(fs::read_symlink(f), "target-" + std::to_string(i)) << i;
      else if (replace)
        EXPECT_EQ(fs::read_symlink(f), "old") << i;
      else
        EXPECT_FALSE(fs::exists(fs::symlink_status(f))) << i;
    }
  }
}

// A synchronisation runs on a comparison made earlier: what changed at a
// target since is asked about, what changed at an item to delete stays.
TEST(SyncJob, ItemsChangedSinceTheComparisonAreNeverOverwrittenOrDeleted) {
  TrashRun t;
  t.dir.write("l/a.txt", "left");
  t.dir.write("r/a.txt", "right");
  const auto right_seen = *seen_now(t.win("r\\a.txt"));
  t.dir.write("l/new.txt", "left-new");
  t.dir.write("r/old.txt", "old");
  const auto old_seen = *seen_now(t.win("r\\old.txt"));

  // The right file was edited after the comparison (other size, other time).
  t.dir.write("r/a.txt", "edited on the right");
  ASSERT_TRUE(sys::set_file_times(t.win("r\\a.txt"), std::nullopt, right_seen.modified + 5000));
  // A file appeared where the comparison saw nothing.
  t.dir.write("r/new.txt", "made meanwhile");
  // The file to delete was edited too.
  t.dir.write("r/old.txt", "still wanted");
  const spec::Sync job{{CopyEntry{loc(t.win("l\\a.txt")), loc(t.win("r\\a.txt")), right_seen},
                        CopyEntry{loc(t.win("l\\new.txt")), loc(t.win("r\\new.txt")), std::nullopt},
                        DeleteEntry{loc(t.win("r\\old.txt")), old_seen}},
                       false};

  // Skip for the rest: one question, nothing lost.
  std::string id = t.start(job);
  auto q = t.conflict(id);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->source, t.win("l\\a.txt"));
  EXPECT_EQ(q->destination, t.win("r\\a.txt"));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Skip, {}, true});
  ASSERT_TRUE(t.events->wait_finished(id));
  EXPECT_EQ(t.events->finished(id)->text, "Synchronized: Left 3 items that changed since the comparison");
  EXPECT_EQ(read_host(t.host("r/a.txt")), "edited on the right");
  EXPECT_EQ(read_host(t.host("r/new.txt")), "made meanwhile");
  EXPECT_EQ(read_host(t.host("r/old.txt")), "still wanted");

  // Replace, asked for each: the user's answer overwrites; keep both keeps both.
  std::string id2 = t.start(job);
  ASSERT_TRUE(t.conflict(id2, 0));
  answer_job(t.engine, id2, reply::Answer{ConflictChoice::Replace, {}, false});
  ASSERT_TRUE(t.conflict(id2, 1));
  answer_job(t.engine, id2, reply::Answer{ConflictChoice::KeepBoth, {}, false});
  ASSERT_TRUE(t.events->wait_finished(id2));
  EXPECT_EQ(t.events->finished(id2)->text,
            "Synchronized: Copied 1 item, replaced 1 item, left 1 item that changed since the comparison");
  EXPECT_EQ(read_host(t.host("r/a.txt")), "left");
  EXPECT_EQ(read_host(t.host("r/new.txt")), "made meanwhile");
  EXPECT_EQ(read_host(t.host("r/new (2).txt")), "left-new");
  EXPECT_EQ(read_host(t.host("r/old.txt")), "still wanted");
}

TEST(SyncJob, UnchangedOrVanishedTargetsAskNothing) {
  TrashRun t;
  t.dir.write("l/a.txt", "left");
  t.dir.write("r/a.txt", "right");
  t.dir.write("l/b.txt", "left-b");
  t.dir.write("r/b.txt", "right-b");
  t.dir.mkdir("r/empty");
  const spec::Sync job{{CopyEntry{loc(t.win("l\\a.txt")), loc(t.win("r\\a.txt")), seen_now(t.win("r\\a.txt"))},
                        CopyEntry{loc(t.win("l\\b.txt")), loc(t.win("r\\b.txt")), seen_now(t.win("r\\b.txt"))},
                        DeleteEntry{loc(t.win("r\\empty")), *seen_now(t.win("r\\empty"))}},
                       true};
  // The comparison saw r\b.txt; it went away since: copying loses nothing.
  fs::remove(t.host("r/b.txt"));
  std::string id;
  auto f = t.run(job, &id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(t.events->kinds_of(id), (std::vector<std::string>{"Started", "Progress", "Progress", "Finished"}));
  EXPECT_EQ(read_host(t.host("r/a.txt")), "left");
  EXPECT_EQ(read_host(t.host("r/b.txt")), "left-b");
  EXPECT_FALSE(fs::exists(t.host("r/empty")));
}

// The data kept under an item's path (its label, its place in a collection,
// its custom values in the store) follows what the program's jobs do to the
// item: a rename or a move takes it along, with that of everything inside a
// moved folder; a deletion takes it away; an undo brings it back along.
// "rel=label" per assignment, "rel*" per collection item and "rel+" per
// custom value, each sorted by path, relative to the run's folder.
std::string kept_by_path(const JobRun& t) {
  std::string root = t.win("x");
  root.pop_back();
  const std::string root_key = core::path_key(root) + "\\";
  auto rel = [&](const std::string& path) {
    return core::path_key(path).starts_with(root_key) ? path.substr(root_key.size()) : path;
  };
  std::string out;
  auto add = [&](const std::string& text) { out += (out.empty() ? "" : " ") + text; };
  for (const auto& sql : {"SELECT path, l.name FROM label_assignments a JOIN labels l ON l.id = a.label_id ORDER BY 1",
                          "SELECT path, '*' FROM collection_items ORDER BY 1",
                          "SELECT path_key, '+' FROM custom_values ORDER BY 1"}) {
    auto lock = store::lock_store(t.db.store);
    auto st = lock->prepare(sql);
    auto rows = st->all([](store::Row& r) { return std::pair{r.text(0), r.text(1)}; }).value();
    for (const auto& [path, what] : rows) add(rel(path) + (what == "*" || what == "+" ? what : "=" + what));
  }
  return out;
}

struct PathDataCase {
  const char* name;
  std::vector<const char*> files;     // made before the job
  std::vector<const char*> labelled;  // labelled Green (the first also in a collection, with custom values)
  std::function<JobSpec(const JobRun&)> job;
  bool replace = false;    // its conflict is answered "replace"
  std::string after;       // kept(), once the job ran
  std::string after_undo;  // kept() once it was undone ("": not undone)
};

TEST(PathData, FollowsTheItemsThatJobsRenameMoveAndDelete) {
  const std::vector<PathDataCase> cases = {
      {"one item renamed",
       {"w/file2.bin"},
       {"W\\FILE2.BIN"},
       [](const JobRun& t) { return spec::Rename{loc_pairs({{t.win("w\\file2.bin"), t.win("w\\renamed.bin")}})}; },
       false,
       "w\\renamed.bin=Green w\\renamed.bin* W\\RENAMED.BIN+",
       "w\\file2.bin=Green w\\file2.bin* W\\FILE2.BIN+"},
      {"a batch in which two items trade names",
       {"w/a.txt", "w/b.txt", "w/c.txt"},
       {"W\\A.TXT", "w\\c.txt"},
       [](const JobRun& t) {
         return spec::Rename{loc_pairs({{t.win("w\\a.txt"), t.win("w\\b.txt")},
                              {t.win("w\\b.txt"), t.win("w\\a.txt")},
                              {t.win("w\\c.txt"), t.win("w\\d.txt")}})};
       },
       false,
       "w\\b.txt=Green w\\d.txt=Green w\\b.txt* W\\B.TXT+",
       "w\\a.txt=Green w\\c.txt=Green w\\a.txt* W\\A.TXT+"},
      {"a folder moved, with what is inside it",
       {"w/sub/in.txt", "w/sub/deep/x.txt", "w/subway.txt", "to/keep.txt"},
       {"w\\sub\\deep\\x.txt", "w\\sub", "w\\subway.txt"},
       [](const JobRun& t) { return spec::Move{locs({t.win("w\\sub")}), loc(t.win("to"))}; },
       false,
       "to\\sub=Green to\\sub\\deep\\x.txt=Green w\\subway.txt=Green to\\sub\\deep\\x.txt* TO\\SUB\\DEEP\\X.TXT+",
       "w\\sub=Green w\\sub\\deep\\x.txt=Green w\\subway.txt=Green w\\sub\\deep\\x.txt* W\\SUB\\DEEP\\X.TXT+"},
      {"a move that replaced an item labelled at the destination",
       {"w/a.txt", "to/a.txt", "to/b.txt"},
       {"to\\b.txt", "to\\a.txt"},
       [](const JobRun& t) { return spec::Move{locs({t.win("w\\a.txt")}), loc(t.win("to"))}; },
       true,
       "to\\b.txt=Green to\\b.txt* TO\\B.TXT+",
       ""},
      {"items sent to the Recycle Bin (the collection still names them)",
       {"w/a.txt", "w/sub/in.txt", "w/stay.txt"},
       {"w\\a.txt", "w\\sub\\in.txt", "w\\stay.txt"},
       [](const JobRun& t) { return spec::Recycle{locs({t.win("w\\a.txt"), t.win("w\\sub")})}; },
       false,
       "w\\stay.txt=Green w\\a.txt*",
       ""},
      {"items deleted for good",
       {"w/a.txt", "w/b.txt"},
       {"w\\a.txt", "w\\b.txt"},
       [](const JobRun& t) { return spec::Delete{locs({t.win("w\\a.txt")})}; },
       false,
       "w\\b.txt=Green w\\a.txt*",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TrashRun t;
    for (const char* f : c.files) t.dir.write(f, "x");
    const auto labels = store::store_list_labels(t.db.store, {{"Green", "#107c10", false}}).value();
    std::vector<std::string> paths;
    for (const char* l : c.labelled) paths.push_back(t.win(l));
    ASSERT_TRUE(store::store_set_label_for_paths(t.db.store, paths, labels.front().id));
    ASSERT_TRUE(store::store_create_collection(t.db.store, "Mine"));
    ASSERT_TRUE(store::store_add_to_collection(t.db.store, "Mine", {paths.front()}));
    ASSERT_TRUE(store::store_set_custom_values(t.db.store, core::path_key(paths.front()), std::vector<uint8_t>{'{', '}'}));
    std::string id = t.start(c.job(t));
    if (c.replace) {
      ASSERT_TRUE(t.conflict(id));
      answer_job(t.engine, id, reply::Answer{ConflictChoice::Replace, std::nullopt, true});
    }
    ASSERT_TRUE(t.events->wait_finished(id));
    auto f = *t.events->finished(id);
    ASSERT_FALSE(f.failed) << f.text;
    EXPECT_EQ(kept_by_path(t), c.after);
    if (c.after_undo.empty()) continue;
    auto u = t.undo_last();
    ASSERT_FALSE(u.failed) << u.text;
    EXPECT_EQ(kept_by_path(t), c.after_undo);
  }
}

// An item made later under a name whose item was renamed away starts with nothing.
TEST(PathData, AnItemMadeUnderAnOldNameStartsWithNone) {
  JobRun t;
  t.dir.write("w/file2.bin", "x");
  const auto labels = store::store_list_labels(t.db.store, {{"Green", "#107c10", false}}).value();
  ASSERT_TRUE(store::store_set_label_for_paths(t.db.store, {t.win("w\\file2.bin")}, labels.front().id));
  ASSERT_FALSE(t.run(spec::Rename{loc_pairs({{t.win("w\\file2.bin"), t.win("w\\other.bin")}})}).failed);
  t.dir.write("w/file2.bin", "new");
  ASSERT_FALSE(t.run(spec::NewFolders{core::Location::parse(t.win("w")), {"made"}}).failed);
  EXPECT_EQ(kept_by_path(t), "w\\other.bin=Green");
}

}  // namespace
}  // namespace orv::jobs

// Jobs whose names ahead the store refuses: a trigger on the real store
// takes the first parts of a job's names and refuses the next one, as a
// store held too long, full or broken would. The job ends failed with the
// store's text, it touched only what its record names (every item it
// changed is in the record, and no other was changed), and Ctrl+Z takes
// back what it did.
namespace orv::jobs {
namespace names_refused {

namespace fs = std::filesystem;
using test::TrashRun;
using test::tree_hashes;

constexpr const char* kRefusal = "the store refused the names";

// Every text in the record's items (paths among them).
void texts_in(const nlohmann::json& v, std::set<std::string>& out) {
  if (v.is_string()) out.insert(v.get<std::string>());
  if (v.is_structured())
    for (const auto& item : v) texts_in(item, out);
}

std::string file_name(int i) { return "f" + std::to_string(i) + ".txt"; }

struct Case {
  const char* name;
  // The parts of names the store takes before it refuses one.
  int parts_taken;
  std::function<void(TrashRun&)> fixture;
  std::function<JobSpec(TrashRun&)> spec;
  // The Windows paths of what the job changed, as the disk shows: each must be named in its record.
  std::function<std::vector<std::string>(TrashRun&)> changed;
  size_t expected;  // how many the names taken cover
  const char* back;  // the folder Ctrl+Z makes again as it was
};

// The files of `folder` among f0.txt .. f<n-1>.txt (host paths relative to the run).
std::vector<std::string> files_there(TrashRun& t, const std::string& folder, int n, const std::string& prefix = "f") {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    const std::string rel = folder + "/" + prefix + std::to_string(i) + ".txt";
    if (fs::exists(fs::symlink_status(t.host(rel)))) out.push_back(t.win(rel));
  }
  return out;
}

std::vector<std::string> sources(TrashRun& t, const std::string& folder, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(t.win(folder + "/" + file_name(i)));
  return out;
}

void files_in(TrashRun& t, const std::string& folder, int n, const std::string& text = "x") {
  for (int i = 0; i < n; ++i) t.dir.write(folder + "/" + file_name(i), text + std::to_string(i));
}

TEST(NamesRefused, AJobEndsBeforeTheFirstItemItsRecordDoesNotName) {
  const std::vector<Case> cases = {
      // A move's top items are named 256 first, then in longer parts.
      {"move, refused after its first part", 1, [](TrashRun& t) { files_in(t, "w/src", 300); fs::create_directories(t.host("w/dst")); },
       [](TrashRun& t) -> JobSpec { return spec::Move{locs(sources(t, "w/src", 300)), loc(t.win("w/dst"))}; },
       [](TrashRun& t) { return files_there(t, "w/dst", 300); }, 256, "w"},
      {"move, refused at its first part", 0, [](TrashRun& t) { files_in(t, "w/src", 5); fs::create_directories(t.host("w/dst")); },
       [](TrashRun& t) -> JobSpec { return spec::Move{locs(sources(t, "w/src", 5)), loc(t.win("w/dst"))}; },
       [](TrashRun& t) { return files_there(t, "w/dst", 5); }, 0, "w"},
      // A folder merged into one that is there: its items are named as the walk enters it.
      {"move into a folder that is there", 0,
       [](TrashRun& t) {
         files_in(t, "w/src/d", 5);
         t.dir.write("w/dst/d/kept.txt", "k");
       },
       [](TrashRun& t) -> JobSpec { return spec::Move{locs({t.win("w/src/d")}), loc(t.win("w/dst"))}; },
       [](TrashRun& t) { return files_there(t, "w/dst/d", 5); }, 0, "w"},
      // Each item that replaces one is named on its own, as it goes.
      {"move replacing older items", 2,
       [](TrashRun& t) {
         files_in(t, "w/src", 5, "new");
         files_in(t, "w/dst", 5, "old");
         for (int i = 0; i < 5; ++i)
           fs::last_write_time(t.host("w/dst/" + file_name(i)), fs::file_time_type::clock::now() - std::chrono::hours(1));
       },
       [](TrashRun& t) -> JobSpec {
         records::CopyOptions o;
         o.update = records::CopyUpdate::Newer;
         return spec::CopyWithOptions{locs(sources(t, "w/src", 5)), loc(t.win("w/dst")), o, true};
       },
       [](TrashRun& t) {
         std::vector<std::string> out;
         for (int i = 0; i < 5; ++i)
           if (test::read_host(t.host("w/dst/" + file_name(i))) == "new" + std::to_string(i))
             out.push_back(t.win("w/dst/" + file_name(i)));
         return out;
       },
       2, "w/src"},
      // A rename names its first 64 pairs with its row, then longer parts.
      {"rename, refused after its first part", 1, [](TrashRun& t) { files_in(t, "w", 100); },
       [](TrashRun& t) -> JobSpec {
         std::vector<PathPair> pairs;
         for (int i = 0; i < 100; ++i) pairs.emplace_back(t.win("w/" + file_name(i)), t.win("w/g" + std::to_string(i) + ".txt"));
         return spec::Rename{loc_pairs(pairs)};
       },
       [](TrashRun& t) { return files_there(t, "w", 100, "g"); }, 64, "w"},
      {"rename, refused with its row", 0, [](TrashRun& t) { files_in(t, "w", 5); },
       [](TrashRun& t) -> JobSpec {
         std::vector<PathPair> pairs;
         for (int i = 0; i < 5; ++i) pairs.emplace_back(t.win("w/" + file_name(i)), t.win("w/g" + std::to_string(i) + ".txt"));
         return spec::Rename{loc_pairs(pairs)};
       },
       [](TrashRun& t) { return files_there(t, "w", 5, "g"); }, 0, "w"},
      {"links", 2, [](TrashRun& t) { files_in(t, "w/src", 5); fs::create_directories(t.host("w/links")); },
       [](TrashRun& t) -> JobSpec { return spec::Link{locs(sources(t, "w/src", 5)), loc(t.win("w/links")), vfs::LinkKind::Symbolic}; },
       [](TrashRun& t) { return files_there(t, "w/links", 5); }, 2, "w"},
      {"new folders", 1, [](TrashRun& t) { fs::create_directories(t.host("w")); },
       [](TrashRun& t) -> JobSpec { return spec::NewFolders{loc(t.win("w")), {"a", "b", "c"}}; },
       [](TrashRun& t) {
         std::vector<std::string> out;
         for (const char* name : {"a", "b", "c"})
           if (fs::exists(t.host(std::string("w/") + name))) out.push_back(t.win(std::string("w/") + name));
         return out;
       },
       1, "w"},
      {"recycle", 0, [](TrashRun& t) { files_in(t, "w", 3); },
       [](TrashRun& t) -> JobSpec { return spec::Recycle{locs(sources(t, "w", 3))}; },
       [](TrashRun& t) {
         std::vector<std::string> out;
         for (int i = 0; i < 3; ++i)
           if (!fs::exists(t.host("w/" + file_name(i)))) out.push_back(t.win("w/" + file_name(i)));
         return out;
       },
       0, "w"},
      // What an archive holds is named before any of it comes out into a folder that is there.
      {"extract", 0,
       [](TrashRun& t) {
         files_in(t, "a/pack", 3);
         ASSERT_EQ(std::system(("cd '" + t.host("a") + "' && bsdtar -czf pack.tar.gz pack").c_str()), 0);
         fs::create_directories(t.host("w/out"));
       },
       [](TrashRun& t) -> JobSpec { return spec::Extract{loc(t.win("a/pack.tar.gz")), {}, loc(t.win("w/out"))}; },
       [](TrashRun& t) { return files_there(t, "w/out/pack", 3); }, 0, "w"},
      {"attributes", 0, [](TrashRun& t) { files_in(t, "w", 3); },
       [](TrashRun& t) -> JobSpec {
         return spec::Attributes{AttrChange{.set = sys::FILE_ATTRIBUTE_READONLY}, locs(sources(t, "w", 3))};
       },
       [](TrashRun& t) {
         std::vector<std::string> out;
         for (const std::string& path : sources(t, "w", 3))
           if (sys::get_file_attributes(path).value_or(0) & sys::FILE_ATTRIBUTE_READONLY) out.push_back(path);
         return out;
       },
       0, "w"},
      // Each picture is named as its hidden file, then under the name it takes.
      {"convert pictures", 2,
       [](TrashRun& t) {
         for (int i = 0; i < 3; ++i) t.dir.write("a/p" + std::to_string(i) + ".bmp", bmp_bytes());
         fs::create_directories(t.host("w"));
       },
       [](TrashRun& t) -> JobSpec {
         records::ConvertOptions o;
         o.format = records::PictureFormat::Png;
         std::vector<std::string> pictures;
         for (int i = 0; i < 3; ++i) pictures.push_back(t.win("a/p" + std::to_string(i) + ".bmp"));
         return spec::ConvertPictures{locs(pictures), loc(t.win("w")), o};
       },
       [](TrashRun& t) {
         std::vector<std::string> out;
         for (const auto& e : fs::directory_iterator(t.host("w"))) out.push_back(t.win("w/" + e.path().filename().string()));
         return out;
       },
       1, "w"},
      {"add to zip", 0, [](TrashRun& t) { files_in(t, "a", 3); fs::create_directories(t.host("w")); },
       [](TrashRun& t) -> JobSpec {
         return spec::Archive{locs(sources(t, "a", 3)), loc(t.win("w/made.zip")), std::nullopt, 1, vfs::ArchiveKind::Zip};
       },
       [](TrashRun& t) {
         std::vector<std::string> out;
         for (const auto& e : fs::directory_iterator(t.host("w"))) out.push_back(t.win("w/" + e.path().filename().string()));
         return out;
       },
       0, "w"},
      // A synchronisation names what it deletes first, then each copy as it goes.
      {"sync", 2,
       [](TrashRun& t) {
         files_in(t, "a", 3);
         t.dir.write("w/old.txt", "old");
       },
       [](TrashRun& t) -> JobSpec {
         std::vector<SyncOp> ops;
         for (int i = 0; i < 3; ++i) ops.push_back(CopyEntry{loc(t.win("a/" + file_name(i))), loc(t.win("w/" + file_name(i))), {}});
         ops.push_back(DeleteEntry{loc(t.win("w/old.txt")), seen_item(sys::find_first_file(t.win("w/old.txt")).value())});
         return spec::Sync{ops, false};
       },
       [](TrashRun& t) {
         std::vector<std::string> out = files_there(t, "w", 3);
         if (!fs::exists(t.host("w/old.txt"))) out.push_back(t.win("w/old.txt"));
         return out;
       },
       1, "w"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrashRun t;
    c.fixture(t);
    const auto before = tree_hashes(t.host(c.back));
    ASSERT_TRUE(store::lock_store(t.db.store)
                    ->run("CREATE TRIGGER refuse_names BEFORE INSERT ON undo_parts WHEN NEW.member = 'intents' AND "
                          "(SELECT count(*) FROM undo_parts WHERE entry_id = NEW.entry_id AND member = 'intents') >= " +
                          std::to_string(c.parts_taken) + " BEGIN SELECT RAISE(ABORT, '" + kRefusal + "'); END"));
    std::string id;
    const auto f = t.run(c.spec(t), &id);
    EXPECT_TRUE(f.failed) << f.text;
    EXPECT_NE(f.text.find("couldn't be recorded for undo: " + std::string(kRefusal)), std::string::npos) << f.text;
    EXPECT_EQ(f.text.find(".."), std::string::npos) << f.text;  // one sentence's end, not two
    EXPECT_EQ(t.row(id, "state"), "failed");
    EXPECT_NE(t.row(id, "error").find(kRefusal), std::string::npos) << t.row(id, "error");

    const std::vector<std::string> changed = c.changed(t);
    EXPECT_EQ(changed.size(), c.expected);
    ASSERT_TRUE(store::lock_store(t.db.store)->run("DROP TRIGGER refuse_names"));
    if (c.expected == 0) {
      EXPECT_EQ(tree_hashes(t.host(c.back)), before);
      continue;
    }
    // What the job changed is all in its record, made done.
    auto entry = store::store_done_undo_of_job(t.db.store, id);
    ASSERT_TRUE(entry && *entry);
    auto record = store::store_done_undo_entry(t.db.store, **entry);
    ASSERT_TRUE(record && *record);
    std::set<std::string> named;
    texts_in((*record)->items, named);
    for (const std::string& path : changed) EXPECT_TRUE(named.contains(path)) << path << " isn't in the record";

    const auto u = t.undo_last();
    EXPECT_FALSE(u.failed) << u.text;
    EXPECT_EQ(tree_hashes(t.host(c.back)), before) << u.text;
  }
}

}  // namespace names_refused
}  // namespace orv::jobs
