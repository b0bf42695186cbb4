// Move jobs with servers, end to end against the real servers: a rename
// within one server, originals removed only for what was moved and folders
// only once empty, unsafe names from a listing, and local originals going
// to the Recycle Bin.
#include <gtest/gtest.h>

#include <filesystem>

#include "job_run.h"
#include "remote_transfer_helpers.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"
#include "support/locations.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using orv::test::Sshd;
using orv::test::Vsftpd;
using test::JobRun;
using test::tree_hashes;

using RemoteMoveJob = test::ServerJobTest;

// The exact log is what proves the rename: two named items give two rows, and inside.txt has none
// of its own, so the folder has to travel as a whole with its contents.
TEST_F(RemoteMoveJob, WithinOneServerAMoveIsOneRename) {
  Sshd sshd;
  trust(sshd);
  JobRun t;
  sshd.put("a/f.txt", "f");
  sshd.put("a/folder/inside.txt", "inside");
  sshd.mkdir("b");
  std::string id;
  auto f = t.run(spec::Move{locs({sftp_url(sshd, "a/f.txt"), sftp_url(sshd, "a/folder")}), loc(sftp_url(sshd, "b"))}, &id);
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Moved 2 items");
  EXPECT_EQ(t.log(id), (std::vector<std::string>{
                           "move|" + sftp_url(sshd, "a/f.txt") + "|" + sftp_url(sshd, "b/f.txt") + "|ok|",
                           "move|" + sftp_url(sshd, "a/folder") + "|" + sftp_url(sshd, "b/folder") + "|ok|"}));
  EXPECT_EQ(orv::test::read_file(sshd.data() + "/b/folder/inside.txt"), "inside");
  EXPECT_TRUE(fs::is_empty(sshd.data() + "/a"));
  // The destination comes first, then the folder the items left. That folder is listed once
  // although both items came from it.
  EXPECT_EQ(f.refresh, (std::vector<std::string>{sftp_url(sshd, "b"), sftp_url(sshd, "a")}));
}

TEST_F(RemoteMoveJob, FromAServerOnlyWhatWasMovedGoesAndFoldersOnlyWhenEmpty) {
  Sshd sshd;
  trust(sshd);
  JobRun t;
  sshd.put("d/one.txt", "1");
  sshd.put("d/sub/two.txt", "2");
  sshd.put("d/sub/deeper/three.txt", "3");
  // The hashes have to be taken before the job runs, because a successful move leaves no source
  // tree to compare with.
  const auto moved = tree_hashes(sshd.data() + "/d");
  // The destination folder isn't made beforehand here, and the tree still has to arrive under
  // dest/d.
  auto f = t.run(spec::Move{locs({sftp_url(sshd, "d")}), loc(t.win("dest"))});
  EXPECT_FALSE(f.failed) << f.text;
  EXPECT_EQ(f.text, "Moved 1 item");
  EXPECT_EQ(tree_hashes(t.host("dest/d")), moved);
  EXPECT_FALSE(fs::exists(sshd.data() + "/d")) << "emptied folders go, deepest first";

  // A file answered with skip keeps its folder, and every folder above it.
  sshd.put("e/keep.txt", "server's");
  sshd.put("e/go.txt", "go");
  sshd.put("e/sub/x.txt", "x");
  // This makes dest/e exist already, so the two folders are merged. Only keep.txt is on both
  // sides, which makes it the one file that raises a conflict.
  t.dir.write("dest/e/keep.txt", "mine");
  // The job is started without waiting for its end, since it stops at the conflict until the test
  // answers it.
  std::string id = t.start(spec::Move{locs({sftp_url(sshd, "e")}), loc(t.win("dest"))});
  ASSERT_TRUE(t.conflict(id));
  answer_job(t.engine, id, reply::Answer{ConflictChoice::Skip, std::nullopt, false});
  ASSERT_TRUE(t.events->wait_finished(id));
  // The count goes by the item named in the job, so e counts as 1 although keep.txt stayed behind.
  EXPECT_EQ(t.events->finished(id)->text, "Moved 1 item");
  EXPECT_EQ(orv::test::read_file(sshd.data() + "/e/keep.txt"), "server's");
  EXPECT_EQ(test::read_host(t.host("dest/e/keep.txt")), "mine");
  EXPECT_FALSE(fs::exists(sshd.data() + "/e/go.txt"));
  EXPECT_FALSE(fs::exists(sshd.data() + "/e/sub")) << "a folder emptied by the move goes";
  EXPECT_EQ(test::read_host(t.host("dest/e/sub/x.txt")), "x");
}

