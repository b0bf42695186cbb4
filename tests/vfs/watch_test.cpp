#include "vfs/watch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "support/odd_names.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"

namespace orv::vfs {
namespace {

using namespace std::chrono_literals;

// A stop that is prompt (it doesn't wait for the changes to end, nor for a
// pause in them) ends well within this also on a slow, loaded machine.
constexpr auto kPrompt = 10s;

// Counts callbacks and lets a test wait for the next one.
struct Counter {
  std::mutex m;
  std::condition_variable cv;
  int calls = 0;

  void hit() {
    std::lock_guard l(m);
    ++calls;
    cv.notify_all();
  }
  // True when a callback came after `seen` within the limit.
  bool wait_past(int seen, std::chrono::milliseconds limit = 5s) {
    std::unique_lock l(m);
    return cv.wait_for(l, limit, [&] { return calls > seen; });
  }
  int now() {
    std::lock_guard l(m);
    return calls;
  }
};

// Renames the files f0 ... f<count - 1> to g0 ..., one call each.
void rename_each(const test::TempDir& dir, int count) {
  for (int i = 0; i < count; ++i)
    std::filesystem::rename(dir.host_path("f" + std::to_string(i)), dir.host_path("g" + std::to_string(i)));
}

TEST(Watch, EachKindOfChangeInTheFolderCallsBack) {
  test::TempDir dir;
  dir.write("existing.txt", "x");
  dir.mkdir("sub");
  Counter c;
  auto w = watch_folder(dir.win(), [&] { c.hit(); });
  ASSERT_TRUE(w);
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  std::vector<Step> steps = {
      {"create", [&] { dir.write("new.txt", ""); }},
      {"write", [&] { dir.write("existing.txt", "longer"); }},
      {"rename", [&] { std::filesystem::rename(dir.host_path("new.txt"), dir.host_path("renamed.txt")); }},
      {"attributes", [&] { ::chmod(dir.host_path("renamed.txt").c_str(), 0444); }},
      {"folder", [&] { dir.mkdir("made"); }},
      {"delete", [&] { std::filesystem::remove(dir.host_path("renamed.txt")); }},
  };
  for (auto& s : steps) {
    int seen = c.now();
    s.act();
    EXPECT_TRUE(c.wait_past(seen)) << s.what;
  }
  w->stop();
  EXPECT_FALSE(w->running());
}

// A folder of any name is watched, and changes to items of any name come.
TEST(Watch, FoldersAndItemsOfAnyName) {
  test::TempDir dir;
  dir.mkdir("12:30 \"caf\xe9\"?");
  Counter c;
  auto w = watch_folder(sys::to_windows(dir.host_path("12:30 \"caf\xe9\"?")).value(), [&] { c.hit(); });
  ASSERT_TRUE(w) << w.error().code;
  for (const auto& n : test::odd_names()) {
    int seen = c.now();
    dir.write("12:30 \"caf\xe9\"?/" + n.host, "x");
    EXPECT_TRUE(c.wait_past(seen)) << n.host;
  }
}

TEST(Watch, ChangesInsideSubFoldersAreNotReported) {
  test::TempDir dir;
  dir.mkdir("sub");
  Counter c;
  auto w = watch_folder(dir.win(), [&] { c.hit(); });
  ASSERT_TRUE(w);
  dir.write("sub/deep.txt", "x");
  dir.write("sub/deep.txt", "xy");
  // A change of the folder itself afterwards shows the watch is alive and
  // that the sub-folder's changes came to nothing before it.
  EXPECT_FALSE(c.wait_past(0, 300ms));
  dir.write("top.txt", "");
  EXPECT_TRUE(c.wait_past(0));
}

TEST(Watch, StopsPromptlyDuringAWriteStorm) {
  test::TempDir dir;
  std::atomic<bool> storm{true};
  std::thread writer([&] {
    for (int i = 0; storm; ++i) dir.write("f" + std::to_string(i % 50), std::to_string(i));
  });
  Counter c;
  auto w = watch_folder(dir.win(), [&] { c.hit(); });
  ASSERT_TRUE(w);
  ASSERT_TRUE(c.wait_past(2));
  auto t0 = std::chrono::steady_clock::now();
  w->stop();
  auto took = std::chrono::steady_clock::now() - t0;
  int after_stop = c.now();
  storm = false;
  writer.join();
  EXPECT_LT(took, kPrompt);
  EXPECT_FALSE(c.wait_past(after_stop, 100ms));  // no callback once stopped
}

// A burst of changes (thousands of renames) is told a few times while it
// lasts, far fewer than once per change, and its last changes are told too.
TEST(Watch, ABurstOfChangesIsToldInBatches) {
  test::TempDir dir;
  constexpr int kFiles = 3000;
  for (int i = 0; i < kFiles; ++i) dir.write("f" + std::to_string(i), "");
  Counter c;
  auto w = watch_folder(dir.win(), [&] { c.hit(); });
  ASSERT_TRUE(w);
  rename_each(dir, kFiles);
  // The changes left at the burst's end come after a pause.
  EXPECT_TRUE(c.wait_past(0));
  while (c.wait_past(c.now(), 300ms)) {
  }
  // Told together: a call for every ten renames at most (a slow machine's
  // burst lasts longer and is told more often, but each call still takes in
  // what came in its pause).
  const auto calls = c.now();
  EXPECT_LE(calls, kFiles / 10);
  dir.write("after.txt", "");
  EXPECT_TRUE(c.wait_past(calls));
}

// Held while files are made and renamed in a burst, a watch calls back for
// none of them, nor once let go; what changes after that calls back again. Stopped
// while held, it ends at once.
TEST(Watch, AHeldWatchCallsBackOnlyForLaterChanges) {
  test::TempDir dir;
  Counter c;
  auto w = watch_folder(dir.win(), [&] { c.hit(); });
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->hold(true));
  for (int i = 0; i < 2000; ++i) dir.write("f" + std::to_string(i), "");
  rename_each(dir, 2000);
  EXPECT_FALSE(c.wait_past(0, 300ms));
  ASSERT_TRUE(w->hold(false));
  EXPECT_FALSE(c.wait_past(0, 300ms));
  dir.write("after.txt", "");
  EXPECT_TRUE(c.wait_past(0));
  ASSERT_TRUE(w->hold(true));
  const auto t0 = std::chrono::steady_clock::now();
  w->stop();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, kPrompt);
  EXPECT_FALSE(w->running());
}

