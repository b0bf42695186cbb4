#include "vfs/archive_create.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/odd_names.h"
#include "support/temp_dir.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/fs_file.h"
#include "tools.h"
#include "vfs/archive_extract.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"
#include "vfs/archive_reader.h"

namespace orv::vfs {
namespace {

namespace fs = std::filesystem;
using test::python;
using test::sh;

std::vector<std::string> zip_names(const test::TempDir& dir, const std::string& zip) {
  std::string out = dir.host_path("names.txt");
  python(dir.host(), "import zipfile\nopen('names.txt','w').write('\\n'.join(i.filename + ' ' + str(i.compress_type) + ' ' + "
                     "str(i.flag_bits & 1) for i in zipfile.ZipFile('" + zip + "').infolist()))");
  std::vector<std::string> lines;
  std::string text = test::read_file(out), line;
  for (char c : text + "\n") {
    if (c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

std::vector<std::string> paths_of(const std::vector<ArchiveEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.path);
  return out;
}

TEST(Create, WalkOrderAndZipThatOthersRead) {
  test::TempDir dir;
  dir.write("p/b.txt", "bee");
  dir.write("p/a/Z.txt", "zed");
  dir.write("p/a/y.txt", "why");
  std::vector<std::string> seen;
  auto n = create_archive({dir.win_path("p\\b.txt"), dir.win_path("p\\a")}, dir.win_path("out.zip"), ArchiveKind::Zip, 2,
                          nullptr, [&](std::string_view name, uint64_t) { seen.emplace_back(name); return true; });
  ASSERT_TRUE(n) << n.error();
  EXPECT_EQ(n->files, 3u);
  EXPECT_EQ(seen, (std::vector<std::string>{"b.txt", "Z.txt", "y.txt"}));
  EXPECT_EQ(zip_names(dir, "out.zip"), (std::vector<std::string>{"b.txt 8 0", "a/ 0 0", "a/Z.txt 8 0", "a/y.txt 8 0"}));
  ASSERT_TRUE(sh(dir.host(), "mkdir x && bsdtar -xf out.zip -C x"));
  EXPECT_EQ(test::read_file(dir.host_path("x/a/y.txt")), "why");

  auto stored = create_archive({dir.win_path("p\\b.txt")}, dir.win_path("stored.zip"), ArchiveKind::Zip, 0, nullptr, {});
  ASSERT_TRUE(stored);
  EXPECT_EQ(zip_names(dir, "stored.zip"), (std::vector<std::string>{"b.txt 0 0"}));
}

TEST(Create, EachKindAndLevelIsReadByOtherTools) {
  test::TempDir dir;
  dir.write("src/f.txt", std::string(5000, 'q'));
  dir.mkdir("src/empty");
  struct Case {
    std::string name;
    ArchiveKind kind;
    uint8_t level;
    std::string check;  // a shell test of the written archive
  };
  std::vector<Case> cases = {
      {"a.7z", ArchiveKind::SevenZ, 0, "7zz t a.7z && 7zz l -slt a.7z | grep -q 'Method = Copy'"},
      {"b.7z", ArchiveKind::SevenZ, 3, "7zz t b.7z && 7zz l -slt b.7z | grep -q 'LZMA2'"},
      {"c.tar", ArchiveKind::Tar, 2, "bsdtar -tvf c.tar | grep -q 'src/f.txt'"},
      {"d.tar.gz", ArchiveKind::TarGz, 1, "gzip -t d.tar.gz && bsdtar -tf d.tar.gz | grep -q '^src/empty/$'"},
      {"e.tar.bz2", ArchiveKind::TarBz2, 0,
       "bzip2 -t e.tar.bz2 && bsdtar -tf e.tar.bz2 | grep -q src/f.txt && head -c4 e.tar.bz2 | grep -q BZh1"},
      {"f.tar.bz2", ArchiveKind::TarBz2, 3, "head -c4 f.tar.bz2 | grep -q BZh9"},
  };
  for (const auto& c : cases) {
    auto n = create_archive({dir.win_path("src")}, dir.win_path(c.name), c.kind, c.level, nullptr, {});
    ASSERT_TRUE(n) << c.name << ": " << n.error();
    EXPECT_EQ(n->files, 1u);
    EXPECT_TRUE(sh(dir.host(), c.check)) << c.name;
    auto listed = list_archive(dir.win_path(c.name));
    ASSERT_TRUE(listed) << c.name;
    EXPECT_EQ(listed->size(), 3u) << c.name;
  }
  // Tar modes and GNU headers.
  ASSERT_TRUE(sh(dir.host(), "(bsdtar -tvf c.tar > modes.txt)"));
  std::string modes = test::read_file(dir.host_path("modes.txt"));
  EXPECT_NE(modes.find("drwxr-xr-x"), std::string::npos);
  EXPECT_NE(modes.find("-rw-r--r--"), std::string::npos);
}

// 7z data goes in independent pieces encoded side by side and joined into
// one stream: other tools and our reader give back every byte.
TEST(Create, SevenZOfManyPiecesReadsBackEverywhere) {
  test::TempDir dir;
  // Text and random bytes over several pieces of the fast level, bytes of
  // 200 values (one run that packs to over 1 MiB), an empty file, an empty
  // folder, names beyond ASCII.
  ASSERT_TRUE(python(dir.host(),
                     "import os, random\n"
                     "os.makedirs('src/\u00fcn\u00ef/leer')\n"
                     "r = random.Random(7)\n"
                     "words = [''.join(r.choice('abcdefghij ') for _ in range(r.randint(1, 12))) for _ in range(500)]\n"
                     "t = ' '.join(r.choice(words) for _ in range(1200000)).encode()\n"
                     "open('src/big.bin', 'wb').write(t[:4000000] + os.urandom(3000000) + t[4000000:6500000]\n"
                     "    + bytes(b % 200 for b in os.urandom(1200000)))\n"
                     "open('src/\u00fcn\u00ef/noise.bin', 'wb').write(os.urandom(300000))\n"
                     "open('src/\u00fcn\u00ef/t\u00e9xt.txt', 'wb').write(t[:100000])\n"
                     "open('src/\u00fcn\u00ef/empty', 'wb').close()\n"));
  std::string pw = "pw";
  struct Case {
    std::string name;
    uint8_t level;
    const std::string* password;
    std::string method;  // what 7zz lists
  };
  std::vector<Case> cases = {{"l0.7z", 0, nullptr, "Copy"},      {"l1.7z", 1, nullptr, "LZMA2:18"},
                             {"l2.7z", 2, nullptr, "LZMA2:23"},  {"l3.7z", 3, nullptr, "LZMA2:25"},
                             {"p1.7z", 1, &pw, "LZMA2:18 7zAES"}};
  for (const auto& c : cases) {
    auto n = create_archive({dir.win_path("src")}, dir.win_path(c.name), ArchiveKind::SevenZ, c.level, c.password, {});
    ASSERT_TRUE(n) << c.name << ": " << n.error();
    EXPECT_EQ(n->files, 4u) << c.name;
    std::string p = c.password ? " -p" + *c.password : "";
    std::string out = "x-" + c.name, ours = "o-" + c.name;
    EXPECT_TRUE(sh(dir.host(), "7zz t" + p + " " + c.name + " >/dev/null")) << c.name;
    EXPECT_TRUE(sh(dir.host(), "7zz l -slt" + p + " " + c.name + " | grep -qx 'Method = " + c.method + "'")) << c.name;
    EXPECT_TRUE(sh(dir.host(), "7zz x -o" + out + p + " " + c.name + " >/dev/null && diff -r src " + out + "/src"))
        << c.name;
    if (c.password) remember_archive_password(dir.win_path(c.name), *c.password);
    auto r = extract_archive_items(dir.win_path(c.name), {}, dir.win_path(ours), {});
    ASSERT_TRUE(r) << c.name;
    EXPECT_TRUE(sh(dir.host(), "diff -r src " + ours + "/src")) << c.name;
  }

  // Stopped while pieces are being encoded: no half archive is left.
  int files = 0;
  auto stop = create_archive({dir.win_path("src")}, dir.win_path("stop.7z"), ArchiveKind::SevenZ, 1, nullptr,
                             [&](std::string_view, uint64_t) { return ++files < 3; });
  ASSERT_FALSE(stop);
  EXPECT_EQ(stop.error(), "Cancelled");
  EXPECT_FALSE(fs::exists(dir.host_path("stop.7z")));
}

// A file that changed since the walk named it (truncated, or appended to)
// is not added as if whole: the archive fails, naming the file, and none is
// left under its name.
TEST(Create, AFileThatChangedSinceTheWalkIsNotAddedAsIfWhole) {
  struct Case {
    const char* name;
    ArchiveKind kind;
    bool append;
  };
  const Case cases[] = {
      {"a.zip", ArchiveKind::Zip, true},
      {"t.zip", ArchiveKind::Zip, false},
      {"a.tar", ArchiveKind::Tar, true},
      {"a.7z", ArchiveKind::SevenZ, true},
      {"t.7z", ArchiveKind::SevenZ, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    dir.write("src/a.txt", "aaa");
    const std::string file = dir.write("src/grows.bin", std::string(200000, 'g'));
    // It changes just before it is read, after the walk.
    auto n = create_archive({dir.win_path("src")}, dir.win_path(c.name), c.kind, 1, nullptr,
                            [&](std::string_view name, uint64_t) {
                              if (name == "grows.bin") {
                                if (c.append)
                                  std::ofstream(file, std::ios::binary | std::ios::app) << std::string(5000, 'h');
                                else
                                  fs::resize_file(file, 100);
                              }
                              return true;
                            });
    ASSERT_FALSE(n);
    EXPECT_EQ(n.error(), dir.win_path("src\\grows.bin") + ": The file changed while it was being read.");
    EXPECT_FALSE(fs::exists(dir.host_path(c.name)));
  }
}

// A fast 7z of dir's src, holding the one file: 7zz tests it, bsdtar and our
// reader give the file back.
void fast_7z_reads_back(test::TempDir& dir, const std::string& file) {
  auto n = create_archive({dir.win_path("src")}, dir.win_path("m.7z"), ArchiveKind::SevenZ, 1, nullptr, {});
  ASSERT_TRUE(n) << n.error();
  EXPECT_TRUE(sh(dir.host(), "7zz t m.7z >/dev/null"));
  EXPECT_TRUE(sh(dir.host(), "bsdtar -xf m.7z -C . -s ',^src,x,' && cmp src/" + file + " x/" + file));
  auto r = extract_archive_items(dir.win_path("m.7z"), {}, dir.win_path("ours"), {});
  ASSERT_TRUE(r);
  EXPECT_TRUE(sh(dir.host(), "cmp src/" + file + " ours/src/" + file));
}

// More blocks of the fast level than there are threads, so that each thread
// encodes several in turn with the encoder it keeps: text and random bytes
// by turns, so that its runs start anew within blocks as well; the first and
// the last blocks are cut smaller, at sizes that split the pieces.
TEST(Create, SevenZOfMoreBlocksThanThreadsReadsBack) {
  test::TempDir dir;
  unsigned blocks = 2 * std::max(1u, std::thread::hardware_concurrency()) + 3;
  ASSERT_TRUE(python(dir.host(),
                     "import os, random\n"
                     "os.makedirs('src')\n"
                     "r = random.Random(3)\n"
                     "words = [''.join(r.choice('abcdefghij ') for _ in range(r.randint(1, 9))) for _ in range(300)]\n"
                     "t = ' '.join(r.choice(words) for _ in range(400000)).encode()[:1 << 20]\n"
                     "with open('src/many.bin', 'wb') as f:\n"
                     "    for i in range(" + std::to_string(2 * blocks) + "):\n"
                     "        f.write(t[i * 997:] + t[:i * 997] if i % 3 else os.urandom(1 << 20))\n"));
  fast_7z_reads_back(dir, "many.bin");
}

// A block of the fast level reaches back into the end of the block before,
// also past a stored piece there: two pieces of text that come again, with a
// fresh random piece between them, so that the blocks' starts fall after
// each of the three and the text met again lies beyond the random piece.
TEST(Create, SevenZBlocksReachBackOnlyAsFarAsTheDictionaryHolds) {
  test::TempDir dir;
  ASSERT_TRUE(python(dir.host(),
                     "import os, random\n"
                     "os.makedirs('src')\n"
                     "r = random.Random(5)\n"
                     "words = [''.join(r.choice('abcdefghij ') for _ in range(r.randint(1, 9))) for _ in range(300)]\n"
                     "t = ' '.join(r.choice(words) for _ in range(60000)).encode()\n"
                     "a, b = t[:1 << 16], t[1 << 16:2 << 16]\n"
                     "with open('src/turns.bin', 'wb') as f:\n"
                     "    for _ in range(100):\n"
                     "        f.write(a + os.urandom(1 << 16) + b)\n"));
  fast_7z_reads_back(dir, "turns.bin");
}

// An archive to make and a shell test of it.
struct KindCase {
  std::string name;
  ArchiveKind kind;
  const std::string* password;
  std::string check;
};

TEST(Create, AnEmptyFolderAloneAndLongNames) {
  test::TempDir dir;
  dir.mkdir("only");
  std::string pw = "pw";
  std::vector<KindCase> cases = {
      {"e.zip", ArchiveKind::Zip, nullptr, "bsdtar -tf e.zip | grep -qx only/"},
      {"e.7z", ArchiveKind::SevenZ, nullptr, "7zz t e.7z && 7zz l -slt e.7z | grep -qx 'Path = only'"},
      {"p.7z", ArchiveKind::SevenZ, &pw, "7zz t -ppw p.7z && 7zz l -slt -ppw p.7z | grep -qx 'Path = only'"},
      {"e.tar", ArchiveKind::Tar, nullptr, "bsdtar -tf e.tar | grep -qx only/"},
      {"e.tgz", ArchiveKind::TarGz, nullptr, "bsdtar -tf e.tgz | grep -qx only/"},
  };
  for (const auto& c : cases) {
    auto n = create_archive({dir.win_path("only")}, dir.win_path(c.name), c.kind, 2, c.password, {});
    ASSERT_TRUE(n) << c.name << ": " << n.error();
    EXPECT_EQ(n->files, 0u) << c.name;
    EXPECT_TRUE(sh(dir.host(), c.check)) << c.name;
    if (c.password) remember_archive_password(dir.win_path(c.name), *c.password);
    auto listed = list_archive(dir.win_path(c.name));
    ASSERT_TRUE(listed) << c.name << ": " << listed.error();
    ASSERT_EQ(listed->size(), 1u) << c.name;
    EXPECT_TRUE(listed->front().is_dir) << c.name;
  }
  // Names past the 100 bytes of a tar header.
  std::string deep = std::string(80, 'd') + "/" + std::string(90, 'n') + ".txt";
  dir.write("long/" + deep, "x");
  ASSERT_TRUE(create_archive({dir.win_path("long")}, dir.win_path("l.tar"), ArchiveKind::Tar, 2, nullptr, {}));
  ASSERT_TRUE(sh(dir.host(), "(tar -tf l.tar > names.txt)"));
  EXPECT_NE(test::read_file(dir.host_path("names.txt")).find("long/" + deep), std::string::npos);
}

TEST(Create, NamesBeyondAsciiInEveryKind) {
  // The test runs in the "C" locale, as a program that never chose one does.
  test::TempDir dir;
  const std::string name = "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5.txt";
  dir.write("src/" + name, "x");
  std::string pw = "pw";
  std::vector<KindCase> cases = {
      {"u.zip", ArchiveKind::Zip, nullptr, "LANG=C.UTF-8 bsdtar -tf u.zip"},
      {"u.tar", ArchiveKind::Tar, nullptr, "LANG=C.UTF-8 bsdtar -tf u.tar"},
      {"u.tgz", ArchiveKind::TarGz, nullptr, "LANG=C.UTF-8 bsdtar -tf u.tgz"},
      {"u.tbz", ArchiveKind::TarBz2, nullptr, "LANG=C.UTF-8 bsdtar -tf u.tbz"},
      {"u.7z", ArchiveKind::SevenZ, nullptr, "7zz l -slt u.7z"},
      {"p.7z", ArchiveKind::SevenZ, &pw, "7zz l -slt -ppw p.7z"},
  };
  for (const auto& c : cases) {
    auto n = create_archive({dir.win_path("src")}, dir.win_path(c.name), c.kind, 2, c.password, {});
    ASSERT_TRUE(n) << c.name << ": " << n.error();
    ASSERT_TRUE(sh(dir.host(), "(" + c.check + " > names.txt)")) << c.name;
    EXPECT_NE(test::read_file(dir.host_path("names.txt")).find("src/" + name), std::string::npos) << c.name;
    if (c.password) remember_archive_password(dir.win_path(c.name), *c.password);
    auto listed = list_archive(dir.win_path(c.name));
    ASSERT_TRUE(listed) << c.name;
    EXPECT_EQ(paths_of(*listed), (std::vector<std::string>{"src", "src\\" + name})) << c.name;
  }
}

TEST(Create, PasswordsAndKindsThatCantBeWritten) {
  test::TempDir dir;
  dir.write("src/secret.txt", "secret");
  dir.mkdir("src/folder");
  std::string pw = "pw";
  auto zip = create_archive({dir.win_path("src")}, dir.win_path("enc.zip"), ArchiveKind::Zip, 2, &pw, {});
  ASSERT_TRUE(zip) << zip.error();
  EXPECT_TRUE(sh(dir.host(), "7zz t -ppw enc.zip && 7zz l -slt enc.zip | grep -q 'AES-256'"));
  EXPECT_FALSE(sh(dir.host(), "7zz t -pwrong enc.zip"));
  auto names = zip_names(dir, "enc.zip");
  EXPECT_EQ(names, (std::vector<std::string>{"src/ 0 0", "src/folder/ 0 0", "src/secret.txt 99 1"}));

  std::string empty;
  EXPECT_TRUE(create_archive({dir.win_path("src")}, dir.win_path("plain.zip"), ArchiveKind::Zip, 1, &empty, {}));
  struct Case {
    ArchiveKind kind;
    const std::string* password;
    std::string message;
  };
  std::vector<Case> cases = {
      {ArchiveKind::Gz, nullptr, "Orvanel can't make gzip archives"},
      {ArchiveKind::Bz2, nullptr, "Orvanel can't make bzip2 archives"},
      {ArchiveKind::Rar, nullptr, "Orvanel can't make RAR archives"},
      {ArchiveKind::Tar, &pw, "Tar archives can't have a password"},
      {ArchiveKind::TarGz, &pw, "Tar + gzip archives can't have a password"},
      {ArchiveKind::TarBz2, &pw, "Tar + bzip2 archives can't have a password"},
  };
  for (const auto& c : cases) {
    auto r = create_archive({dir.win_path("missing")}, dir.win_path("x.out"), c.kind, 2, c.password, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.message);
    EXPECT_FALSE(fs::exists(dir.host_path("x.out")));
  }
}

TEST(Create, Encrypted7zHidesNamesAndReadsBack) {
  test::TempDir dir;
  dir.write("src/a.txt", "alpha");
  dir.write("src/empty.txt", "");
  dir.write("src/sub/b.bin", std::string(200000, 'b'));
  dir.mkdir("src/none");
  std::string pw = "pässword";
  for (uint8_t level : {0, 2}) {
    std::string name = "e" + std::to_string(level) + ".7z";
    std::vector<std::string> seen;
    auto n = create_archive({dir.win_path("src")}, dir.win_path(name), ArchiveKind::SevenZ, level, &pw,
                            [&](std::string_view f, uint64_t) { seen.emplace_back(f); return true; });
    ASSERT_TRUE(n) << n.error();
    EXPECT_EQ(n->files, 3u);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.txt", "empty.txt", "b.bin"}));
    EXPECT_TRUE(sh(dir.host(), "7zz t -p'pässword' " + name)) << name;
    EXPECT_TRUE(sh(dir.host(), "7zz l -slt -p'pässword' " + name + " | grep -q " + (level ? "LZMA2" : "Copy")));
    EXPECT_FALSE(sh(dir.host(), "7zz l -pwrong " + name));  // the names are encrypted too

    auto locked = list_archive(dir.win_path(name));
    ASSERT_FALSE(locked);
    EXPECT_EQ(locked.error(), kPasswordText);
    remember_archive_password(dir.win_path(name), pw);
    auto listed = list_archive(dir.win_path(name));
    ASSERT_TRUE(listed) << listed.error();
    std::vector<std::string> paths;
    for (const auto& e : *listed) paths.push_back(e.path + (e.encrypted ? " +" : ""));
    EXPECT_EQ(paths, (std::vector<std::string>{"src", "src\\a.txt +", "src\\empty.txt", "src\\none", "src\\sub",
                                               "src\\sub\\b.bin +"}));
    auto out = extract_archive_items(dir.win_path(name), {}, dir.win_path("out" + std::to_string(level)), {});
    ASSERT_TRUE(out) << out.error();
    EXPECT_EQ(out->extracted, 3u);
    EXPECT_TRUE(test::read_file(dir.host_path("out" + std::to_string(level) + "/src/sub/b.bin")) == std::string(200000, 'b'));
    forget_archive_password(dir.win_path(name));
  }
}

TEST(Create, FailuresLeaveNothingAndNeverTouchOthersFiles) {
  test::TempDir dir;
  dir.write("src/1.txt", "1");
  dir.write("src/2.txt", "2");
  dir.write("taken.zip", "keep me");
  auto taken = create_archive({dir.win_path("src")}, dir.win_path("taken.zip"), ArchiveKind::Zip, 2, nullptr, {});
  ASSERT_FALSE(taken);
  EXPECT_EQ(taken.error(), "The file exists. (os error 80)");
  EXPECT_EQ(test::read_file(dir.host_path("taken.zip")), "keep me");

  int files = 0;
  auto stop = create_archive({dir.win_path("src")}, dir.win_path("stop.tar"), ArchiveKind::Tar, 2, nullptr,
                             [&](std::string_view, uint64_t) { return ++files < 2; });
  ASSERT_FALSE(stop);
  EXPECT_EQ(stop.error(), "Cancelled");
  EXPECT_FALSE(fs::exists(dir.host_path("stop.tar")));

  auto missing = create_archive({dir.win_path("nope")}, dir.win_path("m.zip"), ArchiveKind::Zip, 2, nullptr, {});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), dir.win_path("nope") + ": The system cannot find the file specified. (os error 2)");
  EXPECT_FALSE(fs::exists(dir.host_path("m.zip")));
}

TEST(Create, TimesAndLinkLoops) {
  test::TempDir dir;
  dir.write("t/old.txt", "o");
  dir.write("t/ancient.txt", "a");
  ASSERT_TRUE(sh(dir.host(), "touch -d '1975-01-01 00:00:00 UTC' t/old.txt && touch -d '1960-01-01 UTC' t/ancient.txt"));
  auto walk = walk_sources({dir.win_path("t")});
  ASSERT_TRUE(walk.skipped.empty());
  EXPECT_EQ(walk.items.at(1).modified, 0);  // ancient.txt, before 1970
  EXPECT_EQ(walk.items.at(2).modified, 157'766'400'000);
  ASSERT_TRUE(create_archive({dir.win_path("t")}, dir.win_path("t.tar"), ArchiveKind::Tar, 0, nullptr, {}));
  ASSERT_TRUE(sh(dir.host(), "(TZ=UTC bsdtar -tvf t.tar > times.txt)"));
  std::string times = test::read_file(dir.host_path("times.txt"));
  EXPECT_NE(times.find("1975"), std::string::npos) << times;
  EXPECT_NE(times.find("1970"), std::string::npos) << times;

  // A zip holds local times from 1980 to 2107 only: the others become 1980-01-01 00:00:00.
  test::TempDir zdir;
  for (const char* name : {"old.txt", "ancient.txt", "late.txt", "now.txt"}) zdir.write(std::string("z/") + name, "x");
  ASSERT_TRUE(sh(zdir.host(), "touch -r " + dir.host_path("t/old.txt") + " z/old.txt && touch -r " +
                                  dir.host_path("t/ancient.txt") + " z/ancient.txt && touch -d '2110-06-01 UTC' "
                                  "z/late.txt && touch -d '2020-06-01 12:00:00' z/now.txt"));
  ASSERT_TRUE(create_archive({zdir.win_path("z")}, zdir.win_path("z.zip"), ArchiveKind::Zip, 2, nullptr, {}));
  ASSERT_TRUE(python(zdir.host(), "import zipfile\nopen('ztimes.txt','w').write(' '.join(i.filename + str(i.date_time) "
                                  "for i in zipfile.ZipFile('z.zip').infolist() if not i.is_dir()))"));
  EXPECT_EQ(test::read_file(zdir.host_path("ztimes.txt")),
            "z/ancient.txt(1980, 1, 1, 0, 0, 0) z/late.txt(1980, 1, 1, 0, 0, 0) z/now.txt(2020, 6, 1, 12, 0, 0) "
            "z/old.txt(1980, 1, 1, 0, 0, 0)");
  // Read back, the entries keep that time (the zip holds no other).
  auto listed = list_archive(zdir.win_path("z.zip"));
  ASSERT_TRUE(listed);
  struct tm t80 {};
  t80.tm_year = 80;
  t80.tm_mday = 1;
  t80.tm_isdst = -1;
  EXPECT_EQ(listed->at(4).path, "z\\old.txt");
  EXPECT_EQ(listed->at(4).modified, static_cast<int64_t>(mktime(&t80)) * 1000);

  // A link back to an ancestor is a link of its own, never walked.
  dir.write("loop/x.txt", "x");
  ASSERT_TRUE(sh(dir.host(), "ln -s .. loop/up && ln -s . loop/self"));
  auto walked = walk_sources({dir.win_path("loop")});
  ASSERT_TRUE(walked.skipped.empty()) << walked.skipped.front().message;
  std::vector<std::string> names;
  for (const auto& i : walked.items)
    names.push_back(i.archive_name + (i.is_dir ? "/" : "") + (i.is_link ? " -> " + i.link_target : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"loop/", "loop\\self -> .", "loop\\up -> ..", "loop\\x.txt"}));
}

// A folder of many items, looked at on several threads: the walk still gives
// them in byte order of their names, each folder before its contents, links
// with their targets, sizes and modes as they are, and names what can't be
// read (pipes) in that order.
TEST(Create, AWalkOfAFolderOfManyItemsKeepsItsOrder) {
  test::TempDir dir;
  std::vector<std::string> want, want_skipped;
  std::string script = "mkdir -p big";
  want.push_back("big/");
  for (int i = 0; i < 300; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "n%03d", i);
    std::string path = std::string("big/") + name;
    switch (i % 5) {
      case 0:
      case 1:
        dir.write(path, std::string(size_t(i), 'x'));
        want.push_back("big\\" + std::string(name) + " " + std::to_string(i));
        break;
      case 2:
        script += " && ln -s target" + std::to_string(i) + " " + path;
        want.push_back("big\\" + std::string(name) + " -> target" + std::to_string(i));
        break;
      case 3:
        script += " && mkfifo " + path;
        want_skipped.push_back(dir.win_path("big\\" + std::string(name)));
        break;
      default:
        dir.write(path + "/inner", "in");
        want.push_back("big\\" + std::string(name) + "/");
        want.push_back("big\\" + std::string(name) + "\\inner 2");
    }
  }
  ASSERT_TRUE(sh(dir.host(), script + " && chmod 600 big/n000"));
  auto walked = walk_sources({dir.win_path("big")});
  std::vector<std::string> names, skipped;
  for (const auto& i : walked.items)
    names.push_back(i.archive_name + (i.is_dir ? "/" : i.is_link ? " -> " + i.link_target : " " + std::to_string(i.size)));
  for (const auto& s : walked.skipped) skipped.push_back(s.source);
  EXPECT_EQ(names, want);
  EXPECT_EQ(skipped, want_skipped);
  ASSERT_GT(walked.items.size(), 1u);
  EXPECT_EQ(walked.items[1].mode, 0600u);
}

// Every host name goes into each kind of archive, lists under its own name
// and extracts back byte for byte; other tools read the plain archives'
// names as the host's own bytes.
TEST(Create, EveryHostNameGoesInAndComesBack) {
  test::TempDir dir;
  test::write_odd_files(dir.host_path("odd"));
  std::string src = sys::to_windows(dir.host_path("odd")).value();
  struct Kind {
    const char* file;
    ArchiveKind kind;
    std::optional<std::string> password;
  } kinds[] = {
      {"o.zip", ArchiveKind::Zip, {}},          {"o.7z", ArchiveKind::SevenZ, {}},
      {"o.tar", ArchiveKind::Tar, {}},          {"o.tar.gz", ArchiveKind::TarGz, {}},
      {"p.zip", ArchiveKind::Zip, "pw"},        {"p.7z", ArchiveKind::SevenZ, "pw"},
  };
  std::vector<std::string> want{"odd/"};
  for (const auto& n : test::odd_names()) want.push_back("odd\\" + sys::name_from_host(n.host));
  std::sort(want.begin() + 1, want.end(), [](const std::string& a, const std::string& b) {
    return detail::lower_key(a) < detail::lower_key(b);
  });
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.file);
    const std::string* pw = k.password ? &*k.password : nullptr;
    auto made = create_archive({src}, dir.win_path(k.file), k.kind, 1, pw, {});
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(made->files, test::odd_names().size());
    if (pw) remember_archive_password(dir.win_path(k.file), *pw);
    auto listed = list_archive(dir.win_path(k.file));
    ASSERT_TRUE(listed) << listed.error();
    auto paths = paths_of(*listed);
    for (auto& p : paths)
      if (p == "odd") p = "odd/";
    EXPECT_EQ(paths, want);
    std::string out = std::string("out_") + k.file;
    auto r = extract_archive_items(dir.win_path(k.file), {}, dir.win_path(out), {});
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->failures.empty());
    EXPECT_EQ(r->extracted, test::odd_names().size());
    EXPECT_TRUE(test::holds_odd_files(dir.host_path(out + "/odd")));
  }
  // bsdtar reads the tar's names as the exact host bytes but the backslash,
  // stored as U+F05C as archives read a backslash as a separator; the zip's
  // are UTF-8, a stray byte as its code.
  ASSERT_TRUE(sh(dir.host(), "mkdir x_tar x_zip && bsdtar -xf o.tar -C x_tar && bsdtar -xf o.zip -C x_zip"));
  for (const char* x : {"x_tar/odd", "x_zip/odd"}) {
    auto names = test::host_names_in(dir.host_path(x));
    auto expected = test::sorted_odd_host_names();
    for (auto& n : expected) {
      if (n == "back\\slash.txt") n = "back\uF05Cslash.txt";
      if (n == "caf\xe9 latin-1.txt" && std::string(x) == "x_zip/odd") n = "caf\uF0E9 latin-1.txt";
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << x;
  }
}

