// Copy jobs to, from and between the real test servers, run end to end
// through the engine: folder trees checked by content hash, the job's row,
// file log and texts (never a password), conflicts (resume, keep both,
// rename the existing item), a stop in the middle of a file, and the
// connection limit of a server.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "job_run.h"
#include "jobs/remote_copy.h"
#include "remote/sign_in_and_transcript.h"
#include "remote/pool.h"
#include "remote_transfer_helpers.h"
#include "support/fake_peers.h"
#include "support/folder_swap.h"
#include "support/locations.h"
#include "sys/test_hooks.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using orv::test::pattern_bytes;
using orv::test::Sshd;
using orv::test::Vsftpd;
using test::JobRun;
using test::tree_hashes;

class RemoteCopyJob : public test::ServerJobTest {
 protected:
  // A local tree with nested, empty and larger items.
  static void make_tree(JobRun& t, const std::string& rel) {
    t.dir.write(rel + "/a.txt", "alpha");
    t.dir.write(rel + "/sub/b.bin", pattern_bytes(1 << 20, 2));
    t.dir.write(rel + "/sub/deeper/c.txt", "");
    t.dir.mkdir(rel + "/empty");
  }

  // Every text the job left in the store, for a search for secrets.
  static std::string stored_texts(const JobRun& t, const std::string& id) {
    return t.row(id, "settings") + t.row(id, "ifnull(error, '')") + [&] {
      std::string all;
      for (const auto& line : t.log(id)) all += line + "\n";
      return all;
    }();
  }
};

TEST_F(RemoteCopyJob, FolderTreesGoUpDownAndAcrossServersWhole) {
  Sshd sshd;
  Vsftpd ftpd;
  trust(sshd);
  JobRun t;
  test::ScopedEnv tmpdir("TMPDIR", t.dir.host_path("tmp"));
  t.dir.mkdir("tmp");
  make_tree(t, "tree");
  const auto original = tree_hashes(t.host("tree"));

  // Up to the SSH server.
  std::string id;
  auto up = t.run(spec::Copy{locs({t.win("tree")}), loc(sftp_url(sshd))}, &id);
  EXPECT_FALSE(up.failed) << up.text;
  EXPECT_EQ(up.text, "Copied 1 item");
  EXPECT_EQ(up.select, std::vector<std::string>{"tree"});
  EXPECT_EQ(up.refresh, std::vector<std::string>{sftp_url(sshd)});
  EXPECT_EQ(tree_hashes(sshd.data() + "/tree"), original);
  EXPECT_EQ(t.row(id, "state"), "done");
  EXPECT_EQ(t.row(id, "kind"), "copy");
  EXPECT_EQ(t.row(id, "CAST(files_total AS TEXT)"), "3");
  EXPECT_EQ(t.row(id, "CAST(files_done AS TEXT)"), "3");
  EXPECT_EQ(t.row(id, "CAST(json_extract(settings, '$.remote') AS TEXT)"), "1");
  auto rows = t.log(id);
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_NE(std::find(rows.begin(), rows.end(),
                      "copy|" + t.win("tree\\sub\\b.bin") + "|" + sftp_url(sshd, "tree/sub/b.bin") + "|ok|"),
            rows.end());
  EXPECT_FALSE(up.undoable) << "server copies keep no undo record";

  // Down again, with the password typed into the address: it is used
  // nowhere and kept nowhere.
  const std::string password = sshd.account().password;
  std::string with_password = sftp_url(sshd, "tree");
  with_password.insert(with_password.find('@'), ":" + password);
  auto down = t.run(spec::Copy{locs({with_password}), loc(t.win("down"))}, &id);
  EXPECT_FALSE(down.failed) << down.text;
  EXPECT_EQ(tree_hashes(t.host("down/tree")), original);
  EXPECT_EQ(stored_texts(t, id).find(password), std::string::npos) << stored_texts(t, id);
  EXPECT_EQ(t.row(id, "json_extract(settings, '$.sources[0]')"), sftp_url(sshd, "tree"));

  // From one server to the other, through temporary files that go again.
  auto across = t.run(spec::Copy{locs({sftp_url(sshd, "tree")}), loc(ftp_url(ftpd))}, &id);
  EXPECT_FALSE(across.failed) << across.text;
  EXPECT_EQ(tree_hashes(ftpd.root() + "/tree"), original);
  EXPECT_TRUE(test::names_starting(t.host("tmp"), "orvek-transfer-").empty());

  // And from the FTP server to this PC.
  t.dir.mkdir("down2");
  auto ftp_down = t.run(spec::Copy{locs({ftp_url(ftpd, "tree"), ftp_url(ftpd, "tree/a.txt")}), loc(t.win("down2"))}, &id);
  EXPECT_FALSE(ftp_down.failed) << ftp_down.text;
  EXPECT_EQ(ftp_down.text, "Copied 2 items");
  EXPECT_EQ(tree_hashes(t.host("down2/tree")), original);
  EXPECT_EQ(test::read_host(t.host("down2/a.txt")), "alpha");
}

