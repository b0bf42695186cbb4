#include "vfs/archive_extract.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "support/folder_swap.h"
#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "sys/test_hooks.h"
#include "tools.h"
#include "vfs/archive_list.h"
#include "vfs/archive_create.h"
#include "vfs/archive_kind.h"
#include "vfs/test_hooks.h"

namespace orv::vfs {

void PrintTo(const ExtractFailure& f, std::ostream* os) { *os << "{" << f.path << ": " << f.message << "}"; }

namespace {

namespace fs = std::filesystem;
using test::python;
using test::sh;

OnFile count_files(std::vector<std::string>& seen, int stop_at = -1) {
  return [&seen, stop_at](std::string_view name, uint64_t) {
    if (static_cast<int>(seen.size()) == stop_at) return false;
    seen.emplace_back(name);
    return true;
  };
}

// Everything below a host folder, as relative paths ("a/x.txt", "a/", a link
// as "a/l -> target"), links never followed.
std::vector<std::string> tree(const std::string& root) {
  std::vector<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = e.path().lexically_relative(root).string();
    if (e.is_symlink()) rel += " -> " + fs::read_symlink(e.path()).string();
    else if (e.is_directory()) rel += "/";
    out.push_back(std::move(rel));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The permission bits of a host item (not through a link).
unsigned mode_of(const std::string& host_path) {
  struct stat st {};
  if (::lstat(host_path.c_str(), &st) != 0) return 0xFFFF;
  return st.st_mode & 07777;
}

// The process's umask.
unsigned current_umask() {
  mode_t u = ::umask(022);
  ::umask(u);
  return u;
}

TEST(Extract, EverythingThenAgainUnderFreshNames) {
  test::TempDir dir;
  ASSERT_TRUE(python(dir.host(), "import zipfile\nz = zipfile.ZipFile('t.zip', 'w')\n"
                                 "z.writestr('a/x.txt', 'xx')\nz.writestr('b.txt', 'b')\nz.close()"));
  dir.mkdir("out");
  std::vector<std::string> seen;
  auto r = extract_archive_items(dir.win_path("t.zip"), {}, dir.win_path("out"), count_files(seen));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->top_targets, (std::vector<std::string>{dir.win_path("out\\a"), dir.win_path("out\\b.txt")}));
  EXPECT_EQ(r->extracted, 2u);
  EXPECT_TRUE(r->failures.empty());
  EXPECT_EQ(test::read_file(dir.host_path("out/a/x.txt")), "xx");
  EXPECT_EQ(seen, (std::vector<std::string>{"x.txt", "b.txt"}));

  auto again = extract_archive_items(dir.win_path("t.zip"), {"\\a", "b.txt", "missing.txt"}, dir.win_path("out"), {});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->top_targets, (std::vector<std::string>{dir.win_path("out\\a (2)"), dir.win_path("out\\b (2).txt")}));
  EXPECT_EQ(again->failures, (std::vector<ExtractFailure>{{"missing.txt", "isn't in the archive"}}));
  EXPECT_EQ(test::read_file(dir.host_path("out/b.txt")), "b");
  EXPECT_EQ(test::read_file(dir.host_path("out/a (2)/x.txt")), "xx");
}

TEST(Extract, SameNamesInOneSelectionGetTheirOwnTargets) {
  test::TempDir dir;
  ASSERT_TRUE(python(dir.host(), "import zipfile\nz = zipfile.ZipFile('t.zip', 'w')\n"
                                 "z.writestr('a/x.txt', 'one')\nz.writestr('b/x.txt', 'two')\nz.close()"));
  auto r = extract_archive_items(dir.win_path("t.zip"), {"a\\x.txt", "b\\x.txt"}, dir.win_path("out"), {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->top_targets, (std::vector<std::string>{dir.win_path("out\\x.txt"), dir.win_path("out\\x (2).txt")}));
  EXPECT_EQ(test::read_file(dir.host_path("out/x.txt")), "one");
  EXPECT_EQ(test::read_file(dir.host_path("out/x (2).txt")), "two");
}

// A selected item is the entry of exactly its path, else the first whose
// path differs from it in the case of ASCII letters only; it takes the
// entries below that spelling alone. Names that only begin like it, or
// differ in the case of other letters, stay behind.
TEST(Extract, SelectedItemsTakeTheirOwnSpelling) {
  test::TempDir dir;
  ASSERT_TRUE(python(dir.host(), "import zipfile\nz = zipfile.ZipFile('t.zip', 'w')\n"
                                 "for n in ['Dir/a.txt', 'Dirx/c.txt', 'dir/sub/b.txt', '\u00c9t\u00e9/x.txt',\n"
                                 "          'Note.TXT', '\u00c9T\u00c9/y.txt', 'other/z.txt']:\n"
                                 "    z.writestr(n, n)\nz.close()"));
  auto r = extract_archive_items(dir.win_path("t.zip"), {"DIR", "dir", "\u00c9t\u00e9", "note.txt", "\u00e9t\u00e9"},
                                 dir.win_path("out"), {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->failures, (std::vector<ExtractFailure>{{"\u00e9t\u00e9", "isn't in the archive"}}));
  EXPECT_EQ(tree(dir.host_path("out")),
            (std::vector<std::string>{"Dir/", "Dir/a.txt", "Note.TXT", "dir/", "dir/sub/", "dir/sub/b.txt",
                                      "\u00c9t\u00e9/", "\u00c9t\u00e9/x.txt"}));
  EXPECT_EQ(test::read_file(dir.host_path("out/dir/sub/b.txt")), "dir/sub/b.txt");
}

// Names that differ only in letter case come out each under its own name,
// from archives of each tool; a name stored twice gives its later entry and
// leaves the other spelling alone.
TEST(Extract, EveryLetterCaseComesOutUnderItsOwnName) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "mkdir -p src/dir src/DIR && printf lower > src/x.txt && printf UPPER > src/X.txt && "
                             "printf a > src/dir/a && printf b > src/DIR/b && "
                             "tar -cf case.tar -C src x.txt X.txt dir DIR && "
                             "bsdtar -czf case.tar.gz -C src x.txt X.txt dir DIR && "
                             "(cd src && zip -qr ../case.zip x.txt X.txt dir DIR && 7zz a -bd ../case.7z x.txt X.txt dir DIR) && "
                             "mkdir s1 s2 s3 && printf first > s1/same.txt && printf second > s2/same.txt && "
                             "printf third > s3/Same.txt && tar -cf same.tar -C s1 same.txt && "
                             "tar -rf same.tar -C s2 same.txt && tar -rf same.tar -C s3 Same.txt"));
  for (const char* name : {"case.tar", "case.tar.gz", "case.zip", "case.7z"}) {
    auto listed = list_archive(dir.win_path(name));
    ASSERT_TRUE(listed) << name;
    std::vector<std::string> paths;
    for (const auto& e : *listed) paths.push_back(e.path + (e.is_dir ? "/" : ""));
    EXPECT_EQ(paths, (std::vector<std::string>{"DIR/", "dir/", "dir\\a", "DIR\\b", "X.txt", "x.txt"})) << name;
    const std::string out = std::string("out_") + name;
    auto r = extract_archive_items(dir.win_path(name), {}, dir.win_path(out), {});
    ASSERT_TRUE(r) << name << ": " << r.error();
    EXPECT_TRUE(r->failures.empty()) << name;
    EXPECT_EQ(r->extracted, 4u) << name;
    EXPECT_EQ(tree(dir.host_path(out)), (std::vector<std::string>{"DIR/", "DIR/b", "X.txt", "dir/", "dir/a", "x.txt"}))
        << name;
    EXPECT_EQ(test::read_file(dir.host_path(out + "/x.txt")), "lower") << name;
    EXPECT_EQ(test::read_file(dir.host_path(out + "/X.txt")), "UPPER") << name;
    // One spelling chosen takes only what is below it.
    auto one = extract_archive_items(dir.win_path(name), {"DIR"}, dir.win_path(out + "_DIR"), {});
    ASSERT_TRUE(one) << name;
    EXPECT_EQ(tree(dir.host_path(out + "_DIR")), (std::vector<std::string>{"DIR/", "DIR/b"})) << name;
  }
  auto r = extract_archive_items(dir.win_path("same.tar"), {}, dir.win_path("out_same"), {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->failures.empty());
  EXPECT_EQ(tree(dir.host_path("out_same")), (std::vector<std::string>{"Same.txt", "same.txt"}));
  EXPECT_EQ(test::read_file(dir.host_path("out_same/same.txt")), "second");
  EXPECT_EQ(test::read_file(dir.host_path("out_same/Same.txt")), "third");
}

// Zip slip, absolute names and device names write nothing outside; a link
// is made as stored, after everything else, and nothing is ever written
// through one: a file stored below a link of the same archive goes into a
// real folder and the link, whose name that folder then holds, is named; a
// link below a link isn't made; a later archive never writes through a link
// an earlier one made.
TEST(Extract, HostileArchivesWriteNothingOutside) {
  test::TempDir dir;
  ASSERT_TRUE(python(dir.host(),
                     "import zipfile\nz = zipfile.ZipFile('evil.zip', 'w')\n"
                     "for n in ['../escape.txt', '/abs.txt', 'C:/drive.txt', 'a/../../up.txt', 'CON', 'ok/nul.txt', 'ok/fine.txt']:\n"
                     "    z.writestr(n, 'bad')\n"
                     "i = zipfile.ZipInfo('link')\ni.create_system = 3\ni.external_attr = (0o120777 << 16)\nz.writestr(i, '/etc')\n"
                     "z.writestr('link/passwd', 'pwned')\nz.close()"));
  dir.mkdir("outside");
  ASSERT_TRUE(sh(dir.host() + "/outside", "ln -s /etc etclink && mkdir t && ln -s ../.. t/up && "
                                          "bsdtar -cf ../evil.tar etclink t/up && "
                                          "printf pwned > payload && bsdtar -cf ../evil2.tar -s ',^payload,etclink/x,' payload && "
                                          "bsdtar -cf ../evil3.tar -s ',^payload,etclink/x,' etclink payload && "
                                          "mkdir -p u/l && ln -s x u/l/l2 && "
                                          "bsdtar -cf ../evil4.tar -s ',^etclink$,l,' etclink -C u l/l2 && "
                                          "rm -r etclink t payload u"));
  struct Case {
    const char* archive;
    const char* into;
    std::vector<std::string> tree;
    std::vector<ExtractFailure> failures;  // among the failures
  };
  const std::vector<Case> cases = {
      {"evil.zip", "zip",
       {"C:/", "C:/drive.txt", "abs.txt", "link/", "link/passwd", "ok/", "ok/fine.txt"},
       {{"link", std::string(kNameTakenText)}}},
      {"evil.tar", "tar", {"etclink -> /etc", "t/", "t/up -> ../.."}, {}},
      {"evil2.tar", "tar", {"etclink (2)/", "etclink (2)/x", "etclink -> /etc", "t/", "t/up -> ../.."}, {}},
      {"evil3.tar", "three", {"etclink/", "etclink/x"}, {{"etclink", std::string(kNameTakenText)}}},
      {"evil4.tar", "four", {"l -> /etc"}, {{"l\\l2", "it would go through a symbolic link, so it isn't made"}}},
  };
  for (const Case& c : cases) {
    const std::string into = std::string("outside/") + c.into;
    auto r = extract_archive_items(dir.win_path(c.archive), {}, dir.win_path(into), {});
    ASSERT_TRUE(r) << c.archive << ": " << r.error();
    for (const auto& t : r->top_targets) EXPECT_TRUE(t.starts_with(dir.win_path(into + "\\"))) << t;
    EXPECT_EQ(tree(dir.host_path(into)), c.tree) << c.archive;
    for (const auto& f : c.failures)
      EXPECT_NE(std::find(r->failures.begin(), r->failures.end(), f), r->failures.end())
          << c.archive << ": " << ::testing::PrintToString(r->failures);
  }
  std::vector<std::string> top;
  for (auto& e : fs::directory_iterator(dir.host_path("outside"))) top.push_back(e.path().filename().string());
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"four", "tar", "three", "zip"}));
  EXPECT_EQ(test::read_file(dir.host_path("outside/three/etclink/x")), "pwned");
  EXPECT_FALSE(fs::exists(fs::symlink_status("/etc/x")));
  EXPECT_FALSE(fs::exists(fs::symlink_status("/etc/l2")));
  EXPECT_NE(test::read_file("/etc/passwd"), "pwned");
}

