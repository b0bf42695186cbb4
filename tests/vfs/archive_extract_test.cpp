#include "vfs/archive_extract.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "tools.h"
#include "vfs/archive_list.h"
#include "vfs/archive_kind.h"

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

// Everything below a host folder, as relative paths ("a/x.txt", "a/").
std::vector<std::string> tree(const std::string& root) {
  std::vector<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(root))
    out.push_back(fs::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
  std::sort(out.begin(), out.end());
  return out;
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

// A selected item takes the entries whose path equals its own but for ASCII
// letter case, and those below it in any letter case; names that only begin
// like it stay behind.
TEST(Extract, SelectedItemsTakeTheirEntriesInAnyLetterCase) {
  test::TempDir dir;
  ASSERT_TRUE(python(dir.host(), "import zipfile\nz = zipfile.ZipFile('t.zip', 'w')\n"
                                 "for n in ['Dir/a.txt', 'Dirx/c.txt', 'dir/sub/b.txt', '\u00c9t\u00e9/x.txt',\n"
                                 "          'Note.TXT', '\u00c9T\u00c9/y.txt', 'other/z.txt']:\n"
                                 "    z.writestr(n, n)\nz.close()"));
  auto r = extract_archive_items(dir.win_path("t.zip"), {"DIR", "\u00c9t\u00e9", "note.txt", "\u00e9t\u00e9"},
                                 dir.win_path("out"), {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->failures, (std::vector<ExtractFailure>{{"\u00e9t\u00e9", "isn't in the archive"}}));
  EXPECT_EQ(tree(dir.host_path("out")),
            (std::vector<std::string>{"Dir/", "Dir/a.txt", "Dir/sub/", "Dir/sub/b.txt", "Note.TXT", "\u00c9t\u00e9/",
                                      "\u00c9t\u00e9/x.txt", "\u00c9t\u00e9/y.txt"}));
  EXPECT_EQ(test::read_file(dir.host_path("out/Dir/sub/b.txt")), "dir/sub/b.txt");
}

TEST(Extract, HostileArchivesWriteNothingOutside) {
  test::TempDir dir;
  // Zip slip, absolute names, device names, and a link followed by a file
  // through it; a drive name is a folder of that name here.
  ASSERT_TRUE(python(dir.host(),
                     "import zipfile\nz = zipfile.ZipFile('evil.zip', 'w')\n"
                     "for n in ['../escape.txt', '/abs.txt', 'C:/drive.txt', 'a/../../up.txt', 'CON', 'ok/nul.txt', 'ok/fine.txt']:\n"
                     "    z.writestr(n, 'bad')\n"
                     "i = zipfile.ZipInfo('link')\ni.external_attr = (0o120777 << 16)\nz.writestr(i, '/etc')\n"
                     "z.writestr('link/passwd', 'pwned')\nz.close()"));
  dir.mkdir("outside/inside");
  ASSERT_TRUE(sh(dir.host() + "/outside", "ln -s /etc etclink && mkdir t && ln -s ../.. t/up && "
                                          "bsdtar -cf ../evil.tar etclink t/up && "
                                          "printf pwned > payload && bsdtar -cf ../evil2.tar -s ',^payload,etclink/x,' payload && "
                                          "rm -r etclink t payload"));
  for (const char* name : {"evil.zip", "evil.tar", "evil2.tar"}) {
    auto r = extract_archive_items(dir.win_path(name), {}, dir.win_path("outside\\inside"), {});
    ASSERT_TRUE(r) << name << ": " << r.error();
    for (const auto& t : r->top_targets) EXPECT_TRUE(t.starts_with(dir.win_path("outside\\inside\\"))) << t;
  }
  EXPECT_EQ(tree(dir.host_path("outside")),
            (std::vector<std::string>{"inside/", "inside/C:/", "inside/C:/drive.txt", "inside/abs.txt", "inside/etclink/", "inside/etclink/x", "inside/link/",
                                      "inside/link/passwd", "inside/ok/", "inside/ok/fine.txt"}));
  EXPECT_FALSE(fs::is_symlink(dir.host_path("outside/inside/link")));
  EXPECT_EQ(test::read_file(dir.host_path("outside/inside/etclink/x")), "pwned");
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

// Link entries are left out, and each one is reported by name: a folder
// with hard links loses no name silently.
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
      EXPECT_EQ(r->extracted, 2u) << name;
      EXPECT_EQ(r->failures, (std::vector<ExtractFailure>{{"d\\b.txt", "it's a hard link, and links aren't extracted"},
                                                          {"d\\c.txt", "it's a symbolic link, and links aren't extracted"}}))
          << name;
      EXPECT_EQ(test::read_file(dir.host_path(out + "/d/a.txt")), "data") << name;
    }
  }
}

// Of a whole archive every entry is written or named among the failures:
// links and special files at the top level too, in each kind that stores
// them, and files whose names can't be used here.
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
  const ExtractFailure s_in{"dir\\s_in", "it's a symbolic link, and links aren't extracted"};
  const ExtractFailure s_top{"s_top", "it's a symbolic link, and links aren't extracted"};
  const ExtractFailure up{"../up.txt", "its name can't be used safely here, so it isn't extracted"};
  struct Case {
    const char* archive;
    std::vector<ExtractFailure> failures;
  };
  for (const Case& c : {Case{"links.tar", {h_in, fifo, h_top}}, Case{"links.tar.bz2", {h_in, fifo, h_top}},
                        Case{"links.7z", {s_in, s_top}}, Case{"links.zip", {up, s_in, s_top}}}) {
    const std::string out = std::string("out_") + c.archive;
    auto r = extract_archive_items(dir.win_path(c.archive), {}, dir.win_path(out), {});
    ASSERT_TRUE(r) << c.archive << ": " << r.error();
    EXPECT_EQ(r->extracted, 2u) << c.archive;
    auto failures = r->failures;
    std::sort(failures.begin(), failures.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    EXPECT_EQ(failures, c.failures) << c.archive;
    EXPECT_EQ(tree(dir.host_path(out)), (std::vector<std::string>{"dir/", "dir/real.txt", "top.txt"})) << c.archive;
  }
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

}  // namespace
}  // namespace orv::vfs