TEST_F(RemoteCopyJob, AResumeAnswerAddsOnlyTheRestOfAPartialFile) {
  Sshd sshd;
  trust(sshd);
  JobRun t;
  const std::string bytes = pattern_bytes(1000, 3);
  sshd.put("r.bin", bytes);
  t.dir.write("dest/r.bin", bytes.substr(0, 400));

  std::string id = t.start(spec::Copy{locs({sftp_url(sshd, "r.bin")}), loc(t.win("dest"))});
  auto c = t.conflict(id);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->source, sftp_url(sshd, "r.bin"));
  EXPECT_EQ(c->destination, t.win("dest\\r.bin"));
  EXPECT_EQ(c->suggested_name, "r (2).bin");
  EXPECT_EQ(c->source_size, 1000u);
  EXPECT_EQ(c->destination_size, 400u);
  EXPECT_FALSE(c->source_is_folder);
  EXPECT_TRUE(c->can_resume);
  EXPECT_TRUE(test::eventually([&] { return t.row(id, "state") == "waiting_user"; }));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Resume, std::nullopt, false});
  ASSERT_TRUE(t.events->wait_finished(id));
  auto f = t.events->finished(id);
  EXPECT_FALSE(f->failed) << f->text;
  EXPECT_EQ(test::read_host(t.host("dest/r.bin")), bytes);
  EXPECT_EQ(t.row(id, "CAST(bytes_done AS TEXT)"), "600");
}

TEST_F(RemoteCopyJob, KeepBothAsksAgainForATakenNameAndRenameExistingMovesTheOldFileAside) {
  Sshd sshd;
  trust(sshd);
  JobRun t;
  const std::string bytes = pattern_bytes(5000, 8);
  sshd.put("r.bin", bytes);
  t.dir.write("dest/r.bin", "old");
  t.dir.write("dest/taken.bin", "taken");

  std::string id = t.start(spec::Copy{locs({sftp_url(sshd, "r.bin")}), loc(t.win("dest"))});
  ASSERT_TRUE(t.conflict(id, 0));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::KeepBoth, "taken.bin", false});
  auto again = t.conflict(id, 1);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->destination, t.win("dest\\taken.bin"));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::KeepBoth, "  new.bin ", false});
  ASSERT_TRUE(t.events->wait_finished(id));
  auto f = t.events->finished(id);
  EXPECT_EQ(f->text, "Copied 1 item");
  EXPECT_EQ(f->select, std::vector<std::string>{"new.bin"});
  EXPECT_EQ(test::read_host(t.host("dest/new.bin")), bytes);
  EXPECT_EQ(test::read_host(t.host("dest/r.bin")), "old");
  EXPECT_EQ(test::read_host(t.host("dest/taken.bin")), "taken");

  // On the server: the existing file steps aside to the first free name.
  t.dir.write("up/r.bin", "new");
  sshd.put("r (2).bin", "taken too");
  id = t.start(spec::Copy{locs({t.win("up\\r.bin")}), loc(sftp_url(sshd))});
  auto c = t.conflict(id);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->suggested_name, "r (3).bin");
  EXPECT_FALSE(c->can_resume) << "the file there is larger";
  answer_job(t.engine, id, reply::Answer{ConflictChoice::RenameExisting, std::nullopt, false});
  ASSERT_TRUE(t.events->wait_finished(id));
  EXPECT_EQ(orv::test::read_file(sshd.data() + "/r.bin"), "new");
  EXPECT_EQ(orv::test::read_file(sshd.data() + "/r (3).bin"), bytes);
  EXPECT_EQ(orv::test::read_file(sshd.data() + "/r (2).bin"), "taken too");
}