TEST(Extract, StoppingAndOtherKinds) {
  test::TempDir dir;
  dir.write("src/one.txt", "1");
  dir.write("src/two.txt", "22");
  dir.write("src/three.txt", "333");
  ASSERT_TRUE(sh(dir.host(), "bsdtar -czf t.tar.gz -C src one.txt two.txt three.txt && "
                             "bsdtar -cjf t.tar.bz2 -C src one.txt two.txt three.txt && "
                             "cd src && 7zz a -bd ../t.7z one.txt two.txt three.txt && 7zz a -bd -tzip ../t.zip one.txt two.txt three.txt"));
  for (const char* name : {"t.tar.gz", "t.tar.bz2", "t.7z", "t.zip"}) {
    std::vector<std::string> seen;
    std::string out = std::string("out_") + name;
    auto r = extract_archive_items(dir.win_path(name), {}, dir.win_path(out), count_files(seen, 1));
    ASSERT_TRUE(r) << name << ": " << r.error();
    EXPECT_EQ(r->extracted, 1u) << name;
    EXPECT_TRUE(r->stopped) << name;
    EXPECT_TRUE(r->failures.empty()) << name;
    std::vector<std::string> all;
    auto full = extract_archive_items(dir.win_path(name), {}, dir.win_path(out + "_all"), count_files(all));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->extracted, 3u) << name;
    EXPECT_EQ(test::read_file(dir.host_path(out + "_all/three.txt")), "333") << name;
  }
}

// A tar holding one name twice is listed as its later entry; extraction
// gives that entry's data, whole, also when the name alone is selected.
TEST(Extract, NameStoredTwiceGivesTheLaterEntry) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "mkdir src && printf one > src/one.txt && printf x > src/other.txt && "
                             "bsdtar -cf t.tar -C src one.txt other.txt && printf 'the later one' > src/one.txt && "
                             "bsdtar -rf t.tar -C src one.txt && gzip -k t.tar"));
  for (const char* name : {"t.tar", "t.tar.gz"}) {
    auto listed = list_archive(dir.win_path(name));
    ASSERT_TRUE(listed) << listed.error();
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].size, 13u);
    EXPECT_TRUE((*listed)[0].stored_again);
    EXPECT_FALSE((*listed)[1].stored_again);
    for (const std::vector<std::string>& selection : {std::vector<std::string>{}, {"one.txt"}}) {
      std::string out = std::string("out_") + name + std::to_string(selection.size());
      auto r = extract_archive_items(dir.win_path(name), selection, dir.win_path(out), {});
      ASSERT_TRUE(r) << name << ": " << r.error();
      EXPECT_TRUE(r->failures.empty()) << name;
      EXPECT_EQ(r->extracted, selection.empty() ? 2u : 1u) << name;
      EXPECT_EQ(test::read_file(dir.host_path(out + "/one.txt")), "the later one") << name;
    }
  }
}