// The permission bits each entry of an archive holds, as other tools read
// them: "name mode" lines in name order.
std::string stored_modes(const test::TempDir& dir, const std::string& archive, const std::string& password) {
  if (archive.ends_with(".7z")) {
    sh(dir.host(), "(7zz l -slt -p'" + password + "' " + archive + " > modes.txt)");
    return python(dir.host(), R"(import re
text = open('modes.txt').read().split('\n\n')
rows = []
for block in text:
    p = re.search(r'^Path = (.*)$', block, re.M)
    a = re.search(r'^Attributes = \S+ ([-dlrwxsStT]{10})$', block, re.M)
    if p and a and p.group(1) != ')" + archive + R"(':
        bits = a.group(1)[1:]
        mode = sum(1 << (8 - i) for i, c in enumerate(bits) if c != '-')
        rows.append('%s %o' % (p.group(1), mode))
open('modes.txt', 'w').write('\n'.join(sorted(rows)))
)") ? test::read_file(dir.host_path("modes.txt")) : "unreadable";
  }
  const std::string reader = archive.ends_with(".zip")
      ? "import zipfile\nrows = ['%s %o' % (i.filename.rstrip('/'), i.external_attr >> 16 & 0o777) for i in zipfile.ZipFile('" + archive + "').infolist()]\n"
      : "import tarfile\nrows = ['%s %o' % (m.name.rstrip('/'), m.mode & 0o777) for m in tarfile.open('" + archive + "')]\n";
  return python(dir.host(), reader + "open('modes.txt', 'w').write('\\n'.join(sorted(rows)))")
             ? test::read_file(dir.host_path("modes.txt"))
             : "unreadable";
}

