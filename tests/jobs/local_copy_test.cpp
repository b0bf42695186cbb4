// Copy and move jobs run end to end through the engine on real folders: rows,
// file log, undo records, every conflict answer, and undo by content hash.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "core/path.h"
#include "i18n/translate.h"
#include "job_run.h"
#include "support/folder_swap.h"
#include "support/locations.h"
#include "jobs/events.h"
#include "jobs/local_copy.h"
#include "jobs/undo.h"
#include "store/jobs.h"
#include "sys/faults.h"
#include "sys/file_copy.h"
#include "sys/files.h"
#include "sys/systime.h"
#include "sys/item_settings.h"
#include "sys/paths.h"
#include "jobs/test_hooks.h"
#include "sys/test_hooks.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using test::JobRun;
using test::read_host;
using test::tree_hashes;

TEST(LocalCopyJob, CopiesATreeLogsItAndUndoBringsTheDestinationBack) {
  JobRun t;
  t.dir.write("src/a.txt", "alpha");
  t.dir.write("src/sub/b.txt", std::string(300000, 'b'));
  fs::create_symlink("a.txt", t.host("src/rel-link"));
  t.dir.mkdir("dest");
  t.dir.write("dest/keep.txt", "kept");
  auto before = tree_hashes(t.host("dest"));

  std::string id;
  auto f = t.run(spec::Copy{locs({t.win("src")}), loc(t.win("dest"))}, &id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Copied 1 item");
  EXPECT_EQ(f.select, std::vector<std::string>{"src"});
  EXPECT_TRUE(f.undoable);
  EXPECT_EQ(t.row(id, "state"), "done");
  EXPECT_EQ(t.row(id, "CAST(files_total AS TEXT)"), "3");
  EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT)"), "3");
  EXPECT_EQ(t.log(id), std::vector<std::string>{"copy|" + t.win("src") + "|" + t.win("dest\\src") + "|ok|"});
  EXPECT_EQ(read_host(t.host("dest/src/sub/b.txt")), std::string(300000, 'b'));
  EXPECT_EQ(fs::read_symlink(t.host("dest/src/rel-link")).string(), "a.txt");
  EXPECT_EQ(t.undo_action(id), "copy");

  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(tree_hashes(t.host("dest")), before);
}

TEST(LocalCopyJob, MoveAcrossFoldersAndItsUndoRestoreBothPlaces) {
  JobRun t;
  t.dir.write("src/one.txt", "1");
  t.dir.write("src/two/three.txt", "3");
  t.dir.mkdir("dest");
  auto src_before = tree_hashes(t.host("src"));
  std::string id;
  auto f = t.run(spec::Move{locs({t.win("src\\one.txt"), t.win("src\\two")}), loc(t.win("dest"))}, &id);
  EXPECT_EQ(f.text, "Moved 2 items");
  EXPECT_FALSE(fs::exists(t.host("src/one.txt")));
  EXPECT_EQ(read_host(t.host("dest/two/three.txt")), "3");
  EXPECT_EQ(t.log(id).size(), 2u);
  EXPECT_EQ(f.refresh, (std::vector<std::string>{t.win("dest"), t.win("src")}));
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(tree_hashes(t.host("src")), src_before);
  EXPECT_TRUE(fs::is_empty(t.host("dest")));
}

// A move within a volume renames each item without looking first: an item
// already at the destination is never replaced by that rename, it is asked
// about (or renamed beside, for a folder in the way) like any conflict; the
// counts, the log, the folders to read again and undo cover every item.
TEST(LocalCopyJob, AMoveOfManyItemsNeverRenamesOverWhatIsThere) {
  JobRun t;
  std::vector<std::string> sources;
  for (int i = 0; i < 120; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.txt", i);
    t.dir.write(std::string("src/") + name, "new " + std::to_string(i));
    sources.push_back(t.win(std::string("src\\") + name));
  }
  fs::create_symlink("f000.txt", t.host("src/ln"));
  t.dir.write("src/sub/inner.txt", "inner");
  sources.push_back(t.win("src\\ln"));
  sources.push_back(t.win("src\\sub"));
  t.dir.write("dest/f005.txt", "old 5");
  t.dir.write("dest/f050.txt", "old 50");
  t.dir.mkdir("dest/f099.txt");
  auto src_before = tree_hashes(t.host("src"));
  auto dest_before = tree_hashes(t.host("dest"));

  std::string id = t.start(spec::Move{locs(sources), loc(t.win("dest"))});
  auto q = t.conflict(id);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->destination, t.win("dest\\f005.txt"));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Skip, {}, true});
  ASSERT_TRUE(t.events->wait_finished(id));
  auto f = *t.events->finished(id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Moved 120 items (2 skipped)");
  EXPECT_FALSE(t.conflict(id, 1));
  EXPECT_EQ(read_host(t.host("dest/f005.txt")), "old 5");
  EXPECT_EQ(read_host(t.host("dest/f050.txt")), "old 50");
  EXPECT_EQ(read_host(t.host("src/f005.txt")), "new 5");
  EXPECT_EQ(read_host(t.host("src/f050.txt")), "new 50");
  EXPECT_TRUE(fs::is_directory(t.host("dest/f099.txt")));
  EXPECT_EQ(read_host(t.host("dest/f099.txt (2)")), "new 99");  // a folder's name is not split at its dot
  EXPECT_EQ(read_host(t.host("dest/f119.txt")), "new 119");
  EXPECT_EQ(fs::read_symlink(t.host("dest/ln")).string(), "f000.txt");
  EXPECT_EQ(read_host(t.host("dest/sub/inner.txt")), "inner");
  size_t left = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(t.host("src"))) ++left;
  EXPECT_EQ(left, 2u);
  EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT) || ' ' || CAST(bytes_done AS TEXT)"),
            t.row(id, "CAST(files_total AS TEXT) || ' ' || CAST(bytes_total AS TEXT)"));
  EXPECT_EQ(t.row(id, "CAST(files_total AS TEXT)"), "122");
  // Every item has its row: the 120 moved and the 2 skipped.
  auto log = t.log(id);
  EXPECT_EQ(log.size(), 122u);
  EXPECT_EQ(std::count(log.begin(), log.end(),
                       "move|" + t.win("src\\f005.txt") + "|" + t.win("dest\\f005.txt") + "|skipped|"),
            1);
  EXPECT_EQ(f.refresh, (std::vector<std::string>{t.win("dest"), t.win("src")}));
  EXPECT_EQ(f.select.size(), 120u);

  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(tree_hashes(t.host("src")), src_before);
  EXPECT_EQ(tree_hashes(t.host("dest")), dest_before);
}

// The sources of a move come from several folders, taken in turns, one
// already in the destination and one reached through a link to its folder:
// each is renamed from its own folder, read-only ones too; the one in the
// destination stays; a source gone before the job is asked about, and
// Stop ends the job with that source's failure after what went before it;
// undo puts everything back.
TEST(LocalCopyJob, AMoveFromSeveralFoldersTakesEachFromItsOwn) {
  struct Case {
    const char* label;
    bool gone;  // a source removed before the job
  };
  for (const Case& c : {Case{"all there", false}, Case{"one gone", true}}) {
    SCOPED_TRACE(c.label);
    JobRun t;
    t.dir.write("a/x.txt", "x");
    t.dir.write("b/y.txt", "yy");
    t.dir.write("a/z.txt", "zzz");
    t.dir.write("a/sub/in.txt", "in");
    t.dir.write("deep/er/w.txt", "w");
    t.dir.write("dest/kept.txt", "kept");
    fs::create_symlink(t.host("deep/er"), t.host("via"));
    fs::permissions(t.host("b/y.txt"), fs::perms::owner_read);
    std::vector<std::string> sources = {t.win("a/x.txt"), t.win("b/y.txt"),  t.win("a/z.txt"),
                                        t.win("dest/kept.txt"), t.win("a/sub"), t.win("via/w.txt")};
    if (c.gone) sources.insert(sources.begin() + 3, t.win("a/gone.txt"));
    const auto before = tree_hashes(t.host(""));
    std::string id;
    auto f = t.run_answering(spec::Move{locs(sources), loc(t.win("dest"))}, FailureChoice::Stop, &id);
    std::vector<std::string> want_log;
    for (const char* moved : {"a/x.txt", "b/y.txt", "a/z.txt", "a/sub", "via/w.txt"}) {
      std::string leaf = std::string(moved).substr(std::string(moved).find('/') + 1);
      want_log.push_back("move|" + t.win(moved) + "|" + t.win("dest/" + leaf) + "|ok|");
      if (c.gone && want_log.size() == 3) break;
    }
    // The item it failed at has its row too.
    if (c.gone)
      want_log.push_back("move|" + t.win("a/gone.txt") + "|" + t.win("dest/gone.txt") +
                         "|failed|The system cannot find the file specified.");
    EXPECT_EQ(t.log(id), want_log);
    if (c.gone) {
      EXPECT_TRUE(f.failed);
      // The gone one, sub and w.txt were left.
      EXPECT_EQ(f.text, "Moved 3 items. " + t.host("a/gone.txt") + ": The system cannot find the file specified. (os error 2) 3 items weren't moved.");
      EXPECT_EQ(read_host(t.host("a/sub/in.txt")), "in");
    } else {
      EXPECT_FALSE(f.failed) << f.text;
      EXPECT_EQ(f.text, "Moved 5 items");
      EXPECT_EQ(f.select, (std::vector<std::string>{"x.txt", "y.txt", "z.txt", "sub", "w.txt"}));
      EXPECT_EQ(read_host(t.host("dest/sub/in.txt")), "in");
      EXPECT_EQ(read_host(t.host("dest/w.txt")), "w");
      EXPECT_FALSE(fs::exists(t.host("deep/er/w.txt")));
      EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT) || ' ' || CAST(bytes_done AS TEXT)"), "5 9");
    }
    EXPECT_EQ(read_host(t.host("dest/y.txt")), "yy");
    EXPECT_EQ(read_host(t.host("dest/kept.txt")), "kept");
    auto u = t.undo_last();
    EXPECT_FALSE(u.failed) << u.text;
    EXPECT_EQ(tree_hashes(t.host("")), before);
  }
}