// Of a name stored several times, of any kinds, the last entry comes out, as
// a stream of the archive would leave it, and the result counts the entries
// it replaced; a name stored once beside them comes out as usual.
TEST(Extract, TheLastEntryOfANameWinsAndCountsTheOnesItReplaced) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "mkdir s1 s2 s3 && printf first > s1/same && ln -s elsewhere s2/same && "
                             "printf third > s3/same && printf once > s1/once && true"));
  struct Case {
    const char* members;  // bsdtar's arguments: the entries in their order
    const char* same;     // what same comes out as
    uint64_t replaced;    // its entries before the last
  };
  const Case cases[] = {
      {"-C s1 same once -C ../s2 same -C ../s3 same", "third", 2},
      {"-C s1 same once -C ../s3 same -C ../s2 same", "-> elsewhere", 2},
      {"-C s1 same once -C ../s3 same", "third", 1},
      {"-C s1 once same", "first", 0},
  };
  for (const char* format : {"-cf t.tar", "-czf t.tar.gz", "--format zip -cf t.zip", "--format 7zip -cf t.7z"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(format) + " " + c.members);
      const std::string name = std::string(format).substr(std::string(format).rfind(' ') + 1);
      (void)fs::remove(dir.host_path(name));
      ASSERT_TRUE(sh(dir.host(), std::string("bsdtar ") + format + " " + c.members));
      auto shown = [&](const std::string& path) {
        return fs::is_symlink(path) ? "-> " + fs::read_symlink(path).string() : test::read_file(path);
      };
      (void)fs::remove_all(dir.host_path("out"));
      auto r = extract_archive_items(dir.win_path(name), {}, dir.win_path("out"), {});
      ASSERT_TRUE(r) << r.error();
      EXPECT_TRUE(r->failures.empty()) << ::testing::PrintToString(r->failures);
      EXPECT_EQ(shown(dir.host_path("out/same")), c.same);
      EXPECT_EQ(test::read_file(dir.host_path("out/once")), "once");
      EXPECT_EQ(r->extracted, 2u);
      EXPECT_EQ(r->replaced, c.replaced);
      // Only the one chosen by its name, too.
      (void)fs::remove_all(dir.host_path("out"));
      auto one = extract_archive_items(dir.win_path(name), {"same"}, dir.win_path("out"), {});
      ASSERT_TRUE(one) << one.error();
      EXPECT_EQ(shown(dir.host_path("out/same")), c.same);
      EXPECT_EQ(one->extracted, 1u);
      EXPECT_EQ(one->replaced, c.replaced);
    }
  }
}

// Hard-link entries are left out, and each one is reported by name: a folder
// with hard links loses no name silently. A symbolic link comes out as one.
TEST(Extract, LeftOutLinkEntriesAreReported) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "mkdir -p src/d && printf data > src/d/a.txt && ln src/d/a.txt src/d/b.txt && "
                             "ln -s a.txt src/d/c.txt && printf z > src/d/z.txt && "
                             "bsdtar -cnf h.tar -C src d d/a.txt d/b.txt d/c.txt d/z.txt && "
                             "gzip -k h.tar"));
  for (const char* name : {"h.tar", "h.tar.gz"}) {
    for (const std::vector<std::string>& selection : {std::vector<std::string>{}, {"d"}}) {
      std::string out = std::string("out_") + name + std::to_string(selection.size());
      auto r = extract_archive_items(dir.win_path(name), selection, dir.win_path(out), {});
      ASSERT_TRUE(r) << name << ": " << r.error();
      EXPECT_EQ(r->extracted, 3u) << name;
      EXPECT_EQ(r->failures, (std::vector<ExtractFailure>{{"d\\b.txt", "it's a hard link, and links aren't extracted"}}))
          << name;
      EXPECT_EQ(test::read_file(dir.host_path(out + "/d/a.txt")), "data") << name;
      EXPECT_EQ(fs::read_symlink(dir.host_path(out + "/d/c.txt")), "a.txt") << name;
    }
  }
}

// Of a whole archive every entry is written or named among the failures:
// hard links and special files at the top level too, in each kind that
// stores them, and files whose names can't be used here. Symbolic links
// come out as links.
TEST(Extract, WholeArchiveNamesEveryEntryItLeavesOut) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "mkdir -p src/dir && printf real > src/dir/real.txt && ln src/dir/real.txt src/dir/h_in && "
                             "printf top > src/top.txt && ln src/top.txt src/h_top && mkfifo src/fifo && "
                             "ln -s top.txt src/s_top && ln -s real.txt src/dir/s_in && "
                             "bsdtar -cnf links.tar -C src dir dir/real.txt dir/h_in top.txt h_top fifo && "
                             "bsdtar -cjnf links.tar.bz2 -C src dir dir/real.txt dir/h_in top.txt h_top fifo && "
                             "cd src && 7zz a -bd -snl ../links.7z dir/real.txt dir/s_in top.txt s_top"));
  ASSERT_TRUE(python(dir.host(), "import zipfile\nz = zipfile.ZipFile('links.zip', 'w')\n"
                                 "z.writestr('dir/real.txt', 'real')\nz.writestr('top.txt', 'top')\n"
                                 "for n, t in [('dir/s_in', 'real.txt'), ('s_top', 'top.txt')]:\n"
                                 "    i = zipfile.ZipInfo(n)\n    i.external_attr = 0o120777 << 16\n    z.writestr(i, t)\n"
                                 "z.writestr('../up.txt', 'up')\nz.close()"));
  const ExtractFailure h_in{"dir\\h_in", "it's a hard link, and links aren't extracted"};
  const ExtractFailure h_top{"h_top", "it's a hard link, and links aren't extracted"};
  const ExtractFailure fifo{"fifo", "it's a device, pipe or socket, and those aren't extracted"};
  const ExtractFailure up{"../up.txt", "its name can't be used safely here, so it isn't extracted"};
  struct Case {
    const char* archive;
    std::vector<ExtractFailure> failures;
    std::vector<std::string> tree;
  };
  const std::vector<std::string> plain{"dir/", "dir/real.txt", "top.txt"};
  const std::vector<std::string> linked{"dir/", "dir/real.txt", "dir/s_in -> real.txt", "s_top -> top.txt", "top.txt"};
  for (const Case& c : {Case{"links.tar", {h_in, fifo, h_top}, plain}, Case{"links.tar.bz2", {h_in, fifo, h_top}, plain},
                        Case{"links.7z", {}, linked}, Case{"links.zip", {up}, linked}}) {
    const std::string out = std::string("out_") + c.archive;
    auto r = extract_archive_items(dir.win_path(c.archive), {}, dir.win_path(out), {});
    ASSERT_TRUE(r) << c.archive << ": " << r.error();
    EXPECT_EQ(r->extracted, c.tree.size() - 1) << c.archive;
    auto failures = r->failures;
    std::sort(failures.begin(), failures.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    EXPECT_EQ(failures, c.failures) << c.archive;
    EXPECT_EQ(tree(dir.host_path(out)), c.tree) << c.archive;
  }
}