// Every kind keeps each item's permission bits: a script stays runnable.
TEST(Create, EachKindKeepsThePermissionBits) {
  test::TempDir dir;
  dir.write("src/run.sh", "#!/bin/sh\n");
  dir.write("src/private.txt", "mine");
  dir.write("src/plain.txt", "any");
  dir.write("src/locked/in.txt", "in");
  ASSERT_TRUE(sh(dir.host(), "chmod 755 src/run.sh && chmod 600 src/private.txt && chmod 644 src/plain.txt && "
                             "chmod 640 src/locked/in.txt && chmod 700 src/locked && chmod 750 src"));
  const std::string want = "src 750\nsrc/locked 700\nsrc/locked/in.txt 640\nsrc/plain.txt 644\nsrc/private.txt 600\nsrc/run.sh 755";
  struct Kind {
    const char* file;
    ArchiveKind kind;
    std::string password;
  } kinds[] = {
      {"a.zip", ArchiveKind::Zip, ""},   {"b.zip", ArchiveKind::Zip, "pw"},       {"c.7z", ArchiveKind::SevenZ, ""},
      {"d.7z", ArchiveKind::SevenZ, "pw"}, {"e.tar", ArchiveKind::Tar, ""},     {"f.tar.gz", ArchiveKind::TarGz, ""},
      {"g.tar.bz2", ArchiveKind::TarBz2, ""},
  };
  for (const auto& k : kinds) {
    auto made = create_archive({dir.win_path("src")}, dir.win_path(k.file), k.kind, 1, &k.password, {});
    ASSERT_TRUE(made) << k.file << ": " << made.error();
    EXPECT_EQ(stored_modes(dir, k.file, k.password), want) << k.file;
  }
}

