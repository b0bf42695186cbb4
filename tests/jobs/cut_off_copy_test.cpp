// A copy job whose process is killed (as by kill -9 or a power loss) at
// several points, then the next start's steps: every file under its real
// name is whole, the job reads as interrupted with its destination, and the
// record of what it finished is there (each item was named in it before it
// was made) and undo takes all of it back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "helpers.h"
#include "i18n/translate.h"
#include "job_run.h"
#include "jobs/cut_off.h"
#include "jobs/engine.h"
#include "jobs/item_steps.h"
#include "jobs/test_hooks.h"
#include "records/codec.h"
#include "shell/fileops.h"
#include "store/jobs.h"
#include "store/maintenance.h"
#include "support/folder_swap.h"
#include "support/temp_dir.h"
#include "support/locations.h"
#include "sys/entry_kinds.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using test::kill_when;
using test::read_host;

// The job in a child process of its own, over its own store connection; the
// child ends when the job does.
pid_t start_job_child(const std::string& db, JobSpec spec) {
  pid_t child = ::fork();
  if (child != 0) return child;
  // The delays the test set, not those this process read for an earlier one.
  sys::reread_fault_delays_for_testing();
  auto store = store::open_store(db);
  if (!store) ::_exit(2);
  auto events = std::make_shared<test::Recorder>();
  auto engine = JobEngine::create(*store, test::Recorder::sink_of(events));
  std::string id = enqueue_job(engine, std::move(spec));
  ::_exit(events->wait_finished(id) ? 0 : 3);
}

pid_t start_copy_child(const std::string& db, const std::string& source, const std::string& dest) {
  return start_job_child(db, spec::Copy{locs({source}), loc(dest)});
}

std::string rel_of(const fs::path& p, const std::string& root) { return fs::relative(p, root).string(); }

// What the next start made of a run that one job cut off left: the start's
// lock (shared once the start is done), the store, the job it closed and
// what settling its record came to.
struct NextStart {
  std::optional<store::InstanceLock> lock;
  std::optional<store::Store> store;
  std::vector<store::InterruptedJob> closed;
  std::vector<SettledJob> settled;
};

// The next start's steps, as the program's start takes them: the store
// opened, the one cut-off job closed and its record settled from what it
// named ahead. Called through ASSERT_NO_FATAL_FAILURE.
void next_start(const std::string& db, NextStart& out) {
  out.lock.emplace(store::InstanceLock::acquire(db).value());
  ASSERT_TRUE(out.lock->sole());
  auto opened = store::open_store_at_start(db, *out.lock);
  ASSERT_TRUE(opened) << opened.error().text();
  out.store.emplace(std::move(opened->store));
  ASSERT_EQ(store::store_abort_interrupted_jobs(*out.store, *out.lock, &out.closed).value_or(-1), 1);
  std::vector<std::string> ids;
  for (const auto& c : out.closed) ids.push_back(c.id);
  out.settled = settle_cut_off_jobs(*out.store, ids);
  ASSERT_EQ(out.settled.size(), 1u);
  out.lock->share();
}

TEST(CutOffCopy, KilledAtSeveralPointsLeavesWholeFilesAndARecordThatUndoTakesBack) {
  i18n::set_language("en");
  orv::test::TempDir dir;
  // Each file's copy waits a little first, so that the job lasts some
  // seconds and writes its record several times.
  test::ScopedEnv slow("ORVANEL_FAULT_DELAY", "copy_file 5 " + dir.win_path("src"));
  std::mt19937_64 random(7);
  auto bytes = [&](size_t n) {
    std::string s(n, '\0');
    for (auto& c : s) c = char(random());
    return s;
  };
  // Many small files in two folders, and big ones whose data takes a while.
  for (const char* folder : {"src/a", "src/c/deep"})
    for (int i = 0; i < 400; ++i) dir.write(std::string(folder) + "/f" + std::to_string(i), bytes(size_t(i) * 37 % 9000));
  const std::vector<std::string> big = {"src/big/b0", "src/big/b1", "src/big/b2"};
  for (const auto& b : big) dir.write(b, bytes(size_t(24) << 20));
  const std::string src = dir.host_path("src");

  struct Point {
    const char* what;
    std::function<bool(const std::string& dest, const store::Store& db)> ready;
  };
  // How many times the job wrote its file log (each write has its own time).
  auto writes = [](const store::Store& db) {
    return std::atoi(test::scalar(db, "SELECT CAST(count(DISTINCT created_at) AS TEXT) FROM file_log").c_str());
  };
  const std::vector<Point> points = {
      {"as a big file's name shows",
       [&](const std::string& dest, const store::Store&) {
         for (const auto& b : big)
           if (fs::exists(dest + "/" + b)) return true;
         return false;
       }},
      {"after its first written record",
       [&](const std::string&, const store::Store& db) { return writes(db) >= 1; }},
      {"after its second written record",
       [&](const std::string&, const store::Store& db) { return writes(db) >= 2; }},
  };

  struct Run {
    std::string db, dest;
  };
  std::vector<Run> runs;
  for (size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(points[k].what);
    Run run{dir.host_path("db" + std::to_string(k) + ".db"), dir.host_path("to" + std::to_string(k))};
    fs::create_directory(run.dest);
    { ASSERT_TRUE(store::open_store(run.db)); }  // made before the child writes it
    pid_t child = start_copy_child(run.db, dir.win_path("src"), dir.win_path("to" + std::to_string(k)));
    ASSERT_GT(child, 0);
    {
      auto watch = store::open_store(run.db).value();
      ASSERT_TRUE(kill_when(child, [&] { return points[k].ready(run.dest, watch); })) << "the copy wasn't cut off";
    }
    runs.push_back(run);
  }

  // The next start's steps, then what each run left.
  for (size_t k = 0; k < runs.size(); ++k) {
    SCOPED_TRACE(points[k].what);
    const Run& run = runs[k];
    NextStart start;
    ASSERT_NO_FATAL_FAILURE(next_start(run.db, start));
    store::Store& db = *start.store;
    const auto& closed = start.closed;
    const auto& settled = start.settled;
    EXPECT_EQ(settled[0].job_id, closed[0].id);
    EXPECT_EQ(closed[0].kind, "copy");
    EXPECT_EQ(closed[0].dest, dir.win_path("to" + std::to_string(k)));

    // Every file under its real name is whole; nothing else of the copy shows.
    const std::string copied = run.dest + "/src";
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(copied)) {
      const std::string rel = rel_of(e.path(), copied);
      EXPECT_EQ(e.path().filename().string().find(".orv-"), std::string::npos) << rel;
      if (!e.is_regular_file()) continue;
      ++files;
      EXPECT_TRUE(read_host(e.path().string()) == read_host(src + "/" + rel)) << rel << " isn't whole";
    }
    EXPECT_GT(files, 0u);

    ASSERT_TRUE(settled[0].undoable);
    // The record: each pair a copy that is there, each with its log row.
    auto entry = store::store_last_done_undo(db).value();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->job_id, closed[0].id);
    std::vector<std::string> recorded;
    size_t recorded_files = 0;
    for (const auto& pair : entry->items["pairs"]) {
      recorded.push_back(pair[1].get<std::string>());
      auto host = sys::to_host(recorded.back());
      ASSERT_TRUE(host);
      EXPECT_TRUE(fs::exists(*host)) << *host;
      if (!fs::is_directory(*host)) ++recorded_files;
      else
        for (const auto& e : fs::recursive_directory_iterator(*host)) recorded_files += e.is_regular_file();
    }
    ASSERT_FALSE(recorded.empty());
    std::string want_log;
    for (const auto& to : recorded) want_log += (want_log.empty() ? "" : "\n") + to;
    EXPECT_EQ(test::scalar(db, "SELECT group_concat(dest, char(10)) FROM (SELECT dest FROM file_log WHERE job_id = '" +
                                   closed[0].id + "' ORDER BY id)"),
              want_log);

    // Undo takes back every recorded copy and the folders they emptied;
    // what is left is only what the kill kept from the record, whole.
    {
      auto f = test::run_alone(db, spec::UndoLast{});
      EXPECT_FALSE(f.failed) << f.text;
    }
    for (const auto& to : recorded) EXPECT_FALSE(fs::exists(*sys::to_host(to))) << to;
    size_t left = 0;
    if (fs::exists(copied))
      for (const auto& e : fs::recursive_directory_iterator(copied)) left += e.is_regular_file();
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(recorded_files, files);
    // The folders the copy made and recorded are gone unless something stays in them.
    for (const auto& made : entry->items["dirs"]) {
      auto host = sys::to_host(made.get<std::string>());
      ASSERT_TRUE(host);
      EXPECT_TRUE(!fs::exists(*host) || !fs::is_empty(*host)) << *host << " stayed empty";
    }
  }
}