// A download's "Rename existing" at the top of its destination goes by the
// folder held since the start: one swapped for a link to an outside folder
// while the question waits gets nothing renamed or written outside.
TEST_F(RemoteCopyJob, RenameExistingAtTheTopOfADownloadGoesByTheHeldDestination) {
  Sshd sshd;
  trust(sshd);
  JobRun t;
  sshd.put("r.bin", "new");
  t.dir.write("dest/r.bin", "old");
  t.dir.write("outside/r.bin", "not the job's");
  const auto outside = tree_hashes(t.host("outside"));
  std::string id = t.start(spec::Copy{locs({sftp_url(sshd, "r.bin")}), loc(t.win("dest"))});
  ASSERT_TRUE(t.conflict(id));
  ASSERT_TRUE(orv::test::swap_for_link(t.host("dest"), t.host("outside")));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::RenameExisting, std::nullopt, false});
  // What is behind the link now is asked about as any item there.
  if (t.conflict(id, 1)) answer_job(t.engine, id, reply::Answer{ConflictChoice::Skip, std::nullopt, false});
  ASSERT_TRUE(t.events->wait_finished(id));
  EXPECT_EQ(tree_hashes(t.host("outside")), outside);
  EXPECT_EQ(test::read_host(t.host("dest.away/r (2).bin")), "old");
}

// The same inside a local folder a download merges into: the folder is held
// while its items are planned, so one swapped for a link to an outside
// folder while the question waits gets nothing renamed outside.
TEST_F(RemoteCopyJob, RenameExistingInsideAFolderADownloadMergesIntoGoesByTheHeldFolder) {
  Sshd sshd;
  trust(sshd);
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    JobRun t;
    sshd.put("a/sub/r.bin", "new");
    t.dir.write("dest/a/sub/r.bin", "old");
    t.dir.write("outside/r.bin", "not the job's");
    const auto outside = tree_hashes(t.host("outside"));
    const auto sources = locs({sftp_url(sshd, "a")});
    std::string id =
        move ? t.start(spec::Move{sources, loc(t.win("dest"))}) : t.start(spec::Copy{sources, loc(t.win("dest"))});
    ASSERT_TRUE(t.conflict(id));
    ASSERT_TRUE(orv::test::swap_for_link(t.host("dest/a/sub"), t.host("outside")));
    answer_job(t.engine, id, reply::Answer{ConflictChoice::RenameExisting, std::nullopt, false});
    // What is behind the link now is asked about as any item there.
    if (t.conflict(id, 1)) answer_job(t.engine, id, reply::Answer{ConflictChoice::Skip, std::nullopt, false});
    ASSERT_TRUE(t.events->wait_finished(id));
    EXPECT_EQ(tree_hashes(t.host("outside")), outside);
    EXPECT_EQ(test::read_host(t.host("dest/a/sub.away/r (2).bin")), "old");
  }
}