// A folder of `count` files "f0000.txt"... holding `content`; their paths as sources.
std::vector<std::string> many_files(const JobRun& t, const std::string& folder, int count, const std::string& content) {
  std::vector<std::string> sources;
  for (int i = 0; i < count; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "f%04d.txt", i);
    t.dir.write(folder + "/" + name, content);
    sources.push_back(t.win(folder + "\\" + name));
  }
  return sources;
}

// The job's progress events, in order.
std::vector<event::Progress> progress_of(const JobRun& t, const std::string& id) {
  std::vector<event::Progress> out;
  for (const auto& e : t.events->entries())
    if (const auto* p = std::get_if<event::Progress>(&e.event); p && p->id == id) out.push_back(*p);
  return out;
}

// A move of many items within one volume is renames: it learns what each
// source is from its folder's listing and counts files without their bytes
// (the window shows the files); a folder among them counts its files. A
// short move, or one to another volume, counts bytes too. Either way the
// progress ends at the totals, and undo brings everything back.
TEST(LocalCopyJob, AMoveCountsTheFilesOfItsSourcesAndTheirBytesWhereTheyTakeTime) {
  struct Case {
    const char* label;
    int files;
    bool other_volume;
    bool bytes;  // a byte total
  };
  for (const Case& c : {Case{"many, one volume", 1000, false, false}, Case{"few, one volume", 3, false, true},
                        Case{"many, another volume", 1000, true, true}}) {
    SCOPED_TRACE(c.label);
    JobRun t;
    auto sources = many_files(t, "src", c.files, "abc");
    t.dir.write("src/sub/a.txt", "aaaa");
    t.dir.write("src/sub/deep/b.txt", "bb");
    fs::create_symlink("f0000.txt", t.host("src/ln"));
    sources.insert(sources.begin() + 1, t.win("src\\sub"));
    sources.push_back(t.win("src\\ln"));
    t.dir.mkdir("dest");
    const auto before = tree_hashes(t.host(""));
    std::optional<sys::ScopedFault> across;
    if (c.other_volume) across.emplace(sys::FaultRule{"volume", t.win("src"), sys::ERROR_PATH_NOT_FOUND, -1});
    std::string id;
    auto f = t.run(spec::Move{locs(sources), loc(t.win("dest"))}, &id);
    across.reset();
    EXPECT_FALSE(f.failed) << f.text;
    EXPECT_EQ(f.text, "Moved " + items_text(c.files + 2));
    const std::string files = std::to_string(c.files + 3);  // sub's two files and the link
    const std::string bytes = c.bytes ? std::to_string(c.files * 3 + 6 + 9) : "0";
    EXPECT_EQ(t.row(id, "CAST(files_total AS TEXT) || ' ' || CAST(bytes_total AS TEXT)"), files + " " + bytes);
    EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT)"), files);
    if (c.bytes) {
      EXPECT_EQ(t.row(id, "CAST(bytes_done AS TEXT)"), bytes);
    }
    auto progress = progress_of(t, id);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(std::to_string(progress.front().files_total) + " " + std::to_string(progress.front().bytes_total),
              files + " " + bytes);
    EXPECT_EQ(progress.front().files_done, 0u);
    EXPECT_EQ(std::to_string(progress.back().files_done), files);
    EXPECT_EQ(read_host(t.host("dest/sub/deep/b.txt")), "bb");
    EXPECT_EQ(fs::read_symlink(t.host("dest/ln")).string(), "f0000.txt");
    EXPECT_TRUE(fs::is_empty(t.host("src")));
    EXPECT_EQ(t.log(id).size(), sources.size());
    EXPECT_EQ(f.select.size(), sources.size());
    EXPECT_EQ(f.select[1], "sub");
    auto u = t.undo_last();
    EXPECT_FALSE(u.failed) << u.text;
    EXPECT_EQ(tree_hashes(t.host("")), before);
  }
}

// A move of many items from several folders, given in a mixed order, learns
// each source's kind from its own folder's listing: no source is looked up by
// itself (a one-time failure of such a look-up in each folder is left unused).
TEST(LocalCopyJob, AMoveOfManyItemsFromMixedFoldersKnowsEachFromItsFolder) {
  JobRun t;
  const std::vector<std::string> folders = {"a", "b", "c"};
  std::vector<std::string> sources;
  for (int i = 0; i < 400; ++i)
    for (const auto& folder : folders) {
      const std::string name = folder + std::to_string(1000 + i) + ".txt";
      t.dir.write(folder + "/" + name, folder);
      sources.push_back(t.win(folder + "\\" + name));
    }
  t.dir.mkdir("dest");
  std::vector<std::unique_ptr<sys::ScopedFault>> look_up_fails;
  for (const auto& folder : folders)
    look_up_fails.push_back(
        std::make_unique<sys::ScopedFault>(sys::FaultRule{"stat", t.win(folder), sys::ERROR_ACCESS_DENIED, 1}));
  std::string id;
  auto f = t.run(spec::Move{locs(sources), loc(t.win("dest"))}, &id);
  EXPECT_FALSE(f.failed) << f.text;
  for (const auto& folder : folders) {
    EXPECT_FALSE(sys::file_info(t.win(folder), false)) << folder;
    EXPECT_TRUE(fs::is_empty(t.host(folder))) << folder;
  }
  EXPECT_EQ(t.row(id, "CAST(files_total AS TEXT)"), "1200");
  EXPECT_EQ(t.log(id).size(), 1200u);
  EXPECT_EQ(read_host(t.host("dest/c1399.txt")), "c");
}

// The folder-into-itself refusal of a move made of renames: a folder among
// the sources that is the destination or holds it, by the paths as given
// or through a link, fails the job before anything is counted or moved; a
// destination beside the sources in their own folder is no such case.
TEST(LocalCopyJob, AMoveOfManyItemsRefusesAFolderMovedIntoItself) {
  struct Case {
    const char* label;
    const char* dest;  // relative to the test folder
    bool refused;
  };
  for (const Case& c : {Case{"the folder itself", "p/sub", true}, Case{"inside it", "p/sub/deeper", true},
                        Case{"through a link", "via/deeper", true}, Case{"beside it", "p/other", false}}) {
    SCOPED_TRACE(c.label);
    JobRun t;
    auto sources = many_files(t, "p", 1000, "");
    t.dir.mkdir("p/sub/deeper");
    t.dir.mkdir("p/other");
    fs::create_directory_symlink(t.host("p/sub"), t.host("via"));
    sources.insert(sources.begin() + 500, t.win("p\\sub"));
    const auto before = tree_hashes(t.host(""));
    std::string id;
    auto f = t.run(spec::Move{locs(sources), loc(t.win(c.dest))}, &id);
    if (c.refused) {
      EXPECT_TRUE(f.failed);
      EXPECT_EQ(f.text, "Can't move a folder into itself: sub");
      EXPECT_EQ(t.row(id, "state"), "failed");
      EXPECT_EQ(t.row(id, "files_total"), "NULL");
      EXPECT_TRUE(t.log(id).empty());
      EXPECT_EQ(tree_hashes(t.host("")), before);
    } else {
      EXPECT_FALSE(f.failed) << f.text;
      EXPECT_EQ(f.text, "Moved " + items_text(1001));
      EXPECT_TRUE(fs::is_directory(t.host("p/other/sub/deeper")));
    }
  }
}

// A source of a move made of renames that is gone before the job starts:
// the items before it are moved and logged, the job fails with its
// failure, and undo puts the moved ones back.
TEST(LocalCopyJob, AMoveOfManyItemsWithASourceGoneFailsAtIt) {
  JobRun t;
  auto sources = many_files(t, "src", 1000, "x");
  sources.insert(sources.begin() + 400, t.win("src\\gone.txt"));
  t.dir.mkdir("dest");
  const auto before = tree_hashes(t.host(""));
  std::string id;
  std::vector<std::string> asked;
  auto f = t.run_answering(spec::Move{locs(sources), loc(t.win("dest"))}, FailureChoice::Stop, &id, &asked);
  EXPECT_EQ(asked, std::vector<std::string>{t.win("src\\gone.txt") + ": The system cannot find the file specified. (os error 2)"});
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(f.text, "Moved 400 items. " + t.host("src/gone.txt") + ": The system cannot find the file specified. (os error 2) 601 items weren't moved.");
  EXPECT_EQ(t.row(id, "state"), "failed");
  auto log = t.log(id);
  ASSERT_EQ(log.size(), 401u);
  EXPECT_EQ(log[399], "move|" + t.win("src\\f0399.txt") + "|" + t.win("dest\\f0399.txt") + "|ok|");
  EXPECT_EQ(log.back(), "move|" + t.win("src\\gone.txt") + "|" + t.win("dest\\gone.txt") +
                            "|failed|The system cannot find the file specified.");
  EXPECT_TRUE(fs::exists(t.host("src/f0400.txt")));
  EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT) || ' ' || CAST(files_total AS TEXT)"), "400 1000");
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(tree_hashes(t.host("")), before);
}

