// Single transfers against the real servers (uploads, downloads, server to
// server through a temporary file, resumes, stops and pauses, counting) and
// the parallel runner of transfers.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "helpers.h"
#include "i18n/translate.h"
#include "jobs/remote_transfer.h"
#include "remote/pool.h"
#include "remote_transfer_helpers.h"
#include "support/temp_dir.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using orv::test::pattern_bytes;
using orv::test::Sshd;
using orv::test::Vsftpd;
using test::place;

// The runner's tests bring their own transfer function, which ignores the item, so these two paths
// are never opened.
const TransferItem kAnyItem{core::Location::parse("a"), core::Location::parse("b")};

// The result callback is given the item's position in the list, and run_transfers returns the
// positions no worker took. With one worker the results must come back as 0 to 4 in order.
TEST(RunTransfers, ALimitOfOneRunsTheItemsInTurnOnOneWorker) {
  std::vector<TransferItem> items(5, kAnyItem);
  std::mutex m;
  std::set<std::thread::id> workers;
  std::atomic<int> running{0}, most{0};
  auto transfer = [&](const TransferItem&) {
    int now = ++running;
    most = std::max(most.load(), now);
    {
      std::lock_guard lock(m);
      workers.insert(std::this_thread::get_id());
    }
    // Keeps each transfer open for a moment, so that a second worker, if there were one, would
    // overlap with it and raise the highest count above 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    --running;
    return TransferResult::done();
  };
  // Needs no lock, because the result callback runs on the calling thread, as the check inside it
  // confirms.
  std::vector<size_t> order;
  auto caller = std::this_thread::get_id();
  auto untaken = run_transfers(
      items, 1, [] { return false; }, transfer,
      [&](size_t p, const TransferResult& r) {
        EXPECT_EQ(std::this_thread::get_id(), caller) << "results reach the calling thread";
        EXPECT_TRUE(r.ok);
        order.push_back(p);
      },
      [] {});
  EXPECT_TRUE(untaken.empty());
  EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(workers.size(), 1u);
  EXPECT_FALSE(workers.count(caller));
  EXPECT_EQ(most, 1);
}

TEST(RunTransfers, AsManyWorkersAsItemsWhenTheLimitIsHigher) {
  std::vector<TransferItem> items(3, kAnyItem);
  std::mutex m;
  std::condition_variable all_in;
  std::set<std::thread::id> workers;
  std::set<std::string> names;
  auto transfer = [&](const TransferItem&) {
    // Linux thread names hold at most 15 characters and the closing zero, so 16 bytes are enough.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    // The lock guards both sets. The wait below lets go of it, which is how the other workers get
    // in to add themselves.
    std::unique_lock lock(m);
    workers.insert(std::this_thread::get_id());
    names.insert(name);
    all_in.notify_all();
    // Each waits until all three run at once.
    bool together = all_in.wait_for(lock, std::chrono::seconds(10), [&] { return workers.size() == 3; });
    // If fewer than three workers ran, the wait would give up after 10 seconds and the result
    // would fail with "alone", so the test ends instead of hanging.
    return together ? TransferResult::done() : TransferResult::failed(TransferFailure::Other, "alone");
  };
  int results = 0;
  // The limit of 8 is above the 3 items, so the number of items decides how many workers there
  // are.
  run_transfers(
      items, 8, [] { return false; }, transfer,
      [&](size_t, const TransferResult& r) {
        EXPECT_TRUE(r.ok) << r.text;
        ++results;
      },
      [] {});
  EXPECT_EQ(results, 3);
  EXPECT_EQ(workers.size(), 3u);
  // The three workers share one name, so the set holds a single entry.
  EXPECT_EQ(names, std::set<std::string>{"ks-jobs xfer"});
}

// A stop doesn't cut off the transfer under way: item 0 still delivers its result, and positions
// 1, 2 and 3 come back as untaken.
TEST(RunTransfers, SlowResultsTickAndAStopLeavesTheRestUntaken) {
  std::vector<TransferItem> items(4, kAnyItem);
  std::atomic<int> ticks{0};
  std::atomic<bool> stop{false};
  auto transfer = [&](const TransferItem&) {
    // The first transfer outlasts two ticks, then the job is stopped.
    EXPECT_TRUE(test::eventually([&] { return ticks >= 2; }));
    // The stop is set before this transfer returns, so the only worker is bound to see it before
    // it could take item 1.
    stop = true;
    return TransferResult::done();
  };
  std::vector<size_t> results;
  auto untaken = run_transfers(
      items, 1, [&] { return stop.load(); }, transfer, [&](size_t p, const TransferResult&) { results.push_back(p); },
      [&] { ++ticks; });
  EXPECT_EQ(results, std::vector<size_t>{0});
  EXPECT_EQ(untaken, (std::vector<size_t>{1, 2, 3}));
}