// What a cut-off job named ahead counts as its own only as the job would have
// left it: a copy with its source's size and time (in a folder it made, each
// item so), a moved item gone from its source; the partial files beside
// what it named are removed, nothing else.
TEST(CutOffCopy, WhatAJobNamedIsItsOwnOnlyAsItLeftIt) {
  orv::test::TempDir dir;
  auto copy_of = [&](const std::string& from, const std::string& to) {
    dir.write(to, read_host(dir.host_path(from)));
    fs::last_write_time(dir.host_path(to), fs::last_write_time(dir.host_path(from)));
  };
  dir.write("src/a.txt", "aaa");
  copy_of("src/a.txt", "dest/a.txt");
  dir.write("src/b.txt", "bbb");
  dir.write("dest/b.txt", "someone else's");
  dir.write("src/c.txt", "ccc");
  dir.write("dest/.c.txt.orv-copy-0123456789ab", "half");
  // An encoder's own partial file beside the job's, left by a cut-off between the two.
  dir.write("dest/..c.txt.orv-copy-0123456789ab.orv-picture-0123456789ab", "half of half");
  dir.write("dest/.other.txt.orv-part-0123456789ab", "not the job's");
  dir.write("src/tree/x.txt", "x");
  dir.write("src/tree/y.txt", "y");
  dir.write("src/tree/sub/z.txt", "z");
  copy_of("src/tree/x.txt", "dest/tree/x.txt");
  dir.write("dest/tree/y.txt", "changed since");
  dir.write("dest/tree/.y.txt.orv-copy-00ff00ff00ff", "half");
  dir.write("dest/tree/..y.txt.orv-copy-00ff00ff00ff.orv-picture-00ff00ff00ff", "half of half");
  copy_of("src/tree/sub/z.txt", "dest/tree/sub/z.txt");
  dir.write("dest/.d.bin.orv-part-abcdefabcdef", "half a download");
  const auto w = [&](const std::string& rel) { return dir.win_path(rel); };
  nlohmann::json items = {{"pairs", nlohmann::json::array()},
                          {"intents",
                           {{w("src/a.txt"), w("dest/a.txt")},
                            {w("src/b.txt"), w("dest/b.txt")},
                            {w("src/c.txt"), w("dest/c.txt")},
                            {w("src/tree"), w("dest/tree")},
                            {"ftp://u@127.0.0.1/d.bin", w("dest/d.bin"), "download"}}}};
  FoundMade found = find_made("copy", items);
  EXPECT_EQ(found.pairs, (std::vector<PathPair>{{w("src/a.txt"), w("dest/a.txt")},
                                                {w("src\\tree\\x.txt"), w("dest\\tree\\x.txt")},
                                                {w("src\\tree\\sub\\z.txt"), w("dest\\tree\\sub\\z.txt")}}));
  EXPECT_EQ(found.dirs, (std::vector<std::string>{w("dest/tree"), w("dest\\tree\\sub")}));
  EXPECT_TRUE(found.copies.empty());
  EXPECT_EQ(found.partials_removed, 5u);
  EXPECT_EQ(test::tree_hashes(dir.host_path("dest")).size(), 8u);  // dest: a b .other tree tree/x tree/y sub sub/z
  EXPECT_TRUE(fs::exists(dir.host_path("dest/.other.txt.orv-part-0123456789ab")));
  EXPECT_FALSE(fs::exists(dir.host_path("dest/tree/.y.txt.orv-copy-00ff00ff00ff")));
  // What the record already holds is not found again.
  items["pairs"] = nlohmann::json::array({nlohmann::json::array({w("src/a.txt"), w("dest/a.txt")}),
                                          nlohmann::json::array({w("src/tree"), w("dest/tree")})});
  EXPECT_TRUE(find_made("copy", items).pairs.empty());

  // A move: an item gone from its source is moved; one at both places a copy;
  // an item renamed out of the way counts where its new name is there.
  dir.write("m/gone.txt", "moved");
  dir.mkdir("to");
  fs::rename(dir.host_path("m/gone.txt"), dir.host_path("to/gone.txt"));
  dir.write("m/kept.txt", "kept");
  copy_of("m/kept.txt", "to/kept.txt");
  dir.write("to/old (2).txt", "set aside");
  nlohmann::json moved = {{"pairs", nlohmann::json::array()},
                          {"intents",
                           {{w("m/gone.txt"), w("to/gone.txt")},
                            {w("m/kept.txt"), w("to/kept.txt")},
                            {w("to/old.txt"), w("to/old (2).txt"), "aside"},
                            {w("to/never.txt"), w("to/never (2).txt"), "aside"}}}};
  found = find_made("move", moved);
  EXPECT_EQ(found.pairs, (std::vector<PathPair>{{w("m/gone.txt"), w("to/gone.txt")}}));
  EXPECT_EQ(found.copies, (std::vector<PathPair>{{w("m/kept.txt"), w("to/kept.txt")}}));
  EXPECT_EQ(found.aside, (std::vector<PathPair>{{w("to/old.txt"), w("to/old (2).txt")}}));
  const nlohmann::json whole = with_found("move", moved, found);
  EXPECT_FALSE(whole.contains("intents"));
  EXPECT_EQ(whole["copies"].size(), 1u);
  EXPECT_EQ(whole["made"].size(), 2u);  // what the copy and the moved item are, for its undo
}