// Each file and folder comes out with the permission bits its archive
// stores, from the archives of each tool and of this program alike, but
// never the set-user-id, set-group-id or sticky bits; where none are stored
// the umask gives them. A folder takes its stored time once its contents are in.
TEST(Extract, ItemsKeepTheirStoredModes) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "mkdir -p src/dir src/sticky && printf '#!/bin/sh\\n' > src/run.sh && printf in > src/dir/in.txt && "
                             "printf s > src/suid && printf all > src/all.txt && chmod 755 src/run.sh && chmod 600 src/dir/in.txt && "
                             "chmod 4755 src/suid && chmod 777 src/all.txt && chmod 1777 src/sticky && chmod 750 src/dir && "
                             "touch -d '2020-01-02 03:04:06' src/dir && "
                             "tar -cf gnu.tar -C src run.sh dir suid all.txt sticky && "
                             "bsdtar -czf bsd.tar.gz -C src run.sh dir suid all.txt sticky && "
                             "(cd src && zip -qr ../info.zip run.sh dir suid all.txt sticky && "
                             "7zz a -bd ../seven.7z run.sh dir suid all.txt sticky && "
                             "7zz a -bd -psecret -mhe=on ../secret.7z run.sh dir suid all.txt sticky)"));
  const std::vector<std::string> parts{"run.sh", "dir", "suid", "all.txt", "sticky"};
  std::vector<std::string> sources;
  for (const auto& n : parts) sources.push_back(dir.win_path("src\\" + n));
  for (auto [file, kind] : {std::pair{"own.tar", ArchiveKind::Tar}, {"own.7z", ArchiveKind::SevenZ}, {"own.zip", ArchiveKind::Zip}})
    ASSERT_TRUE(create_archive(sources, dir.win_path(file), kind, 1, nullptr, {})) << file;
  remember_archive_password(dir.win_path("secret.7z"), "secret");
  const int64_t dir_time = sys::file_info(dir.win_path("src\\dir"))->modified_ms;
  for (const char* name : {"gnu.tar", "bsd.tar.gz", "info.zip", "seven.7z", "secret.7z", "own.tar", "own.7z", "own.zip"}) {
    const std::string out = std::string("out_") + name;
    auto r = extract_archive_items(dir.win_path(name), {}, dir.win_path(out), {});
    ASSERT_TRUE(r) << name << ": " << r.error();
    EXPECT_TRUE(r->failures.empty()) << name << ": " << ::testing::PrintToString(r->failures);
    const std::string o = dir.host_path(out) + "/";
    EXPECT_EQ(mode_of(o + "run.sh"), 0755u) << name;
    EXPECT_EQ(mode_of(o + "dir"), 0750u) << name;
    EXPECT_EQ(mode_of(o + "dir/in.txt"), 0600u) << name;
    EXPECT_EQ(mode_of(o + "suid"), 0755u) << name;
    EXPECT_EQ(mode_of(o + "all.txt"), 0777u) << name;
    EXPECT_EQ(mode_of(o + "sticky"), 0777u) << name;
    auto t = sys::file_info(dir.win_path(out + "\\dir"));
    ASSERT_TRUE(t) << name;
    // A zip keeps times in steps of two seconds.
    EXPECT_LE(std::abs(t->modified_ms - dir_time), 2000) << name;
  }
  // A zip made elsewhere stores no Unix bits: the umask gives them.
  ASSERT_TRUE(python(dir.host(), "import zipfile\nz = zipfile.ZipFile('dos.zip', 'w')\n"
                                 "for n, a in [('f.txt', 0x20), ('d/', 0x10), ('d/g.txt', 0x20)]:\n"
                                 "    i = zipfile.ZipInfo(n)\n    i.create_system = 0\n    i.external_attr = a\n"
                                 "    z.writestr(i, '' if n.endswith('/') else 'x')\nz.close()"));
  auto r = extract_archive_items(dir.win_path("dos.zip"), {}, dir.win_path("out_dos"), {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(mode_of(dir.host_path("out_dos/f.txt")), 0666u & ~current_umask());
  EXPECT_EQ(mode_of(dir.host_path("out_dos/d")), 0777u & ~current_umask());
}

// Symbolic links in the archives of each tool come out as links with their
// stored targets, a link to nothing and one to a folder too, after every
// other item; the listing shows them.
TEST(Extract, LinksComeOutAsLinks) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "mkdir -p src/d && printf t > src/target.txt && printf f > src/d/f.txt && "
                             "ln -s target.txt src/link-rel && ln -s nothing src/dangling && ln -s d src/link-dir && "
                             "ln -s ../target.txt src/d/up && "
                             "tar -cf gnu.tar -C src . && bsdtar -cjf bsd.tar.bz2 -C src . && "
                             "(cd src && zip -qry ../info.zip . && 7zz a -bd -snl ../seven.7z . && "
                             "7zz a -bd -snl -psecret -mhe=on ../secret.7z .)"));
  remember_archive_password(dir.win_path("secret.7z"), "secret");
  const std::vector<std::string> want{"d/",           "d/f.txt",     "d/up -> ../target.txt", "dangling -> nothing",
                                      "link-dir -> d", "link-rel -> target.txt", "target.txt"};
  for (const char* name : {"gnu.tar", "bsd.tar.bz2", "info.zip", "seven.7z", "secret.7z"}) {
    auto listed = list_archive(dir.win_path(name));
    ASSERT_TRUE(listed) << name << ": " << listed.error();
    std::vector<std::string> links;
    for (const auto& e : *listed)
      if (e.is_link) links.push_back(e.path);
    EXPECT_EQ(links, (std::vector<std::string>{"d\\up", "dangling", "link-dir", "link-rel"})) << name;
    auto top = archive_folder_entries(dir.win_path(name), "");
    ASSERT_TRUE(top) << name;
    EXPECT_EQ(top->size(), 5u) << name;

    const std::string out = std::string("out_") + name;
    std::vector<std::string> seen;
    auto r = extract_archive_items(dir.win_path(name), {}, dir.win_path(out), count_files(seen));
    ASSERT_TRUE(r) << name << ": " << r.error();
    EXPECT_TRUE(r->failures.empty()) << name << ": " << ::testing::PrintToString(r->failures);
    EXPECT_EQ(r->extracted, 6u) << name;
    EXPECT_EQ(tree(dir.host_path(out)), want) << name;
    // The links come last.
    ASSERT_EQ(seen.size(), 6u) << name;
    std::vector<std::string> last(seen.end() - 4, seen.end());
    std::sort(last.begin(), last.end());
    EXPECT_EQ(last, (std::vector<std::string>{"dangling", "link-dir", "link-rel", "up"})) << name;
    // A link chosen alone comes out as itself.
    auto one = extract_archive_items(dir.win_path(name), {"link-rel"}, dir.win_path(out + "_one"), {});
    ASSERT_TRUE(one) << name;
    EXPECT_EQ(tree(dir.host_path(out + "_one")), (std::vector<std::string>{"link-rel -> target.txt"})) << name;
  }
}

