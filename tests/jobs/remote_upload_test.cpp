// Files written onto the real test servers (uploads, the second half of a
// copy between servers): a file takes its name there only once it is whole,
// so a job killed in the middle leaves the old file as it was and nothing
// under a new name, and the next start removes the hidden file it wrote;
// a server that can't replace a file in one step; a refusal in the
// server's own words; and the times and permission bits a transfer keeps.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "helpers.h"
#include "i18n/translate.h"
#include "job_run.h"
#include "jobs/cut_off.h"
#include "jobs/engine.h"
#include "jobs/remote_copy.h"
#include "jobs/remote_transfer.h"
#include "remote/pool.h"
#include "remote_transfer_helpers.h"
#include "store/jobs.h"
#include "store/maintenance.h"
#include "support/fake_peers.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using orv::test::pattern_bytes;
using orv::test::read_file;
using orv::test::Sshd;
using orv::test::Vsftpd;
using test::kill_when;
using test::place;

// 2024-03-05 06:23:46 UTC.
constexpr int64_t kStampSeconds = 1709619826;

// The hidden files an upload of `leaf` is written under, in a host folder.
std::vector<std::string> upload_temps(const std::string& host_folder, const std::string& leaf) {
  return test::names_starting(host_folder, "." + leaf + ".orv-up-");
}

void set_mode_and_time(const std::string& host_path, mode_t mode, int64_t seconds) {
  ASSERT_EQ(::chmod(host_path.c_str(), mode), 0);
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, host_path.c_str(), times, 0), 0);
}

struct stat stat_of(const std::string& host_path) {
  struct stat st {};
  EXPECT_EQ(::stat(host_path.c_str(), &st), 0) << host_path;
  return st;
}

bool any_conflict(const std::vector<test::Recorder::Entry>& all) {
  for (const auto& e : all)
    if (std::holds_alternative<event::Conflict>(e.event)) return true;
  return false;
}

class UploadTest : public test::ServerJobTest {
 protected:
  void SetUp() override {
    ServerJobTest::SetUp();
    i18n::set_language("en");
  }
};