// A download writes its files by name in the local folders it holds: a
// folder it made, or one it merges into, swapped for a link to an outside
// folder while its files arrive gets nothing written outside, and the files
// that were to be named there fail.
TEST_F(RemoteCopyJob, ADownloadWritesThroughTheFoldersItHoldsNeverThroughALinkPutInTheirPlace) {
  Sshd sshd;
  trust(sshd);
  constexpr int kFiles = 4;
  for (int i = 0; i < kFiles; ++i) sshd.put("t/f" + std::to_string(i), pattern_bytes(3000, i + 1));
  struct Case {
    const char* name;
    bool merged;  // the local folder is there before the download
  };
  for (const Case& c : {Case{"made by the download", false}, Case{"merged into", true}}) {
    SCOPED_TRACE(c.name);
    JobRun t;
    t.dir.mkdir("dest");
    if (c.merged) t.dir.write("dest/t/keep.txt", "mine");
    t.dir.write("outside/o.txt", "not the job's");
    const auto outside = tree_hashes(t.host("outside"));
    // The swap comes as the second file is opened for writing.
    sys::FaultRule swap{"open", t.win("dest\\t\\f1"), 0, 1};
    swap.act = [&] { ASSERT_TRUE(orv::test::swap_for_link(t.host("dest/t"), t.host("outside"))); };
    sys::ScopedFault at(swap);
    std::string id;
    auto r = t.run(spec::Copy{locs({sftp_url(sshd, "t")}), loc(t.win("dest"))}, &id);
    EXPECT_TRUE(r.failed) << r.text;
    EXPECT_NE(r.text.find("A folder on its way was moved or replaced meanwhile, so nothing is written there"),
              std::string::npos)
        << r.text;
    EXPECT_NE(t.row(id, "state"), "done");
    EXPECT_EQ(tree_hashes(t.host("outside")), outside);
    if (c.merged) {
      EXPECT_EQ(test::read_host(t.host("dest/t.away/keep.txt")), "mine");
    }
  }
}

TEST_F(RemoteCopyJob, AStopInTheMiddleOfAFileLeavesTheFileItWasToReplace) {
  Sshd sshd;
  trust(sshd);
  JobRun t;
  sshd.put("big.bin", pattern_bytes(8 << 20, 6));
  t.dir.write("dest/big.bin", "mine");

  std::string id = t.start(spec::Copy{locs({sftp_url(sshd, "big.bin")}), loc(t.win("dest"))});
  ASSERT_TRUE(t.conflict(id));
  // Paused before the answer: the download holds after its first piece.
  set_job_paused(t.engine, id, true);
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Replace, std::nullopt, false});
  ASSERT_TRUE(t.events->wait([&](const std::vector<test::Recorder::Entry>& es) {
    for (const auto& e : es)
      if (const auto* p = std::get_if<event::Progress>(&e.event); p && p->id == id && p->bytes_done > 0) return true;
    return false;
  }));
  cancel_job(t.engine, id);
  ASSERT_TRUE(t.events->wait_finished(id));
  auto f = t.events->finished(id);
  EXPECT_TRUE(f->failed);
  EXPECT_EQ(f->text, "Stopped after 1 item");
  EXPECT_EQ(t.row(id, "state"), "aborted");
  EXPECT_EQ(test::read_host(t.host("dest/big.bin")), "mine");
  EXPECT_TRUE(test::names_starting(t.host("dest"), ".").empty()) << "no partial download is left";
  EXPECT_TRUE(t.log(id).empty());
}

// Stop ends a job blocked in a read of a server that keeps it waiting (a
// greeting that never ends, a download that fell silent) within moments, and
// closes its connection.
TEST_F(RemoteCopyJob, AStopEndsAJobBlockedInAReadAtOnce) {
  for (bool in_download : {false, true}) {
    orv::test::FakeFtpServer stalling({.greeting_lines = in_download ? 0u : 1u,
                                       .greeting_drip_ms = 100,
                                       .retr_stalls = in_download,
                                       .files = {{"/f.bin", pattern_bytes(100000, 1)}},
                                       .listings = {{"/", "-rw-r--r-- 1 u g 100000 Jan 01 2020 f.bin\r\n"}}});
    JobRun t;
    t.dir.mkdir("dest");
    const std::string id =
        t.start(spec::Copy{locs({"ftp://127.0.0.1:" + std::to_string(stalling.port()) + "/f.bin"}), loc(t.win("dest"))});
    ASSERT_TRUE(test::eventually([&] { return stalling.open_connections() == 1; })) << in_download;
    // In the download: once its first half arrived, the job waits for the rest.
    if (in_download) {
      ASSERT_TRUE(t.events->wait([&](const std::vector<test::Recorder::Entry>& es) {
        for (const auto& e : es)
          if (const auto* p = std::get_if<event::Progress>(&e.event); p && p->id == id && p->bytes_done > 0) return true;
        return false;
      }));
    }
    EXPECT_FALSE(t.events->finished(id)) << in_download;
    const auto stopped = std::chrono::steady_clock::now();
    cancel_job(t.engine, id);
    ASSERT_TRUE(t.events->wait_finished(id)) << in_download;
    // Not at the end of a limit (30 s for a read that makes no progress).
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(10)) << in_download;
    EXPECT_TRUE(t.events->finished(id)->failed) << in_download;
    EXPECT_EQ(t.row(id, "state"), "aborted") << in_download;
    EXPECT_TRUE(test::eventually([&] { return stalling.open_connections() == 0; })) << in_download;
    EXPECT_TRUE(test::names_starting(t.host("dest"), "").empty()) << in_download;
  }
}