// An item whose name is taken where it goes (by a folder of the same name
// here, by a spelling a case-folding file system can't tell apart there)
// goes to the question; without one it is named.
TEST(Extract, ATakenNameIsAskedAbout) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "mkdir -p c/dir && printf a > c/dir/a && printf file > c/other && "
                             "bsdtar -cf clash.tar -C c -s ',^other$,dir,' dir other && "
                             "mkdir k && printf lower > k/x.txt && printf UPPER > k/X.txt && tar -cf case.tar -C k x.txt X.txt"));
  {
    auto r = extract_archive_items(dir.win_path("clash.tar"), {}, dir.win_path("none"), {});
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->failures, (std::vector<ExtractFailure>{{"dir", std::string(kNameTakenText)}}));
    EXPECT_EQ(tree(dir.host_path("none")), (std::vector<std::string>{"dir/", "dir/a"}));
  }
  struct Case {
    ClashAnswer::Kind kind;
    std::vector<std::string> tree;
    uint64_t skipped, replaced;
  };
  for (const Case& c : {Case{ClashAnswer::Skip, {"dir/", "dir/a"}, 1, 0}, Case{ClashAnswer::Replace, {"dir"}, 0, 1},
                        Case{ClashAnswer::WriteElsewhere, {"dir (2)", "dir/", "dir/a"}, 0, 0},
                        Case{ClashAnswer::Stop, {"dir/", "dir/a"}, 0, 0}}) {
    const std::string out = "out" + std::to_string(int(c.kind));
    std::vector<ExtractClash> asked;
    auto r = extract_archive_items(dir.win_path("clash.tar"), {}, dir.win_path(out), {},
                                   [&](const ExtractClash& clash) {
                                     asked.push_back(clash);
                                     return ClashAnswer{c.kind, clash.target + " (2)"};
                                   });
    ASSERT_TRUE(r) << r.error();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].entry, "dir");
    EXPECT_EQ(asked[0].target, dir.win_path(out + "\\dir"));
    EXPECT_EQ(asked[0].size, 4u);
    EXPECT_TRUE(r->failures.empty()) << ::testing::PrintToString(r->failures);
    EXPECT_EQ(tree(dir.host_path(out)), c.tree) << int(c.kind);
    EXPECT_EQ(r->skipped, c.skipped);
    EXPECT_EQ(r->replaced, c.replaced);
    EXPECT_EQ(r->stopped, c.kind == ClashAnswer::Stop);
  }
  // A destination that folds letter case: the second spelling finds its name taken.
  sys::ScopedFault folded({"create", dir.win_path("folded\\X.txt"), sys::ERROR_FILE_EXISTS, 1, 1});
  auto r = extract_archive_items(dir.win_path("case.tar"), {}, dir.win_path("folded"), {}, [](const ExtractClash& clash) {
    return ClashAnswer{ClashAnswer::WriteElsewhere, clash.target.substr(0, clash.target.size() - 4) + " (2).txt"};
  });
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(tree(dir.host_path("folded")), (std::vector<std::string>{"X (2).txt", "x.txt"}));
  EXPECT_EQ(test::read_file(dir.host_path("folded/X (2).txt")), "UPPER");
}

// The holes are written as holes: a gigabyte of them in a small tar takes
// next to no disk, also where the file ends in one.
TEST(Extract, SparseTarEntriesKeepTheirHoles) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "truncate -s 1G s.bin && printf mid | dd of=s.bin bs=1 seek=1000000 conv=notrunc && "
                             "printf end | dd of=s.bin bs=1 seek=500000000 conv=notrunc && tar --sparse -cf s.tar s.bin"));
  auto r = extract_archive_items(dir.win_path("s.tar"), {}, dir.win_path("out"), {});
  ASSERT_TRUE(r) << r.error();
  ASSERT_EQ(r->extracted, 1u);
  struct stat st {};
  ASSERT_EQ(::stat(dir.host_path("out/s.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 1 << 30);
  EXPECT_LT(st.st_blocks * 512, 1 << 20);
  EXPECT_TRUE(sh(dir.host(), "cmp s.bin out/s.bin"));
}

// Files larger than a read block, between small ones, come out whole from
// plain and compressed streams.
TEST(Extract, FilesAcrossManyReadBlocks) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "mkdir src && head -c 3500001 /dev/urandom > src/big.bin && printf a > src/a.txt && "
                             "head -c 1048576 /dev/urandom > src/exact.bin && printf z > src/z.txt && "
                             "bsdtar -cf t.tar -C src a.txt big.bin exact.bin z.txt && "
                             "bsdtar -czf t.tar.gz -C src a.txt big.bin exact.bin z.txt"));
  for (const char* name : {"t.tar", "t.tar.gz"}) {
    std::string out = std::string("out_") + name;
    auto r = extract_archive_items(dir.win_path(name), {}, dir.win_path(out), {});
    ASSERT_TRUE(r) << name << ": " << r.error();
    EXPECT_EQ(r->extracted, 4u) << name;
    EXPECT_TRUE(r->failures.empty()) << name;
    EXPECT_TRUE(sh(dir.host(), "diff -r src " + out)) << name;
  }
}

// Large zip entries (written while the next data is decompressed, through a
// ring of buffers they wrap around many times) come out as bsdtar writes them,
// between small ones and at the edges of the buffers' sizes.
TEST(Extract, LargeZipEntriesMatchBsdtarByteForByte) {
  test::TempDir dir;
  ASSERT_TRUE(python(dir.host(), "import os, random\n"
                                 "os.makedirs('src/d')\n"
                                 "r = random.Random(3)\n"
                                 "words = [bytes(r.choice(b'abcdefgh') for _ in range(r.randint(1, 9))) for _ in range(500)]\n"
                                 "def text(n):\n"
                                 "    out = b' '.join(r.choice(words) for _ in range(n // 4))\n"
                                 "    return (out * 2)[:n]\n"
                                 "open('src/big.log', 'wb').write(text(9 * 1048576 + 7))\n"
                                 "open('src/a.txt', 'wb').write(b'a')\n"
                                 "open('src/d/exact.bin', 'wb').write(os.urandom(1048576))\n"
                                 "open('src/d/two.bin', 'wb').write(text(2 * 1048576))\n"
                                 "open('src/d/under.bin', 'wb').write(text(1048575))\n"
                                 "open('src/z.txt', 'wb').write(b'z' * 5000)\n"
                                 "import zipfile\n"
                                 "with zipfile.ZipFile('py.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                 "    for p in ('a.txt', 'big.log', 'd/exact.bin', 'd/two.bin', 'd/under.bin', 'z.txt'):\n"
                                 "        z.write('src/' + p, p)\n"));
  // sfx.zip: data before the zip, as a self-extracting program has.
  ASSERT_TRUE(sh(dir.host(), "bsdtar -cf t.zip --format zip -C src a.txt big.log d z.txt && "
                             "cd src && bsdtar -cf ../stored.zip --format zip --options zip:compression=store . && "
                             "cd .. && head -c 4097 /dev/urandom > sfx.zip && cat t.zip >> sfx.zip && "
                             "mkdir peer && bsdtar -xf t.zip -C peer"));
  for (const char* name : {"t.zip", "stored.zip", "py.zip", "sfx.zip"}) {
    std::string out = std::string("out_") + name;
    std::vector<std::string> seen;
    auto r = extract_archive_items(dir.win_path(name), {}, dir.win_path(out), count_files(seen));
    ASSERT_TRUE(r) << name << ": " << r.error();
    EXPECT_EQ(r->extracted, 6u) << name;
    EXPECT_TRUE(r->failures.empty()) << name;
    EXPECT_EQ(seen.size(), 6u) << name;
    EXPECT_TRUE(sh(dir.host(), "diff -r peer " + out + " && diff -r src " + out)) << name;
  }
}