// What can't be read (a pipe) is named and left out; the rest is written,
// a link to nothing as a link. Nothing that can be read: no archive, the
// first reason.
TEST(Create, AnItemThatCantBeReadIsNamedAndTheRestWritten) {
  test::TempDir dir;
  dir.write("src/a.txt", "a");
  dir.write("src/sub/b.txt", "b");
  ASSERT_TRUE(sh(dir.host(), "ln -s nowhere src/dangling && mkfifo src/pipe && mkfifo lone"));
  for (auto kind : {ArchiveKind::Zip, ArchiveKind::SevenZ, ArchiveKind::Tar}) {
    const std::string name = std::string("out") + (kind == ArchiveKind::Zip ? ".zip" : kind == ArchiveKind::SevenZ ? ".7z" : ".tar");
    auto made = create_archive({dir.win_path("src")}, dir.win_path(name), kind, 1, nullptr, {});
    ASSERT_TRUE(made) << name << ": " << made.error();
    EXPECT_EQ(made->files, 3u) << name;
    ASSERT_EQ(made->skipped.size(), 1u) << name;
    EXPECT_EQ(made->skipped[0].source, dir.win_path("src\\pipe")) << name;
    auto listed = list_archive(dir.win_path(name));
    ASSERT_TRUE(listed) << name;
    EXPECT_EQ(paths_of(*listed),
              (std::vector<std::string>{"src", "src\\a.txt", "src\\dangling", "src\\sub", "src\\sub\\b.txt"}))
        << name;
  }
  auto none = create_archive({dir.win_path("lone")}, dir.win_path("none.zip"), ArchiveKind::Zip, 1, nullptr, {});
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().substr(0, dir.win_path("lone").size() + 1), dir.win_path("lone") + ":");
  EXPECT_FALSE(fs::exists(dir.host_path("none.zip")));
}

