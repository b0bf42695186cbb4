// A copy job whose process is killed (as by kill -9 or a power loss) at
// several points, then the next start's steps: every file under its real
// name is whole, the job reads as interrupted with its destination, and the
// record of what it finished is there and undo takes it back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "helpers.h"
#include "i18n/translate.h"
#include "job_run.h"
#include "jobs/engine.h"
#include "store/jobs.h"
#include "store/maintenance.h"
#include "support/temp_dir.h"
#include "sys/paths.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using test::read_host;

// The job's copy in a child process of its own, over its own store
// connection; the child ends when the job does.
pid_t start_copy_child(const std::string& db, const std::string& source, const std::string& dest) {
  pid_t child = ::fork();
  if (child != 0) return child;
  auto store = store::open_store(db);
  if (!store) ::_exit(2);
  auto events = std::make_shared<test::Recorder>();
  auto engine = JobEngine::create(*store, test::Recorder::sink_of(events));
  std::string id = enqueue_job(engine, spec::Copy{{source}, dest});
  ::_exit(events->wait_finished(id) ? 0 : 3);
}

// Kills the child once `ready` holds (checked every millisecond, for at most
// 60 s); false when the child ended first or the time ran out.
bool kill_when(pid_t child, const std::function<bool()>& ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool killed = false;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ready()) {
      killed = ::kill(child, SIGKILL) == 0;
      break;
    }
    if (int status = 0; ::waitpid(child, &status, WNOHANG) == child) {
      ADD_FAILURE() << "the child ended first: " << status;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!killed) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return killed && WIFSIGNALED(status);
}

std::string rel_of(const fs::path& p, const std::string& root) { return fs::relative(p, root).string(); }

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
    bool recorded;  // the job has surely written its record before the kill
    std::function<bool(const std::string& dest, const store::Store& db)> ready;
  };
  // How many times the job wrote its file log (each write has its own time).
  auto writes = [](const store::Store& db) {
    return std::atoi(test::scalar(db, "SELECT CAST(count(DISTINCT created_at) AS TEXT) FROM file_log").c_str());
  };
  const std::vector<Point> points = {
      {"as a big file's name shows", false,
       [&](const std::string& dest, const store::Store&) {
         for (const auto& b : big)
           if (fs::exists(dest + "/" + b)) return true;
         return false;
       }},
      {"after its first written record", true,
       [&](const std::string&, const store::Store& db) { return writes(db) >= 1; }},
      {"after its second written record", true,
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
    auto lock = store::InstanceLock::acquire(run.db).value();
    ASSERT_TRUE(lock.sole());
    auto opened = store::open_store_at_start(run.db, lock);
    ASSERT_TRUE(opened) << opened.error().text();
    store::Store& db = opened->store;
    std::vector<store::InterruptedJob> closed;
    ASSERT_EQ(store::store_abort_interrupted_jobs(db, lock, &closed).value_or(-1), 1);
    EXPECT_EQ(closed[0].kind, "copy");
    EXPECT_EQ(closed[0].dest, dir.win_path("to" + std::to_string(k)));
    lock.share();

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

    if (points[k].recorded) {
      EXPECT_TRUE(closed[0].undoable);
    }
    if (!closed[0].undoable) continue;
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
    auto events = std::make_shared<test::Recorder>();
    {
      auto engine = JobEngine::create(db, test::Recorder::sink_of(events));
      std::string undo = enqueue_job(engine, spec::UndoLast{});
      ASSERT_TRUE(events->wait_finished(undo));
      auto f = *events->finished(undo);
      EXPECT_FALSE(f.failed) << f.text;
      EXPECT_TRUE(test::eventually([&] {
        std::scoped_lock held(engine.state->queues_lock);
        return engine.state->busy_keys.empty();
      }));
    }
    for (const auto& to : recorded) EXPECT_FALSE(fs::exists(*sys::to_host(to))) << to;
    size_t left = 0;
    if (fs::exists(copied))
      for (const auto& e : fs::recursive_directory_iterator(copied)) left += e.is_regular_file();
    EXPECT_EQ(left + recorded_files, files);
    // The folders the copy made and recorded are gone unless something stays in them.
    for (const auto& made : entry->items["dirs"]) {
      auto host = sys::to_host(made.get<std::string>());
      ASSERT_TRUE(host);
      EXPECT_TRUE(!fs::exists(*host) || !fs::is_empty(*host)) << *host << " stayed empty";
    }
  }
}

}  // namespace
}  // namespace orv::jobs