TEST_F(RemoteCopyJob, WhatAServerRefusesForTooManyConnectionsIsCopiedAfterwardsOneAtATime) {
  Vsftpd ftpd(Vsftpd::Tls::None, "max_per_ip=1\n");
  JobRun t;
  for (int i = 0; i < 6; ++i) t.dir.write("many/f" + std::to_string(i) + ".bin", pattern_bytes(20000, i));
  const remote::RemoteTarget server = remote::target_of(*core::Location::parse(ftp_url(ftpd)).server());
  std::mutex m;
  std::condition_variable refused;
  int refusals = 0, uploads = 0;
  bool held = false;
  remote::set_transcript_receiver([&](remote::RemoteLogLine line) {
    std::unique_lock lock(m);
    if (line.text.find("too many connections") != std::string::npos) {
      ++refusals;
      refused.notify_all();
    }
    // An upload's line comes once its connection is back among the idle ones,
    // where the next transfer takes it instead of opening one of its own: so
    // that the job meets a refusal however its transfers are scheduled, the
    // idle connection is held here, alive, until the server has refused
    // another. While uploads are left, a transfer then has to connect.
    if (!held && refusals == 0 && line.text.find("STOR ") != std::string::npos && ++uploads < 6) {
      if (remote::SessionPtr idle = remote::take_pooled_connection(server)) {
        held = true;
        refused.wait_for(lock, std::chrono::seconds(60), [&] { return refusals > 0; });
        remote::return_pooled_connection(server, std::move(idle));
      }
    }
  });
  set_transfer_limit(4);
  std::string id;
  auto f = t.run(spec::Copy{locs({t.win("many")}), loc(ftp_url(ftpd))}, &id);
  remote::set_transcript_receiver({});
  EXPECT_FALSE(f.failed) << f.text;
  // vsftpd sets no times (no MFMT).
  EXPECT_EQ(f.text, "Copied 1 item (6 files couldn't keep their modification times there)");
  EXPECT_EQ(tree_hashes(ftpd.root() + "/many"), tree_hashes(t.host("many")));
  EXPECT_EQ(t.log(id).size(), 6u);
  std::lock_guard lock(m);
  EXPECT_GT(refusals, 0) << "the server refused the connections beyond its first";
}

TEST_F(RemoteCopyJob, ItemsAlreadyInTheDestinationGoBesideThemselvesOrStayAndNoFolderGoesIntoItself) {
  Sshd sshd;
  trust(sshd);
  JobRun t;
  sshd.put("a/r.bin", "r");
  sshd.put("a/b/inner.txt", "inner");
  const auto before = tree_hashes(sshd.data());

  std::string id;
  auto copy = t.run(spec::Copy{locs({sftp_url(sshd, "a/r.bin")}), loc(sftp_url(sshd, "a"))}, &id);
  EXPECT_EQ(copy.text, "Copied 1 item");
  EXPECT_EQ(copy.select, std::vector<std::string>{"r (2).bin"});
  EXPECT_EQ(orv::test::read_file(sshd.data() + "/a/r (2).bin"), "r");
  fs::remove(sshd.data() + "/a/r (2).bin");

  // A move onto itself would otherwise copy the file over itself and then
  // remove it; other spellings of the same folder are the same folder.
  for (const char* folder : {"a", "a/.", "./a", "b/../a", "a//"}) {
    auto move = t.run(spec::Move{locs({sftp_url(sshd, "a/r.bin")}), loc(sftp_url(sshd, folder))}, &id);
    EXPECT_EQ(move.text, "Moved 0 items") << folder;
    EXPECT_TRUE(t.log(id).empty()) << folder;
    ASSERT_EQ(orv::test::read_file(sshd.data() + "/a/r.bin"), "r") << folder;
  }

  for (auto [moving, inside] : {std::pair{false, "a/b"}, {true, "a/b"}, {true, "x/../a/./b"}, {false, "a"}}) {
    JobSpec into = moving ? JobSpec(spec::Move{locs({sftp_url(sshd, "a")}), loc(sftp_url(sshd, inside))})
                          : JobSpec(spec::Copy{locs({sftp_url(sshd, "a")}), loc(sftp_url(sshd, inside))});
    auto f = t.run(into, &id);
    EXPECT_TRUE(f.failed);
    EXPECT_EQ(f.text, moving ? "Can't move a folder into itself: a" : "Can't copy a folder into itself: a");
    EXPECT_EQ(t.row(id, "state"), "failed");
  }
  EXPECT_EQ(tree_hashes(sshd.data()), before);
}