// In a move made of renames, an item whose rename fails goes the long way:
// one already at the destination is asked about, a file and a folder whose
// renames cross devices are copied and their originals removed; the totals
// still hold every file, the log and undo every item that went.
TEST(LocalCopyJob, AMoveOfManyItemsFallsBackWhereARenameFails) {
  JobRun t;
  auto sources = many_files(t, "src", 1000, "new");
  t.dir.write("src/sub/a.txt", "aaaa");
  t.dir.write("src/sub/deep/b.txt", "bb");
  sources.push_back(t.win("src\\sub"));
  t.dir.write("dest/f0005.txt", "old");
  const auto src_before = tree_hashes(t.host("src"));

  std::string id;
  {
    sys::ScopedFault file_across({"rename", t.win("src\\f0010.txt"), sys::ERROR_NOT_SAME_DEVICE, -1});
    sys::ScopedFault folder_across({"rename", t.win("src\\sub"), sys::ERROR_NOT_SAME_DEVICE, -1});
    id = t.start(spec::Move{locs(sources), loc(t.win("dest"))});
    auto q = t.conflict(id);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->destination, t.win("dest\\f0005.txt"));
    answer_job(t.engine, id, reply::Answer{ConflictChoice::Replace, {}, false});
    ASSERT_TRUE(t.events->wait_finished(id));
  }
  auto f = *t.events->finished(id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Moved " + items_text(1001) + " (1 replaced)");
  auto kinds = t.events->kinds_of(id);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "Conflict"), 1);
  EXPECT_TRUE(fs::is_empty(t.host("src")));
  EXPECT_EQ(read_host(t.host("dest/f0005.txt")), "new");
  EXPECT_EQ(read_host(t.host("dest/f0010.txt")), "new");
  EXPECT_EQ(read_host(t.host("dest/sub/deep/b.txt")), "bb");
  EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT) || ' ' || CAST(files_total AS TEXT)"), "1002 1002");
  auto log = t.log(id);
  EXPECT_EQ(log.size(), 1001u);
  EXPECT_EQ(std::count(log.begin(), log.end(),
                       "move|" + t.win("src\\f0005.txt") + "|" + t.win("dest\\f0005.txt") + "|ok|replaced"),
            1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "move|" + t.win("src\\sub") + "|" + t.win("dest\\sub") + "|ok|"), 1);

  EXPECT_EQ(f.undo_note, "Ctrl+Z moves them back; the 1 replaced item can't come back.");

  // Undo brings back every item that went, the one that replaced an item
  // too; the replaced one can't come back, and its text says so.
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(u.text, "Moved " + items_text(1001) + " back; the 1 item it replaced can't come back (f0005.txt)");
  EXPECT_EQ(tree_hashes(t.host("src")), src_before);
  EXPECT_FALSE(fs::exists(t.host("dest/f0005.txt")));
}

// The log rows of a long move are written while it runs, in batches: every
// moved item has its one row, in the order the items went, whether it went
// before or after a question, and undo still brings every item back.
TEST(LocalCopyJob, ALongMoveLogsEveryItemOnceInItsOrder) {
  constexpr int kCount = 8300;  // more than one batch of rows
  constexpr int kAsked = 8250;  // already at the destination
  JobRun t;
  std::vector<std::string> sources;
  auto name = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "f%05d.txt", i);
    return std::string(text);
  };
  for (int i = 0; i < kCount; ++i) {
    t.dir.write("src/" + name(i), "");
    sources.push_back(t.win("src\\" + name(i)));
  }
  t.dir.write("dest/" + name(kAsked), "old");
  auto src_before = tree_hashes(t.host("src"));

  std::string id = t.start(spec::Move{locs(sources), loc(t.win("dest"))});
  ASSERT_TRUE(t.conflict(id));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Skip, {}, false});
  ASSERT_TRUE(t.events->wait_finished(id));
  auto f = *t.events->finished(id);
  EXPECT_EQ(f.text, "Moved " + items_text(kCount - 1) + " (1 skipped)");
  std::vector<std::string> want;
  for (int i = 0; i < kCount; ++i)
    want.push_back("move|" + t.win("src\\" + name(i)) + "|" + t.win("dest\\" + name(i)) +
                   (i != kAsked ? "|ok|" : "|skipped|"));
  EXPECT_EQ(t.log(id), want);
  EXPECT_EQ(read_host(t.host("dest/" + name(kAsked))), "old");
  // The undo entry, written in parts beside the batches, reads as one with every pair in order.
  EXPECT_NE(test::scalar(t.db.store, "SELECT count(*) FROM undo_parts"), "0");
  auto entry = store::store_last_done_undo(t.db.store).value();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->job_id, id);
  const auto& pairs = entry->items["pairs"];
  ASSERT_EQ(pairs.size(), size_t{kCount - 1});
  for (size_t k : {size_t{0}, size_t{8191}, size_t{8192}, size_t{kCount - 2}}) {
    int i = static_cast<int>(k) < kAsked ? static_cast<int>(k) : static_cast<int>(k) + 1;
    EXPECT_EQ(pairs[k], nlohmann::json::array({t.win("src\\" + name(i)), t.win("dest\\" + name(i))})) << k;
  }

  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(tree_hashes(t.host("src")), src_before);
}

// A folder moved to another volume (copied, the originals removed) that
// fails midway: the files that did move are logged and undo brings them
// back, so the source is whole again.
TEST(LocalCopyJob, AFolderMoveAcrossVolumesThatFailsMidwayLogsAndUndoesWhatMoved) {
  bool seen = false;
  // Files go in listing order: a try where the failing file came first moves nothing and is tried again.
  for (int attempt = 0; attempt < 8 && !seen; ++attempt) {
    JobRun t;
    for (int i = 0; i < 10; ++i) t.dir.write("src/two/f" + std::to_string(i) + ".txt", std::string(i + 1, 'x'));
    t.dir.write("src/two/deep/inner.txt", "inner");
    t.dir.mkdir("dest");
    const auto before = tree_hashes(t.host("src"));
    std::string id;
    {
      sys::ScopedFault across({"rename", t.win("src\\two"), sys::ERROR_NOT_SAME_DEVICE, -1});
      sys::ScopedFault full({"copy_file", t.win("src\\two\\f7.txt"), sys::ERROR_DISK_FULL, -1});
      auto f = t.run(spec::Move{locs({t.win("src\\two")}), loc(t.win("dest"))}, &id);
      ASSERT_TRUE(f.failed) << f.text;
    }
    std::vector<std::string> moved;
    for (const auto& e : fs::recursive_directory_iterator(t.host("dest/two")))
      if (e.is_regular_file() && !fs::exists(t.host("src/two/" + fs::relative(e.path(), t.host("dest/two")).string())))
        moved.push_back(fs::relative(e.path(), t.host("dest/two")).string());
    if (moved.empty()) continue;
    seen = true;
    std::string logged;
    for (const auto& line : t.log(id)) logged += line + "\n";
    // Each moved file is logged, or the finished folder that holds it.
    for (const auto& m : moved) {
      std::string top = m.substr(0, m.find('/'));
      EXPECT_NE(logged.find(t.win("dest\\two\\" + top) + "|"), std::string::npos) << m << " isn't logged:\n" << logged;
    }
    ASSERT_EQ(t.undo_action(id), "move");
    auto u = t.undo_last();
    EXPECT_FALSE(u.failed) << u.text;
    EXPECT_EQ(tree_hashes(t.host("src")), before);
  }
  EXPECT_TRUE(seen) << "no try moved a file before the failing one";
}

// A folder moved to another volume while another process swaps one of its
// folders for a link to a folder outside it: the walk never lists, copies or
// removes anything through that link, so nothing outside changes.
TEST(LocalCopyJob, AMoveAcrossVolumesNeverFollowsAFolderSwappedForALink) {
  constexpr int kFiles = 60;
  for (int trial = 0; trial < 8; ++trial) {
    JobRun t;
    orv::test::fill_folder(t.host("outside"), kFiles, "outside");
    for (int k = 0; k < 3; ++k) orv::test::fill_folder(t.host("w/sub" + std::to_string(k)), kFiles, "inside");
    t.dir.mkdir("dest");
    {
      // Every rename under the folder crosses devices, as on another volume.
      sys::ScopedFault across({"rename", t.win("w"), sys::ERROR_NOT_SAME_DEVICE, -1});
      orv::test::FolderSwapper racer(t.host("w/sub1"), t.host("outside"));
      while (racer.swaps() < 3) std::this_thread::yield();
      std::string id = t.start(spec::Move{locs({t.win("w")}), loc(t.win("dest"))});
      // A link read back as a folder is copied as a file, which is refused
      // and offered to the administrator: declined.
      // A link met where the folder was can't be entered: that item is
      // asked about, and skipped.
      for (size_t answered = 0, declined = 0;;) {
        size_t failures = 0, elevations = 0;
        bool done = false;
        ASSERT_TRUE(t.events->wait([&](const std::vector<test::Recorder::Entry>& es) {
          failures = elevations = 0;
          for (const auto& e : es) {
            if (const auto* f = std::get_if<event::Finished>(&e.event); f && f->id == id) done = true;
            if (const auto* n = std::get_if<event::NeedsElevation>(&e.event); n && n->id == id) ++elevations;
            if (const auto* n = std::get_if<event::ItemFailed>(&e.event); n && n->id == id) ++failures;
          }
          return done || failures > answered || elevations > declined;
        }));
        if (done) break;
        for (; answered < failures; ++answered) answer_job(t.engine, id, reply::Failure{FailureChoice::Skip});
        for (; declined < elevations; ++declined) answer_job_elevation(t.engine, id, false);
      }
      ASSERT_TRUE(t.events->wait_finished(id));
    }
    ASSERT_EQ(orv::test::intact_files(t.host("outside"), kFiles, "outside"), kFiles) << "trial " << trial;
  }
  // Without a racer everything arrives and the sources go.
  JobRun t;
  for (int k = 0; k < 3; ++k) orv::test::fill_folder(t.host("w/sub" + std::to_string(k)), kFiles, "inside");
  fs::create_symlink("sub0/f1", t.host("w/link"));
  t.dir.mkdir("dest");
  sys::ScopedFault across({"rename", t.win("w"), sys::ERROR_NOT_SAME_DEVICE, -1});
  auto f = t.run(spec::Move{locs({t.win("w")}), loc(t.win("dest"))});
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_FALSE(fs::exists(t.host("w")));
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(orv::test::intact_files(t.host("dest/w/sub" + std::to_string(k)), kFiles, "inside"), kFiles);
  EXPECT_EQ(fs::read_symlink(t.host("dest/w/link")).string(), "sub0/f1");
}