// A conversion or an archive cut off leaves the hidden file it wrote under,
// and a picture's encoder its own partial file beside that one: the next
// start removes both, counts what it had finished, and leaves what isn't the
// job's.
TEST(CutOffCopy, APublishedFilesHiddenFileAndItsEncodersPartialFileGo) {
  struct Kind {
    const char* action;
    const char* done;     // finished before the cut-off
    const char* hidden;   // the one under way
    const char* encoder;  // the encoder's partial file of that
  };
  const Kind kinds[] = {
      {"convert", "out/p0.png", "out/.p1.png.orv-convert-0123456789ab",
       "out/..p1.png.orv-convert-0123456789ab.orv-picture-00ff00ff00ff"},
      {"zip", "out/a.zip", "out/.b.zip.orv-zip-0123456789ab", "out/..b.zip.orv-zip-0123456789ab.orv-part-00ff00ff00ff"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.action);
    orv::test::TempDir dir;
    const auto w = [&](const std::string& rel) { return dir.win_path(rel); };
    dir.write(k.done, "whole");
    dir.write(k.hidden, "half");
    dir.write(k.encoder, "half of half");
    dir.write("out/..q.png.orv-convert-abcdefabcdef.orv-picture-abcdefabcdef", "not the job's");
    dir.write("out/.q.png.orv-picture-abcdefabcdef", "not the job's");
    nlohmann::json items = {{"intents",
                             {{w("out/.done.orv-convert-fedcba987654"), w(k.done), k.action},  // renamed already
                              {w(k.hidden), "", k.action}}}};
    const FoundMade found = find_made(k.action, items);
    EXPECT_EQ(found.paths, std::vector<std::string>{w(k.done)});
    EXPECT_EQ(found.partials_removed, 2u);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.host_path("out"))) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{fs::path(k.done).filename().string(),
                                           "..q.png.orv-convert-abcdefabcdef.orv-picture-abcdefabcdef",
                                           ".q.png.orv-picture-abcdefabcdef"}));
  }
}