TEST(Watch, FolderRemovedOrRenamedWhileWatched) {
  test::TempDir dir;
  dir.mkdir("w");
  Counter c;
  auto w = watch_folder(dir.win_path("w"), [&] { c.hit(); });
  ASSERT_TRUE(w);
  std::filesystem::rename(dir.host_path("w"), dir.host_path("w2"));
  dir.write("w2/x.txt", "");
  EXPECT_TRUE(c.wait_past(0));  // the watch follows the folder under its new name
  std::filesystem::remove_all(dir.host_path("w2"));
  int seen = c.now();
  c.wait_past(seen, 200ms);
  // The thread ended on its own; dropping returns at once.
  auto t0 = std::chrono::steady_clock::now();
  w->stop();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, kPrompt);
}

// The threads of this process now.
size_t thread_count() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Folders watched at once share the watching thread, and each change calls
// back only its own folder's watch.
TEST(Watch, ManyFoldersShareOneThreadAndEachTellsItsOwn) {
  test::TempDir dir;
  constexpr int kFolders = 24;
  std::vector<Counter> counters(kFolders);
  auto first = watch_folder(dir.win(), [] {});
  ASSERT_TRUE(first);
  const size_t before = thread_count();
  std::vector<FolderWatch> watches;
  for (int i = 0; i < kFolders; ++i) {
    dir.mkdir("d" + std::to_string(i));
    auto w = watch_folder(dir.win_path("d" + std::to_string(i)), [&counters, i] { counters[i].hit(); });
    ASSERT_TRUE(w) << i;
    watches.push_back(std::move(*w));
  }
  EXPECT_EQ(thread_count(), before);
  for (int i : {0, 7, kFolders - 1, 3}) {
    dir.write("d" + std::to_string(i) + "/x.txt", std::to_string(i));
    EXPECT_TRUE(counters[i].wait_past(0)) << i;
  }
  // The others heard nothing of those changes; each is still watched.
  for (int i = 0; i < kFolders; ++i) {
    if (i != 0 && i != 7 && i != kFolders - 1 && i != 3) {
      EXPECT_EQ(counters[i].now(), 0) << i;
    }
  }
  watches[7].stop();
  watches[5].stop();
  const int seen = counters[7].now();
  dir.write("d7/y.txt", "");
  dir.write("d6/y.txt", "");
  EXPECT_TRUE(counters[6].wait_past(0));
  EXPECT_EQ(counters[7].now(), seen);
}