// Another process swaps the folder a copied junction goes into for a link to
// a folder outside just as the junction is made: it is made in the folder
// the copy entered, and nothing lands outside.
TEST(LocalCopyJob, AJunctionItCopiesIsMadeInTheFolderItEntered) {
  JobRun t;
  t.dir.mkdir("target");
  t.dir.write("w/sub/a.txt", "a");
  fs::create_directory_symlink(t.host("target") + "/", t.host("w/sub/j"));
  t.dir.mkdir("dest");
  t.dir.mkdir("outside");
  bool swapped = false;
  auto swap = [&] {
    if (!swapped) swapped = orv::test::swap_for_link(t.host("dest/w/sub"), t.host("outside"));
  };
  // The swap comes at the first step of making the junction, whichever way it is made.
  sys::FaultRule at_folder{"mkdir", t.win("dest\\w\\sub\\j"), 0, 1};
  at_folder.act = swap;
  sys::FaultRule at_link{"reparse", t.win("dest\\w\\sub\\j"), 0, 1};
  at_link.act = swap;
  sys::ScopedFault f1(at_folder), f2(at_link);
  auto f = t.run(spec::Copy{locs({t.win("w")}), loc(t.win("dest"))});
  ASSERT_TRUE(swapped) << f.text;
  EXPECT_TRUE(fs::is_empty(t.host("outside"))) << f.text;
  EXPECT_EQ(fs::read_symlink(t.host("dest/w/sub.away/j")).string(), t.host("target") + "/") << f.text;
}

// A move to another volume failed at each of its file copies in turn: every
// file is in exactly one place afterwards, and undo brings the source back
// whole; past the last copy the move goes through.
TEST(LocalCopyJob, AMoveAcrossVolumesFailedAtEachCopyLosesNothing) {
  constexpr int kFiles = 4;
  for (int skip = 0;; ++skip) {
    JobRun t;
    for (int i = 0; i < kFiles; ++i) t.dir.write("w/" + std::string(i % 2 ? "sub/" : "") + "f" + std::to_string(i), "x");
    t.dir.mkdir("dest");
    const auto before = tree_hashes(t.host("w"));
    event::Finished f;
    {
      sys::ScopedFault across({"rename", t.win("w"), sys::ERROR_NOT_SAME_DEVICE, -1});
      sys::FaultRule full{"copy_file", t.win("w"), sys::ERROR_DISK_FULL, 1};
      full.skip = skip;
      sys::ScopedFault fails(full);
      f = t.run(spec::Move{locs({t.win("w")}), loc(t.win("dest"))});
    }
    if (!f.failed) {
      EXPECT_EQ(skip, kFiles) << f.text;
      EXPECT_FALSE(fs::exists(t.host("w")));
      EXPECT_EQ(tree_hashes(t.host("dest/w")), before);
      break;
    }
    ASSERT_LT(skip, kFiles) << f.text;
    bool moved_any = false;
    for (int i = 0; i < kFiles; ++i) {
      const std::string rel = std::string(i % 2 ? "sub/" : "") + "f" + std::to_string(i);
      EXPECT_NE(fs::exists(t.host("w/" + rel)), fs::exists(t.host("dest/w/" + rel))) << rel << ", skip " << skip;
      moved_any = moved_any || fs::exists(t.host("dest/w/" + rel));
    }
    if (!moved_any) continue;
    auto u = t.undo_last();
    EXPECT_FALSE(u.failed) << u.text << ", skip " << skip;
    EXPECT_EQ(tree_hashes(t.host("w")), before) << "skip " << skip;
  }
}

// Runs the job and answers its first conflict question, and the rest with it, with Replace.
event::Finished run_replacing(JobRun& t, JobSpec spec) {
  std::string id = t.start(std::move(spec));
  EXPECT_TRUE(t.conflict(id));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Replace, {}, true});
  EXPECT_TRUE(t.events->wait_finished(id));
  return t.events->finished(id).value_or(event::Finished{});
}

// The local time ("11:02") a record was made at, as an undo names it.
std::string clock_of(int64_t ms) {
  const sys::SystemTime at = sys::local_fields_of_ms(ms);
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u", unsigned(at.hour), unsigned(at.minute));
  return text;
}

uint64_t inode_of(const JobRun& t, const std::string& rel) {
  auto info = sys::file_info(t.win(rel), false);
  return info ? info->inode : 0;
}

// a.txt copied from A into B, then the same a.txt moved from A to B over
// its copy: the move has its own record, which Ctrl+Z takes back first (the
// copy it replaced can't come back); the older copy's record, undone by
// itself, leaves the moved original where the move put it.
TEST(LocalCopyJob, AMoveThatReplacedHasItsOwnRecordAndTheCopysUndoLeavesItsItem) {
  test::TrashRun t;
  t.dir.write("A/a.txt", "the only one");
  t.dir.mkdir("B");
  const auto original = tree_hashes(t.host("A")).at("a.txt");
  const uint64_t inode = inode_of(t, "A/a.txt");
  EXPECT_EQ(t.run(spec::Copy{locs({t.win("A\\a.txt")}), loc(t.win("B"))}).text, "Copied 1 item");
  const std::string copy_entry = test::scalar(t.db.store, "SELECT CAST(max(id) AS TEXT) FROM undo_entries");

  auto moved = run_replacing(t, spec::Move{locs({t.win("A\\a.txt")}), loc(t.win("B"))});
  EXPECT_EQ(moved.text, "Moved 1 item (1 replaced)");
  EXPECT_TRUE(moved.undoable);
  EXPECT_EQ(moved.undo_note, "Ctrl+Z moves them back; the 1 replaced item can't come back.");
  const auto before = tree_hashes(t.dir.host());
  EXPECT_EQ(before, (test::TreeHashes{{"A", "dir"}, {"B", "dir"}, {"B/a.txt", original}}));

  // The copy's own record: its item changed since, so it stays.
  auto u = t.run(spec::UndoEntries{{std::stoll(copy_entry)}});
  EXPECT_TRUE(u.failed);
  EXPECT_EQ(u.text, "Undid 0 actions; It was changed since; left as it is (a.txt)");
  EXPECT_EQ(tree_hashes(t.dir.host()), before);  // nothing went to the Recycle Bin either
  EXPECT_EQ(inode_of(t, "B/a.txt"), inode);
  // Refused whole, it stays to be tried again.
  EXPECT_EQ(test::scalar(t.db.store, "SELECT state FROM undo_entries WHERE id = " + copy_entry), "done");

  // Ctrl+Z: the move, the newest job still standing.
  u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(u.text, "Moved 1 item back; the 1 item it replaced can't come back (a.txt)");
  EXPECT_EQ(tree_hashes(t.dir.host()), (test::TreeHashes{{"A", "dir"}, {"A/a.txt", original}, {"B", "dir"}}));
  EXPECT_EQ(inode_of(t, "A/a.txt"), inode);
  EXPECT_EQ(test::scalar(t.db.store, "SELECT group_concat(state) FROM undo_entries"), "done,undone");
}

// A copy records what each copy is; its undo takes away only what still is:
// a copy replaced by another file or changed in place stays.
TEST(LocalCopyJob, UndoOfACopyTakesAwayOnlyWhatIsStillTheCopy) {
  test::TrashRun t;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) t.dir.write(std::string("src/") + name, name);
  t.dir.mkdir("dest");
  auto f = t.run(spec::Copy{locs({t.win("src\\a.txt"), t.win("src\\b.txt"), t.win("src\\c.txt")}), loc(t.win("dest"))});
  ASSERT_EQ(f.text, "Copied 3 items");
  t.dir.write("other.txt", "someone else's");
  fs::rename(t.host("other.txt"), t.host("dest/b.txt"));
  { std::ofstream(t.host("dest/c.txt"), std::ios::app) << " and more"; }

  auto after = tree_hashes(t.host("dest"));
  after.erase("a.txt");

  auto u = t.undo_last();
  EXPECT_TRUE(u.failed);
  EXPECT_EQ(u.text, "Undid copy of 1 item; left 2 items that changed since (b.txt)");
  EXPECT_EQ(tree_hashes(t.host("dest")), after);
  EXPECT_EQ(read_host(t.host("dest/b.txt")), "someone else's");
  EXPECT_EQ(read_host(t.host("dest/c.txt")), "c.txt and more");
}