// Another process swaps the folder a cut-off job left its partial files in
// for a link to a folder outside, holding files of the same names, after the
// next start removed a few of them, or before it: nothing outside is
// deleted, whichever kind of job left them and wherever they lie, and the
// files counted are those that went (the one under way at the swap went
// where the folder went).
TEST(CutOffCopy, APartialFilesFolderSwappedForALinkGetsNothingOutsideDeleted) {
  constexpr int kFiles = 6, kSwapAfter = 2;
  struct Kind {
    const char* action;
    const char* folder;  // where the partial files are, below dest
    const char* tag;
    // The record's write-ahead names of the job that left them.
    std::function<nlohmann::json(const std::function<std::string(const std::string&)>& w)> intents;
  };
  const auto partial = [](int i, const char* tag) {
    return ".f" + std::to_string(i) + ".orv-" + tag + "-0123456789ab";
  };
  const Kind kinds[] = {
      // Beside the items a copy named.
      {"copy", "dest/w", "copy",
       [](const auto& w) {
         nlohmann::json named = nlohmann::json::array();
         for (int i = 0; i < kFiles; ++i)
           named.push_back({w("src/f" + std::to_string(i)), w("dest/w/f" + std::to_string(i))});
         return named;
       }},
      // Inside a folder a copy made.
      {"copy", "dest/tree", "copy",
       [](const auto& w) { return nlohmann::json::array({{w("src/tree"), w("dest/tree")}}); }},
      // Inside the folder an extraction made.
      {"extract", "dest/x", "part",
       [](const auto& w) { return nlohmann::json::array({{w("pack.tar"), w("dest/x"), "extract"}}); }},
      // The hidden files new archives were written under.
      {"zip", "dest/w", "zip",
       [&partial](const auto& w) {
         nlohmann::json named = nlohmann::json::array();
         for (int i = 0; i < kFiles; ++i) named.push_back({w("dest/w/" + partial(i, "zip")), "", "zip"});
         return named;
       }},
  };
  std::vector<std::pair<const Kind*, bool>> runs;  // each kind, swapped as it runs and before
  for (const Kind& k : kinds) runs.insert(runs.end(), {{&k, false}, {&k, true}});
  for (const auto& [kind, before] : runs) {
    const Kind& k = *kind;
    SCOPED_TRACE(std::string(k.action) + " " + k.folder + (before ? ", swapped before" : ""));
    orv::test::TempDir dir;
    const auto w = [&](const std::string& rel) { return dir.win_path(rel); };
    for (int i = 0; i < kFiles; ++i) {
      dir.write("src/f" + std::to_string(i), "source");
      dir.write("src/tree/f" + std::to_string(i), "source");
      dir.write(std::string(k.folder) + "/" + partial(i, k.tag), "half");
      dir.write("outside/" + partial(i, k.tag), "not the job's");
    }
    nlohmann::json items = {{"dest", w("dest")}, {"intents", k.intents(w)}};
    if (before) {
      ASSERT_TRUE(orv::test::swap_for_link(dir.host_path(k.folder), dir.host_path("outside")));
    }
    sys::FaultRule swap{"delete", w(k.folder), 0, 1, kSwapAfter};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(dir.host_path(k.folder), dir.host_path("outside"))); };
    std::optional<sys::ScopedFault> at;
    if (!before) at.emplace(swap);
    const int gone = before ? 0 : kSwapAfter + 1;
    const FoundMade found = find_made(k.action, items);
    EXPECT_EQ(found.partials_removed, uint64_t(gone));
    size_t outside = 0, away = 0;
    for (int i = 0; i < kFiles; ++i) {
      outside += fs::exists(dir.host_path("outside/" + partial(i, k.tag)));
      away += fs::exists(dir.host_path(std::string(k.folder) + ".away/" + partial(i, k.tag)));
    }
    EXPECT_EQ(outside, size_t(kFiles));
    EXPECT_EQ(away, size_t(kFiles - gone));
  }
}

// A cut-off job's record says who its folder was as the job started: when
// the folder at its path is another now (swapped for a link to a folder
// outside, or renamed away and a new one made in its place), what the
// record names in it is passed over, nothing there is deleted, and that is
// told; while it is the same folder the names are read as ever.
TEST(CutOffCopy, WhatARecordNamesInAFolderThatIsAnotherNowIsLeftAlone) {
  enum class Then { Stays, SwappedForALink, ReplacedByAFolder };
  const std::pair<Then, const char*> cases[] = {
      {Then::Stays, "the same folder"},
      {Then::SwappedForALink, "swapped for a link"},
      {Then::ReplacedByAFolder, "another folder in its place"},
  };
  for (const auto& [then, what] : cases) {
    SCOPED_TRACE(what);
    orv::test::TempDir dir;
    const auto w = [&](const std::string& rel) { return dir.win_path(rel); };
    dir.write("src/a.txt", "aaa");
    dir.mkdir("dest");
    struct stat st {};
    ASSERT_EQ(::stat(dir.host_path("dest").c_str(), &st), 0);
    // What a copy left in its folder, and the same outside of it: a copy
    // of the source's size and time, and a partial file.
    for (const char* folder : {"dest", "outside"}) {
      dir.write(std::string(folder) + "/a.txt", "aaa");
      fs::last_write_time(dir.host_path(std::string(folder) + "/a.txt"), fs::last_write_time(dir.host_path("src/a.txt")));
      dir.write(std::string(folder) + "/.b.txt.orv-copy-0123456789ab", "half");
    }
    if (then == Then::SwappedForALink) {
      ASSERT_TRUE(orv::test::swap_for_link(dir.host_path("dest"), dir.host_path("outside")));
    } else if (then == Then::ReplacedByAFolder) {
      fs::rename(dir.host_path("dest"), dir.host_path("dest.away"));
      fs::rename(dir.host_path("outside"), dir.host_path("dest"));
    }
    nlohmann::json items = {{"dest", w("dest")},
                            {"dest_device", uint64_t(st.st_dev)},
                            {"dest_inode", uint64_t(st.st_ino)},
                            {"intents", nlohmann::json::array({nlohmann::json::array({w("src/a.txt"), w("dest/a.txt")}),
                                                               nlohmann::json::array({w("src/b.txt"), w("dest/b.txt")})})}};
    const FoundMade found = find_made("copy", items);
    const bool stays = then == Then::Stays;
    EXPECT_EQ(found.dest_left, !stays);
    EXPECT_EQ(cut_off_folder_left(items), !stays);
    EXPECT_EQ(found.pairs.size(), stays ? 1u : 0u);
    EXPECT_EQ(found.partials_removed, stays ? 1u : 0u);
    // What is at the folder's path now keeps everything unless it is the job's.
    EXPECT_EQ(fs::exists(dir.host_path("dest/.b.txt.orv-copy-0123456789ab")), !stays);
    EXPECT_TRUE(fs::exists(dir.host_path("dest/a.txt")));
    // A record that doesn't say who its folder was is read as before.
    items.erase("dest_device");
    items.erase("dest_inode");
    EXPECT_FALSE(cut_off_folder_left(items));
  }
}