// The job runs in a child process of its own, paused from its start: it
// plans, answers Replace where it is asked, and holds at the first piece it
// writes, where it is killed. The old file is whole, nothing stands under a
// new name, and the next start finds the hidden file and removes it.
TEST_F(UploadTest, AnUploadKilledMidwayLeavesTheOldFileWholeAndNothingUnderANewName) {
  Sshd sshd;
  Vsftpd ftpd;
  trust(sshd);
  orv::test::TempDir dir;
  const std::string fresh = pattern_bytes(4 << 20, 3);
  const std::string old = pattern_bytes(3 << 20, 8);
  dir.write("up.bin", fresh);
  struct Case {
    std::string what;
    std::string folder_url;
    std::string host_folder;
    bool over_old;
  };
  sshd.mkdir("s1");
  sshd.mkdir("s2");
  ftpd.mkdir("f1");
  ftpd.mkdir("f2");
  const Case cases[] = {
      {"SFTP, over a file", sftp_url(sshd, "s1"), sshd.data() + "/s1", true},
      {"SFTP, a new name", sftp_url(sshd, "s2"), sshd.data() + "/s2", false},
      {"FTP, over a file", ftp_url(ftpd, "f1"), ftpd.root() + "/f1", true},
      {"FTP, a new name", ftp_url(ftpd, "f2"), ftpd.root() + "/f2", false},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.what);
    const std::string final_path = c.host_folder + "/up.bin";
    if (c.over_old) {
      std::string rel = c.host_folder.substr(c.host_folder.rfind('/') + 1) + "/up.bin";
      if (c.folder_url.starts_with("sftp"))
        sshd.put(rel, old);
      else
        ftpd.put(rel, old);
    }
    const std::string db = dir.host_path("db" + std::to_string(k) + ".db");
    { ASSERT_TRUE(store::open_store(db)); }
    // The child takes no connection this process holds.
    remote::drop_pooled_connections(*remote::parse_remote_target(sftp_url(sshd)));
    remote::drop_pooled_connections(*remote::parse_remote_target(ftp_url(ftpd)));
    const JobSpec spec = spec::Copy{{place(dir.win_path("up.bin"))}, place(c.folder_url)};
    pid_t child = ::fork();
    if (child == 0) {
      auto store = store::open_store(db);
      if (!store) ::_exit(2);
      auto events = std::make_shared<test::Recorder>();
      auto engine = JobEngine::create(*store, test::Recorder::sink_of(events));
      const std::string id = enqueue_job(engine, spec, /*paused=*/true);
      if (c.over_old) {
        if (!events->wait(any_conflict)) ::_exit(3);
        answer_job(engine, id, reply::Answer{ConflictChoice::Replace, std::nullopt, false});
      }
      (void)events->wait_finished(id);
      ::_exit(4);
    }
    ASSERT_GT(child, 0);
    // Cut off once bytes are on the server: under the hidden name, or (as
    // the upload wrote before) under the file's own.
    ASSERT_TRUE(kill_when(child, [&] {
      std::error_code ec;
      for (const auto& temp : upload_temps(c.host_folder, "up.bin"))
        if (fs::file_size(c.host_folder + "/" + temp, ec) > 0) return true;
      const auto size = fs::file_size(final_path, ec);
      return !ec && size != (c.over_old ? old.size() : 0);
    })) << "the upload wasn't cut off";

    if (c.over_old) {
      EXPECT_TRUE(read_file(final_path) == old) << "the server's old file is as it was";
    } else {
      EXPECT_FALSE(fs::exists(final_path)) << "nothing stands under the file's name";
    }
    EXPECT_EQ(upload_temps(c.host_folder, "up.bin").size(), 1u);

    // The next start's steps.
    auto lock = store::InstanceLock::acquire(db).value();
    ASSERT_TRUE(lock.sole());
    auto opened = store::open_store_at_start(db, lock);
    ASSERT_TRUE(opened) << opened.error().text();
    std::vector<store::InterruptedJob> closed;
    ASSERT_EQ(store::store_abort_interrupted_jobs(opened->store, lock, &closed).value_or(-1), 1);
    const auto settled = settle_cut_off_jobs(opened->store, {closed[0].id});
    lock.share();
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].finished, 0u);
    EXPECT_FALSE(settled[0].undoable);
    ASSERT_EQ(settled[0].server_leftovers.size(), 1u);
    remove_server_leftovers(settled[0].server_leftovers);
    EXPECT_TRUE(upload_temps(c.host_folder, "up.bin").empty()) << "the hidden file went";
    if (c.over_old) {
      EXPECT_TRUE(read_file(final_path) == old);
    }
  }
}

// A job that stops an upload, or whose upload fails, removes what it wrote.
TEST_F(UploadTest, AStoppedUploadLeavesNothingBehind) {
  Sshd sshd;
  Vsftpd ftpd;
  trust(sshd);
  orv::test::TempDir local;
  local.write("up.bin", pattern_bytes(3 << 20, 2));
  ftpd.put("up.bin", "old");
  sshd.put("up.bin", "old");
  for (const std::string& url : {sftp_url(sshd, "up.bin"), ftp_url(ftpd, "up.bin")}) {
    SCOPED_TRACE(url);
    JobControl control;
    control.set_paused(true);
    TransferResult r;
    std::thread run([&] { r = transfer_file(control, {place(local.win_path("up.bin")), place(url), 0, true}); });
    const std::string folder = url.starts_with("sftp") ? sshd.data() : ftpd.root();
    // Held at its first piece, then stopped.
    ASSERT_TRUE(test::eventually([&] { return control.bytes_done > 0; }));
    control.stop();
    run.join();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, "Cancelled");
    EXPECT_TRUE(read_file(folder + "/up.bin") == "old") << "the old file is as it was";
    EXPECT_TRUE(upload_temps(folder, "up.bin").empty());
  }
}