// A job that replaces items marks the older undo records that made or moved
// them, or a folder holding them, records without what each copy is too:
// their undo leaves the replaced items alone.
TEST(LocalCopyJob, ReplacedItemsAreLeftAloneByTheUndoOfOlderRecords) {
  using Paths = std::vector<std::string>;
  struct Case {
    std::string name;
    std::map<std::string, std::string> files;  // made first: path -> content
    bool record_only;                           // the older copy's record as an earlier version wrote it
    bool older_moves;
    Paths older;                                // sources of the older job, into B
    bool replacing_moves;
    std::string replacing_source;               // into B, replacing
    std::string replaced_text, undo_text, kept, kept_content;
    bool newer_stands;  // the replacing job left no record of its own: the undo names the older job
  } cases[] = {
      {"a copy recorded without what the copy is", {{"A/x.txt", "x"}, {"B/x.txt", "x"}}, true, false, {"A/x.txt"},
       true, "A/x.txt", "Moved 1 item (1 replaced)", "It was changed since; left as it is (x.txt)", "B/x.txt", "x",
       false},
      {"a move", {{"X/m.txt", "moved"}, {"C/m.txt", "copied over it"}}, false, true, {"X/m.txt"}, false, "C/m.txt",
       "Copied 1 item (1 replaced)", "It was changed since; left as it is (m.txt)", "B/m.txt", "copied over it",
       true},
      {"a file replaced inside a copied folder", {{"A/dir/f.txt", "first"}, {"C/dir/f.txt", "second"}}, false, false,
       {"A/dir"}, true, "C/dir", "Moved 1 item (1 replaced)", "It was changed since; left as it is (dir)",
       "B/dir/f.txt", "second", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TrashRun t;
    for (const auto& [path, content] : c.files) t.dir.write(path, content);
    t.dir.mkdir("B");
    Paths older;
    for (const auto& p : c.older) older.push_back(t.win(p));
    if (c.record_only) {
      nlohmann::json pairs = nlohmann::json::array();
      for (const auto& p : older)
        pairs.push_back(nlohmann::json::array({p, core::join_path(t.win("B"), core::path_leaf_name(p))}));
      ASSERT_TRUE(store::store_push_undo(t.db.store, std::nullopt, "copy", {{"pairs", pairs}}));
    } else if (c.older_moves) {
      EXPECT_FALSE(t.run(spec::Move{locs(older), loc(t.win("B"))}).failed);
    } else {
      EXPECT_FALSE(t.run(spec::Copy{locs(older), loc(t.win("B"))}).failed);
    }
    const Paths replacing{t.win(c.replacing_source)};
    auto r = c.replacing_moves ? run_replacing(t, spec::Move{locs(replacing), loc(t.win("B"))})
                               : run_replacing(t, spec::Copy{locs(replacing), loc(t.win("B"))});
    EXPECT_EQ(r.text, c.replaced_text);
    // A replacing move's own record is off the stack (its undo is another test's).
    if (c.replacing_moves) {
      ASSERT_TRUE(store::store_mark_undo_undone(
          t.db.store, std::stoll(test::scalar(t.db.store, "SELECT CAST(max(id) AS TEXT) FROM undo_entries"))));
    }
    const auto before = tree_hashes(t.dir.host());
    const int64_t older_at = store::store_last_done_undo(t.db.store).value()->created_at;
    auto u = t.undo_last();
    EXPECT_TRUE(u.failed);
    const std::string named = c.newer_stands ? "Undid the move of 1 item into B, made at " + clock_of(older_at) + ". " : "";
    EXPECT_EQ(u.text, named + c.undo_text);
    EXPECT_EQ(tree_hashes(t.dir.host()), before);
    EXPECT_EQ(read_host(t.host(c.kept)), c.kept_content);
  }
}

// A copy that only replaced items keeps its record, listed as one that can't
// be undone (in one batch and in many); Ctrl+Z passes it by and takes back the
// older job.
TEST(LocalCopyJob, ACopyThatOnlyReplacedIsListedAsOneThatCantBeUndone) {
  for (const size_t n : {size_t(1), size_t(1001)}) {
    SCOPED_TRACE(n);
    JobRun t;
    t.dir.write("other/x.txt", "x");
    std::vector<std::string> sources;
    for (size_t i = 0; i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "f%04zu.txt", i);
      t.dir.write(std::string("src/") + name, "new");
      t.dir.write(std::string("dest/") + name, "old");
      sources.push_back(t.win(std::string("src\\") + name));
    }
    EXPECT_FALSE(t.run(spec::Copy{locs({t.win("other\\x.txt")}), loc(t.win("dest"))}).failed);
    auto f = run_replacing(t, spec::Copy{locs(sources), loc(t.win("dest"))});
    EXPECT_EQ(f.text, "Copied " + items_text(n) + " (" + std::to_string(n) + " replaced)");
    EXPECT_FALSE(f.undoable);
    auto listed = store::store_list_undo_entries(t.db.store, 10);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2u);
    const store::UndoEntry& replacing = listed->front();
    EXPECT_EQ(replacing.action, "copy");
    EXPECT_EQ(replacing.state, "expired");
    EXPECT_TRUE(undo_takes_nothing_back(replacing.action, replacing.items)) << replacing.items.dump();
    EXPECT_EQ(describe_undo_entry(replacing.action, replacing.items), "Copy of " + items_text(n));
    EXPECT_FALSE(undo_takes_nothing_back(listed->back().action, listed->back().items));
    auto u = t.undo_last();
    EXPECT_FALSE(u.failed) << u.text;
    EXPECT_FALSE(fs::exists(t.host("dest/x.txt")));
    EXPECT_EQ(read_host(t.host("dest/f0000.txt")), "new");
  }
}

TEST(LocalCopyJob, FolderIntoItselfFailsBeforeCountingAlsoThroughALink) {
  JobRun t;
  t.dir.write("src/inner/x.txt", "x");
  fs::create_directory_symlink(t.host("src/inner"), t.host("via-link"));
  struct Case {
    std::string dest;
    bool move;
    std::string text;
  } cases[] = {
      {t.win("src"), false, "Can't copy a folder into itself: src"},
      {t.win("src\\inner"), true, "Can't move a folder into itself: src"},
      {t.win("via-link"), false, "Can't copy a folder into itself: src"},
  };
  for (const auto& c : cases) {
    std::string id;
    JobSpec s = c.move ? JobSpec{spec::Move{locs({t.win("src")}), loc(c.dest)}} : JobSpec{spec::Copy{locs({t.win("src")}), loc(c.dest)}};
    auto f = t.run(s, &id);
    EXPECT_TRUE(f.failed);
    EXPECT_EQ(f.text, c.text) << c.dest;
    EXPECT_EQ(t.row(id, "state"), "failed");
    EXPECT_EQ(t.row(id, "files_total"), "NULL");
  }
  EXPECT_EQ(tree_hashes(t.host("src")).size(), 2u);
}

TEST(LocalCopyJob, CopyIntoItsOwnFolderTakesTheNextFreeName) {
  JobRun t;
  t.dir.write("d/report.txt", "r");
  t.dir.write("d/report (2).txt", "r2");
  t.dir.write("d/.profile", "p");
  t.dir.mkdir("d/pics.old");
  auto f = t.run(spec::Copy{locs({t.win("d\\report.txt"), t.win("d\\.profile"), t.win("d\\pics.old")}), loc(t.win("d"))});
  EXPECT_EQ(f.text, "Copied 3 items");
  EXPECT_EQ(read_host(t.host("d/report (3).txt")), "r");
  EXPECT_TRUE(fs::exists(t.host("d/.profile (2)")));
  EXPECT_TRUE(fs::is_directory(t.host("d/pics.old (2)")));
  // A move into the folder that already holds the item does nothing.
  auto m = t.run(spec::Move{locs({t.win("d\\report.txt")}), loc(t.win("d"))});
  EXPECT_EQ(m.text, "Nothing moved");
}

// The names in a host folder, sorted.
std::vector<std::string> names_in(const std::string& host) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(host)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Sources with "." and ".." steps (an outside list, a stored job) are the
// items they name: each copy takes that item's own name, right inside the
// destination, and nothing is written beside it.
TEST(LocalCopyJob, DotStepsInASourceNameTheItemAndTheCopyStaysInTheDestination) {
  JobRun t;
  t.dir.write("src/a/x.txt", "x");
  t.dir.write("src/a/b/y.txt", "y");
  t.dir.mkdir("out/dest");
  const auto want = tree_hashes(t.host("src/a"));
  for (const std::string source : {"src\\a\\b\\..", "src\\a\\.", "src\\a\\b\\..\\.\\", "src\\a\\b\\..\\b\\..\\..\\a"}) {
    std::string id;
    auto f = t.run(spec::Copy{locs({t.win(source)}), loc(t.win("out\\dest"))}, &id);
    EXPECT_FALSE(f.failed) << source << ": " << f.text;
    EXPECT_EQ(f.select, std::vector<std::string>{"a"}) << source;
    EXPECT_EQ(tree_hashes(t.host("out/dest/a")), want) << source;
    EXPECT_EQ(names_in(t.host("out")), std::vector<std::string>{"dest"}) << source;
    EXPECT_EQ(names_in(t.host("out/dest")), std::vector<std::string>{"a"}) << source;
    fs::remove_all(t.host("out/dest/a"));
  }
  // A move of such a source too.
  auto m = t.run(spec::Move{locs({t.win("src\\a\\b\\..")}), loc(t.win("out\\dest"))});
  EXPECT_FALSE(m.failed) << m.text;
  EXPECT_EQ(tree_hashes(t.host("out/dest/a")), want);
  EXPECT_FALSE(fs::exists(t.host("src/a")));
  EXPECT_EQ(names_in(t.host("out")), std::vector<std::string>{"dest"});
  EXPECT_EQ(names_in(t.host("out/dest")), std::vector<std::string>{"a"});
}

// A source that no file can have (a NUL in its name) fails the job, whose row
// ends failed rather than staying "running".
TEST(LocalCopyJob, ASourceHoldingANulEndsTheJobFailed) {
  i18n::set_language("en");
  JobRun t;
  t.dir.write("src/x.txt", "x");
  t.dir.mkdir("dest");
  std::string id;
  auto f = t.run_answering(spec::Copy{locs({t.win("src") + std::string("\\x\0y.txt", 9)}), loc(t.win("dest"))},
                           FailureChoice::Stop, &id);
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(t.row(id, "state || ' ' || error"), "failed The job ended without a result");
  EXPECT_TRUE(fs::is_empty(t.host("dest")));
}

mode_t mode_of(const std::string& host) {
  struct stat st {};
  EXPECT_EQ(::lstat(host.c_str(), &st), 0) << host;
  return st.st_mode;
}

// A new folder has its source folder's permission bits, never wider: a
// private folder stays private, a shared sticky one stays sticky; a copy
// across volumes (a move by copying) keeps them too.
TEST(LocalCopyJob, ACopiedFolderHasItsSourcesPermissionBits) {
  JobRun t;
  const mode_t modes[] = {0750, 0700, 01777, 02755, 0555};
  for (mode_t m : modes) {
    const std::string name = "src/m" + std::to_string(m);
    t.dir.write(name + "/inner/f.txt", "f");
    ASSERT_EQ(::chmod(t.host(name + "/inner").c_str(), m), 0);
    ASSERT_EQ(::chmod(t.host(name).c_str(), m), 0);
  }
  t.dir.mkdir("dest");
  auto f = t.run(spec::Copy{locs({t.win("src")}), loc(t.win("dest"))});
  EXPECT_FALSE(f.failed) << f.text;
  for (mode_t m : modes) {
    const std::string name = "dest/src/m" + std::to_string(m);
    EXPECT_EQ(mode_of(t.host(name)) & 07777, m) << name;
    EXPECT_EQ(mode_of(t.host(name + "/inner")) & 07777, m) << name;
    EXPECT_EQ(read_host(t.host(name + "/inner/f.txt")), "f");
  }
  // The same through a move that copies (another volume, as the rename says).
  t.dir.mkdir("moved");
  sys::ScopedFault across({"rename", t.win("src"), sys::ERROR_NOT_SAME_DEVICE, -1});
  auto m = t.run(spec::Move{locs({t.win("src\\m488")}), loc(t.win("moved"))});
  EXPECT_FALSE(m.failed) << m.text;
  EXPECT_EQ(mode_of(t.host("moved/m488")) & 07777, 0750u);
  EXPECT_EQ(mode_of(t.host("moved/m488/inner")) & 07777, 0750u);
}