TEST_F(RemoteMoveJob, AnUnsafeNameInAListingFailsItsFolderAndNeverSteersARemoval) {
  Sshd sshd;
  trust(sshd);
  JobRun t;
  sshd.put("u/ok.txt", "ok");
  // On the Linux host a backslash is an ordinary character, so this is one file directly in u.
  // Read as a Windows path, the same name would climb two folders up from the destination.
  sshd.put("u/..\\..\\evil.txt", "evil");
  // The colon is harmless on the host as well, but on Windows C:x means a path on drive C. It sits
  // one level down, so names in subfolders are covered too.
  sshd.put("u/deep/C:x", "drive");
  t.dir.mkdir("dest");
  std::string id;
  auto f = t.run(spec::Move{locs({sftp_url(sshd, "u")}), loc(t.win("dest"))}, &id);
  EXPECT_TRUE(f.failed);
  // Only the start and the end of the text are checked. Two names are unusable, and the test
  // doesn't depend on which of them the job meets first.
  EXPECT_TRUE(f.text.starts_with("Couldn't move u: The name ")) << f.text;
  EXPECT_TRUE(f.text.ends_with(" can't be used here")) << f.text;
  EXPECT_EQ(t.row(id, "state"), "failed");
  bool logged = false;
  // The failed row may stand anywhere in the log, since ok.txt can have a row of its own before or
  // after it.
  for (const auto& line : t.log(id)) logged |= line.find("|failed|The name ") != std::string::npos;
  EXPECT_TRUE(logged);
  // Nothing was written outside the destination, and the server keeps the
  // folder with the names that couldn't be taken.
  for (const auto& [rel, hash] : tree_hashes(t.dir.host()))
    EXPECT_TRUE(rel.starts_with("dest")) << rel;
  EXPECT_EQ(orv::test::read_file(sshd.data() + "/u/..\\..\\evil.txt"), "evil");
  EXPECT_TRUE(fs::exists(sshd.data() + "/u"));
}

TEST_F(RemoteMoveJob, FromThisPcTheOriginalsGoToTheRecycleBin) {
  Vsftpd ftpd;
  JobRun t;
  // The Recycle Bin is kept below XDG_DATA_HOME here, so this must be set before the job runs. It
  // puts recycled files in the test's own folder, where they can be looked up under
  // xdg/Trash/files.
  test::ScopedEnv trash("XDG_DATA_HOME", t.dir.host_path("xdg"));
  t.dir.write("src/m/a.txt", "a");
  t.dir.write("src/m/sub/b.txt", "b");
  t.dir.write("src/single.txt", "single");
  const auto before = tree_hashes(t.host("src/m"));
  // Two items are named but they hold three files: a.txt, sub/b.txt and single.txt. The finished
  // text therefore speaks of 2 items and 3 files.
  auto f = t.run(spec::Move{locs({t.win("src\\m"), t.win("src\\single.txt")}), loc(ftp_url(ftpd))});
  EXPECT_FALSE(f.failed) << f.text;
  // vsftpd sets no times (no MFMT).
  EXPECT_EQ(f.text, "Moved 2 items (3 files couldn't keep their modification times there)");
  EXPECT_EQ(tree_hashes(ftpd.root() + "/m"), before);
  EXPECT_EQ(orv::test::read_file(ftpd.root() + "/single.txt"), "single");
  EXPECT_TRUE(fs::is_empty(t.host("src")));
  EXPECT_EQ(f.refresh, (std::vector<std::string>{ftp_url(ftpd), t.win("src")}));
  EXPECT_TRUE(fs::exists(t.host("xdg/Trash/files/single.txt")));

  // A file that can't be read stays, and so do its folders; the rest goes.
  t.dir.write("src/n/a.txt", "a");
  t.dir.write("src/n/sub/b.txt", "b");
  // The refusal comes from this fault on opening b.txt and not from the file's permissions, which
  // lets the test still read the file through its host path afterwards.
  sys::ScopedFault unreadable({"open", t.win("src\\n\\sub\\b.txt"), sys::ERROR_ACCESS_DENIED, -1});
  std::string id;
  f = t.run(spec::Move{locs({t.win("src\\n")}), loc(ftp_url(ftpd))}, &id);
  EXPECT_TRUE(f.failed);
  EXPECT_TRUE(f.text.starts_with("Couldn't move b.txt: ")) << f.text;
  // With the folder n unfinished, the count falls back to what got through inside it: a.txt is the
  // 1 item.
  EXPECT_TRUE(f.text.ends_with(" (Moved 1 item; a.txt couldn't keep its modification time there)")) << f.text;
  EXPECT_EQ(t.row(id, "state"), "failed");
  EXPECT_EQ(test::read_host(t.host("src/n/sub/b.txt")), "b");
  EXPECT_FALSE(fs::exists(t.host("src/n/a.txt")));
  EXPECT_EQ(orv::test::read_file(ftpd.root() + "/n/a.txt"), "a");
  EXPECT_FALSE(fs::exists(ftpd.root() + "/n/sub/b.txt"));
}

}  // namespace
}  // namespace orv::jobs