class TransferFileTest : public test::ServerJobTest {
 protected:
  // The tests compare failure texts such as "Cancelled" word for word, so the language is fixed to
  // English.
  void SetUp() override {
    ServerJobTest::SetUp();
    i18n::set_language("en");
  }
  orv::test::TempDir local;
};

TEST_F(TransferFileTest, UploadsDownloadsAndServerToServerCopiesMoveWholeFiles) {
  Sshd sshd;
  Vsftpd ftpd;
  trust(sshd);
  orv::test::TempDir temp;
  // Transfers between servers put their temporary file here. The folder starts empty and belongs
  // to this test, so a file left behind can't be mistaken for somebody else's.
  test::ScopedEnv tmpdir("TMPDIR", temp.host());
  // The odd length can't be a multiple of an even block size, so the last piece is a short one.
  const std::string bytes = pattern_bytes(700001, 5);
  local.write("up.bin", bytes);
  // One control serves all three transfers, so its byte count adds up: 700,001 after the upload
  // and 2,100,003 at the end.
  JobControl c;

  TransferResult up = transfer_file(c, {place(local.win_path("up.bin")), place(sftp_url(sshd, "up.bin"))});
  ASSERT_TRUE(up.ok) << up.text;
  EXPECT_EQ(orv::test::read_file(sshd.data() + "/up.bin"), bytes);
  EXPECT_EQ(c.bytes_done, bytes.size());
  EXPECT_EQ(c.current(), "up.bin");

  TransferResult down = transfer_file(c, {place(sftp_url(sshd, "up.bin")), place(local.win_path("down.bin"))});
  ASSERT_TRUE(down.ok) << down.text;
  EXPECT_EQ(orv::test::read_file(local.host_path("down.bin")), bytes);

  // This copy reads the file from one server and then writes it to the other. Counting both halves
  // would bring the total to 2,800,004 bytes.
  TransferResult across = transfer_file(c, {place(sftp_url(sshd, "up.bin")), place(ftp_url(ftpd, "across.bin"))});
  ASSERT_TRUE(across.ok) << across.text;
  EXPECT_EQ(orv::test::read_file(ftpd.root() + "/across.bin"), bytes);
  EXPECT_EQ(c.bytes_done, 3 * bytes.size()) << "the download half of a copy between servers isn't counted";
  EXPECT_TRUE(test::names_starting(temp.host(), "orvek-transfer-").empty()) << "the temporary file is gone";
}

TEST_F(TransferFileTest, FailuresHaveTheirKindAndGiveBackTheirBytes) {
  Sshd sshd;
  trust(sshd);
  sshd.put("data.bin", pattern_bytes(1000));
  local.write("mine.txt", "mine");
  // No server is started on this port, so a connection to it is refused.
  const uint16_t nobody = orv::test::free_port();
  struct Case {
    std::string what;
    TransferItem item;
    TransferFailure kind;
    std::string text;  // the start of the failure's text
  };
  // An empty text stands for a reason that isn't fixed here. Every text starts with it, so the
  // loop also checks that the failure says something at all.
  const Case cases[] = {
      {"both local", {place(local.win_path("mine.txt")), place(local.win_path("x"))}, TransferFailure::Other,
       "both ends are on this PC"},
      {"no server there", {place("ftp://127.0.0.1:" + std::to_string(nobody) + "/x"), place(local.win_path("x"))},
       TransferFailure::Refused, ""},
      {"no such file", {place(sftp_url(sshd, "missing.bin")), place(local.win_path("x"))}, TransferFailure::Other,
       ""},
      {"resume of a local file that isn't there",
       {place(sftp_url(sshd, "data.bin")), place(local.win_path("absent.bin")), 400}, TransferFailure::Other, ""},
      // All 1,000 bytes arrive, but a file that is there is only replaced when asked.
      {"a file appeared meanwhile", {place(sftp_url(sshd, "data.bin")), place(local.win_path("mine.txt"))},
       TransferFailure::Other, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JobControl control;
    // Starting at 7 tells giving back from resetting. When 1,000 bytes arrive and the transfer
    // then fails, the count must go from 1,007 back to 7 and not to 0.
    control.bytes_done = 7;
    TransferResult r = transfer_file(control, c.item);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.kind, c.kind) << r.text;
    EXPECT_TRUE(r.text.starts_with(c.text)) << r.text;
    EXPECT_FALSE(r.text.empty());
    EXPECT_EQ(control.bytes_done, 7u) << "bytes of a failed transfer are taken back";
  }
  EXPECT_EQ(orv::test::read_file(local.host_path("mine.txt")), "mine");
  EXPECT_FALSE(fs::exists(local.host_path("absent.bin")));
  EXPECT_EQ(test::names_starting(local.host(), ".").size(), 0u) << "no partial download is left";
}