// A FIFO, a socket and a device in a copied folder are made as what they
// are, never opened (a FIFO would wait for a writer for ever), and the
// files after them are copied.
TEST(LocalCopyJob, FifosSocketsAndDevicesAreMadeAsWhatTheyAre) {
  JobRun t;
  t.dir.write("src/d/a.txt", "before");
  ASSERT_EQ(::mkfifo(t.host("src/d/b-fifo").c_str(), 0640), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = t.host("src/d/c-socket");
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock_path.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(sock);
  const bool devices = ::mknod(t.host("src/d/d-null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
  t.dir.write("src/d/e.txt", "after");
  t.dir.mkdir("dest");
  std::string id = t.start(spec::Copy{locs({t.win("src\\d")}), loc(t.win("dest"))});
  if (!t.events->wait_finished(id)) {
    // A copy stuck on the FIFO: a writer lets it go, and the test fails.
    const int w = ::open(t.host("src/d/b-fifo").c_str(), O_WRONLY | O_NONBLOCK);
    if (w >= 0) ::close(w);
    ASSERT_TRUE(t.events->wait_finished(id));
    FAIL() << "the copy waited on the FIFO";
  }
  auto f = t.events->finished(id).value();
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_FALSE(f.warning) << f.text;
  EXPECT_TRUE(S_ISFIFO(mode_of(t.host("dest/d/b-fifo"))));
  EXPECT_EQ(mode_of(t.host("dest/d/b-fifo")) & 07777, 0640u);
  EXPECT_TRUE(S_ISSOCK(mode_of(t.host("dest/d/c-socket"))));
  if (devices) {
    struct stat st {};
    ASSERT_EQ(::lstat(t.host("dest/d/d-null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
  }
  EXPECT_EQ(read_host(t.host("dest/d/a.txt")), "before");
  EXPECT_EQ(read_host(t.host("dest/d/e.txt")), "after");
}

// One that can't be made there is left out and named, the rest copied.
TEST(LocalCopyJob, ASpecialFileThatCantBeMadeIsLeftOutAndNamed) {
  i18n::set_language("en");
  JobRun t;
  t.dir.write("src/d/a.txt", "before");
  ASSERT_EQ(::mkfifo(t.host("src/d/b-fifo").c_str(), 0600), 0);
  t.dir.write("src/d/c.txt", "after");
  t.dir.mkdir("dest");
  sys::ScopedFault refused({"copy_file", t.win("src\\d\\b-fifo"), sys::ERROR_ACCESS_DENIED, -1});
  std::string id;
  auto f = t.run(spec::Copy{locs({t.win("src\\d")}), loc(t.win("dest"))}, &id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_TRUE(f.warning);
  EXPECT_EQ(f.text, "Copied 1 item (b-fifo couldn't be made there: Access is denied)");
  EXPECT_FALSE(fs::exists(fs::symlink_status(t.host("dest/d/b-fifo"))));
  EXPECT_EQ(read_host(t.host("dest/d/a.txt")), "before");
  EXPECT_EQ(read_host(t.host("dest/d/c.txt")), "after");
  const auto log = t.log(id);
  EXPECT_NE(std::find(log.begin(), log.end(),
                      "copy|" + t.win("src\\d\\b-fifo") + "|" + t.win("dest\\d\\b-fifo") + "|failed|Access is denied"),
            log.end())
      << ::testing::PrintToString(log);
}

// Each answer to a file meeting a file, on real files.
TEST(LocalCopyJob, ConflictAnswersOnRealFiles) {
  struct Case {
    std::string name;
    ConflictChoice choice;
    std::optional<std::string> new_name;
    int64_t src_time, dst_time;
    std::string text;
    std::map<std::string, std::string> after;  // dest file -> content
  } cases[] = {
      {"replace", ConflictChoice::Replace, {}, 5000000, 9000000, "Copied 1 item (1 replaced)", {{"f.txt", "new"}}},
      {"keep both", ConflictChoice::KeepBoth, {}, 5000000, 9000000, "Copied 1 item",
       {{"f.txt", "old"}, {"f (2).txt", "new"}}},
      {"keep both named", ConflictChoice::KeepBoth, std::string(" f-new.txt "), 5000000, 9000000, "Copied 1 item",
       {{"f.txt", "old"}, {"f-new.txt", "new"}}},
      {"keep both same name", ConflictChoice::KeepBoth, std::string("F.TXT"), 5000000, 9000000,
       "Nothing copied (1 skipped)", {{"f.txt", "old"}}},
      {"rename existing", ConflictChoice::RenameExisting, {}, 5000000, 9000000, "Copied 1 item",
       {{"f.txt", "new"}, {"f (2).txt", "old"}}},
      {"keep newer, older", ConflictChoice::KeepNewer, {}, 5000000, 9000000, "Nothing copied (1 skipped)",
       {{"f.txt", "old"}}},
      {"keep newer, newer", ConflictChoice::KeepNewer, {}, 9000001, 9000000, "Copied 1 item (1 replaced)",
       {{"f.txt", "new"}}},
      {"skip", ConflictChoice::Skip, {}, 5000000, 9000000, "Nothing copied (1 skipped)", {{"f.txt", "old"}}},
      {"skip identical", ConflictChoice::SkipIdentical, {}, 5000000, 9000000, "Nothing copied (1 skipped)",
       {{"f.txt", "old"}}},
      {"resume", ConflictChoice::Resume, {}, 5000000, 9000000, "Copied 1 item (1 replaced)", {{"f.txt", "new"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JobRun t;
    t.dir.write("src/f.txt", "new");
    t.dir.write("dest/f.txt", "old");
    ASSERT_TRUE(sys::set_file_times(t.win("src\\f.txt"), std::nullopt, c.src_time));
    ASSERT_TRUE(sys::set_file_times(t.win("dest\\f.txt"), std::nullopt, c.dst_time));
    std::string id = t.start(spec::Copy{locs({t.win("src\\f.txt")}), loc(t.win("dest"))});
    auto q = t.conflict(id);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->source, t.win("src\\f.txt"));
    EXPECT_EQ(q->destination, t.win("dest\\f.txt"));
    EXPECT_EQ(q->suggested_name, "f (2).txt");
    EXPECT_EQ(q->source_size, 3u);
    EXPECT_TRUE(test::eventually([&] { return t.row(id, "state") == "waiting_user"; }));
    answer_job(t.engine, id, reply::Answer{c.choice, c.new_name, false});
    ASSERT_TRUE(t.events->wait_finished(id));
    auto f = *t.events->finished(id);
    EXPECT_EQ(f.text, c.text);
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(t.host("dest")))
      after[e.path().filename().string()] = read_host(e.path().string());
    EXPECT_EQ(after, c.after);
  }
}

TEST(LocalCopyJob, StopAnswerAndStandingAnswers) {
  JobRun t;
  for (auto n : {"a", "b", "c"}) {
    t.dir.write(std::string("src/") + n + ".txt", "new");
    t.dir.write(std::string("dest/") + n + ".txt", "old");
  }
  // Skip for the rest: one question for three conflicts.
  std::string id = t.start(spec::Copy{locs({t.win("src\\a.txt"), t.win("src\\b.txt"), t.win("src\\c.txt")}), loc(t.win("dest"))});
  ASSERT_TRUE(t.conflict(id));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Skip, {}, true});
  ASSERT_TRUE(t.events->wait_finished(id));
  EXPECT_EQ(t.events->finished(id)->text, "Nothing copied (3 skipped)");
  EXPECT_EQ(t.events->kinds_of(id), (std::vector<std::string>{"Started", "Progress", "Conflict", "Progress", "Finished"}));

  // Stop: the job ends aborted, nothing replaced.
  std::string id2 = t.start(spec::Copy{locs({t.win("src\\a.txt")}), loc(t.win("dest"))});
  ASSERT_TRUE(t.conflict(id2));
  answer_job(t.engine, id2, reply::Answer{ConflictChoice::Stop, {}, false});
  ASSERT_TRUE(t.events->wait_finished(id2));
  EXPECT_EQ(t.events->finished(id2)->text, "Stopped after 0 items");
  EXPECT_EQ(t.row(id2, "state"), "aborted");
  EXPECT_EQ(read_host(t.host("dest/a.txt")), "old");

  // Cancelling while the question is open also stops it.
  std::string id3 = t.start(spec::Copy{locs({t.win("src\\a.txt")}), loc(t.win("dest"))});
  ASSERT_TRUE(t.conflict(id3));
  cancel_job(t.engine, id3);
  ASSERT_TRUE(t.events->wait_finished(id3));
  EXPECT_EQ(t.events->finished(id3)->text, "Stopped after 0 items");
}

TEST(LocalCopyJob, DeniedItemsAskOnceAndADeclineCountsThemNotAllowed) {
  JobRun t;
  t.dir.write("src/a.txt", "a");
  t.dir.write("src/b.txt", "b");
  t.dir.mkdir("dest");
  sys::ScopedFault denied({"copy_file", t.win("src"), sys::ERROR_ACCESS_DENIED, -1});
  std::string id = t.start(spec::Copy{locs({t.win("src\\a.txt"), t.win("src\\b.txt")}), loc(t.win("dest"))});
  ASSERT_TRUE(t.wait_elevation(id));
  answer_job_elevation(t.engine, id, false);
  ASSERT_TRUE(t.events->wait_finished(id));
  // Nothing it was asked could be written: a failure, with the reason, and
  // each item's row says so.
  auto f = *t.events->finished(id);
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(f.text, "Couldn't copy 2 items (a.txt, b.txt): Access is denied.");
  EXPECT_EQ(t.row(id, "state"), "failed");
  EXPECT_EQ(t.log(id), (std::vector<std::string>{
                           "copy|" + t.win("src\\a.txt") + "|" + t.win("dest\\a.txt") + "|failed|Access is denied.",
                           "copy|" + t.win("src\\b.txt") + "|" + t.win("dest\\b.txt") + "|failed|Access is denied."}));
  EXPECT_EQ(t.undo_action(id), "");
}

// A conflict answered "Rename existing": the item that was there gets a free
// name, its rename has its file-log row (before the copy's) and its part of
// the undo record, and the undo puts its name back once the copy is gone.
TEST(LocalCopyJob, RenameExistingIsInTheLogAndTheUndoPutsTheNameBack) {
  test::TrashRun t;
  t.dir.write("in/icon3.gif", "the new icon");
  t.dir.write("Q2/icon3.gif", "the icon that was there");
  const auto before = tree_hashes(t.host("Q2"));
  std::string id = t.start(spec::Copy{locs({t.win("in\\icon3.gif")}), loc(t.win("Q2"))});
  ASSERT_TRUE(t.conflict(id));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::RenameExisting, {}, false});
  ASSERT_TRUE(t.events->wait_finished(id));
  auto f = *t.events->finished(id);
  EXPECT_EQ(f.text, "Copied 1 item");
  EXPECT_TRUE(f.undoable);
  EXPECT_EQ(read_host(t.host("Q2/icon3.gif")), "the new icon");
  EXPECT_EQ(read_host(t.host("Q2/icon3 (2).gif")), "the icon that was there");
  EXPECT_EQ(t.log(id), (std::vector<std::string>{
                           "rename|" + t.win("Q2\\icon3.gif") + "|" + t.win("Q2\\icon3 (2).gif") + "|ok|",
                           "copy|" + t.win("in\\icon3.gif") + "|" + t.win("Q2\\icon3.gif") + "|ok|"}));
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(u.text, "Undid copy of 1 item");
  EXPECT_EQ(tree_hashes(t.host("Q2")), before);

  // An item skipped at a conflict has its row too.
  id = t.start(spec::Copy{locs({t.win("in\\icon3.gif")}), loc(t.win("Q2"))});
  ASSERT_TRUE(t.conflict(id));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Skip, {}, false});
  ASSERT_TRUE(t.events->wait_finished(id));
  EXPECT_EQ(t.events->finished(id)->text, "Nothing copied (1 skipped)");
  EXPECT_EQ(t.log(id), (std::vector<std::string>{"copy|" + t.win("in\\icon3.gif") + "|" + t.win("Q2\\icon3.gif") +
                                                 "|skipped|"}));
  EXPECT_EQ(t.undo_action(id), "");
}

// "Rename existing" at the top of the destination goes by the destination
// folder held since the job's start: one swapped for a link to an outside
// folder while the question waits gets nothing renamed outside; the item
// is renamed aside in the folder the job started with.
TEST(LocalCopyJob, RenameExistingAtTheTopGoesByTheHeldDestinationWhenItWasSwappedForALink) {
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    JobRun t;
    t.dir.write("in/icon3.gif", "the new icon");
    t.dir.write("Q2/icon3.gif", "the icon that was there");
    t.dir.write("outside/icon3.gif", "not the job's");
    const auto outside = tree_hashes(t.host("outside"));
    const auto sources = locs({t.win("in\\icon3.gif")});
    std::string id = move ? t.start(spec::Move{sources, loc(t.win("Q2"))}) : t.start(spec::Copy{sources, loc(t.win("Q2"))});
    ASSERT_TRUE(t.conflict(id));
    ASSERT_TRUE(orv::test::swap_for_link(t.host("Q2"), t.host("outside")));
    answer_job(t.engine, id, reply::Answer{ConflictChoice::RenameExisting, {}, false});
    // What is behind the link now is asked about as any item there.
    if (t.conflict(id, 1)) answer_job(t.engine, id, reply::Answer{ConflictChoice::Skip, {}, false});
    ASSERT_TRUE(t.events->wait_finished(id));
    EXPECT_EQ(tree_hashes(t.host("outside")), outside);
    EXPECT_EQ(read_host(t.host("Q2.away/icon3 (2).gif")), "the icon that was there");
    EXPECT_EQ(read_host(t.host("in/icon3.gif")), "the new icon");
  }
}

// The same inside a folder merged into one at the destination: the folder
// the walk entered is held, so one swapped for a link to an outside folder
// while the question waits gets nothing renamed or written outside; the
// item is renamed aside, and the new one made, in the folder that was entered.
TEST(LocalCopyJob, RenameExistingInsideAMergedFolderGoesByTheHeldFolderWhenItWasSwappedForALink) {
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    JobRun t;
    t.dir.write("in/a/sub/f.txt", "the new file");
    t.dir.write("in/a/sub/g.txt", "another new file");
    t.dir.write("Q2/a/sub/f.txt", "the file that was there");
    t.dir.write("outside/f.txt", "not the job's");
    const auto outside = tree_hashes(t.host("outside"));
    const auto sources = locs({t.win("in\\a")});
    std::string id =
        move ? t.start(spec::Move{sources, loc(t.win("Q2"))}) : t.start(spec::Copy{sources, loc(t.win("Q2"))});
    ASSERT_TRUE(t.conflict(id));
    ASSERT_TRUE(orv::test::swap_for_link(t.host("Q2/a/sub"), t.host("outside")));
    answer_job(t.engine, id, reply::Answer{ConflictChoice::RenameExisting, {}, false});
    if (t.conflict(id, 1)) answer_job(t.engine, id, reply::Answer{ConflictChoice::Skip, {}, false});
    ASSERT_TRUE(t.events->wait_finished(id));
    EXPECT_EQ(tree_hashes(t.host("outside")), outside);
    EXPECT_EQ(read_host(t.host("Q2/a/sub.away/f (2).txt")), "the file that was there");
    EXPECT_EQ(read_host(t.host("Q2/a/sub.away/f.txt")), "the new file");
    EXPECT_EQ(read_host(t.host("Q2/a/sub.away/g.txt")), "another new file");
  }
}

