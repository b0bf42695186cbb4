// Progress as kinds report it: after finished items, and on the ticker's beat
// (on a clock the test moves, so nothing here waits for real time to pass).
#include <gtest/gtest.h>

#include <thread>

#include "helpers.h"
#include "jobs/runner.h"
#include "jobs/test_hooks.h"

namespace orv::jobs {
namespace {

struct Context {
  std::shared_ptr<test::Recorder> events = std::make_shared<test::Recorder>();
  ManualClock clock{1'000'000};
  JobContext ctx;
  Context() {
    ctx.id = "job";
    ctx.title = "Copying";
    ctx.control = std::make_shared<JobControl>();
    ctx.sink = std::make_shared<const EventSink>(test::Recorder::sink_of(events));
    ctx.clock = &clock;
  }
  // files_done of each Progress event so far.
  std::vector<uint64_t> reports() const {
    std::vector<uint64_t> out;
    for (const auto& e : events->entries())
      if (auto* p = std::get_if<event::Progress>(&e.event)) out.push_back(p->files_done);
    return out;
  }
};

TEST(Progress, ReportedEveryTwentiethItemAndAfterBigOnes) {
  Context t;
  t.ctx.files_total = 45;
  // The reports come at items 20 and 40. The last five items add none, so the newest event still
  // names f40 and 40 KiB.
  for (int i = 1; i <= 45; ++i) ASSERT_TRUE(t.ctx.item_done("f" + std::to_string(i), 1024));
  EXPECT_EQ(t.reports(), (std::vector<uint64_t>{20, 40}));
  auto last = std::get<event::Progress>(t.events->entries().back().event);
  EXPECT_EQ(last.current, "f40");
  EXPECT_EQ(last.bytes_done, 40u * 1024);
  EXPECT_EQ(last.files_total, 45u);
  EXPECT_EQ(last.title, "Copying");

  Context big;
  // The size limit is exclusive: exactly 4 MiB brings no report, 5 MiB does at once. That report
  // says 2 because the unreported first item was counted too.
  ASSERT_TRUE(big.ctx.item_done("exactly 4 MiB", 4 * 1024 * 1024));
  EXPECT_TRUE(big.reports().empty());
  ASSERT_TRUE(big.ctx.item_done("5 MiB", 5 * 1024 * 1024));
  EXPECT_EQ(big.reports(), std::vector<uint64_t>{2});
}

TEST(Progress, APausedJobCountsItsItemOnlyAfterResumingAndAStoppedOneNotAtAll) {
  Context t;
  t.ctx.control->set_paused(true);
  std::atomic<bool> entering{false}, go_on{false};
  std::thread job([&] {
    // Set just before the call, so the 100 ms watch below starts only once the thread is about to
    // enter item_done.
    entering = true;
    go_on = t.ctx.item_done("held", 10);
  });
  ASSERT_TRUE(test::eventually([&] { return entering.load(); }));
  EXPECT_FALSE(test::within(100, [&] { return t.ctx.control->files_done > 0; }));
  t.ctx.control->set_paused(false);
  job.join();
  EXPECT_TRUE(go_on);
  EXPECT_EQ(t.ctx.control->files_done, 1u);

  // Stopped while still paused, item_done has to return false rather than wait for a resume; it
  // runs on the test's own thread here, so waiting would hang the test.
  t.ctx.control->set_paused(true);
  t.ctx.control->stop();
  EXPECT_FALSE(t.ctx.item_done("never", 10));
  EXPECT_EQ(t.ctx.control->files_done, 1u);
  EXPECT_EQ(t.ctx.control->bytes_done, 10u);
}

TEST(Progress, TheTickerReportsEveryHundredAndFiftyMilliseconds) {
  Context t;
  t.ctx.files_total = 9;
  t.ctx.control->set_current("big.iso");
  {
    ProgressTicker ticker(t.ctx);
    // The clock may move only once the ticker sleeps; advanced earlier, its beat would be counted
    // from the later time.
    ASSERT_TRUE(t.clock.wait_for_sleepers(1));
    t.clock.advance(149);
    ASSERT_TRUE(t.clock.wait_for_sleepers(1));
    EXPECT_TRUE(t.reports().empty());
    t.clock.advance(1);
    ASSERT_TRUE(t.events->wait([](const auto& all) { return all.size() == 1; }));
    ASSERT_TRUE(t.clock.wait_for_sleepers(1));  // asleep again for the next beat
    // Set directly, without item_done, so the 3 in the second report can only come from the ticker
    // reading the counter at its beat.
    t.ctx.control->files_done = 3;
    t.clock.advance(150);
    ASSERT_TRUE(t.events->wait([](const auto& all) { return all.size() == 2; }));
  }  // ends at once, without another beat
  EXPECT_EQ(t.reports(), (std::vector<uint64_t>{0, 3}));
  auto p = std::get<event::Progress>(t.events->entries().back().event);
  EXPECT_EQ(p.current, "big.iso");
  EXPECT_EQ(p.files_total, 9u);
  EXPECT_EQ(t.events->entries().back().thread, "ks-jobs tick");
}

TEST(Progress, TouchedFoldersAndSortedPaths) {
  // Parents are compared without regard to case and the first spelling met is kept; the drive root
  // has no parent and adds nothing.
  EXPECT_EQ(touched_folders({"C:\\b\\x", "c:\\A\\y", "C:\\a\\z", "C:\\", "C:\\B\\w"}),
            (std::vector<std::string>{"c:\\A", "C:\\b"}));
  // Here case counts: only the exact repeat of C:\b goes, and capital B sorts before small a.
  std::vector<std::string> paths = {"C:\\b", "C:\\a", "C:\\b", "C:\\B"};
  sorted_unique_paths(paths);
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\B", "C:\\a", "C:\\b"}));
}

}  // namespace
}  // namespace orv::jobs