// A symbolic link in the selection or below it is stored as a link, in
// every kind that holds one, as other tools store one: a link to a file, to
// a folder (not walked) and to nothing alike. Other tools make it back as
// the link it was, and so does this program.
TEST(Create, LinksAreStoredAsLinks) {
  test::TempDir dir;
  ASSERT_TRUE(sh(dir.host(), "mkdir -p sel/dir && printf x > sel/x.txt && printf in > sel/dir/in.txt && "
                             "ln -s x.txt sel/link-rel && ln -s dir sel/link-to-folder && ln -s gone sel/dangling-link && "
                             "ln -s ../x.txt sel/dir/up"));
  std::vector<std::string> sources;
  for (const char* n : {"x.txt", "dir", "link-rel", "link-to-folder", "dangling-link"})
    sources.push_back(dir.win_path(std::string("sel\\") + n));
  const std::string want = "dangling-link -> gone\ndir/\ndir/in.txt\ndir/up -> ../x.txt\nlink-rel -> x.txt\n"
                           "link-to-folder -> dir\nx.txt\n";
  // The extracted tree, links as "name -> target".
  auto tree_of = [&](const std::string& out) {
    std::vector<std::string> lines;
    for (auto& e : fs::recursive_directory_iterator(dir.host_path(out))) {
      std::string rel = e.path().lexically_relative(dir.host_path(out)).string();
      if (e.is_symlink()) rel += " -> " + fs::read_symlink(e.path()).string();
      else if (e.is_directory()) rel += "/";
      lines.push_back(rel);
    }
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
  };
  struct Kind {
    const char* file;
    ArchiveKind kind;
    const char* peer;  // extracts the archive into the folder "peer_<file>"
  } kinds[] = {
      {"l.zip", ArchiveKind::Zip, "unzip -q ../l.zip"},
      // 7zz takes a link with ".." in it only when told to.
      {"l.7z", ArchiveKind::SevenZ, "7zz x -bd -snl -snld ../l.7z"},
      {"l.tar.gz", ArchiveKind::TarGz, "tar -xzf ../l.tar.gz"},
      {"l.tar", ArchiveKind::Tar, "bsdtar -xf ../l.tar"},
  };
  for (const auto& k : kinds) {
    auto made = create_archive(sources, dir.win_path(k.file), k.kind, 1, nullptr, {});
    ASSERT_TRUE(made) << k.file << ": " << made.error();
    EXPECT_TRUE(made->skipped.empty()) << k.file << ": " << made->skipped.front().message;
    const std::string peer = std::string("peer_") + k.file;
    ASSERT_TRUE(sh(dir.host(), "mkdir " + peer + " && cd " + peer + " && " + k.peer)) << k.file;
    EXPECT_EQ(tree_of(peer), want) << k.file;
    const std::string own = std::string("own_") + k.file;
    auto r = extract_archive_items(dir.win_path(k.file), {}, dir.win_path(own), {});
    ASSERT_TRUE(r) << k.file << ": " << r.error();
    EXPECT_TRUE(r->failures.empty()) << k.file;
    EXPECT_EQ(tree_of(own), want) << k.file;
  }
  // As the tools list them: bsdtar shows the links, 7zz and Info-ZIP their link modes.
  ASSERT_TRUE(sh(dir.host(), "(bsdtar -tvf l.tar.gz > bsd.txt && 7zz l -slt l.7z > seven.txt && unzip -Z l.zip > info.txt)"));
  const std::string bsd = test::read_file(dir.host_path("bsd.txt"));
  for (const char* shown : {"link-rel -> x.txt", "link-to-folder -> dir", "dangling-link -> gone", "dir/up -> ../x.txt"})
    EXPECT_NE(bsd.find(shown), std::string::npos) << shown << "\n" << bsd;
  for (const char* listing : {"seven.txt", "info.txt"}) {
    const std::string text = test::read_file(dir.host_path(listing));
    size_t links = 0;
    for (size_t at = text.find("lrwxrwxrwx"); at != std::string::npos; at = text.find("lrwxrwxrwx", at + 1)) ++links;
    EXPECT_EQ(links, 4u) << listing << "\n" << text;
  }
}