// A move whose sources can't be removed (no right to their folder): each
// item's one row says it was copied and its original kept, and why; the
// removal isn't tried again and again; the undo takes the copies away.
TEST(LocalCopyJob, AMoveWhoseSourcesStayLogsEachItemOnceAndItsUndoTakesTheCopies) {
  test::TrashRun t;
  constexpr int kFiles = 5;
  for (int i = 0; i < kFiles; ++i) t.dir.write("ro/f" + std::to_string(i) + ".txt", "file " + std::to_string(i));
  t.dir.mkdir("dest");
  const auto src_before = tree_hashes(t.host("ro"));
  std::string id;
  std::vector<std::string> sources;
  for (int i = 0; i < kFiles; ++i) sources.push_back(t.win("ro\\f" + std::to_string(i) + ".txt"));
  {
    // Another volume (the copy goes the long way) whose folder refuses removals:
    // as many refusals as the removals asked once each, and once more with the
    // read-only attribute cleared. A removal tried again after that would be
    // let through, and an original would go.
    sys::ScopedFault across({"rename", t.win("ro"), sys::ERROR_NOT_SAME_DEVICE, -1});
    sys::ScopedFault kept({"delete", t.win("ro"), sys::ERROR_ACCESS_DENIED, 2 * kFiles});
    auto f = t.run(spec::Move{locs(sources), loc(t.win("dest"))}, &id);
    EXPECT_FALSE(f.failed) << f.text;
    EXPECT_EQ(f.text, "Moved 5 items (5 were copied, but their originals couldn't be removed; f0.txt: Access is denied)");
  }
  std::vector<std::string> want;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    want.push_back("move|" + t.win("ro\\" + name) + "|" + t.win("dest\\" + name) +
                   "|ok|copied; original kept: Access is denied");
  }
  EXPECT_EQ(t.log(id), want);
  EXPECT_EQ(tree_hashes(t.host("ro")), src_before);
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(u.text, "Removed the copies of 5 items whose originals stayed");
  EXPECT_TRUE(fs::is_empty(t.host("dest")));
  EXPECT_EQ(tree_hashes(t.host("ro")), src_before);
}

// A copy onto a full disk names the destination, where the room is missing,
// and how many items were left uncopied.
TEST(LocalCopyJob, AFullDiskNamesTheDestinationAndWhatWasLeft) {
  JobRun t;
  t.dir.write("Downloads/huge50M.bin", "big");
  t.dir.mkdir("small");
  {
    sys::ScopedFault full({"copy_file", t.win("Downloads"), sys::ERROR_DISK_FULL, -1});
    auto f = t.run(spec::Copy{locs({t.win("Downloads\\huge50M.bin")}), loc(t.win("small"))});
    EXPECT_TRUE(f.failed);
    EXPECT_EQ(f.text, t.host("small/huge50M.bin") + ": There is not enough space on the disk. 1 item wasn't copied.");
  }
  // The second of four fails: it and the two after it are left.
  for (int i = 0; i < 4; ++i) t.dir.write("more/m" + std::to_string(i) + ".bin", "m");
  std::vector<std::string> sources;
  for (int i = 0; i < 4; ++i) sources.push_back(t.win("more\\m" + std::to_string(i) + ".bin"));
  sys::ScopedFault full({"copy_file", t.win("more\\m1.bin"), sys::ERROR_DISK_FULL, -1});
  auto f = t.run(spec::Copy{locs(sources), loc(t.win("small"))});
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(f.text, "Copied 1 item. " + t.host("small/m1.bin") + ": There is not enough space on the disk. 3 items weren't copied.");
}

TEST(LocalCopyJob, ReplacingWithOptionsLeavesTheOldFileWhenTheCopyFails) {
  JobRun t;
  t.dir.write("src/f.txt", "new");
  t.dir.write("dest/f.txt", "old");
  ASSERT_TRUE(sys::set_file_times(t.win("dest\\f.txt"), std::nullopt, 1000));
  records::CopyOptions o;
  o.update = records::CopyUpdate::Newer;
  // The copy breaks down half-way: the existing file stays as it was.
  sys::ScopedFault broken({"copy_file", t.win("src\\f.txt"), sys::ERROR_DISK_FULL, -1});
  auto f = t.run(spec::CopyWithOptions{locs({t.win("src\\f.txt")}), loc(t.win("dest")), o, false});
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(read_host(t.host("dest/f.txt")), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(t.host("dest")), fs::directory_iterator()), 1);
}