// A server that ends a download early and calls it complete: the listing
// says 100,000 bytes, 50,000 come, then "226". The item fails, nothing takes
// the target's name, the failure is logged and nothing is counted as copied.
TEST_F(RemoteCopyJob, ADownloadCutShortIsNoCopy) {
  orv::test::FakeFtpServer fake({.files = {{"/file.bin", std::string(50000, 'f')}},
                                 .listings = {{"/", "-rw-r--r-- 1 u g 100000 Jan 01  2024 file.bin\r\n"}}});
  JobRun t;
  t.dir.mkdir("dest");
  std::string id;
  auto f = t.run(spec::Copy{locs({"ftp://u@127.0.0.1:" + std::to_string(fake.port()) + "/file.bin"}), loc(t.win("dest"))}, &id);
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(f.text, "Couldn't copy file.bin: 50000 of its 100000 bytes arrived");
  EXPECT_FALSE(fs::exists(t.host("dest/file.bin")));
  EXPECT_TRUE(test::names_starting(t.host("dest"), ".").empty()) << "no partial download is left";
  ASSERT_EQ(t.log(id).size(), 1u);
  EXPECT_TRUE(t.log(id).front().find("|failed|") != std::string::npos) << t.log(id).front();
}

// The same over SFTP: the server's STAT says 100,000 bytes and the reads end
// at 50,000 (the file shrinks while the job asks about the name it meets).
TEST_F(RemoteCopyJob, AnSftpDownloadThatEndsEarlyIsNoCopy) {
  Sshd sshd;
  trust(sshd);
  JobRun t;
  sshd.put("f.bin", pattern_bytes(100000, 3));
  t.dir.write("dest/f.bin", "mine");
  std::string id = t.start(spec::Copy{locs({sftp_url(sshd, "f.bin")}), loc(t.win("dest"))});
  ASSERT_TRUE(t.conflict(id));
  std::filesystem::resize_file(sshd.data() + "/f.bin", 50000);
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Replace, std::nullopt, false});
  ASSERT_TRUE(t.events->wait_finished(id));
  auto f = t.events->finished(id);
  EXPECT_TRUE(f->failed);
  EXPECT_EQ(f->text, "Couldn't copy f.bin: 50000 of its 100000 bytes arrived");
  EXPECT_TRUE(test::read_host(t.host("dest/f.bin")) == "mine") << "the file it was to replace stays";
}