// A damaged large entry fails as damaged and leaves no part of itself, with
// its data or its checksum changed, stored or deflated; the entries after it
// are still written.
TEST(Extract, DamagedLargeZipEntriesLeaveNothing) {
  test::TempDir dir;
  ASSERT_TRUE(python(dir.host(),
                     "import os, struct, zipfile\n"
                     "data = os.urandom(3 * 1048576 + 11)\n"
                     "for name, method in (('stored', zipfile.ZIP_STORED), ('deflated', zipfile.ZIP_DEFLATED)):\n"
                     "    z = zipfile.ZipFile(name + '.zip', 'w', method)\n"
                     "    z.writestr('big.bin', data)\n    z.writestr('after.txt', 'after')\n    z.close()\n"
                     "    d = bytearray(open(name + '.zip', 'rb').read())\n"
                     "    # a byte near the end of the data\n"
                     "    bad = bytearray(d)\n    i = d.find(b'PK\\x03\\x04', 4)\n    bad[i - 100] ^= 0x55\n"
                     "    open(name + '_data.zip', 'wb').write(bad)\n"
                     "    # the checksum, in the local and the central header alike\n"
                     "    for sig, off in ((b'PK\\x03\\x04', 14), (b'PK\\x01\\x02', 16)):\n"
                     "        i = d.find(sig)\n        d[i + off] ^= 0xFF\n"
                     "    open(name + '_crc.zip', 'wb').write(d)\n"));
  for (const char* name : {"stored_data.zip", "stored_crc.zip", "deflated_data.zip", "deflated_crc.zip"}) {
    std::string out = std::string("out_") + name;
    auto r = extract_archive_items(dir.win_path(name), {}, dir.win_path(out), {});
    ASSERT_TRUE(r) << name << ": " << r.error();
    EXPECT_EQ(r->extracted, 1u) << name;
    ASSERT_EQ(r->failures.size(), 1u) << name;
    EXPECT_EQ(r->failures[0].path, "big.bin") << name;
    EXPECT_TRUE(r->failures[0].message.starts_with("the archive is damaged here (")) << name << ": " << r->failures[0].message;
    EXPECT_FALSE(fs::exists(dir.host_path(out + "/big.bin"))) << name;
    EXPECT_EQ(test::read_file(dir.host_path(out + "/after.txt")), "after") << name;
  }
}

TEST(Extract, SingleCompressedFileTakesTheArchiveTime) {
  test::TempDir dir;
  dir.write("notes.txt", "some notes");
  ASSERT_TRUE(sh(dir.host(), "gzip notes.txt && touch -d '2001-02-03 04:05:06 UTC' notes.txt.gz"));
  auto r = extract_archive_items(dir.win_path("notes.txt.gz"), {}, dir.win_path("out"), {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(test::read_file(dir.host_path("out/notes.txt")), "some notes");
  EXPECT_EQ(sys::file_info(dir.win_path("out\\notes.txt"))->modified_ms, 981173106000);
}

// A zip's extended time field gives the files their stored time, which the
// DOS time (even seconds, rounded up by 7zz) can't: to the 100 ns where 7zz
// keeps NTFS times, to the second in an Info-ZIP Unix time; without one the
// DOS time counts.
TEST(Extract, AZipsExtendedTimeFieldGivesTheStoredTime) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "mkdir src && printf data > src/f.txt && "
                             "touch -d '2026-05-04 06:19:32.29 UTC' src/f.txt && cd src && "
                             "7zz a -bd -tzip ../seven.zip f.txt && zip -q ../info.zip f.txt && "
                             "zip -qX ../plain.zip f.txt && true"));
  struct Case {
    const char* archive;
    int64_t modified;
  };
  const int64_t stored = 1777875572290;  // 2026-05-04 06:19:32.29 UTC
  const Case cases[] = {{"seven.zip", stored}, {"info.zip", stored - 290}};
  for (const auto& c : cases) {
    const std::string out = std::string("out_") + c.archive;
    auto listed = list_archive(dir.win_path(c.archive));
    ASSERT_TRUE(listed) << c.archive;
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().modified, c.modified) << c.archive;
    auto r = extract_archive_items(dir.win_path(c.archive), {}, dir.win_path(out), {});
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(sys::file_info(dir.win_path(out + "\\f.txt"))->modified_ms, c.modified) << c.archive;
  }
  // Without an extended time field: the DOS time, local and to the even second.
  auto plain = list_archive(dir.win_path("plain.zip"));
  ASSERT_TRUE(plain);
  EXPECT_LE(std::abs(plain->front().modified - stored), 24 * 3600 * 1000) << plain->front().modified;
  EXPECT_EQ(plain->front().modified % 2000, 0);
}

TEST(Extract, Passwords) {
  test::TempDir dir;
  dir.write("src/Secret/a.txt", "aaa");
  dir.write("src/Secret/Sub/b.txt", "bbb");
  dir.write("src/plain.txt", "plain");
  ASSERT_TRUE(sh(dir.host() + "/src", "7zz a -bd -tzip -psecret -mem=AES256 ../enc.zip Secret && "
                                       "cp ../enc.zip ../mixed.zip && 7zz a -bd -tzip ../mixed.zip plain.txt"));
  std::string enc = dir.win_path("enc.zip");
  auto r = extract_archive_items(enc, {}, dir.win_path("out"), {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), kPasswordText);
  // The selected folder holds folders of the archive, so it stays.
  EXPECT_TRUE(fs::is_directory(dir.host_path("out/Secret/Sub")));

  auto mixed = extract_archive_items(dir.win_path("mixed.zip"), {}, dir.win_path("out2"), {});
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->extracted, 1u);
  EXPECT_EQ(mixed->failures.size(), 2u);
  for (const auto& f : mixed->failures) EXPECT_EQ(f.message, kPasswordText);

  remember_archive_password(enc, "wrong");
  auto wrong = extract_archive_items(enc, {"Secret\\a.txt"}, dir.win_path("out3"), {});
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error(), kPasswordText);
  EXPECT_FALSE(fs::exists(dir.host_path("out3/a.txt")));
  remember_archive_password(enc, "secret");
  auto right = extract_archive_items(enc, {"Secret"}, dir.win_path("out3"), {});
  ASSERT_TRUE(right) << right.error();
  EXPECT_EQ(right->extracted, 2u);
  EXPECT_EQ(test::read_file(dir.host_path("out3/Secret/Sub/b.txt")), "bbb");
  forget_archive_password(enc);

}

// The folder made for a chosen folder goes again when a wrong password
// stopped everything, by its name in the destination held open: where
// another process put a link to a folder outside in the destination's place
// meanwhile, an empty folder of its name there stays.
TEST(Extract, AFolderMadeForAWrongPasswordNeverGoesThroughALinkInTheDestinationsPlace) {
  test::TempDir dir;
  dir.write("src/Secret/a.txt", "aaa");
  ASSERT_TRUE(sh(dir.host() + "/src", "7zz a -bd -tzip -psecret -mem=AES256 ../enc.zip Secret"));
  dir.mkdir("outside/Secret");
  const std::string enc = dir.win_path("enc.zip");
  remember_archive_password(enc, "wrong");
  bool swapped = false;
  auto r = extract_archive_items(enc, {"Secret"}, dir.win_path("out"), [&](std::string_view, uint64_t) {
    if (!swapped) swapped = orv::test::swap_for_link(dir.host_path("out"), dir.host_path("outside"));
    return true;
  });
  forget_archive_password(enc);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), kPasswordText);
  ASSERT_TRUE(swapped);
  EXPECT_TRUE(fs::is_directory(dir.host_path("outside/Secret")));
  EXPECT_FALSE(fs::exists(dir.host_path("out.away/Secret")));
}

