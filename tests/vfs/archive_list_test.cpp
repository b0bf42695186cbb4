/*
 * Lists archives of each kind and checks the paths, sizes, times, links and encryption marks that
 * come back, along with the error texts. Most archives are made on the spot by python, bsdtar,
 * 7zz, gzip or bzip2, so the listing is held against what other programs write, and those tools
 * must be installed. Stored names pass through the rules tested first, which decide what a listing
 * shows and what it leaves out. The last tests cover browsing one folder of an archive, turning
 * library errors into messages, and converting DOS times.
 */
#include "vfs/archive_list.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "tools.h"
#include "vfs/archive_kind.h"

namespace orv::vfs {
namespace {

using test::python;
using test::sh;

// Marks folders with a trailing slash, so one comparison of strings checks order, path and kind
// together. The separators inside a path stay backslashes.
std::vector<std::string> listed_paths(const std::vector<ArchiveEntry>& v) {
  std::vector<std::string> out;
  for (const auto& e : v) out.push_back(e.path + (e.is_dir ? "/" : ""));
  return out;
}

// A zip with the given stored names (each holding its own name as data) made by python's zipfile.
void make_zip(const test::TempDir& dir, const std::string& name, const std::vector<std::string>& entries) {
  // The names are pasted into single-quoted python literals, so they must not hold a quote or a
  // backslash.
  std::string program = "import zipfile\nz = zipfile.ZipFile('" + name + "', 'w')\n";
  // Because the data is the name itself, the expected size is the length of the stored name: 9 for
  // a/b/c.txt.
  for (const auto& e : entries) program += "z.writestr(" + std::string("'") + e + "', '" + e + "')\n";
  program += "z.close()\n";
  // ASSERT_TRUE returns from this helper only, which is why it has to return void. The calling
  // test carries on after a failure here.
  ASSERT_TRUE(python(dir.host(), program));
}

TEST(SafeEntryPath, Rules) {
  struct Case {
    std::string stored;
    std::optional<std::string> path;
  };
  // A leading slash, empty parts and "." parts are dropped, while any ".." part refuses the whole
  // name, even in a/../b, which would stay inside. Device names are refused in any folder and with
  // an extension, as nul.txt shows, but com0 is not one. A character Windows can't hold moves to
  // U+F000 plus its code: ':' is 0x3A and becomes U+F03A. A stored U+F03A would then be ambiguous,
  // so its three bytes EF 80 BA are mapped one by one.
  std::vector<Case> cases = {
      {"/etc/passwd", "etc\\passwd"}, {"a/./b//c/", "a\\b\\c"}, {"a\\b", "a\\b"},
      {"../x", std::nullopt},         {"a/../b", std::nullopt}, {"/", std::nullopt},
      {".", std::nullopt},            {"dir/..", std::nullopt}, {"CON", std::nullopt},
      {"a/nul.txt", std::nullopt},    {"com1", std::nullopt},   {"com0", "com0"},
      {"console", "console"},        {std::string("a\0b", 3), std::nullopt},
      // Names a Windows path can't hold as they are extract under their own names.
      {"C:/x", "C\uF03A\\x"},
      {"file:stream", "file\uF03Astream"},
      {"a\tb", "a\uF009b"},
      {"what?/say \"hi\" <*>|.txt", "what\uF03F\\say \uF022hi\uF022 \uF03C\uF02A\uF03E\uF07C.txt"},
      {"caf\xe9.txt", "caf\uF0E9.txt"},
      // U+F05C stands for a backslash inside a name, U+F080-U+F0FF for a
      // stray byte; a stored U+F03A stays that character.
      {"back\uF05Cslash", "back\uF05Cslash"},
      {"caf\uF0E9", "caf\uF0E9"},
      {"x\uF03A", "x\uF0EF\uF080\uF0BA"},
      {"..\uF05C..", "..\uF05C.."},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_entry_path(c.stored), c.path) << c.stored;
}

TEST(ListArchive, ZipInfersFoldersSortsAndMerges) {
  test::TempDir dir;
  make_zip(dir, "deep.zip", {"a/b/c.txt"});
  auto deep = list_archive(dir.win_path("deep.zip"));
  ASSERT_TRUE(deep) << deep.error();
  EXPECT_EQ(listed_paths(*deep), (std::vector<std::string>{"a/", "a\\b/", "a\\b\\c.txt"}));
  // The zip stores only the file. A folder inferred from a path has no entry of its own, hence no
  // index and a time of 0.
  EXPECT_FALSE((*deep)[0].index);
  EXPECT_EQ((*deep)[0].modified, 0);
  // The index counts entries as stored in the archive, not rows of the listing: the third row here
  // is entry 0.
  EXPECT_EQ((*deep)[2].index, 0u);
  EXPECT_EQ((*deep)[2].size, 9u);
  EXPECT_GT((*deep)[2].modified, 0);

  // Three of these ten entries (../evil.txt, dir/.. and ./) have no usable path and are left out
  // without failing the listing. The other seven, plus the inferred folders a-b, C, Docs and docs,
  // make the eleven rows expected below.
  make_zip(dir, "case.zip", {"Docs/x.txt", "docs/y.txt", "a.txt", "A.TXT", "dir/", "../evil.txt", "C:/x.txt",
                             "dir/..", "./", "a-b/z"});
  auto list = list_archive(dir.win_path("case.zip"));
  ASSERT_TRUE(list) << list.error();
  // Names that differ in letter case are items of their own, each folder
  // spelling too; of one exact name the later entry counts.
  EXPECT_EQ(listed_paths(*list),
            (std::vector<std::string>{"a-b/", "a-b\\z", "A.TXT", "a.txt", "C\uF03A/", "C\uF03A\\x.txt", "dir/", "Docs/",
                                      "docs/", "Docs\\x.txt", "docs\\y.txt"}));
  // Rows sort without regard to letter case first and by exact spelling second, so A.TXT comes
  // before a.txt although it was stored after it, at position 3.
  EXPECT_EQ((*list)[2].index, 3u);
  EXPECT_EQ((*list)[3].index, 2u);
  // make_zip passes data for "dir/" as well, yet a folder lists with size 0.
  EXPECT_EQ((*list)[6].size, 0u);
  EXPECT_TRUE((*list)[6].is_dir);

  make_zip(dir, "twice.zip", {"a.txt", "b.txt", "a.txt"});
  auto twice = list_archive(dir.win_path("twice.zip"));
  ASSERT_TRUE(twice) << twice.error();
  EXPECT_EQ(listed_paths(*twice), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ((*twice)[0].index, 2u);  // the later of the two same names
}

TEST(ListArchive, OtherKindsMadeByOtherTools) {
  test::TempDir dir;
  dir.write("src/top.txt", "top");
  dir.write("src/sub/inner.txt", "inner data");
  // One link is relative and stays in the tree, the other is absolute and leaves it; both must be
  // listed with their targets as written. The fraction .567 is there to show whether milliseconds
  // survive.
  ASSERT_TRUE(sh(dir.host(), "ln -s top.txt src/link && ln -s /etc src/abs && "
                             "touch -d '2021-01-01 00:00:00.567 UTC' src/sub/inner.txt"));
  // -snl makes 7zz store the links as links instead of the files they point at. The bsdtar runs
  // archive ".", so their stored names begin with "./"; that prefix, and the entry for "." itself,
  // must not show in the listing.
  ASSERT_TRUE(sh(dir.host(), "bsdtar -cf t.tar -C src . && bsdtar -czf t.tar.gz -C src . && "
                             "bsdtar -cjf t.tbz -C src . && 7zz a -bd -snl t.7z ./src/* && "
                             "bsdtar --format zip -cf t.zip -C src ."));
  // A zip written as a stream keeps its sizes after the data: the listing takes them from the directory.
  std::vector<std::string> tar_expected{"abs", "link", "sub/", "sub\\inner.txt", "top.txt"};
  for (const char* name : {"t.tar", "t.tar.gz", "t.tbz", "t.zip"}) {
    auto list = list_archive(dir.win_path(name));
    ASSERT_TRUE(list) << name << ": " << list.error();
    EXPECT_EQ(listed_paths(*list), tar_expected) << name;
    // Links list with their targets and no size.
    EXPECT_TRUE(list->at(0).is_link) << name;
    EXPECT_EQ(list->at(0).link_target, "/etc") << name;
    EXPECT_EQ(list->at(1).link_target, "top.txt") << name;
    EXPECT_EQ(list->at(1).size, 0u) << name;
    EXPECT_FALSE(list->at(4).is_link) << name;
    EXPECT_EQ(list->at(3).size, 10u);
    // 1,600,000,000,000 ms falls in September 2020, shortly before the file's time. The loose
    // bound allows for formats that keep coarser times or local time, yet still catches a time
    // left at 0 or given in seconds.
    EXPECT_GT(list->at(3).modified, 1'600'000'000'000);
  }
  auto seven = list_archive(dir.win_path("t.7z"));
  ASSERT_TRUE(seven) << seven.error();
  auto p = listed_paths(*seven);
  // The row is looked up by path because this test takes no order for granted in the 7z listing.
  auto inner = std::find(p.begin(), p.end(), "sub\\inner.txt");
  ASSERT_NE(inner, p.end());
  // 1,609,459,200 seconds is 2021-01-01 00:00:00 UTC, and the last 567 are the milliseconds set by
  // touch.
  EXPECT_EQ(seven->at(static_cast<size_t>(inner - p.begin())).modified, 1'609'459'200'567);  // to the millisecond
  EXPECT_FALSE(seven->front().encrypted);
}

// A compressed tar is unpacked beside its reading in blocks: entries and
// names that cross the blocks list as from the plain tar, a plain tar under
// a .tar.gz name still lists, and one cut short is damaged.
TEST(ListArchive, CompressedTarsOfManyBlocks) {
  test::TempDir dir;
  // The fixed seed gives the same tree on every run. Random bytes hardly compress, so the
  // compressed archives stay at several megabytes and span many blocks. Repeating the 17-character
  // folder name up to eight times gives paths of more than 136 characters, too long for the
  // 100-byte name field of a tar header.
  ASSERT_TRUE(python(dir.host(),
                     "import os, random\n"
                     "r = random.Random(5)\n"
                     "for i in range(400):\n"
                     "    d = 'src/d%02d/' % (i % 7) + 'long folder name ' * (i % 9)\n"
                     "    os.makedirs(d, exist_ok=True)\n"
                     "    open(d + '/f%03d.bin' % i, 'wb').write(r.randbytes(r.randrange(0, 40000)))\n"));
  // 400 files of about 20,000 bytes each come to some 8 MB, so keeping the first 3,000,000 bytes
  // cuts the gzip stream well before its end.
  ASSERT_TRUE(sh(dir.host(), "bsdtar -cf t.tar -C src . && bsdtar -czf t.tar.gz -C src . && "
                             "bsdtar -cjf t.tar.bz2 -C src . && cp t.tar plain.tar.gz && "
                             "head -c 3000000 t.tar.gz > cut.tar.gz"));
  // Path, size and folder flag are compared, in order. Times and indexes are not part of the
  // comparison.
  auto summary = [](const std::vector<ArchiveEntry>& v) {
    std::vector<std::string> out;
    for (const auto& e : v) out.push_back(e.path + " " + std::to_string(e.size) + " " + std::to_string(e.is_dir));
    return out;
  };
  auto plain = list_archive(dir.win_path("t.tar"));
  ASSERT_TRUE(plain) << plain.error();
  // The 400 files alone would give 400 rows; the folders must be listed too.
  EXPECT_GT(plain->size(), 400u);
  for (const char* name : {"t.tar.gz", "t.tar.bz2", "plain.tar.gz"}) {
    auto list = list_archive(dir.win_path(name));
    ASSERT_TRUE(list) << name << ": " << list.error();
    EXPECT_EQ(summary(*list), summary(*plain)) << name;
  }
  // Many entries can be read before the cut, but the result must be an error and not a partial
  // list.
  auto cut = list_archive(dir.win_path("cut.tar.gz"));
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error(), "This Tar + gzip file is damaged, or it isn't one");
}

TEST(ListArchive, SingleFileKinds) {
  test::TempDir dir;
  std::string data(1000, 'x');
  dir.write("notes.txt", data);
  ASSERT_TRUE(sh(dir.host(), "gzip -k notes.txt && bzip2 -k notes.txt"));
  auto gz = list_archive(dir.win_path("notes.txt.gz"));
  ASSERT_TRUE(gz) << gz.error();
  ASSERT_EQ(gz->size(), 1u);
  EXPECT_EQ(gz->front().path, "notes.txt");
  // A gzip file ends with the size of its unpacked data, so the listing can give 1000.
  EXPECT_EQ(gz->front().size, 1000u);
  auto bz = list_archive(dir.win_path("notes.txt.bz2"));
  ASSERT_TRUE(bz);
  // bzip2 records no unpacked size, so 0 here means unknown, not empty.
  EXPECT_EQ(bz->front().size, 0u);
  dir.write("x.gz", "0123456789");
  // These ten bytes are not gzip. The listing still succeeds, with the item named after the file
  // and its size left at 0.
  EXPECT_EQ(list_archive(dir.win_path("x.gz"))->front().size, 0u);
  EXPECT_EQ(list_archive(dir.win_path("x.gz"))->front().path, "x");
  // A name that would leave nothing safe for the contents lists nothing.
  for (const char* name : {"...gz", "..bz2"}) {
    dir.write(name, "0123456789abcdefghij");
    // Stripping the suffix leaves ".." from the first name and "." from the second, and neither
    // can name an item. The result is an empty list, not an error.
    auto none = list_archive(dir.win_path(name));
    ASSERT_TRUE(none) << name;
    EXPECT_TRUE(none->empty()) << name;
  }
}

TEST(ListArchive, Failures) {
  test::TempDir dir;
  dir.write("bad.zip", "not a zip at all");
  dir.write("bad.tar.bz2", "not bzip2");
  dir.write("bad.7z", "not 7z");
  dir.write("bad.rar", "not rar");
  // 1024 bytes fill two whole tar blocks, so there is a complete header to reject.
  dir.write("bad.tar", std::string(1024, 'z'));
  struct Case {
    std::string name, message;
  };
  // x.txt is never created, yet its message is not the one for a missing file: the kind is judged
  // from the name first. For missing.zip the system's error must come through instead of the claim
  // that the file is damaged.
  std::vector<Case> cases = {
      {"x.txt", "isn't an archive"},
      {"missing.zip", "The system cannot find the file specified. (os error 2)"},
      {"bad.zip", "This Zip file is damaged, or it isn't one"},
      {"bad.tar.bz2", "This Tar + bzip2 file is damaged, or it isn't one"},
      {"bad.tar", "This Tar file is damaged, or it isn't one"},
      {"bad.rar", "This RAR file is damaged, or it isn't one: Not a RAR archive"},
  };
  for (const auto& c : cases) {
    auto r = list_archive(dir.win_path(c.name));
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error(), c.message) << c.name;
  }
  auto seven = list_archive(dir.win_path("bad.7z"));
  ASSERT_FALSE(seven);
  // Only the prefix is fixed here; the detail that follows it is left open.
  EXPECT_TRUE(seven.error().text.starts_with("This 7z file is damaged, or it isn't one: ")) << seven.error();
}

TEST(ListArchive, EncryptedArchives) {
  test::TempDir dir;
  dir.write("src/Secret/plan.txt", "plan");
  dir.write("src/open.txt", "open");
  dir.write("src/empty.txt", "");
  // -mhe=on also encrypts the header, so names.7z can't even be listed, whereas data.7z shows its
  // names and locks only the data. The zip is made in two runs, the second without a password, to
  // get one archive with both encrypted and plain entries.
  ASSERT_TRUE(sh(dir.host() + "/src", "7zz a -bd -psecret -mhe=on ../names.7z . && "
                                       "7zz a -bd -psecret ../data.7z . && "
                                       "7zz a -bd -tzip -psecret -mem=AES256 ../aes.zip Secret && "
                                       "7zz a -bd -tzip ../aes.zip open.txt"));
  auto names = list_archive(dir.win_path("names.7z"));
  ASSERT_FALSE(names);
  EXPECT_EQ(names.error(), kPasswordText);

  auto data = list_archive(dir.win_path("data.7z"));
  ASSERT_TRUE(data) << data.error();
  // empty.txt was added with the password too, but it has no data to encrypt and must not be
  // marked. The same goes for the folder Secret.
  for (const auto& e : *data)
    EXPECT_EQ(e.encrypted, e.path == "Secret\\plan.txt" || e.path == "open.txt") << e.path;

  auto zip = list_archive(dir.win_path("aes.zip"));
  ASSERT_TRUE(zip) << zip.error();
  for (const auto& e : *zip) EXPECT_EQ(e.encrypted, e.path == "Secret\\plan.txt") << e.path;

  // A selected folder stands for what lies below it, and an empty selection for the whole archive.
  // Secret2 only begins like the folder's name and must match nothing.
  EXPECT_TRUE(archive_needs_password(dir.win_path("aes.zip"), {"Secret"}));
  EXPECT_TRUE(archive_needs_password(dir.win_path("aes.zip"), {}));
  EXPECT_FALSE(archive_needs_password(dir.win_path("aes.zip"), {"Secret2"}));
  EXPECT_FALSE(archive_needs_password(dir.win_path("aes.zip"), {"open.txt"}));
  remember_archive_password(dir.win_path("aes.zip"), "secret");
  // A remembered password turns the answer to false, since there is nothing left to ask for.
  EXPECT_FALSE(archive_needs_password(dir.win_path("aes.zip"), {"Secret"}));
  // The remembered passwords outlive the test body, so the entry is taken out again.
  forget_archive_password(dir.win_path("aes.zip"));
  // An archive that can't be opened gives false here; its error is left to the listing.
  EXPECT_FALSE(archive_needs_password(dir.win_path("missing.zip"), {}));
}

TEST(ArchiveFolder, EntriesOfOneFolder) {
  test::TempDir dir;
  make_zip(dir, "deep.zip", {"a/b/c.txt"});
  std::string z = dir.win_path("deep.zip");
  auto top = archive_folder_entries(z, "");
  ASSERT_TRUE(top);
  ASSERT_EQ(top->size(), 1u);
  EXPECT_EQ(top->front().name, "a");
  EXPECT_TRUE(top->front().is_dir);
  // The archive holds "a", so asking for "A" has to succeed through a match that ignores case.
  auto a = archive_folder_entries(z, "A");
  ASSERT_TRUE(a);
  ASSERT_EQ(a->size(), 1u);
  EXPECT_EQ(a->front().name, "b");
  auto b = archive_folder_entries(z, "a\\b");
  EXPECT_EQ(b->front().name, "c.txt");
  EXPECT_EQ(b->front().size, 9u);
  // A path that leads to a file in the archive is as much NotFound as one that leads nowhere,
  // because only folders have entries to list.
  EXPECT_EQ(archive_folder_entries(z, "a\\b\\c.txt").error().kind, ListError::NotFound);
  EXPECT_EQ(archive_folder_entries(z, "zz").error().kind, ListError::NotFound);
  // Both spellings of a name are listed, and each folder holds its own.
  make_zip(dir, "case.zip", {"x.txt", "X.txt", "dir/a", "DIR/b"});
  std::string c = dir.win_path("case.zip");
  // Sorting by bytes puts capitals first and makes the checks independent of the order the
  // function returns. A failed listing gives an empty vector, which then differs from the names
  // expected.
  auto names = [&](std::string_view folder) {
    std::vector<std::string> out;
    if (auto listed = archive_folder_entries(c, folder))
      for (const auto& e : *listed) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names(""), (std::vector<std::string>{"DIR", "X.txt", "dir", "x.txt"}));
  EXPECT_EQ(names("DIR"), (std::vector<std::string>{"b"}));
  EXPECT_EQ(names("dir"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(names("Dir"), (std::vector<std::string>{"b"}));  // no such spelling: the first that differs in case only
  auto missing = archive_folder_entries(dir.win_path("nope.zip"), "");
  // NotFound is kept for a folder missing inside an archive. When the archive file itself is
  // missing, the kind is Other and the message is the system's.
  EXPECT_EQ(missing.error(), (ListError{ListError::Other, "The system cannot find the file specified. (os error 2)"}));
}

TEST(ArchiveTexts, SevenZAndRar) {
  // An encrypted header has to end up as the shared password text, because is_password_error
  // recognises the case by that text. Other 7z errors keep their detail after the damaged prefix.
  EXPECT_EQ(seven_z_error_text("The archive header is encrypted, but currently not supported"), kPasswordText);
  EXPECT_EQ(seven_z_error_text("Bad header"), "This 7z file is damaged, or it isn't one: Bad header");
  using unrar::Step;
  struct Case {
    int code;
    Step step;
    std::string text;
  };
  std::string d = "This RAR file is damaged, or it isn't one: ";
  // One code can mean different things at different steps: 12 gives three texts, for Open,
  // ReadHeader and Process. The two password codes and code 100 do without the damaged prefix, so
  // the archive isn't blamed when only encryption stands in the way.
  std::vector<Case> cases = {
      {22, Step::Open, std::string(kPasswordText)},   {24, Step::Process, std::string(kPasswordText)},
      {12, Step::Open, d + "Archive header damaged"}, {12, Step::ReadHeader, d + "File header damaged"},
      {12, Step::Process, d + "File CRC error"},      {14, Step::Open, d + "Unknown encryption"},
      {14, Step::Process, d + "Unknown archive format"}, {15, Step::Process, d + "Could not open next volume"},
      {15, Step::Open, d + "Could not open archive"},  {21, Step::Open, d + "Unknown error"},
      {13, Step::Open, d + "Not a RAR archive"},
      {100, Step::Process, "Encrypted RAR archives can't be opened"},
  };
  for (const auto& c : cases) EXPECT_EQ(rar_error_text(c.code, c.step), c.text) << c.code;
}

TEST(LocalTime, DosTimes) {
  // 2020-06-15 12:34:56 local time.
  uint16_t date = static_cast<uint16_t>((40 << 9) | (6 << 5) | 15);
  // DOS time counts seconds in steps of two, so 56 seconds is stored as 28.
  uint16_t time = static_cast<uint16_t>((12 << 11) | (34 << 5) | 28);
  struct tm t {};
  // struct tm counts years from 1900 and months from 0, and tm_isdst = -1 lets mktime work out
  // summer time. The expected value therefore follows the machine's own time zone.
  t.tm_year = 120; t.tm_mon = 5; t.tm_mday = 15; t.tm_hour = 12; t.tm_min = 34; t.tm_sec = 56; t.tm_isdst = -1;
  EXPECT_EQ(local_time_to_ms(date, time), static_cast<int64_t>(mktime(&t)) * 1000);
  // Days the month doesn't have are no date.
  struct Case {
    int year, month, day;
    bool valid;
  };
  // 2000 is a leap year and 2100 is not, which tells the full century rule from a plain division
  // by four. Month 13 still fits its four bits, so it reaches the function as written and has to
  // be refused there.
  for (const auto& c : std::vector<Case>{{2021, 2, 29, false}, {2020, 2, 29, true}, {2020, 2, 30, false},
                                         {2000, 2, 29, true}, {2100, 2, 29, false}, {2021, 4, 31, false},
                                         {2021, 12, 31, true}, {2021, 0, 1, false}, {2021, 13, 1, false},
                                         {2021, 1, 0, false}}) {
    uint16_t d = static_cast<uint16_t>(((c.year - 1980) << 9) | (c.month << 5) | c.day);
    // A result of 0 stands for "no date", so every valid row must give something else.
    EXPECT_EQ(local_time_to_ms(d, 0) != 0, c.valid) << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace orv::vfs