// A download whose connection is cut after bytes moved is not sent again in
// the job's second pass: one connection, one read.
TEST_F(RemoteCopyJob, ADownloadThatMovedBytesIsNotRequeued) {
  Sshd sshd;
  orv::test::TcpRelay relay(sshd.port());
  provider->trust("127.0.0.1", relay.port(), "ssh-ed25519", sshd.host_fingerprint("ed25519"));
  JobRun t;
  sshd.put("f.bin", pattern_bytes(3 << 20, 4));
  t.dir.mkdir("dest");
  set_transfer_limit(4);
  std::mutex m;
  int reads = 0;
  remote::set_transcript_receiver([&](remote::RemoteLogLine line) {
    std::lock_guard lock(m);
    if (line.text.starts_with("READ")) ++reads;
  });
  std::string url = "sftp://" + sshd.account().user + "@127.0.0.1:" + std::to_string(relay.port()) + sshd.data() + "/f.bin";
  // The cut comes once the job has looked at the file and bytes of it have
  // arrived: the relay holds the connection after 1 MiB, and cuts it once the
  // job counts bytes done. A cut counted in bytes on the wire alone could come
  // before any reached the file on a loaded machine (the SSH library drops
  // what it holds when the socket closes), and a second try would be right.
  std::string id = t.start(spec::Copy{locs({url}), loc(t.win("dest"))});
  relay.silent_after(1 << 20);
  ASSERT_TRUE(t.events->wait([&](const auto& all) {
    for (const auto& e : all)
      if (const auto* p = std::get_if<event::Progress>(&e.event); p && p->id == id && p->bytes_done > 0) return true;
    return false;
  }));
  relay.cut_all();
  ASSERT_TRUE(t.events->wait_finished(id));
  remote::set_transcript_receiver({});
  auto f = t.events->finished(id);
  EXPECT_TRUE(f->failed);
  EXPECT_FALSE(fs::exists(t.host("dest/f.bin")));
  std::lock_guard lock(m);
  EXPECT_LE(reads, 1) << "the read was sent again";
  EXPECT_EQ(relay.connections(), 1);
}

// Every file of a server transfer that failed is counted and the first few
// named, not only the last one to fail.
TEST_F(RemoteCopyJob, EveryFailedFileIsCountedAndTheFirstFewNamed) {
  const std::string listing = "-rw-r--r-- 1 u g 1000 Jan 01  2024 part1.bin\r\n"
                              "-rw-r--r-- 1 u g 1000 Jan 01  2024 part2.bin\r\n"
                              "-rw-r--r-- 1 u g 1000 Jan 01  2024 part3.bin\r\n";
  orv::test::FakeFtpServer fake({.files = {{"/part1.bin", std::string(1000, 'a')},
                                           {"/part2.bin", std::string(500, 'b')},
                                           {"/part3.bin", std::string(500, 'c')}},
                                 .listings = {{"/", listing}}});
  JobRun t;
  t.dir.mkdir("dest");
  set_transfer_limit(1);
  const std::string server = "ftp://u@127.0.0.1:" + std::to_string(fake.port()) + "/";
  std::string id;
  auto f = t.run(spec::Copy{locs({server + "part1.bin", server + "part2.bin", server + "part3.bin"}), loc(t.win("dest"))}, &id);
  EXPECT_TRUE(f.failed);
  // The fake server gives no times (no MDTM).
  EXPECT_EQ(f.text,
            "Couldn't copy 2 items (part2.bin, part3.bin): 500 of its 1000 bytes arrived (Copied 1 item; part1.bin "
            "couldn't keep its modification time there)");
  EXPECT_EQ(test::read_host(t.host("dest/part1.bin")), std::string(1000, 'a'));
  EXPECT_TRUE(test::names_starting(t.host("dest"), ".").empty()) << "no partial download is left";
  // The record that named the downloads ahead went with the job.
  EXPECT_EQ(test::scalar(t.db.store, "SELECT CAST(count(*) AS TEXT) FROM undo_entries"), "0");
}

TEST_F(RemoteCopyJob, ADestinationThatIsNoServerAddressFailsTheJobAtOnce) {
  JobRun t;
  t.dir.write("a.txt", "a");
  std::string id;
  auto f = t.run(spec::Copy{locs({t.win("a.txt")}), loc("sftp://me:secret@:22/x")}, &id);
  EXPECT_TRUE(f.failed);
  EXPECT_EQ(f.text, "sftp://me@:22/x isn't a server's address");
  EXPECT_EQ(t.row(id, "state"), "failed");
  EXPECT_EQ(t.row(id, "error"), f.text);
  EXPECT_EQ(t.row(id, "settings").find("secret"), std::string::npos);
}

}  // namespace
}  // namespace orv::jobs
