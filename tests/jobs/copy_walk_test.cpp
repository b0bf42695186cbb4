// Copy and move jobs over trees that don't go as planned, end to end through
// the engine: an item that fails on its own is asked about (skip, skip all,
// retry, stop) and the rest goes; a moved folder whose source stays is said
// to be a copy; a folder known by another path (a bind mount, a link) is
// never copied into itself nor entered twice; a copied folder keeps its
// source's times.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/path.h"
#include "job_run.h"
#include "jobs/events.h"
#include "support/private_mount.h"
#include "support/locations.h"
#include "sys/faults.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using test::JobRun;
using test::read_host;
using test::tree_hashes;

// ---- an item that fails on its own ----

// A tree with readable files and folders beside two folders that can't be
// listed: each answer to the question about them, and what the job, its
// log, its notice and its undo make of it.
TEST(CopyWalk, AnUnreadableFolderIsAskedAboutAndTheRestIsCopied) {
  struct Case {
    const char* label;
    FailureChoice answer;
    int denials;        // how many listings of each folder are refused (-1: all)
    size_t questions;   // how many are asked
    bool failed;
    const char* text;   // the job's text ({d}: the destination folder)
  };
  const Case cases[] = {
      {"skip", FailureChoice::Skip, -1, 2, false,
       "Copied 1 item (2 were left out; locked: Access is denied.)"},
      {"skip all", FailureChoice::SkipAll, -1, 1, false,
       "Copied 1 item (2 were left out; locked: Access is denied.)"},
      {"retry", FailureChoice::Retry, 1, 2, false, "Copied 1 item"},
      {"stop", FailureChoice::Stop, -1, 1, true, "{s}/locked: Access is denied. (os error 5) 1 item wasn't copied."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    JobRun t;
    // "locked" comes before the readable items in any listing order, and
    // "sub\shut" inside a readable folder.
    t.dir.write("src/a.txt", "a");
    t.dir.write("src/locked/secret.txt", "s");
    t.dir.write("src/sub/b.txt", "b");
    t.dir.write("src/sub/shut/deep.txt", "d");
    t.dir.write("src/z.txt", "z");
    t.dir.mkdir("dest");
    const auto before = tree_hashes(t.host("dest"));
    sys::ScopedFault locked({"list", t.win("src\\locked"), sys::ERROR_ACCESS_DENIED, c.denials});
    sys::ScopedFault shut({"list", t.win("src\\sub\\shut"), sys::ERROR_ACCESS_DENIED, c.denials});
    std::string id;
    std::vector<std::string> asked;
    auto f = t.run_answering(spec::Copy{locs({t.win("src")}), loc(t.win("dest"))}, c.answer, &id, &asked);
    EXPECT_EQ(asked.size(), c.questions);
    if (!asked.empty()) {
      EXPECT_NE(asked[0].find(": Access is denied."), std::string::npos) << asked[0];
    }
    std::string want = c.text;
    if (auto at = want.find("{s}"); at != std::string::npos) want.replace(at, 3, t.host("src"));
    EXPECT_EQ(f.failed, c.failed);
    // Which of the two was met first depends on the listing's order.
    if (c.answer == FailureChoice::Skip || c.answer == FailureChoice::SkipAll) {
      EXPECT_TRUE(f.text == want || f.text == "Copied 1 item (2 were left out; shut: Access is denied.)") << f.text;
      EXPECT_TRUE(f.warning);
    } else if (c.answer == FailureChoice::Stop) {
      // What was copied before the stop leads the text: nothing when the
      // listing met "locked" first, else what came before the refused folder.
      std::string rest = f.text;
      std::smatch done;
      if (std::regex_search(rest, done, std::regex("^Copied [1-9][0-9]* items?\\. "))) rest = done.suffix();
      EXPECT_TRUE(rest == want || rest == t.host("src/sub/shut") + ": Access is denied. (os error 5) 1 item wasn't copied.") << f.text;
    } else {
      EXPECT_EQ(f.text, want);
    }
    if (c.answer == FailureChoice::Stop) {
      EXPECT_EQ(t.row(id, "state"), "failed");
    } else {
      // Every readable item is there; what was left out was never made.
      EXPECT_EQ(read_host(t.host("dest/src/a.txt")), "a");
      EXPECT_EQ(read_host(t.host("dest/src/sub/b.txt")), "b");
      EXPECT_EQ(read_host(t.host("dest/src/z.txt")), "z");
      const bool all = c.answer == FailureChoice::Retry;
      EXPECT_EQ(fs::exists(t.host("dest/src/locked")), all);
      EXPECT_EQ(fs::exists(t.host("dest/src/sub/shut")), all);
      // What was copied is logged as the folder, or item by item when the
      // job's record was written while it waited for an answer.
      std::vector<std::string> failed_rows, ok_rows;
      for (const auto& row : t.log(id)) (row.ends_with("|ok|") ? ok_rows : failed_rows).push_back(row);
      std::sort(failed_rows.begin(), failed_rows.end());
      std::vector<std::string> want_failed;
      if (!all) {
        want_failed.push_back("copy|" + t.win("src\\locked") + "|" + t.win("dest\\src\\locked") +
                              "|failed|Access is denied.");
        want_failed.push_back("copy|" + t.win("src\\sub\\shut") + "|" + t.win("dest\\src\\sub\\shut") +
                              "|failed|Access is denied.");
      }
      EXPECT_EQ(failed_rows, want_failed);
      ASSERT_FALSE(ok_rows.empty());
      if (ok_rows.size() == 1) {
        EXPECT_EQ(ok_rows[0], "copy|" + t.win("src") + "|" + t.win("dest\\src") + "|ok|");
      } else {
        for (const auto& row : ok_rows) EXPECT_NE(row.find("|" + t.win("dest\\src\\")), std::string::npos) << row;
      }
    }
    // The undo takes back what was made, and says so.
    auto u = t.undo_last();
    EXPECT_FALSE(u.failed) << u.text;
    // (A stop before anything inside was copied leaves only the folder to take back.)
    if (c.answer != FailureChoice::Stop) {
      EXPECT_TRUE(u.text.starts_with("Undid copy of ")) << u.text;
    }
    EXPECT_EQ(tree_hashes(t.host("dest")), before);
  }
}

// A file that fails among many small ones of a copied folder, as it is
// opened or as its data is copied: it alone is asked about, once; what is
// made is every other file (skip), all of them (retry), or exactly those
// before it in the folder's order, with nothing else in the folder (stop);
// and the undo takes back what was made.
TEST(CopyWalk, AFileThatFailsAmongManySmallOnesIsAskedAboutInItsTurn) {
  struct Case {
    const char* label;
    const char* op;  // where it fails
    FailureChoice answer;
    int times;       // how many tries fail (-1: all)
  };
  const Case cases[] = {
      {"open, skip", "copy_file", FailureChoice::Skip, -1},
      {"open, retry", "copy_file", FailureChoice::Retry, 1},
      {"open, stop", "copy_file", FailureChoice::Stop, -1},
      {"data, skip", "copy_data", FailureChoice::Skip, -1},
      {"data, retry", "copy_data", FailureChoice::Retry, 1},
      {"data, stop", "copy_data", FailureChoice::Stop, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    JobRun t;
    for (int i = 0; i < 300; ++i) {
      const std::string name = "f" + std::to_string(1000 + i) + ".txt";
      t.dir.write("src/" + name, name);
    }
    t.dir.mkdir("dest");
    const auto before = tree_hashes(t.host("dest"));
    // The folder's own order is the order the copy goes in.
    std::vector<std::string> order;
    for (const auto& e : fs::directory_iterator(t.host("src"))) order.push_back(e.path().filename().string());
    ASSERT_EQ(order.size(), 300u);
    const size_t failing = 150;
    sys::ScopedFault fault({c.op, t.win("src\\" + order[failing]), sys::ERROR_READ_FAULT, c.times});
    std::string id;
    std::vector<std::string> asked;
    auto f = t.run_answering(spec::Copy{locs({t.win("src")}), loc(t.win("dest"))}, c.answer, &id, &asked);
    ASSERT_EQ(asked.size(), 1u) << f.text;
    EXPECT_NE(asked[0].find(order[failing]), std::string::npos) << asked[0];
    std::vector<std::string> want;
    for (size_t i = 0; i < order.size(); ++i) {
      if (c.answer == FailureChoice::Stop && i >= failing) break;
      if (c.answer == FailureChoice::Skip && i == failing) continue;
      want.push_back(order[i]);
    }
    std::sort(want.begin(), want.end());
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator(t.host("dest/src"))) made.push_back(e.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, want);
    for (const auto& name : made) EXPECT_EQ(read_host(t.host("dest/src/" + name)), name);
    EXPECT_EQ(f.failed, c.answer == FailureChoice::Stop) << f.text;
    if (c.answer == FailureChoice::Stop) {
      EXPECT_EQ(f.text, "Copied " + std::to_string(failing) + " items. " + t.host("src/" + order[failing]) +
                            ": The system cannot read from the specified device. 1 item wasn't copied.");
    } else if (c.answer == FailureChoice::Skip) {
      EXPECT_EQ(f.text, "Copied 1 item (" + order[failing] + " was left out: The system cannot read from the specified device.)");
    } else {
      EXPECT_EQ(f.text, "Copied 1 item");
    }
    auto u = t.undo_last();
    EXPECT_FALSE(u.failed) << u.text;
    EXPECT_EQ(tree_hashes(t.host("dest")), before);
  }
}

// A source that changes while its data is copied (truncated, appended to,
// or rewritten at its size), at the top or inside a copied folder, copied
// or moved to another volume, large or small (finished behind the walk):
// the copy is a failure asked about once, naming the file; skipped or
// stopped, nothing of it is left in the destination, under its name or
// another; tried again, the copy is the source as it is then, whole.
TEST(CopyWalk, ASourceThatChangesWhileItIsCopiedIsAskedAboutAndNeverLeftPartly) {
  enum class Change { Truncate, Append, Rewrite };
  struct Case {
    const char* label;
    Change change;
    const char* rel;  // the file under src
    bool folder;      // the folder src is copied, else the file alone
    bool move;        // a move to another volume
    size_t size;
    FailureChoice answer;
  };
  const size_t big = size_t(40) << 20, small = size_t(100) << 10;
  const Case cases[] = {
      {"truncated, top file, skip", Change::Truncate, "big.bin", false, false, big, FailureChoice::Skip},
      {"appended, top file, retry", Change::Append, "big.bin", false, false, big, FailureChoice::Retry},
      {"rewritten, top file, stop", Change::Rewrite, "big.bin", false, false, big, FailureChoice::Stop},
      {"appended, in a folder, skip", Change::Append, "in/big.bin", true, false, big, FailureChoice::Skip},
      {"truncated, moved across, skip", Change::Truncate, "big.bin", false, true, big, FailureChoice::Skip},
      {"rewritten, small in a folder, retry", Change::Rewrite, "small.bin", true, false, small, FailureChoice::Retry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    JobRun t;
    const std::string rel = std::string("src/") + c.rel;
    t.dir.write(rel, std::string(c.size, 'a'));
    t.dir.mkdir("dest");
    const std::string file = t.host(rel);
    // After the first step of its data, the source changes (once).
    sys::FaultRule rule{"copy_step", t.win(rel), 0, 1};
    rule.act = [&] {
      switch (c.change) {
        case Change::Truncate: fs::resize_file(file, 1 << 20); break;
        case Change::Append: {
          std::ofstream out(file, std::ios::binary | std::ios::app);
          out << std::string(1 << 20, 'b');
          break;
        }
        case Change::Rewrite: {
          std::ofstream out(file, std::ios::binary | std::ios::in);
          out << std::string(c.size, 'c');
          out.close();
          // Its modification time moves, however coarse the clock.
          const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
          ::utimensat(AT_FDCWD, file.c_str(), times, 0);
          break;
        }
      }
    };
    sys::ScopedFault changes(std::move(rule));
    std::optional<sys::ScopedFault> across;
    if (c.move) across.emplace(sys::FaultRule{"rename", t.win("src"), sys::ERROR_NOT_SAME_DEVICE, -1});
    const std::string source = c.folder ? t.win("src") : t.win(rel);
    std::string id;
    std::vector<std::string> asked;
    JobSpec spec = c.move ? JobSpec(spec::Move{locs({source}), loc(t.win("dest"))}) : JobSpec(spec::Copy{locs({source}), loc(t.win("dest"))});
    auto f = t.run_answering(std::move(spec), c.answer, &id, &asked);
    ASSERT_EQ(asked.size(), 1u) << f.text;
    EXPECT_NE(asked[0].find(core::path_leaf_name(c.rel)), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("The file changed while it was being read"), std::string::npos) << asked[0];
    const std::string copy = t.host(c.folder ? "dest/" + rel : std::string("dest/") + c.rel);
    // Whatever the answer, the destination holds nothing but whole files.
    for (const auto& e : fs::recursive_directory_iterator(t.host("dest"))) {
      if (e.is_regular_file()) {
        EXPECT_EQ(e.path().string(), copy) << "left behind";
      }
    }
    if (c.answer == FailureChoice::Retry) {
      EXPECT_FALSE(f.failed) << f.text;
      EXPECT_EQ(read_host(copy), read_host(file));
    } else {
      EXPECT_FALSE(fs::exists(copy));
      // The source stays, as it is now.
      EXPECT_TRUE(fs::exists(file));
      // A file alone is not called copied (a folder is, with the file left out).
      if (!c.folder) {
        EXPECT_EQ(f.text.find("Copied 1 item"), std::string::npos) << f.text;
        EXPECT_EQ(f.text.find("Moved 1 item"), std::string::npos) << f.text;
      }
      EXPECT_NE(f.text.find("The file changed while it was being read"), std::string::npos) << f.text;
    }
    if (c.answer == FailureChoice::Stop) {
      EXPECT_TRUE(f.failed);
      EXPECT_NE(f.text.find(file), std::string::npos) << f.text;
    }
  }
}

// A move to another volume that skips an unreadable folder: the rest moves,
// the folder stays where it was with its source folder around it, and the
// undo brings back what moved.
TEST(CopyWalk, AMoveThatSkipsAnUnreadableFolderLeavesItWhereItWas) {
  JobRun t;
  t.dir.write("src/a.txt", "a");
  t.dir.write("src/locked/secret.txt", "s");
  t.dir.write("src/sub/b.txt", "b");
  t.dir.mkdir("dest");
  const auto before = tree_hashes(t.host(""));
  sys::ScopedFault across({"rename", t.win("src"), sys::ERROR_NOT_SAME_DEVICE, -1});
  sys::ScopedFault locked({"list", t.win("src\\locked"), sys::ERROR_ACCESS_DENIED, -1});
  std::string id;
  auto f = t.run_answering(spec::Move{locs({t.win("src")}), loc(t.win("dest"))}, FailureChoice::Skip, &id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_NE(f.text.find("locked was left out: Access is denied."), std::string::npos) << f.text;
  EXPECT_EQ(read_host(t.host("dest/src/a.txt")), "a");
  EXPECT_EQ(read_host(t.host("dest/src/sub/b.txt")), "b");
  EXPECT_FALSE(fs::exists(t.host("dest/src/locked")));
  EXPECT_EQ(read_host(t.host("src/locked/secret.txt")), "s");
  EXPECT_FALSE(fs::exists(t.host("src/a.txt")));
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_EQ(tree_hashes(t.host("")), before);
}

// ---- a moved folder whose source stays ----

// Moved to another volume from a place where nothing can be removed (a
// read-only mount): a folder with nothing in it, and one with only empty
// folders, stay; each that stays is logged and counted as a copy with its
// original kept, as a file is, and the undo takes the copies away.
TEST(CopyWalk, AMovedFolderWhoseSourceStaysIsACopy) {
  struct Case {
    const char* label;
    std::vector<std::string> folders;  // under ro/F
    std::vector<std::string> kept;     // the items logged as copies, in order
    const char* text;
  };
  const Case cases[] = {
      {"empty", {}, {"F"},
       "Moved 1 item (F was copied, but its original couldn't be removed: The media is write protected)"},
      {"an empty folder inside", {"G"}, {"F\\G"},
       "Moved 2 items (G was copied, but its original couldn't be removed: The media is write protected)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TrashRun t;
    t.dir.mkdir("ro/F");
    for (const auto& sub : c.folders) t.dir.mkdir("ro/F/" + sub);
    t.dir.mkdir("dest");
    const auto before = tree_hashes(t.host("ro"));
    std::string id;
    {
      sys::ScopedFault across({"rename", t.win("ro"), sys::ERROR_NOT_SAME_DEVICE, -1});
      sys::ScopedFault rmdir({"rmdir", t.win("ro"), sys::ERROR_WRITE_PROTECT, -1});
      sys::ScopedFault del({"delete", t.win("ro"), sys::ERROR_WRITE_PROTECT, -1});
      auto f = t.run(spec::Move{locs({t.win("ro\\F")}), loc(t.win("dest"))}, &id);
      EXPECT_FALSE(f.failed) << f.text;
      EXPECT_TRUE(f.warning);
      EXPECT_EQ(f.text, c.text);
    }
    std::vector<std::string> want;
    for (const auto& k : c.kept)
      want.push_back("move|" + t.win("ro\\" + k) + "|" + t.win("dest\\" + k) +
                     "|ok|copied; original kept: The media is write protected");
    EXPECT_EQ(t.log(id), want);
    EXPECT_TRUE(fs::is_directory(t.host("dest/F")));
    auto u = t.undo_last();
    EXPECT_FALSE(u.failed) << u.text;
    EXPECT_EQ(tree_hashes(t.host("ro")), before);
    EXPECT_TRUE(fs::is_empty(t.host("dest")));
  }
}

// ---- a copied folder's times ----

int64_t mtime_ns(const std::string& host) {
  struct stat st {};
  EXPECT_EQ(::lstat(host.c_str(), &st), 0) << host;
  return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void set_mtime_ns(const std::string& host, int64_t ns) {
  const struct timespec ts[2] = {{0, UTIME_OMIT}, {time_t(ns / 1000000000), long(ns % 1000000000)}};
  ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), ts, AT_SYMLINK_NOFOLLOW), 0) << host;
}

// Every folder of a copied tree (a private 0750 one, a sticky 1777 one, one
// inside another) has its source's modification time, to the nanosecond, as
// `cp -a` gives; a move to another volume too, though its source folders
// change as they are emptied.
TEST(CopyWalk, ACopiedFolderKeepsItsSourcesModificationTime) {
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move to another volume" : "copy");
    JobRun t;
    const std::vector<std::pair<std::string, mode_t>> folders = {
        {"src", 0755}, {"src/dir-0750", 0750}, {"src/dir-0750/inner", 0700}, {"src/sticky", 01777}};
    t.dir.write("src/dir-0750/f.txt", "f");
    t.dir.write("src/dir-0750/inner/g.txt", "g");
    t.dir.write("src/sticky/h.txt", "h");
    t.dir.mkdir("dest");
    std::map<std::string, int64_t> times;
    int64_t when = 1262304000LL * 1000000000 + 123456789;  // 2010, with nanoseconds
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
      ASSERT_EQ(::chmod(t.host(it->first).c_str(), it->second), 0);
      set_mtime_ns(t.host(it->first), when);
      times[it->first] = when;
      when += 86400LL * 1000000000 + 1111;
    }
    std::optional<sys::ScopedFault> across;
    if (move) across.emplace(sys::FaultRule{"rename", t.win("src"), sys::ERROR_NOT_SAME_DEVICE, -1});
    auto f = move ? t.run(spec::Move{locs({t.win("src")}), loc(t.win("dest"))}) : t.run(spec::Copy{locs({t.win("src")}), loc(t.win("dest"))});
    EXPECT_FALSE(f.failed) << f.text;
    for (const auto& [folder, mode] : folders) {
      const std::string copy = t.host("dest/" + folder);
      EXPECT_EQ(mtime_ns(copy), times[folder]) << folder;
      struct stat st {};
      ASSERT_EQ(::lstat(copy.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode) << folder;
    }
    EXPECT_EQ(read_host(t.host("dest/src/dir-0750/inner/g.txt")), "g");
    EXPECT_EQ(fs::exists(t.host("src")), !move);
  }
}

// ---- folders known by more than one path ----

// A collector of what went wrong in a child process, where gtest's checks
// don't reach the parent.
struct Problems {
  std::string text;
  void expect(bool ok, const std::string& what) {
    if (!ok) text += what.substr(0, 300) + "\n";
  }
  void equal(const std::string& got, const std::string& want, const std::string& what) {
    // A path grown by a copy into itself is cut short.
    if (got != want) text += what + ": got \"" + got.substr(0, 300) + "\", want \"" + want + "\"\n";
  }
};

// Through a bind mount of the source folder, a copy or move into the source
// itself, or the source into the alias, is refused before anything is
// counted, by what the folders are, not by how their paths read; as through
// a link and /proc/self/root. Needs a mount namespace of its own (root).
TEST(CopyWalk, AFolderIsNeverCopiedIntoItselfThroughAnotherPath) {
  auto problem = orv::test::in_private_mounts([]() -> std::string {
    Problems p;
    JobRun t;
    t.dir.write("src/keep.txt", "keep");
    t.dir.write("src/sub/in.txt", "in");
    t.dir.mkdir("src/D2");
    t.dir.mkdir("src/sub/D3");
    t.dir.mkdir("alias");
    fs::create_directory_symlink(t.host("src/sub"), t.host("link"));
    if (!orv::test::bind(t.host("src"), t.host("alias"))) return "no bind mount";
    const auto before = tree_hashes(t.host("src"));
    const std::string proc_src = sys::to_windows("/proc/self/root" + t.host("src")).value();
    struct Case {
      bool move;
      std::string source, dest, text;
    };
    const Case cases[] = {
        {false, t.win("alias"), t.win("src\\D2"), "Can't copy a folder into itself: alias"},
        {true, t.win("alias\\sub"), t.win("src\\sub\\D3"), "Can't move a folder into itself: sub"},
        {false, t.win("src"), t.win("alias\\D2"), "Can't copy a folder into itself: src"},
        {true, t.win("src\\sub"), t.win("alias\\sub\\D3"), "Can't move a folder into itself: sub"},
        {false, proc_src, t.win("src\\D2"), "Can't copy a folder into itself: src"},
        {true, t.win("src\\sub"), t.win("link\\D3"), "Can't move a folder into itself: sub"},
    };
    for (const auto& c : cases) {
      std::string id;
      JobSpec s = c.move ? JobSpec{spec::Move{locs({c.source}), loc(c.dest)}} : JobSpec{spec::Copy{locs({c.source}), loc(c.dest)}};
      auto f = t.run_answering(std::move(s), FailureChoice::Stop, &id);
      p.expect(f.failed, c.source + " into " + c.dest + " didn't fail");
      p.equal(f.text, c.text, c.source + " into " + c.dest);
      p.equal(t.row(id, "files_total"), "NULL", c.source + " into " + c.dest + ": counted");
    }
    p.expect(tree_hashes(t.host("src")) == before, "the source changed");
    orv::test::unbind(t.host("alias"));
    return p.text;
  });
  if (!problem) GTEST_SKIP() << "no mount namespace here (not root)";
  EXPECT_EQ(*problem, "");
}

// A copy that descends never enters a folder it entered before, nor the
// destination or a folder above it, whatever path leads there: a bind mount
// of the source inside itself, and one of the destination's parent, are
// asked about as items that can't be copied, and the rest is copied once.
TEST(CopyWalk, ACopyNeverEntersAFolderTwice) {
  auto problem = orv::test::in_private_mounts([]() -> std::string {
    Problems p;
    JobRun t;
    t.dir.write("src/a.txt", "a");
    t.dir.write("src/b/x.txt", "x");
    t.dir.mkdir("src/loop");
    t.dir.mkdir("src/up");
    t.dir.mkdir("out/dest");
    if (!orv::test::bind(t.host("src"), t.host("src/loop"))) return "no bind mount";
    if (!orv::test::bind(t.host("out"), t.host("src/up"))) return "no bind mount";
    std::string id;
    std::vector<std::string> asked;
    auto f = t.run_answering(spec::Copy{locs({t.win("src")}), loc(t.win("out\\dest"))}, FailureChoice::Skip, &id, &asked);
    std::sort(asked.begin(), asked.end());
    p.equal(std::to_string(asked.size()), "2", "questions");
    if (asked.size() == 2) {
      p.equal(asked[0], "Can't copy a folder into itself: loop", "the first question");
      p.equal(asked[1], "Can't copy a folder into itself: up", "the second question");
    }
    p.expect(!f.failed, "the copy failed: " + f.text);
    p.expect(f.text == "Copied 1 item (2 were left out; loop: Can't copy a folder into itself: loop)" ||
                 f.text == "Copied 1 item (2 were left out; up: Can't copy a folder into itself: up)",
             "the text: " + f.text);
    // The files are counted once each, and copied once each.
    p.equal(t.row(id, "CAST(files_total AS TEXT)"), "2", "files counted");
    p.equal(read_host(t.host("out/dest/src/a.txt")), "a", "a.txt");
    p.equal(read_host(t.host("out/dest/src/b/x.txt")), "x", "b/x.txt");
    p.expect(!fs::exists(t.host("out/dest/src/loop")), "loop was made");
    p.expect(!fs::exists(t.host("out/dest/src/up")), "up was made");
    orv::test::unbind(t.host("src/loop"));
    orv::test::unbind(t.host("src/up"));
    return p.text;
  });
  if (!problem) GTEST_SKIP() << "no mount namespace here (not root)";
  EXPECT_EQ(*problem, "");
}

}  // namespace
}  // namespace orv::jobs