// Another process swaps the folder a cut-off job worked in for a link to a
// folder outside while the next start reads the job's record (once the
// record's folder is held, before anything in it is read), the outside
// folder holding what the job would have left under the same names:
// whichever kind of job it was, nothing outside is deleted or taken for the
// job's, the folder is told as left, and the job's own folder (moved away)
// is left as it was. Without the swap the same record finds the job's items
// and partial files.
TEST(CutOffCopy, AFolderSwappedForALinkWhileItsRecordIsReadGetsNothingTouched) {
  struct Kind {
    const char* action;
    // What the job left in `folder` (its own, and the same outside).
    std::function<void(orv::test::TempDir& dir, const std::string& folder)> leave;
    // The record's write-ahead names, the job's folder being "dest".
    std::function<nlohmann::json(const std::function<std::string(const std::string&)>& w)> intents;
  };
  // A file of the source's size and time.
  const auto copy_of = [](orv::test::TempDir& dir, const std::string& from, const std::string& to) {
    dir.write(to, read_host(dir.host_path(from)));
    fs::last_write_time(dir.host_path(to), fs::last_write_time(dir.host_path(from)));
  };
  const Kind kinds[] = {
      {"copy",
       [&](orv::test::TempDir& dir, const std::string& f) {
         copy_of(dir, "src/a.txt", f + "/a.txt");
         dir.write(f + "/.b.txt.orv-copy-0123456789ab", "half");
         copy_of(dir, "src/tree/x.txt", f + "/tree/x.txt");
         dir.write(f + "/tree/.y.txt.orv-copy-00ff00ff00ff", "half");
       },
       [](const auto& w) {
         return nlohmann::json::array({{w("src/a.txt"), w("dest/a.txt")},
                                       {w("src/b.txt"), w("dest/b.txt")},
                                       {w("src/tree"), w("dest/tree")}});
       }},
      {"move",
       [](orv::test::TempDir& dir, const std::string& f) {
         dir.write(f + "/gone.txt", "moved");
         dir.write(f + "/.kept.txt.orv-copy-0123456789ab", "half");
       },
       [](const auto& w) {
         return nlohmann::json::array({{w("m/gone.txt"), w("dest/gone.txt")}, {w("m/kept.txt"), w("dest/kept.txt")}});
       }},
      {"extract",
       [](orv::test::TempDir& dir, const std::string& f) {
         dir.write(f + "/x/in.txt", "in");
         dir.write(f + "/x/.more.txt.orv-part-0123456789ab", "half");
       },
       [](const auto& w) { return nlohmann::json::array({{w("pack.tar"), w("dest/x"), "extract"}}); }},
      {"zip",
       [](orv::test::TempDir& dir, const std::string& f) {
         dir.write(f + "/a.zip", "whole");
         dir.write(f + "/.b.zip.orv-zip-0123456789ab", "half");
       },
       [](const auto& w) {
         return nlohmann::json::array({{w("dest/.a.zip.orv-zip-fedcba987654"), w("dest/a.zip"), "zip"},
                                       {w("dest/.b.zip.orv-zip-0123456789ab"), "", "zip"}});
       }},
      {"convert",
       [](orv::test::TempDir& dir, const std::string& f) {
         dir.write(f + "/p0.png", "whole");
         dir.write(f + "/.p1.png.orv-convert-0123456789ab", "half");
         dir.write(f + "/..p1.png.orv-convert-0123456789ab.orv-picture-00ff00ff00ff", "half of half");
       },
       [](const auto& w) {
         return nlohmann::json::array({{w("dest/.p0.png.orv-convert-fedcba987654"), w("dest/p0.png"), "convert"},
                                       {w("dest/.p1.png.orv-convert-0123456789ab"), "", "convert"}});
       }},
      {"link",
       [](orv::test::TempDir& dir, const std::string& f) {
         dir.mkdir(f);
         fs::create_symlink(dir.host_path("src/a.txt"), dir.host_path(f + "/l"));
       },
       [](const auto& w) { return nlohmann::json::array({{w("src/a.txt"), w("dest/l"), "link"}}); }},
      {"create_folder", [](orv::test::TempDir& dir, const std::string& f) { dir.mkdir(f + "/New folder"); },
       [](const auto& w) { return nlohmann::json::array({{"", w("dest/New folder"), "folder"}}); }},
  };
  for (const Kind& k : kinds) {
    for (const bool swapped : {false, true}) {
      SCOPED_TRACE(std::string(k.action) + (swapped ? ", swapped while read" : ", left as it was"));
      orv::test::TempDir dir;
      const auto w = [&](const std::string& rel) { return dir.win_path(rel); };
      for (const char* source : {"src/a.txt", "src/b.txt", "src/tree/x.txt", "src/tree/y.txt", "m/kept.txt"})
        dir.write(source, source);
      dir.mkdir("dest");
      for (const char* folder : {"dest", "outside"}) k.leave(dir, folder);
      struct stat st {};
      ASSERT_EQ(::stat(dir.host_path("dest").c_str(), &st), 0);
      const nlohmann::json items = {{"dest", w("dest")},
                                    {"dest_device", uint64_t(st.st_dev)},
                                    {"dest_inode", uint64_t(st.st_ino)},
                                    {"intents", k.intents(w)}};
      const auto outside = test::tree_hashes(dir.host_path("outside"));
      const auto own = test::tree_hashes(dir.host_path("dest"));
      if (swapped)
        on_cut_off_reading_for_testing(
            [&] { ASSERT_TRUE(orv::test::swap_for_link(dir.host_path("dest"), dir.host_path("outside"))); });
      const FoundMade found = find_made(k.action, items);
      on_cut_off_reading_for_testing({});
      EXPECT_EQ(test::tree_hashes(dir.host_path("outside")), outside);
      EXPECT_EQ(found.dest_left, swapped);
      if (!swapped) {
        EXPECT_TRUE(found.any() || found.partials_removed > 0);
        continue;
      }
      EXPECT_EQ(test::tree_hashes(dir.host_path("dest.away")), own);
      EXPECT_FALSE(found.any());
      EXPECT_TRUE(found.made.empty());
      EXPECT_TRUE(found.rows.empty());
      EXPECT_EQ(found.finished, 0u);
      EXPECT_EQ(found.partials_removed, 0u);
    }
  }
}