TEST(Extract, Encrypted7zFromAnotherTool) {
  test::TempDir dir;
  dir.write("src/plain.txt", "plain text");
  dir.write("src/Secret/notes.txt", std::string(100000, 'n'));
  ASSERT_TRUE(sh(dir.host(), "cp /bin/true src/true.exe && cp /bin/ls src/ls"));  // programs get the x86 filter
  ASSERT_TRUE(sh(dir.host() + "/src", "7zz a -bd -psecret ../data.7z . && 7zz a -bd -psecret -mhe=on ../names.7z . && "
                                       "7zz a -bd -psecret -m0=lzma ../lzma.7z ."));
  for (const char* name : {"data.7z", "names.7z", "lzma.7z"}) {
    std::string a = dir.win_path(name);
    std::string out = dir.win_path(std::string("out_") + name);
    // Without the password nothing is written.
    auto locked = extract_archive_items(a, {}, out, {});
    ASSERT_FALSE(locked) << name;
    EXPECT_EQ(locked.error(), kPasswordText) << name;
    remember_archive_password(a, "wrong");
    auto wrong = extract_archive_items(a, {}, out, {});
    ASSERT_FALSE(wrong) << name;
    EXPECT_EQ(wrong.error(), kPasswordText) << name;
    remember_archive_password(a, "secret");
    auto r = extract_archive_items(a, {}, out, {});
    ASSERT_TRUE(r) << name << ": " << r.error();
    EXPECT_EQ(r->extracted, 4u) << name;
    EXPECT_TRUE(r->failures.empty()) << name;
    std::string host_out = dir.host_path(std::string("out_") + name);
    EXPECT_TRUE(sh(dir.host(), "cmp src/ls '" + host_out + "/ls' && cmp src/true.exe '" + host_out + "/true.exe'")) << name;
    EXPECT_TRUE(test::read_file(host_out + "/Secret/notes.txt") == std::string(100000, 'n')) << name;
    // One file of the archive: the pass ends once it is met.
    std::vector<std::string> seen;
    auto one = extract_archive_items(a, {"plain.txt"}, out, count_files(seen));
    ASSERT_TRUE(one) << name;
    EXPECT_EQ(seen, (std::vector<std::string>{"plain.txt"}));
    EXPECT_EQ(test::read_file(host_out + "/plain (2).txt"), "plain text");
    forget_archive_password(a);
  }
}

TEST(Extract, DamagedDataAndUnknownMethods) {
  test::TempDir dir;
  ASSERT_TRUE(python(dir.host(),
                     "import zipfile\n"
                     "z = zipfile.ZipFile('crc.zip', 'w', zipfile.ZIP_STORED)\nz.writestr('f.txt', 'hello world')\nz.close()\n"
                     "d = bytearray(open('crc.zip','rb').read())\ni = d.find(b'hello world')\nd[i] = ord('j')\n"
                     "open('crc.zip','wb').write(d)\n"
                     "z = zipfile.ZipFile('m.zip', 'w', zipfile.ZIP_STORED)\nz.writestr('odd.bin', 'data')\nz.close()\n"
                     "d = bytearray(open('m.zip','rb').read())\n"
                     "for sig in (b'PK\\x03\\x04', b'PK\\x01\\x02'):\n"
                     "    i = d.find(sig)\n    off = 8 if sig == b'PK\\x03\\x04' else 10\n    d[i+off] = 99\n"
                     "open('m.zip','wb').write(d)\n"));
  auto crc = extract_archive_items(dir.win_path("crc.zip"), {}, dir.win_path("out"), {});
  ASSERT_TRUE(crc) << crc.error();
  ASSERT_EQ(crc->failures.size(), 1u);
  EXPECT_TRUE(crc->failures[0].message.starts_with("the archive is damaged here (")) << crc->failures[0].message;
  EXPECT_FALSE(fs::exists(dir.host_path("out/f.txt")));
  auto m = extract_archive_items(dir.win_path("m.zip"), {}, dir.win_path("out"), {});
  ASSERT_TRUE(m) << m.error();
  ASSERT_EQ(m->failures.size(), 1u);
  EXPECT_TRUE(m->failures[0].message.starts_with("it uses a kind of compression Orvanel can't read (")) << m->failures[0].message;
}