TEST(LocalCopyJob, EndsWithWhatItWroteOnDiskAndFailsWhenTheDiskRefusesIt) {
  struct Case {
    const char* name;
    bool move;
    int failing;  // flushes that fail, from the first; -1: all, 0: none
  };
  for (const Case& c : {Case{"copy", false, 0}, Case{"move", true, 0}, Case{"copy, every flush refused", false, -1},
                        Case{"move, every flush refused", true, -1}, Case{"copy, the first refused", false, 1}}) {
    SCOPED_TRACE(c.name);
    JobRun t;
    t.dir.write("src/a.txt", "alpha");
    t.dir.write("src/sub/b.txt", std::string(300000, 'b'));
    t.dir.mkdir("dest");
    // Whether each flush of the destination saw the job's items whole.
    std::mutex m;
    std::vector<bool> seen;
    sys::FaultRule look{"flush", t.win("dest"), 0, -1};
    look.act = [&] {
      std::error_code ec;
      const bool whole = read_host(t.host("dest/a.txt")) == "alpha" &&
                         fs::file_size(t.host("dest/sub/b.txt"), ec) == 300000 && !ec;
      std::lock_guard lock(m);
      seen.push_back(whole);
    };
    std::optional<sys::ScopedFault> refuse;
    if (c.failing) refuse.emplace(sys::FaultRule{"flush", t.win("dest"), sys::ERROR_WRITE_FAULT, c.failing});
    sys::ScopedFault watch(look);
    const auto sources = locs({t.win("src\\a.txt"), t.win("src\\sub")});
    auto f = c.move ? t.run(spec::Move{sources, loc(t.win("dest"))}) : t.run(spec::Copy{sources, loc(t.win("dest"))});
    // The items are made either way; a refused flush fails the job, naming the destination.
    EXPECT_EQ(read_host(t.host("dest/sub/b.txt")), std::string(300000, 'b'));
    const std::string done = c.move ? "Moved 2 items" : "Copied 2 items";
    if (c.failing) {
      EXPECT_TRUE(f.failed);
      EXPECT_EQ(f.text,
                done + ". " + t.host("dest") + ": The system cannot write to the specified device. (os error 29)");
      continue;
    }
    EXPECT_FALSE(f.failed) << f.text;
    EXPECT_EQ(f.text, done);
    std::lock_guard lock(m);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back());
  }
}

// A move to another disk flushes the destination by the batch of sources it
// gathered, not once for each folder or each file that replaced one: a tree
// of many small folders and a merge onto as many existing files each take a
// few flushes. No source goes before a flush that came once its copy was
// there, the folders after what was in them (a folder merged into one that
// is there too); every source is gone at the end. With every flush refused every source stays, folders too, as it was;
// with one refused midway those of its batch stay. The undo brings back
// what went.
TEST(LocalCopyJob, AMoveToAnotherDiskFlushesByTheBatchAndRemovesNoSourceBeforeItsCopyIsOnDisk) {
  constexpr int kItems = 300;
  // Only the flushes the move waits for: those beside the work come as time passes.
  flush_beside_work_for_testing(false);
  struct BesideWorkAgain {
    ~BesideWorkAgain() { flush_beside_work_for_testing(true); }
  } beside_work_again;
  // What the moved folder holds: a folder of one file each, or files that
  // go into a folder that is there, replacing as many files or beside them.
  enum class Tree : uint8_t { Folders, Replacing, Merging };
  struct Case {
    const char* name;
    Tree tree;
    int refused;  // flushes of the destination refused: -1 all, else those after the first
  };
  for (const Case& c : {Case{"folders of one file", Tree::Folders, 0},
                        Case{"files that replace others", Tree::Replacing, 0},
                        Case{"files into a folder that is there", Tree::Merging, 0},
                        Case{"folders of one file, every flush refused", Tree::Folders, -1},
                        Case{"files that replace others, every flush refused", Tree::Replacing, -1},
                        Case{"folders of one file, the second flush refused", Tree::Folders, 1}}) {
    SCOPED_TRACE(c.name);
    JobRun t;
    orv::test::OtherDisk other;
    if (!other) GTEST_SKIP() << "no second file system at /dev/shm";
    ASSERT_TRUE(fs::create_directories(other.host() + "/dest"));
    t.dir.mkdir("src");
    ASSERT_TRUE(orv::test::on_other_file_systems(t.host("src"), other.host()));
    // Each source (relative to src and to dest), with what its copy holds ("" for a folder).
    struct Item {
      std::string rel, content;
    };
    std::vector<Item> items{{"tree", ""}};
    for (int i = 0; i < kItems; ++i) {
      const std::string n = std::to_string(1000 + i);
      if (c.tree != Tree::Folders) {
        items.push_back({"tree/f" + n + ".txt", "new " + n});
        t.dir.write("src/tree/f" + n + ".txt", "new " + n);
      } else {
        items.push_back({"tree/d" + n, ""});
        items.push_back({"tree/d" + n + "/f.txt", "file " + n});
        t.dir.write("src/tree/d" + n + "/f.txt", "file " + n);
      }
    }
    if (c.tree != Tree::Folders) {
      ASSERT_TRUE(fs::create_directories(other.host() + "/dest/tree"));
    }
    const bool replacing = c.tree == Tree::Replacing;
    if (replacing) {
      for (int i = 0; i < kItems; ++i) {
        const std::string n = std::to_string(1000 + i);
        std::ofstream(other.host() + "/dest/tree/f" + n + ".txt") << "old " + n;
      }
      // One more file goes to a free name beside them.
      items.push_back({"tree/free.txt", "free"});
      t.dir.write("src/tree/free.txt", "free");
    }
    const auto before = tree_hashes(t.host("src"));
    auto copy_there = [&](const Item& it) {
      const std::string at = other.host() + "/dest/" + it.rel;
      std::error_code ec;
      return it.content.empty() ? fs::is_directory(at, ec) : fs::exists(at, ec) && read_host(at) == it.content;
    };
    // At each flush: the sources gone by then had their copies there at an
    // earlier one; those there now are on disk once it is through.
    std::mutex m;
    int flushes = 0;
    std::vector<bool> covered(items.size(), false);
    std::vector<std::string> early;
    sys::FaultRule look{"flush", other.win("dest"), 0, -1};
    look.act = [&] {
      std::lock_guard lock(m);
      ++flushes;
      for (size_t i = 0; i < items.size(); ++i)
        if (!covered[i] && !fs::exists(t.host("src/" + items[i].rel))) early.push_back(items[i].rel);
      for (size_t i = 0; i < items.size(); ++i) covered[i] = covered[i] || copy_there(items[i]);
    };
    std::optional<sys::ScopedFault> refuse;
    if (c.refused < 0) refuse.emplace(sys::FaultRule{"flush", other.win("dest"), sys::ERROR_WRITE_FAULT, -1});
    if (c.refused > 0) refuse.emplace(sys::FaultRule{"flush", other.win("dest"), sys::ERROR_WRITE_FAULT, c.refused, 1});
    sys::ScopedFault watch(look);
    const JobSpec move = spec::Move{locs({t.win("src\\tree")}), loc(other.win("dest"))};
    std::string id;
    event::Finished f;
    if (replacing) {
      id = t.start(move);
      ASSERT_TRUE(t.conflict(id));
      answer_job(t.engine, id, reply::Answer{ConflictChoice::Replace, {}, true});
      ASSERT_TRUE(t.events->wait_finished(id));
      f = *t.events->finished(id);
    } else {
      f = t.run(move, &id);
    }
    refuse.reset();
    // The copies are whole either way.
    for (const Item& it : items) EXPECT_TRUE(copy_there(it)) << it.rel;
    int kept = 0;  // the items told as copied with their originals kept
    for (const auto& row : t.log(id)) kept += row.find("|ok|copied; original kept: ") != std::string::npos;
    {
      std::lock_guard lock(m);
      EXPECT_EQ(early, std::vector<std::string>{});
    }
    if (c.refused < 0) {
      EXPECT_EQ(tree_hashes(t.host("src")), before);
      // Each file is told as copied with its original kept.
      EXPECT_EQ(kept, kItems + (replacing ? 1 : 0));
      continue;
    }
    EXPECT_EQ(f.failed, c.refused != 0) << f.text;
    if (c.refused > 0) {
      // Some went with the first batch (the tree's sources hold too many
      // folders open to wait for its end), the rest stayed and are told.
      EXPECT_GT(kept, 0);
      EXPECT_LT(kept, kItems);
      EXPECT_TRUE(fs::exists(t.host("src/tree")));
      auto u = t.undo_last();
      EXPECT_FALSE(u.failed) << u.text;
      EXPECT_EQ(tree_hashes(t.host("src")), before);
      EXPECT_TRUE(fs::is_empty(other.host() + "/dest"));
      continue;
    }
    EXPECT_EQ(f.text, replacing                    ? "Moved " + items_text(kItems + 1) + " (" + std::to_string(kItems) + " replaced)"
                      : c.tree == Tree::Merging ? "Moved " + items_text(kItems)
                                                : "Moved 1 item");
    EXPECT_FALSE(fs::exists(t.host("src/tree")));
    EXPECT_EQ(kept, 0);
    {
      std::lock_guard lock(m);
      EXPECT_GE(flushes, 1);
      EXPECT_LE(flushes, kItems / 1024 + 4);
    }
    // The record has every item as moved: the undo brings the sources back.
    auto u = t.undo_last();
    EXPECT_FALSE(u.failed) << u.text;
    EXPECT_EQ(tree_hashes(t.host("src")), before);
    // What was there before stays (what the files replaced is gone).
    EXPECT_EQ(fs::is_empty(other.host() + "/dest"), c.tree == Tree::Folders);
  }
}

}  // namespace
}  // namespace orv::jobs