// A cut-off sync, rename, recycling or attribute change, whose items lie in
// a folder ("work") that another process swaps for a link to a folder
// outside holding what the job would have left under the same names,
// either while the next start reads the job's record (once its folders are
// held) or before that start: nothing outside is looked at as the job's,
// nothing is recorded, the folder is told as left, and the outside folder's
// files and attributes stay as they were. Without the swap the same record
// finds the job's items; so does a record that names no folder with who it
// is (an older version's), read by its paths.
TEST(CutOffCopy, AnItemsFolderSwappedForALinkGetsNothingOfItRecordedWhateverTheKind) {
  enum class Swap { None, WhileRead, BeforeTheStart };
  struct Kind {
    const char* action;
    // What the job left in `folder` (its own, and the same outside): the
    // identities the record names of its items, by their names.
    std::function<std::map<std::string, sys::ItemIdentity>(orv::test::TempDir& dir, const std::string& folder)> leave;
    // The record's names of the job's items ("work" is their folder).
    std::function<nlohmann::json(const std::function<std::string(const std::string&)>& w,
                                 const std::map<std::string, sys::ItemIdentity>& ids)>
        intents;
    // What the record finds without a swap.
    std::function<void(const FoundMade&)> found;
  };
  // Who an item is, as a rename's record names it.
  const auto id_of = [](const std::string& win) {
    auto info = sys::file_info(win, /*follow_links=*/false);
    EXPECT_TRUE(info) << win;
    return info ? sys::ItemIdentity{info->device, info->inode} : sys::ItemIdentity{};
  };
  const Kind kinds[] = {
      {"sync",
       [&](orv::test::TempDir& dir, const std::string& f) {
         // A copy of the source's size and time; an item it recycled (gone, in the Recycle Bin).
         dir.write(f + "/a.txt", read_host(dir.host_path("src/a.txt")));
         fs::last_write_time(dir.host_path(f + "/a.txt"), fs::last_write_time(dir.host_path("src/a.txt")));
         if (f == "work") {
           dir.write(f + "/old.txt", "old");
           EXPECT_TRUE(shell::recycle_items(nullptr, {dir.win_path(f + "/old.txt")}));
         }
         return std::map<std::string, sys::ItemIdentity>{};
       },
       [](const auto& w, const auto&) {
         return nlohmann::json::array({{w("src/a.txt"), w("work/a.txt")}, {"", w("work/old.txt"), "recycle"}});
       },
       [](const FoundMade& found) {
         EXPECT_EQ(found.pairs.size(), 1u);
         EXPECT_EQ(found.recycled.size(), 1u);
       }},
      {"rename",
       [&](orv::test::TempDir& dir, const std::string& f) {
         // n0 renamed to g0; n1 renamed to sub/g1 in a folder made for it.
         dir.write(f + "/g0", "0");
         dir.write(f + "/sub/g1", "1");
         return std::map<std::string, sys::ItemIdentity>{{"g0", id_of(dir.win_path(f + "/g0"))},
                                                         {"g1", id_of(dir.win_path(f + "/sub/g1"))}};
       },
       [](const auto& w, const auto& ids) {
         const sys::ItemIdentity g0 = ids.at("g0"), g1 = ids.at("g1");
         return nlohmann::json::array({{w("work/n0"), w("work/g0"), "rename", g0.device, g0.inode},
                                       {w("work/n1"), w("work/sub/g1"), "rename", g1.device, g1.inode},
                                       {"", w("work/sub"), "folder"}});
       },
       [](const FoundMade& found) {
         EXPECT_EQ(found.pairs.size(), 2u);
         EXPECT_EQ(found.dirs.size(), 1u);
       }},
      {"recycle",
       [](orv::test::TempDir& dir, const std::string& f) {
         // r0 went to the Recycle Bin; r1 is still there.
         dir.write(f + "/r1", "1");
         if (f == "work") {
           dir.write(f + "/r0", "0");
           EXPECT_TRUE(shell::recycle_items(nullptr, {dir.win_path(f + "/r0")}));
         }
         return std::map<std::string, sys::ItemIdentity>{};
       },
       [](const auto& w, const auto&) {
         return nlohmann::json::array({{"", w("work/r0"), "recycle"}, {"", w("work/r1"), "recycle"}});
       },
       [](const FoundMade& found) { EXPECT_EQ(found.recycled.size(), 1u); }},
      {"attributes",
       [](orv::test::TempDir& dir, const std::string& f) {
         // a0 made read-only.
         dir.write(f + "/a0", "0");
         EXPECT_TRUE(sys::set_file_attributes(dir.win_path(f + "/a0"), sys::FILE_ATTRIBUTE_READONLY));
         return std::map<std::string, sys::ItemIdentity>{};
       },
       [](const auto& w, const auto&) {
         // Its state as the job read it: a plain file.
         nlohmann::json state = nlohmann::json::parse(records::to_json(capture_attr_state(w("src/a.txt")).value()));
         state["path"] = w("work/a0");
         return nlohmann::json::array({state});
       },
       [](const FoundMade& found) { EXPECT_EQ(found.before.size(), 1u); }},
  };
  struct Run {
    const Kind* kind;
    Swap swap;
    bool old_form;  // the record names no folder with who it is
  };
  std::vector<Run> runs;
  for (const Kind& k : kinds)
    for (const Swap s : {Swap::None, Swap::WhileRead, Swap::BeforeTheStart}) runs.push_back({&k, s, false});
  for (const Kind& k : kinds) runs.push_back({&k, Swap::None, true});
  for (const auto& [kind, swap, old_form] : runs) {
    const Kind& k = *kind;
    SCOPED_TRACE(std::string(k.action) +
                 (swap == Swap::WhileRead        ? ", swapped while read"
                  : swap == Swap::BeforeTheStart ? ", swapped before the start"
                                                 : ", left as it was") +
                 (old_form ? ", an older record" : ""));
    orv::test::TempDir dir;
    test::ScopedEnv trash("XDG_DATA_HOME", dir.host_path("xdg"));
    const auto w = [&](const std::string& rel) { return dir.win_path(rel); };
    dir.write("src/a.txt", "source");
    dir.mkdir("work");
    dir.mkdir("outside");
    const auto ids = k.leave(dir, "work");
    k.leave(dir, "outside");
    // As the job named them: the folders of its items with who they are, then the items.
    nlohmann::json named = nlohmann::json::array();
    const nlohmann::json items_named = k.intents(w, ids);
    if (!old_form) {
      std::vector<std::string> paths;
      for (const auto& n : items_named)
        paths.push_back(n.is_array() ? n.at(1).get<std::string>() : n.at("path").get<std::string>());
      named = nlohmann::json::parse(records::to_json(FoldersAhead().of(paths)));
      ASSERT_FALSE(named.empty());
    }
    for (const auto& n : items_named) named.push_back(n);
    const nlohmann::json items = {{"intents", named}};
    const auto outside = test::tree_hashes(dir.host_path("outside"));
    std::map<std::string, std::optional<AttrState>> outside_states;
    for (const auto& e : fs::recursive_directory_iterator(dir.host_path("outside")))
      outside_states[e.path().string()] = capture_attr_state(w(rel_of(e.path(), dir.host())));
    const auto own = test::tree_hashes(dir.host_path("work"));
    if (swap == Swap::BeforeTheStart) {
      ASSERT_TRUE(orv::test::swap_for_link(dir.host_path("work"), dir.host_path("outside")));
    }
    if (swap == Swap::WhileRead)
      on_cut_off_reading_for_testing(
          [&] { ASSERT_TRUE(orv::test::swap_for_link(dir.host_path("work"), dir.host_path("outside"))); });
    const FoundMade found = find_made(k.action, items);
    on_cut_off_reading_for_testing({});
    EXPECT_EQ(test::tree_hashes(dir.host_path("outside")), outside);
    for (const auto& [path, state] : outside_states)
      EXPECT_EQ(capture_attr_state(w(rel_of(path, dir.host()))), state) << path;
    EXPECT_EQ(found.dest_left, swap != Swap::None);
    if (swap == Swap::None) {
      k.found(found);
      continue;
    }
    EXPECT_EQ(test::tree_hashes(dir.host_path("work.away")), own);
    EXPECT_FALSE(found.any());
    EXPECT_TRUE(found.rows.empty());
    EXPECT_EQ(found.finished, 0u);
  }
}