TEST_F(TransferFileTest, AResumeAddsTheRestAndAReplaceTakesTheNameAtTheEnd) {
  Sshd sshd;
  trust(sshd);
  const std::string bytes = pattern_bytes(1000, 9);
  sshd.put("r.bin", bytes);
  JobControl c;

  // The third field of the item is the offset to go on from. It matches the 400 bytes already
  // here, so the joined file can equal the original.
  local.write("part.bin", bytes.substr(0, 400));
  TransferResult down = transfer_file(c, {place(sftp_url(sshd, "r.bin")), place(local.win_path("part.bin")), 400});
  ASSERT_TRUE(down.ok) << down.text;
  EXPECT_EQ(orv::test::read_file(local.host_path("part.bin")), bytes);
  EXPECT_EQ(c.bytes_done, 600u) << "only the rest moved";

  sshd.put("half.bin", bytes.substr(0, 250));
  local.write("whole.bin", bytes);
  // For an upload the offset is the length the server already holds: 250 bytes stay and the other
  // 750 are sent.
  TransferResult up = transfer_file(c, {place(local.win_path("whole.bin")), place(sftp_url(sshd, "half.bin")), 250});
  ASSERT_TRUE(up.ok) << up.text;
  EXPECT_EQ(orv::test::read_file(sshd.data() + "/half.bin"), bytes);

  // Without the replace flag a file already at the target makes the transfer fail, as the test of
  // failures shows with mine.txt.
  local.write("old.bin", "old");
  TransferResult replaced =
      transfer_file(c, {place(sftp_url(sshd, "r.bin")), place(local.win_path("old.bin")), 0, /*replace=*/true});
  ASSERT_TRUE(replaced.ok) << replaced.text;
  EXPECT_EQ(orv::test::read_file(local.host_path("old.bin")), bytes);
}

TEST_F(TransferFileTest, BetweenServersAStopEndsTheDownloadHalfAndAPauseWaitsForTheUploadHalf) {
  Sshd sshd;
  Vsftpd ftpd;
  trust(sshd);
  orv::test::TempDir temp;
  test::ScopedEnv tmpdir("TMPDIR", temp.host());
  // 3 << 20 is 3,145,728 bytes, more than the upload gets through before it holds, so the pause
  // finds it unfinished.
  const std::string bytes = pattern_bytes(3 << 20, 4);
  sshd.put("big.bin", bytes);
  const TransferItem item{place(sftp_url(sshd, "big.bin")), place(ftp_url(ftpd, "big.bin"))};

  JobControl stopped;
  // The stop is given before the transfer begins, so the outcome doesn't depend on timing.
  stopped.stop();
  TransferResult r = transfer_file(stopped, item);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.text, "Cancelled");
  EXPECT_FALSE(fs::exists(ftpd.root() + "/big.bin")) << "nothing reached the target";
  EXPECT_TRUE(test::names_starting(temp.host(), "orvek-transfer-").empty());

  JobControl paused;
  // Pausing before the thread starts means the upload can't run ahead of the pause.
  paused.set_paused(true);
  TransferResult held;
  // The held transfer blocks its caller, so it needs a thread of its own. Its result may only be
  // read after the join.
  std::thread run([&] { held = transfer_file(paused, item); });
  // The download half ran whole; the upload half holds at its first piece.
  ASSERT_TRUE(test::eventually([&] { return paused.bytes_done > 0; }));
  auto files = test::names_starting(temp.host(), "orvek-transfer-");
  ASSERT_EQ(files.size(), 1u);
  // The full size shows that the pause didn't hold up the download half. Those bytes aren't in the
  // count, so a count above 0 means the upload has begun.
  EXPECT_EQ(fs::file_size(temp.host_path(files[0])), bytes.size());
  uint64_t at_pause = paused.bytes_done;
  EXPECT_FALSE(test::within(300, [&] { return paused.bytes_done != at_pause; })) << "still held";
  // The stop ends the hold. Without it the paused transfer would keep waiting and the join below
  // would never return.
  paused.stop();
  run.join();
  EXPECT_FALSE(held.ok);
  EXPECT_EQ(held.text, "Cancelled");
  // The pieces already uploaded are taken back as well, so a stopped copy counts nothing.
  EXPECT_EQ(paused.bytes_done, 0u);
  EXPECT_TRUE(test::names_starting(temp.host(), "orvek-transfer-").empty());
}

}  // namespace
}  // namespace orv::jobs