// A server that refuses a file gives its own reason.
TEST_F(UploadTest, ARefusedUploadGivesTheServersReason) {
  Sshd sshd;
  Vsftpd ftpd;
  trust(sshd);
  test::JobRun t;
  t.dir.write("up.txt", "text");
  ftpd.mkdir("ro");
  sshd.mkdir("ro");
  ASSERT_EQ(::chmod((ftpd.root() + "/ro").c_str(), 0555), 0);
  ASSERT_EQ(::chmod((sshd.data() + "/ro").c_str(), 0555), 0);
  struct Case {
    std::string folder;
    std::string reason;
  };
  const Case cases[] = {
      {ftp_url(ftpd, "ro"), "The server said: 553 Could not create file."},
      {sftp_url(sshd, "ro"), "The server said: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    JobControl control;
    TransferResult r = transfer_file(control, {place(t.win("up.txt")), place(c.folder + "/up.txt")});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, c.reason);
    auto f = t.run(spec::Copy{{place(t.win("up.txt"))}, place(c.folder)});
    EXPECT_TRUE(f.failed);
    EXPECT_NE(f.text.find(c.reason), std::string::npos) << f.text;
  }
  EXPECT_TRUE(fs::is_empty(ftpd.root() + "/ro"));
  EXPECT_TRUE(fs::is_empty(sshd.data() + "/ro"));
}

// Times and permission bits over each route, as "sftp -p" keeps them; FTP
// keeps no bits, and a time only where the server sets one (vsftpd has no
// MFMT), which the transfer says.
TEST_F(UploadTest, TransfersKeepTimesAndPermissionBitsWhereTheServersCan) {
  Sshd sshd;
  Vsftpd ftpd;
  trust(sshd);
  orv::test::TempDir local;
  orv::test::TempDir temp;
  test::ScopedEnv tmpdir("TMPDIR", temp.host());
  local.write("mine.bin", pattern_bytes(70000, 1));
  set_mode_and_time(local.host_path("mine.bin"), 0600, kStampSeconds);
  set_mode_and_time(sshd.put("theirs.bin", pattern_bytes(70000, 2)), 0640, kStampSeconds);
  set_mode_and_time(ftpd.put("ftp.bin", pattern_bytes(70000, 3)), 0644, kStampSeconds);
  sshd.put("old.bin", "old");
  ::chmod((sshd.data() + "/old.bin").c_str(), 0644);
  struct Case {
    std::string what;
    TransferItem item;
    std::string landed;         // host path of the file made
    std::optional<mode_t> mode;  // the bits it has, where they are kept
    bool time_kept;
  };
  const Case cases[] = {
      {"download from SFTP", {place(sftp_url(sshd, "theirs.bin")), place(local.win_path("down.bin"))},
       local.host_path("down.bin"), 0640, true},
      {"upload to SFTP", {place(local.win_path("mine.bin")), place(sftp_url(sshd, "up.bin"))},
       sshd.data() + "/up.bin", 0600, true},
      {"upload over a file on SFTP", {place(local.win_path("mine.bin")), place(sftp_url(sshd, "old.bin")), 0, true},
       sshd.data() + "/old.bin", 0600, true},
      {"SFTP to FTP", {place(sftp_url(sshd, "theirs.bin")), place(ftp_url(ftpd, "across.bin"))},
       ftpd.root() + "/across.bin", std::nullopt, false},
      {"FTP to SFTP", {place(ftp_url(ftpd, "ftp.bin")), place(sftp_url(sshd, "back.bin"))}, sshd.data() + "/back.bin",
       std::nullopt, true},
      {"download from FTP", {place(ftp_url(ftpd, "ftp.bin")), place(local.win_path("ftp.bin"))},
       local.host_path("ftp.bin"), std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JobControl control;
    TransferResult r = transfer_file(control, c.item);
    ASSERT_TRUE(r.ok) << r.text;
    const struct stat st = stat_of(c.landed);
    if (c.mode) {
      EXPECT_EQ(st.st_mode & 07777, *c.mode);
    }
    EXPECT_FALSE(r.mode_lost);
    EXPECT_EQ(r.time_lost, !c.time_kept);
    if (c.time_kept) {
      EXPECT_EQ(st.st_mtim.tv_sec, kStampSeconds);
    }
  }
}

// An FTP server that offers MFMT is given the time before the file takes
// its name; one without it is said to have lost it.
TEST_F(UploadTest, AnFtpServerWithMfmtIsGivenTheTime) {
  orv::test::TempDir local;
  local.write("up.bin", "bytes");
  set_mode_and_time(local.host_path("up.bin"), 0644, kStampSeconds);
  provider->sign_in.password = "pw";
  for (bool mfmt : {true, false}) {
    SCOPED_TRACE(mfmt ? "MFMT" : "no MFMT");
    orv::test::FakeFtpServer fake({.features = mfmt ? " MFMT\r\n" : "",
                                   .replies = {{"MFMT", "213 Modify=20240305062346; file"}},
                                   .listings = {{"/", ""}}});
    JobControl control;
    TransferResult r = transfer_file(
        control, {place(local.win_path("up.bin")), place("ftp://u@127.0.0.1:" + std::to_string(fake.port()) + "/up.bin")});
    ASSERT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.time_lost, !mfmt);
    const auto commands = fake.commands();
    auto at = [&](const std::string& start) {
      return std::find_if(commands.begin(), commands.end(), [&](const std::string& s) { return s.starts_with(start); });
    };
    ASSERT_NE(at("STOR /.up.bin.orv-up-"), commands.end());
    const std::string temp = at("STOR ")->substr(5);
    EXPECT_EQ(fake.stored(temp), "bytes");
    EXPECT_EQ(at("MFMT ") != commands.end(), mfmt);
    if (mfmt) {
      ASSERT_NE(at("RNTO "), commands.end());
      EXPECT_EQ(*at("MFMT "), "MFMT 20240305062346 " + temp);
      EXPECT_LT(at("MFMT "), at("RNTO ")) << "the time comes before the name";
    }
    ASSERT_NE(at("RNFR "), commands.end());
    EXPECT_EQ(*at("RNFR "), "RNFR " + temp);
    EXPECT_EQ(*at("RNTO "), "RNTO /up.bin");
  }
}

