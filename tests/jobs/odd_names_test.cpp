// Every name the host holds, through every job that takes local items: a
// folder of names a Windows path can't hold as they are (see
// support/odd_names.h) is copied, moved (on one disk and across file
// systems), deleted, recycled and restored, wiped, renamed, archived and
// extracted, compared for duplicates and for synchronisation, and sent to a
// server and back, byte for byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "core/dupes.h"
#include "core/path.h"
#include "core/sync.h"
#include "job_run.h"
#include "remote_transfer_helpers.h"
#include "support/odd_names.h"
#include "support/temp_dir.h"
#include "support/locations.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"
#include "vfs/dupe_files.h"
#include "vfs/listing.h"
#include "vfs/tools.h"

namespace orv::jobs {
namespace {

namespace fs = std::filesystem;
using test::JobRun;

// The Windows paths of the odd files in a folder, as the listing gives them.
std::vector<std::string> listed_paths(const std::string& win_folder) {
  std::vector<std::string> out;
  auto listed = vfs::list_folder(win_folder).value();
  // The names are taken as the listing spells them, so the jobs get the same paths a user's
  // selection would give.
  for (const auto& e : listed) out.push_back(core::join_path(win_folder, e.name));
  return out;
}

// Throws if the host path has no Windows form, which ends the test at once.
std::string win_of(const std::string& host) { return sys::to_windows(host).value(); }

TEST(OddNames, CopyAndMoveKeepEveryNameOnOneDiskAndAcross) {
  orv::test::OtherDisk other;
  if (!other) GTEST_SKIP() << "no second file system at /dev/shm";
  struct Case {
    const char* what;
    // With across, the destination is on the other file system, where a move can't be a plain
    // rename. With each_file, the sources are the files inside "odd" rather than the folder
    // itself.
    bool move, across, each_file;
  } cases[] = {
      {"copy the folder", false, false, false}, {"copy each file", false, false, true},
      {"move the folder", true, false, false},  {"move each file", true, false, true},
      {"copy across", false, true, false},      {"move across", true, true, false},
      {"move each across", true, true, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    JobRun t;
    // The temp folder might itself lie on the second file system. The across rows would then
    // repeat the one-disk rows, so that stops the test.
    ASSERT_TRUE(!c.across || orv::test::on_other_file_systems(t.dir.host(), other.host()));
    orv::test::write_odd_files(t.host("src/odd"));
    // The number keeps destinations apart: the other disk lives through all rounds, unlike t, so a
    // shared "dest" there would still hold the files of an earlier round.
    std::string dest_host = (c.across ? other.host() : t.dir.host()) + "/dest" + std::to_string(n++);
    ASSERT_TRUE(fs::create_directories(dest_host));
    // Single files need "odd" to be there already, while a folder source brings it along. Either
    // way the files end up in dest/odd, so one check serves all rows.
    if (c.each_file) fs::create_directories(dest_host + "/odd");
    std::vector<std::string> sources =
        c.each_file ? listed_paths(t.win("src\\odd")) : std::vector<std::string>{t.win("src\\odd")};
    std::string dest = win_of(c.each_file ? dest_host + "/odd" : dest_host);
    JobSpec spec = c.move ? JobSpec(spec::Move{locs(sources), loc(dest)}) : JobSpec(spec::Copy{locs(sources), loc(dest)});
    auto f = t.run(spec);
    EXPECT_FALSE(f.failed) << f.text;
    EXPECT_TRUE(orv::test::holds_odd_files(dest_host + "/odd"));
    if (c.move)
      EXPECT_TRUE(orv::test::host_names_in(t.host("src/odd")).empty());
    else
      EXPECT_TRUE(orv::test::holds_odd_files(t.host("src/odd")));
    if (c.each_file) {  // the names to select are the listed ones
      std::vector<std::string> listed;
      for (const auto& p : sources) listed.push_back(core::path_leaf_name(p));
      // Both sides are sorted because the order of the selection isn't part of what is tested.
      std::sort(listed.begin(), listed.end());
      std::sort(f.select.begin(), f.select.end());
      EXPECT_EQ(f.select, listed);
    }
  }
}

// Points the trash at a folder inside the run's own temp folder, so recycling doesn't touch the
// user's. The base class's dir is built before this member and destroyed after it, so the path is
// valid for as long as the variable is set.
struct TrashRun : JobRun {
  test::ScopedEnv data{"XDG_DATA_HOME", dir.host_path("xdg")};
};

TEST(OddNames, DeleteRecycleRestoreAndWipeTakeEveryName) {
  {
    JobRun t;
    orv::test::write_odd_files(t.host("odd"));
    auto f = t.run(spec::Delete{locs(listed_paths(t.win("odd")))});
    EXPECT_FALSE(f.failed) << f.text;
    EXPECT_TRUE(orv::test::host_names_in(t.host("odd")).empty());
  }
  {
    TrashRun t;
    orv::test::write_odd_files(t.host("odd"));
    std::string id;
    auto f = t.run(spec::Recycle{locs(listed_paths(t.win("odd")))}, &id);
    EXPECT_FALSE(f.failed) << f.text;
    EXPECT_TRUE(orv::test::host_names_in(t.host("odd")).empty());
    // Undoing the recycle job is the restore: the files must come back under their old names with
    // their old content.
    auto u = t.undo_last();
    EXPECT_FALSE(u.failed) << u.text;
    EXPECT_TRUE(orv::test::holds_odd_files(t.host("odd")));
  }
  // Wiping the folder must remove the folder too, so its parent "w" is checked for being empty.
  // Wiping the files leaves "odd" in place with nothing in it.
  for (bool whole_folder : {true, false}) {
    JobRun t;
    orv::test::write_odd_files(t.host("w/odd"));
    std::vector<std::string> paths = whole_folder ? std::vector<std::string>{t.win("w\\odd")} : listed_paths(t.win("w\\odd"));
    auto f = t.run(spec::Wipe{locs(paths)});
    EXPECT_FALSE(f.failed) << f.text;
    EXPECT_TRUE(orv::test::host_names_in(t.host(whole_folder ? "w" : "w/odd")).empty()) << whole_folder;
  }
}

TEST(OddNames, RenameKeepsTheBytesOfWhatStays) {
  JobRun t;
  orv::test::write_odd_files(t.host("odd"));
  std::vector<PathPair> pairs;
  for (const auto& p : listed_paths(t.win("odd"))) {
    // A name the rename gives: the stored name with a prefix, cut to fit.
    std::string host = sys::name_to_host(core::path_leaf_name(p));
    // The cut counts bytes, and 255 is the usual limit for one name on a Linux file system. The
    // prefix adds 4, so a stored name of 255 bytes loses its last 4, and one of 251 or fewer is
    // kept whole.
    std::string renamed = ("new " + host).substr(0, 255);
    // The job takes Windows names, so the new host name is turned back into that form.
    pairs.push_back({p, core::join_path(t.win("odd"), sys::name_from_host(renamed))});
  }
  std::string id;
  auto f = t.run(spec::Rename{loc_pairs(pairs)}, &id);
  EXPECT_FALSE(f.failed) << f.text;
  std::vector<std::string> want;
  // Built from the known host bytes and not from the listing, so an error in the name conversion
  // can't hide by being on both sides.
  for (const auto& n : orv::test::odd_names()) want.push_back(("new " + n.host).substr(0, 255));
  std::sort(want.begin(), want.end());
  EXPECT_EQ(orv::test::host_names_in(t.host("odd")), want);
  auto u = t.undo_last();
  EXPECT_FALSE(u.failed) << u.text;
  EXPECT_TRUE(orv::test::holds_odd_files(t.host("odd")));
}

TEST(OddNames, ArchiveJobsThenExtractJobsGiveEveryFileBack) {
  for (auto [file, kind] : {std::pair{"o.zip", vfs::ArchiveKind::Zip}, std::pair{"o.7z", vfs::ArchiveKind::SevenZ},
                            std::pair{"o.tar", vfs::ArchiveKind::Tar}}) {
    SCOPED_TRACE(file);
    JobRun t;
    orv::test::write_odd_files(t.host("odd"));
    // The folder itself is archived, so its files come out under "out/odd".
    auto made = t.run(spec::Archive{locs({t.win("odd")}), loc(t.win(file)), std::nullopt, 1, kind});
    // Stops here on failure, since the extraction below needs the archive.
    ASSERT_FALSE(made.failed) << made.text;
    auto out = t.run(spec::Extract{loc(t.win(file)), {}, loc(t.win("out"))});
    ASSERT_FALSE(out.failed) << out.text;
    EXPECT_TRUE(orv::test::holds_odd_files(t.host("out/odd")));
  }
}

TEST(OddNames, DuplicatesAndSyncComparisonPairEveryName) {
  JobRun t;
  orv::test::write_odd_files(t.host("a/odd"));
  orv::test::write_odd_files(t.host("b/odd"));
  std::vector<core::DupeFile> files;
  std::vector<core::SyncItem> left, right;
  // The files of both folders go into one list for the duplicate search, and also into a left or
  // right list for the sync comparison.
  for (const char* side : {"a\\odd", "b\\odd"}) {
    auto listed = vfs::list_folder(t.win(side)).value();
    for (const auto& e : listed) {
      core::DupeFile d;
      d.path = core::join_path(t.win(side), e.name);
      d.name = e.name;
      d.size = e.size;
      files.push_back(d);
      (side[0] == 'a' ? left : right).push_back({e.name, e.size, e.modified, false});
    }
  }
  auto sets = core::find_duplicates(
      files, core::DupeMatch::Contents, [](const core::DupeFile& f) { return vfs::file_head_hash(f.path); },
      [](const core::DupeFile& a, const core::DupeFile& b) { return vfs::same_file_content(a.path, b.path); });
  // One set for each name, holding the file from "a" and its twin from "b". This relies on the odd
  // files differing from each other in content; two alike would merge into a set of four.
  ASSERT_EQ(sets.size(), orv::test::odd_names().size());
  for (const auto& s : sets) {
    ASSERT_EQ(s.size(), 2u);
    // A set holds indexes into files, not the files themselves.
    EXPECT_EQ(files[s[0]].name, files[s[1]].name);
  }
  core::SyncOptions options;
  options.method = core::SyncMethod::Contents;
  size_t tested = 0;
  // Called with names relative to the two folders, which are joined back to full paths here.
  auto rows = core::compare_for_sync(left, right, options, [&](std::string_view rel, std::string_view right_rel) {
    ++tested;
    return vfs::same_file_content(core::join_path(t.win("a\\odd"), rel), core::join_path(t.win("b\\odd"), right_rel));
  });
  ASSERT_EQ(rows.size(), orv::test::odd_names().size());
  for (const auto& r : rows) EXPECT_EQ(r.action, core::SyncAction::Nothing) << sys::display_name(r.path);
  // One content check for each pair shows that "nothing to do" came from reading the files, not
  // from equal sizes and times.
  EXPECT_EQ(tested, orv::test::odd_names().size());
}

// The texts a job shows hold the names' real characters.
TEST(OddNames, JobTextsShowTheRealCharacters) {
  JobRun t;
  // The byte \xe9 on its own isn't valid UTF-8, so texts show it as U+FFFD. The colon is real on
  // the host but can't stand in a Windows name, so it must be shown as itself and not in its
  // stored form.
  t.dir.write("12:30 caf\xe9.txt", "x");
  std::string path = sys::to_windows(t.host("12:30 caf\xe9.txt")).value();
  std::string id;
  // The same source is renamed twice. The first rename takes the file away, so the second fails
  // and its text has to name it. The title counts pairs, hence 2 items.
  auto f = t.run(spec::Rename{loc_pairs({{path, core::join_path(t.dir.win(), "x")}, {path, core::join_path(t.dir.win(), "y")}})}, &id);
  EXPECT_TRUE(f.failed);
  EXPECT_NE(f.text.find("12:30 caf\uFFFD.txt"), std::string::npos) << f.text;
  EXPECT_EQ(f.title, "Renaming 2 items");
  // Renamed away by now: the copy asks about its source, and stops.
  auto one = t.run_answering(spec::Copy{locs({path}), loc(t.dir.win() + "\\sub")}, FailureChoice::Stop);
  EXPECT_EQ(one.title, "Copying 1 item to sub");
  auto ext = t.run(spec::Extract{loc(path), {}, loc(t.dir.win())});
  // The source is gone by now, so only the title is checked, not the outcome.
  EXPECT_EQ(ext.title, "Extracting 12:30 caf\uFFFD.txt");
}

// A walk that can't list a folder doesn't answer success: the folder is named.
TEST(OddNames, WalksNameAFolderTheyCantList) {
  struct TrashedRun : JobRun {
    test::ScopedEnv data{"XDG_DATA_HOME", dir.host_path("xdg")};
  };
  TrashedRun t;
  t.dir.write("w/a.tmp", "a");
  t.dir.write("w/12:30 shut/b.tmp", "b");
  std::string shut = sys::to_windows(t.host("w/12:30 shut")).value();
  // Only listing this one subfolder is refused; "w" itself can still be listed.
  sys::ScopedFault refused({"list", shut, sys::ERROR_ACCESS_DENIED, -1});
  std::string id;
  auto attrs = t.run(spec::Attributes{AttrChange{sys::FILE_ATTRIBUTE_ARCHIVE, 0, {}, {}, true}, locs({t.win("w")})}, &id);
  // The job has to fail even though other items could be changed, and the text must say which
  // folder was left out.
  EXPECT_TRUE(attrs.failed) << attrs.text;
  EXPECT_NE(attrs.text.find("12:30 shut"), std::string::npos) << attrs.text;
  auto by_name = t.run(spec::DeleteByName{locs({t.win("w")}), "*.tmp"});
  EXPECT_TRUE(by_name.failed) << by_name.text;
  EXPECT_NE(by_name.text.find("12:30 shut"), std::string::npos) << by_name.text;
  // The refused folder doesn't hold up the rest: the match that could be reached is deleted
  // although the job reports failure.
  EXPECT_FALSE(fs::exists(t.host("w/a.tmp")));
}

// An item whose name is longer than the host allows is named in the final
// text, and the job doesn't end as done.
TEST(OddNames, ANameTooLongForTheHostIsReportedByName) {
  JobRun t;
  // This makes 5 + 300 + 4 = 309 bytes, past the 255 that one name may have.
  std::string too_long = "long:" + std::string(300, 'y') + ".txt";
  // Python builds the archive because such a file can't be created on the host to be packed. The
  // PAX format can store a name of this length.
  ASSERT_TRUE(orv::test::python(t.dir.host(), "import tarfile, io\nwith tarfile.open('t.tar', 'w', format=tarfile.PAX_FORMAT) as t:\n"
                                              "    for n, d in [('ok.txt', b'ok'), ('" + too_long + "', b'long')]:\n"
                                              "        i = tarfile.TarInfo(n); i.size = len(d); t.addfile(i, io.BytesIO(d))"));
  auto f = t.run(spec::Extract{loc(t.win("t.tar")), {}, loc(t.win("out"))});
  // Either a failure or a warning will do, as long as the job doesn't end as a plain success.
  EXPECT_TRUE(f.failed || f.warning) << f.text;
  // Looks for just the start of the name, so a text that shortens it still passes.
  EXPECT_NE(f.text.find("long:yyyy"), std::string::npos) << f.text;
  // The entry that fits is extracted all the same.
  EXPECT_EQ(orv::test::read_file(t.host("out/ok.txt")), "ok");
}

class OddNamesOnAServer : public test::ServerJobTest {};

// Names a server can hold go up and come back byte for byte; a name the
// server can't take is reported by name and the job doesn't claim success.
TEST_F(OddNamesOnAServer, UploadAndDownloadKeepTheBytes) {
  orv::test::Sshd sshd;
  trust(sshd);
  JobRun t;
  // Temporary files of the transfer stay inside the run's folder, which is created on the next
  // line, before any job starts.
  test::ScopedEnv tmpdir("TMPDIR", t.dir.host_path("tmp"));
  t.dir.mkdir("tmp");
  std::vector<std::string> server_safe;
  // Names with a backslash or a tab are left out here; a backslash name gets its own check at the
  // end.
  for (const auto& n : orv::test::odd_names())
    if (n.host.find_first_of("\\\t") == std::string::npos) server_safe.push_back(n.host);
  // Guards against the filter leaving too few names for the test to mean anything.
  ASSERT_GE(server_safe.size(), 7u);
  for (const auto& n : server_safe) t.dir.write("up/" + n, orv::test::odd_content(n));
  sshd.mkdir("odd");
  auto up = t.run(spec::Copy{locs(listed_paths(t.win("up"))), loc(sftp_url(sshd, "odd"))});
  EXPECT_FALSE(up.failed) << up.text;
  std::sort(server_safe.begin(), server_safe.end());
  // Compared on the server's disk by host bytes, so a name changed on the way up can't be masked
  // by changing back on the way down.
  EXPECT_EQ(orv::test::host_names_in(sshd.data() + "/odd"), server_safe);
  for (const auto& n : server_safe)
    EXPECT_EQ(orv::test::read_file(sshd.data() + "/odd/" + n), orv::test::odd_content(n)) << n;

  // The folder back down: its listing's names become local names.
  t.dir.mkdir("down");
  // The source is the folder, so it arrives as "down/odd".
  auto down = t.run(spec::Copy{locs({sftp_url(sshd, "odd")}), loc(t.win("down"))});
  EXPECT_FALSE(down.failed) << down.text;
  EXPECT_EQ(orv::test::host_names_in(t.host("down/odd")), server_safe);
  for (const auto& n : server_safe) EXPECT_EQ(orv::test::read_file(t.host("down/odd/" + n)), orv::test::odd_content(n)) << n;

  // On the host this is one file whose name contains a backslash, not a file in a folder "back".
  t.dir.write("bad/back\\slash.txt", "b");
  auto refused = t.run(spec::Copy{locs(listed_paths(t.win("bad"))), loc(sftp_url(sshd, "sub"))});
  EXPECT_TRUE(refused.failed || refused.warning) << refused.text;
  EXPECT_NE(refused.text.find("back\\slash.txt"), std::string::npos) << refused.text;
}

}  // namespace
}  // namespace orv::jobs