// A copy job killed mid-way whose destination another process swaps for a
// link to a folder outside before the next start, where files of the same
// names, sizes and times as the copies lie: the start takes none of them
// for the job's, deletes nothing there, and says why; Ctrl+Z takes nothing
// back through the link and keeps the record.
TEST(CutOffCopy, ADestinationSwappedForALinkBeforeTheNextStartGetsNothingTouched) {
  i18n::set_language("en");
  orv::test::TempDir dir;
  constexpr int kFiles = 8;
  // Each file's copy waits first, so that the job is cut off mid-way.
  test::ScopedEnv slow("ORVANEL_FAULT_DELAY", "copy_file 200 " + dir.win_path("src"));
  for (int i = 0; i < kFiles; ++i) dir.write("src/f" + std::to_string(i), "source " + std::to_string(i));
  dir.mkdir("to");
  const std::string db = dir.host_path("orvanel.db");
  { ASSERT_TRUE(store::open_store(db)); }
  pid_t child = start_copy_child(db, dir.win_path("src"), dir.win_path("to"));
  ASSERT_GT(child, 0);
  ASSERT_TRUE(kill_when(child, [&] { return fs::exists(dir.host_path("to/src/f1")); })) << "the copy wasn't cut off";
  // Outside: what the copy would have left, each file of its source's size and time, and a partial file.
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "src/f" + std::to_string(i);
    dir.write("outside/" + name, "source " + std::to_string(i));
    fs::last_write_time(dir.host_path("outside/" + name), fs::last_write_time(dir.host_path(name)));
  }
  dir.write("outside/src/.f7.orv-copy-0123456789ab", "not the job's");
  const auto before = test::tree_hashes(dir.host_path("outside"));
  ASSERT_TRUE(orv::test::swap_for_link(dir.host_path("to"), dir.host_path("outside")));

  NextStart start;
  ASSERT_NO_FATAL_FAILURE(next_start(db, start));
  store::Store& s = *start.store;
  const auto& closed = start.closed;
  const auto& settled = start.settled;
  EXPECT_TRUE(settled[0].dest_left);
  EXPECT_FALSE(settled[0].undoable);
  EXPECT_EQ(settled[0].removed, 0u);
  EXPECT_EQ(test::tree_hashes(dir.host_path("outside")), before);

  auto u = test::run_alone(s, spec::UndoLast{});
  EXPECT_TRUE(u.failed);
  EXPECT_EQ(u.text, "Nothing taken back: to was moved or replaced since Orvanel closed during the job, so nothing "
                    "in it is touched");
  EXPECT_EQ(test::tree_hashes(dir.host_path("outside")), before);
  auto entry = store::store_last_done_undo(s).value();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->job_id, closed[0].id);
}