// A compressed single file takes its archive's name, whatever it holds.
TEST(Create, SingleCompressedFileOfAnyName) {
  test::TempDir dir;
  dir.write("12:30 a\\b.txt", "data");
  ASSERT_TRUE(sh(dir.host(), "gzip '12:30 a\\b.txt'"));
  auto r = extract_archive_items(sys::to_windows(dir.host_path("12:30 a\\b.txt.gz")).value(), {}, dir.win_path("out"), {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->extracted, 1u);
  EXPECT_EQ(test::read_file(dir.host_path("out/12:30 a\\b.txt")), "data");
}

// Archives other tools made of such a folder extract every name.
TEST(Create, ArchivesOfOtherToolsKeepEveryName) {
  test::TempDir dir;
  test::write_odd_files(dir.host_path("odd"));
  ASSERT_TRUE(sh(dir.host(), "bsdtar -cf t.tar odd && tar -czf t.tgz odd && bsdtar --format zip -cf t.zip odd"));
  for (const char* name : {"t.tar", "t.tgz", "t.zip"}) {
    std::string out = std::string("out_") + name;
    auto r = extract_archive_items(dir.win_path(name), {}, dir.win_path(out), {});
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->failures.empty()) << name;
    // A backslash in a stored name separates folders, as in archives made on Windows.
    auto names = test::host_names_in(dir.host_path(out + "/odd"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "back"), 1) << name;
    EXPECT_EQ(test::read_file(dir.host_path(out + "/odd/back/slash.txt")), test::odd_content("back\\slash.txt"));
    for (const auto& n : test::odd_names()) {
      // bsdtar flags a zip's names as UTF-8 even where they are not: the
      // reader can't give that name's bytes back.
      bool flagged_stray = std::string(name) == "t.zip" && n.host.starts_with("caf");
      if (n.host != "back\\slash.txt" && !flagged_stray) {
        EXPECT_EQ(test::read_file(dir.host_path(out + "/odd/" + n.host)), test::odd_content(n.host)) << n.host;
      }
    }
  }
}

}  // namespace
}  // namespace orv::vfs