// A destination that fills up fails as the destination's fault, not the
// archive's, in every format; nothing half-written stays.
TEST(Extract, AFullDestinationIsNoDamagedArchive) {
  test::TempDir dir;
  dir.mkdir("small");
  if (::mount("tmpfs", dir.host_path("small").c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "can't mount a small file system here";
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{dir.host_path("small")};
  ASSERT_TRUE(sh(dir.host(), "mkdir src && head -c 1000000 /dev/urandom > src/big.bin && printf s > src/small.txt && "
                             "mkdir large && head -c 6000000 /dev/urandom > large/big.bin && printf s > large/small.txt && "
                             "bsdtar -cf large.zip --format zip -C large big.bin small.txt && "
                             "printf sfx > large_sfx.zip && cat large.zip >> large_sfx.zip && "
                             "bsdtar -cf t.tar -C src big.bin small.txt && cd src && 7zz a -bd -tzip ../t.zip big.bin small.txt && "
                             "7zz a -bd ../t.7z big.bin small.txt && 7zz a -bd -psecret ../p.7z big.bin small.txt"));
  ASSERT_TRUE(python(dir.host(), std::string("import struct, zlib\n"
                                             "d = open('src/big.bin','rb').read()\n"
                                             "def block(kind, flags, body):\n"
                                             "    head = struct.pack('<BHH', kind, flags, 7 + len(body)) + body\n"
                                             "    return struct.pack('<H', zlib.crc32(head) & 0xFFFF) + head\n"
                                             "body = struct.pack('<IIBIIBBHI', len(d), len(d), 3, zlib.crc32(d), 0, 20, 0x30, 7, 0o100644) + b'big.bin'\n"
                                             "open('t.rar','wb').write(b'Rar!\\x1a\\x07\\x00' + block(0x73, 0, bytes(6)) + block(0x74, 0x8000, body) + d + bytes.fromhex('c43d7b00400700'))\n")));
  for (const char* name : {"t.tar", "t.zip", "large.zip", "large_sfx.zip", "t.7z", "p.7z", "t.rar"}) {
    if (std::string(name) == "p.7z") remember_archive_password(dir.win_path(name), "secret");
    std::string out = std::string("small\\") + name;
    auto r = extract_archive_items(dir.win_path(name), {}, dir.win_path(out), {});
    ASSERT_TRUE(r) << name << ": " << r.error();
    ASSERT_FALSE(r->failures.empty()) << name;
    EXPECT_EQ(r->failures.front().path, "big.bin") << name;
    EXPECT_EQ(r->failures.front().message, "couldn't write it here (There is not enough space on the disk. (os error 112))")
        << name;
    EXPECT_FALSE(fs::exists(dir.host_path("small/" + std::string(name) + "/big.bin"))) << name;
  }
}

// Files written one after another: each into its folder, made where it
// isn't there yet, also where it went away after the file before went in;
// each whole with its time.
TEST(Extract, FilesGoIntoFoldersMadeWhereMissing) {
  test::TempDir dir;
  struct Case {
    const char* path;
    const char* removed_before;  // a folder removed before the file is written
  } cases[] = {
      {"new\\a.txt", nullptr},         // its folder made for it
      {"new\\b.txt", nullptr},         // beside the file before
      {"new\\c.txt", "new"},           // its folder gone since the file before
      {"new\\sub\\d.txt", nullptr},  // below it
      {"new\\sub\\e.txt", "new"},    // the folder and the one above it gone
      {"top.txt", nullptr},
  };
  int64_t modified = 1'234'567'890'000;
  for (const Case& c : cases) {
    if (c.removed_before) fs::remove_all(dir.host_path(c.removed_before));
    bool given = false;
    ReadBlock once = [&]() -> std::expected<std::string_view, std::string> {
      if (std::exchange(given, true)) return std::string_view();
      return std::string_view(c.path);
    };
    auto r = write_extracted_file(once, dir.win_path(c.path), modified);
    ASSERT_TRUE(r) << c.path << ": " << r.error();
    std::string host = c.path;
    std::replace(host.begin(), host.end(), '\\', '/');
    EXPECT_EQ(test::read_file(dir.host_path(host)), c.path);
    auto info = sys::file_info(dir.win_path(c.path));
    ASSERT_TRUE(info) << c.path;
    EXPECT_EQ(info->modified_ms, modified) << c.path;
    modified += 2000;
  }
}

TEST(Extract, TimesAndFailuresOfCreation) {
  test::TempDir dir;
  dir.write("f.txt", "x");
  set_modified_time(dir.win_path("f.txt"), 0);  // leaves it
  EXPECT_GT(sys::file_info(dir.win_path("f.txt"))->modified_ms, 1'600'000'000'000);
  set_modified_time(dir.win_path("f.txt"), -5000);
  EXPECT_EQ(sys::file_info(dir.win_path("f.txt"))->modified_ms, 0);
  set_modified_time(dir.win_path("f.txt"), 1'234'567'890'123);
  EXPECT_EQ(sys::file_info(dir.win_path("f.txt"))->modified_ms, 1'234'567'890'123);

  int calls = 0;
  ReadBlock two = [&]() -> std::expected<std::string_view, std::string> {
    if (calls++ == 0) return std::string_view("part");
    return std::unexpected("wrong password given");
  };
  EXPECT_EQ(write_extracted_file(two, dir.win_path("p.txt"), 0).error(), kPasswordText);
  EXPECT_FALSE(fs::exists(dir.host_path("p.txt")));
  // The entry's name shows only once its data is whole: a process ended in
  // the middle of an entry leaves no short file under it.
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int blocks = 0;
    ReadBlock cut = [&]() -> std::expected<std::string_view, std::string> {
      if (blocks++ == 0) return std::string_view("the first half");
      _exit(fs::exists(dir.host_path("cut.txt")) ? 3 : 0);  // ended midway
    };
    (void)write_extracted_file(cut, dir.win_path("cut.txt"), 0);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the name showed while the data was written";
  EXPECT_FALSE(fs::exists(dir.host_path("cut.txt")));
  // An existing file is never written over.
  ReadBlock empty = []() -> std::expected<std::string_view, std::string> { return std::string_view(); };
  EXPECT_EQ(write_extracted_file(empty, dir.win_path("f.txt"), 0).error(), "The file exists. (os error 80)");
  EXPECT_EQ(test::read_file(dir.host_path("f.txt")), "x");
  sys::ScopedFault f({"mkdir", "", sys::ERROR_ACCESS_DENIED});
  EXPECT_EQ(write_extracted_file(empty, dir.win_path("deep\\g.txt"), 0).error(), "Access is denied. (os error 5)");
}

// Another process renames a folder the extraction made away after a few of
// its files and puts a link to a folder outside in its place: whatever the
// archive's kind, nothing lands outside, every item not written is named
// with its path, and the count says only what was written.
TEST(Extract, AFolderSwappedForALinkMidwayGetsNothingWrittenOutside) {
  test::TempDir dir;
  constexpr int kFiles = 30, kSwapAfter = 4;
  std::string files = "import os\nos.makedirs('src/s/sub')\n";
  files += "for i in range(" + std::to_string(kFiles) + "):\n";
  files += "    open('src/s/%sf%d' % ('sub/' if i % 5 == 4 else '', i), 'w').write('inside %d' % i)\n";
  ASSERT_TRUE(python(dir.host(), files));
  std::string rar = std::string(test::kRarWriter) + "entries = [('s', None, 0), ('s/sub', None, 0)]\n";
  rar += "for i in range(" + std::to_string(kFiles) + "):\n";
  rar += "    n = 's/%sf%d' % ('sub/' if i % 5 == 4 else '', i)\n";
  rar += "    entries.append((n, open('src/' + n, 'rb').read(), 0))\n";
  rar += "make_rar('s.rar', entries)\n";
  ASSERT_TRUE(python(dir.host(), rar));
  ASSERT_TRUE(sh(dir.host(), "cd src && bsdtar -cf ../s.tar s && bsdtar -czf ../s.tar.gz s && bsdtar -cjf ../s.tar.bz2 s && "
                             "bsdtar -cf ../s.zip --format zip s && 7zz a -bd ../s.7z s && "
                             "7zz a -bd -psecret -mhe=on ../secret.7z s"));
  remember_archive_password(dir.win_path("secret.7z"), "secret");
  for (const char* archive : {"s.tar", "s.tar.gz", "s.tar.bz2", "s.zip", "s.7z", "secret.7z", "s.rar"}) {
    const std::string into = std::string("out_") + archive;
    const std::string outside = std::string("outside_") + archive;
    dir.mkdir(outside);
    int seen = 0;
    bool swapped = false;
    auto r = extract_archive_items(dir.win_path(archive), {}, dir.win_path(into), [&](std::string_view, uint64_t) {
      if (++seen == kSwapAfter + 1) swapped = orv::test::swap_for_link(dir.host_path(into + "/s"), dir.host_path(outside));
      return true;
    });
    ASSERT_TRUE(r) << archive << ": " << r.error();
    ASSERT_TRUE(swapped) << archive;
    EXPECT_TRUE(fs::is_empty(dir.host_path(outside))) << archive << ": " << ::testing::PrintToString(tree(dir.host_path(outside)));
    EXPECT_EQ(r->extracted, uint64_t(kSwapAfter)) << archive;
    EXPECT_EQ(r->failures.size(), size_t(kFiles - kSwapAfter)) << archive << ": " << ::testing::PrintToString(r->failures);
    for (const auto& f : r->failures) {
      EXPECT_TRUE(f.path.starts_with("s\\")) << archive << ": " << f.path;
      EXPECT_NE(f.message.find("a folder on its way was moved or replaced"), std::string::npos) << archive << ": " << f.message;
    }
    // What was written is whole, in the folder the extraction made.
    int whole = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.host_path(into + "/s.away")))
      if (e.is_regular_file())
        whole += test::read_file(e.path().string()) == "inside " + e.path().filename().string().substr(1);
    EXPECT_EQ(whole, kSwapAfter) << archive;
  }
}

}  // namespace
}  // namespace orv::vfs