// A copy of many small files and one of a few large ones, each killed with
// SIGKILL a while after it started, from 0.05 s to 2 s; after the next start
// Ctrl+Z takes back every copy it finished, and only those: the destination
// is as it was before the job, an older copy into it included, whose record
// stays on the stack.
TEST(CutOffCopy, KilledAfterEachTimeCtrlZTakesBackEveryFinishedCopyAndNoOlderJob) {
  i18n::set_language("en");
  orv::test::TempDir dir;
  test::ScopedEnv trash("XDG_DATA_HOME", dir.host_path("xdg"));
  // Each small file's copy waits 3 ms first and each large one's 350 ms, so
  // that both jobs last past the last kill.
  test::ScopedEnv slow("ORVANEL_FAULT_DELAY",
                       "copy_file 3 " + dir.win_path("small") + "\ncopy_file 350 " + dir.win_path("large"));
  std::mt19937_64 random(11);
  auto bytes = [&](size_t n) {
    std::string s(n, '\0');
    for (auto& c : s) c = char(random());
    return s;
  };
  for (int i = 0; i < 900; ++i) dir.write("small/" + std::string(i % 3 ? "a/" : "b/c/") + "f" + std::to_string(i), bytes(size_t(i) * 53 % 5000));
  for (int i = 0; i < 7; ++i) dir.write("large/L" + std::to_string(i) + ".bin", bytes(size_t(3) << 20));
  dir.write("older.txt", "copied before");

  struct Cut {
    const char* source;
    int after_ms;
  };
  std::vector<Cut> cuts;
  for (const char* source : {"small", "large"})
    for (int ms : {50, 200, 500, 1000, 2000}) cuts.push_back({source, ms});
  for (size_t k = 0; k < cuts.size(); ++k) {
    const Cut& cut = cuts[k];
    SCOPED_TRACE(std::string(cut.source) + " killed after " + std::to_string(cut.after_ms) + " ms");
    const std::string name = "to" + std::to_string(k);
    const std::string db = dir.host_path(name + ".db");
    fs::create_directory(dir.host_path(name));
    { ASSERT_TRUE(store::open_store(db)); }
    // The older job: a copy into the same folder, finished.
    pid_t older = start_copy_child(db, dir.win_path("older.txt"), dir.win_path(name));
    int status = 0;
    ASSERT_EQ(::waitpid(older, &status, 0), older);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto before = test::tree_hashes(dir.host_path(name));
    ASSERT_EQ(before.size(), 1u);

    pid_t child = start_copy_child(db, dir.win_path(cut.source), dir.win_path(name));
    ASSERT_GT(child, 0);
    {
      auto watch = store::open_store(db).value();
      std::optional<std::chrono::steady_clock::time_point> started;
      ASSERT_TRUE(kill_when(child, [&] {
        if (!started && test::scalar(watch, "SELECT CAST(count(*) AS TEXT) FROM jobs WHERE state = 'running'") == "1")
          started = std::chrono::steady_clock::now();
        return started && std::chrono::steady_clock::now() - *started >= std::chrono::milliseconds(cut.after_ms);
      })) << "the copy wasn't cut off";
    }

    NextStart start;
    ASSERT_NO_FATAL_FAILURE(next_start(db, start));
    store::Store& s = *start.store;
    auto f = test::run_alone(s, spec::UndoLast{});
    EXPECT_FALSE(f.failed) << f.text;
    EXPECT_EQ(test::tree_hashes(dir.host_path(name)), before) << f.text;
    // The cut-off job's row counts at least what it finished.
    const int64_t finished = std::atoll(test::scalar(s, "SELECT CAST(count(*) AS TEXT) FROM file_log WHERE result = 'ok' "
                                                        "AND job_id = (SELECT id FROM jobs WHERE error = 'interrupted')").c_str());
    EXPECT_GE(std::atoll(test::scalar(s, "SELECT CAST(files_done AS TEXT) FROM jobs WHERE error = 'interrupted'").c_str()),
              finished);
    EXPECT_EQ(test::scalar(s, "SELECT group_concat(state) FROM (SELECT state FROM undo_entries ORDER BY id)"),
              "done,undone");
  }
}

// A move of many files names them in its record in parts, beside its
// renames: while another program holds the store (so that the names not yet
// written wait), every file in the destination is named in the record. Cut
// off then, the next start's undo brings every moved file back.
TEST(CutOffCopy, AMoveRenamesNoFileBeforeItsNameIsWrittenAndItsUndoAfterAKillBringsAllBack) {
  i18n::set_language("en");
  orv::test::TempDir dir;
  constexpr int kCount = 5000;
  // Each rename waits a millisecond, so that the walk lasts some seconds.
  test::ScopedEnv slow("ORVANEL_FAULT_DELAY", "rename 1 " + dir.win_path("src"));
  std::vector<std::string> sources;
  std::set<std::string> names;
  for (int i = 0; i < kCount; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d", i);
    dir.write(std::string("src/") + name, name);
    sources.push_back(dir.win_path("src") + "\\" + name);
    names.insert(name);
  }
  dir.mkdir("dst");
  const std::string db = dir.host_path("orvanel.db");
  { ASSERT_TRUE(store::open_store(db)); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
  sqlite3_busy_timeout(other, 10000);
  auto count_of = [&](const char* sql) {
    sqlite3_stmt* st = nullptr;
    int64_t n = -1;
    if (sqlite3_prepare_v2(other, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
  };

  // Holds the store for longer than the renames of the names written so far
  // take (shorter than the job's writer waits for it), then checks that every
  // file in the destination is named; how many are there.
  auto hold_and_check = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    std::set<std::string> named;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(other, "SELECT items FROM undo_parts WHERE member = 'intents'", -1, &st, nullptr),
              SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW)
      for (const auto& intent : nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))))
        named.insert(intent[1].get<std::string>());
    sqlite3_finalize(st);
    size_t moved = 0;
    for (const auto& e : fs::directory_iterator(dir.host_path("dst"))) {
      ++moved;
      EXPECT_TRUE(named.contains(dir.win_path("dst") + "\\" + e.path().filename().string())) << e.path();
    }
    EXPECT_LT(moved, size_t{kCount});
    return moved;
  };
  auto wait_until = [](const std::function<bool()>& ready) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ready() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  auto moved_now = [&] {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.host_path("dst"))) ++n;
    return n;
  };

  pid_t child = start_job_child(db, spec::Move{locs(sources), loc(dir.win_path("dst"))});
  ASSERT_GT(child, 0);
  // Held once the job's row is there, before or while its first names are written,
  wait_until([&] { return count_of("SELECT count(*) FROM jobs") > 0; });
  hold_and_check("held at the job's start");
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  // and again once it is past its first part of names, then cut off.
  wait_until([&] { return moved_now() > 300; });
  const size_t moved = hold_and_check("held mid-way");
  EXPECT_GT(moved, 300u);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The next start's steps, then undo.
  NextStart start;
  ASSERT_NO_FATAL_FAILURE(next_start(db, start));
  store::Store& s = *start.store;
  ASSERT_TRUE(start.settled[0].undoable);
  {
    auto f = test::run_alone(s, spec::UndoLast{});
    EXPECT_FALSE(f.failed) << f.text;
  }
  std::set<std::string> back;
  for (const auto& e : fs::directory_iterator(dir.host_path("src"))) {
    back.insert(e.path().filename().string());
    EXPECT_EQ(read_host(e.path().string()), e.path().filename().string());
  }
  EXPECT_EQ(back, names);
  EXPECT_TRUE(fs::is_empty(dir.host_path("dst")));
}

}  // namespace
}  // namespace orv::jobs