// A stop waits for its watch's call back that runs meanwhile, none comes
// after it, and a call back may stop its own watch.
TEST(Watch, AStopWaitsForItsCallBackAndACallBackMayStopItsWatch) {
  test::TempDir dir;
  std::mutex m;
  std::condition_variable cv;
  bool entered = false, release = false, done = false;
  auto w = watch_folder(dir.win(), [&] {
    std::unique_lock l(m);
    if (done) return;
    entered = true;
    cv.notify_all();
    cv.wait(l, [&] { return release; });
    done = true;
  });
  ASSERT_TRUE(w);
  dir.write("a.txt", "");
  {
    std::unique_lock l(m);
    ASSERT_TRUE(cv.wait_for(l, 5s, [&] { return entered; }));
  }
  std::atomic<bool> stopped{false};
  std::thread stopper([&] {
    w->stop();
    stopped = true;
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(stopped);
  {
    std::lock_guard l(m);
    release = true;
  }
  cv.notify_all();
  stopper.join();
  {
    std::lock_guard l(m);
    EXPECT_TRUE(done);
  }

  Counter c;
  std::optional<FolderWatch> own;
  std::mutex own_lock;
  {
    std::lock_guard l(own_lock);
    auto made = watch_folder(dir.win(), [&] {
      std::lock_guard l2(own_lock);
      c.hit();
      if (own) own->stop();
    });
    ASSERT_TRUE(made);
    own.emplace(std::move(*made));
  }
  dir.write("b.txt", "");
  ASSERT_TRUE(c.wait_past(0));
  dir.write("c.txt", "");
  EXPECT_FALSE(c.wait_past(1, 300ms));
  std::lock_guard l(own_lock);
  EXPECT_FALSE(own->running());
}

TEST(Watch, StartFailures) {
  test::TempDir dir;
  dir.write("file.txt", "");
  struct Case {
    std::string path;
    uint32_t code;
  };
  for (const auto& c : std::vector<Case>{{dir.win_path("missing"), sys::ERROR_FILE_NOT_FOUND},
                                         {dir.win_path("missing\\deeper"), sys::ERROR_PATH_NOT_FOUND},
                                         {dir.win_path("file.txt"), sys::ERROR_DIRECTORY}}) {
    auto w = watch_folder(c.path, [] {});
    ASSERT_FALSE(w) << c.path;
    EXPECT_EQ(w.error().code, c.code) << c.path;
  }
  sys::ScopedFault f({"watch", "", sys::ERROR_ACCESS_DENIED});
  EXPECT_EQ(watch_folder(dir.win(), [] {}).error().code, sys::ERROR_ACCESS_DENIED);
}

}  // namespace
}  // namespace orv::vfs