// A server that refuses to replace a file in one step (and to set times
// and bits): the old file goes only once the new one is whole, and the
// job's notice says so and names what the file couldn't keep.
TEST_F(UploadTest, WhereTheServerCantReplaceInOneStepTheOldFileGoesLastAndTheNoticeSaysSo) {
  Sshd sshd(Sshd::Options{.sftp_server_args = "-P posix-rename,setstat,fsetstat"});
  trust(sshd);
  test::JobRun t;
  const std::string fresh = pattern_bytes(300000, 6);
  t.dir.write("up.bin", fresh);
  set_mode_and_time(t.host("up.bin"), 0600, kStampSeconds);
  sshd.put("up.bin", "old");
  const std::string id = t.start(spec::Copy{{place(t.win("up.bin"))}, place(sftp_url(sshd))});
  ASSERT_TRUE(t.conflict(id));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Replace, std::nullopt, false});
  ASSERT_TRUE(t.events->wait_finished(id));
  auto f = t.events->finished(id);
  EXPECT_FALSE(f->failed) << f->text;
  EXPECT_TRUE(f->warning);
  EXPECT_EQ(f->text,
            "Copied 1 item (up.bin couldn't keep its modification time there; up.bin couldn't keep its permissions "
            "there; the server can't replace a file in one step: the old up.bin was removed once the new one was "
            "whole)");
  EXPECT_TRUE(read_file(sshd.data() + "/up.bin") == fresh);
  EXPECT_TRUE(upload_temps(sshd.data(), "up.bin").empty());
}

}  // namespace
}  // namespace orv::jobs
