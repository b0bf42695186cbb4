// RAR archives: no program here writes RAR, so the test builds small RAR 4
// archives (stored data) byte by byte, as the format lays them out.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "tools.h"
#include "vfs/archive_extract.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"

namespace orv::vfs {
namespace {

namespace fs = std::filesystem;

// make_rar5(name, [(stored name, data, checksum right)]) writes a RAR 5 archive of stored files.
const char* kRar5Writer = R"PY(
import struct, zlib
def vint(v):
    out = b''
    while True:
        b = v & 0x7F
        v >>= 7
        out += bytes([b | (0x80 if v else 0)])
        if not v: return out
def header(fields):
    body = b''.join(fields)
    sized = vint(len(body)) + body
    return struct.pack('<I', zlib.crc32(sized)) + sized
def make_rar5(path, entries):
    out = b'Rar!\x1a\x07\x01\x00' + header([vint(1), vint(0), vint(0)])
    for name, data, right in entries:
        n = name.encode()
        crc = zlib.crc32(data) ^ (0 if right else 1)
        out += header([vint(2), vint(2), vint(len(data)), vint(4), vint(len(data)), vint(0o644),
                       struct.pack('<I', crc), vint(0), vint(1), vint(len(n)), n]) + data
    out += header([vint(5), vint(0), vint(0)])
    open(path, 'wb').write(out)
)PY";

// One archive is listed, extracted whole, then extracted again for a single item. The order
// matters, because the last step relies on the files the second one left in out.
TEST(Rar, ListAndExtractStoredEntries) {
  test::TempDir dir;
  // Each tuple is a name, its data and flags, with None as the data of a folder. Only docs has a
  // folder entry of its own: deep and deep/x exist just as parts of a file's path, and ../evil.txt
  // points above the target folder.
  ASSERT_TRUE(test::python(dir.host(), std::string(test::kRarWriter) +
                                           "make_rar('t.rar', [('docs', None, 0), ('docs/a.txt', b'alpha', 0),"
                                           " ('b.txt', b'bravo!', 0), ('../evil.txt', b'x', 0), ('deep/x/y.txt', b'y', 0)])"));
  auto list = list_archive(dir.win_path("t.rar"));
  ASSERT_TRUE(list) << list.error();
  std::vector<std::string> paths;
  for (const auto& e : *list) paths.push_back(e.path + (e.is_dir ? "/" : ""));
  // The listing fills in deep and deep\x from the path of y.txt, leaves out the ../ entry and
  // comes sorted, so b.txt is item 0 in the checks below. The trailing slashes come from the loop
  // above, not from the listing.
  EXPECT_EQ(paths, (std::vector<std::string>{"b.txt", "deep/", "deep\\x/", "deep\\x\\y.txt", "docs/", "docs\\a.txt"}));
  EXPECT_EQ(list->at(0).size, 6u);
  EXPECT_FALSE(list->at(0).encrypted);
  EXPECT_FALSE(list->at(0).index);
  struct tm t {};
  // tm_year counts from 1900 and tm_mon from 0. The expected time is local, with -1 leaving
  // daylight saving to mktime, and its seconds are multiplied by 1000 because the listing holds
  // milliseconds.
  t.tm_year = 121; t.tm_mon = 2; t.tm_mday = 4; t.tm_hour = 5; t.tm_min = 6; t.tm_sec = 8; t.tm_isdst = -1;
  EXPECT_EQ(list->at(0).modified, static_cast<int64_t>(mktime(&t)) * 1000);

  std::vector<std::string> seen;
  // An empty item list extracts the whole archive.
  auto r = extract_archive_items(dir.win_path("t.rar"), {}, dir.win_path("out"),
                                 [&](std::string_view n, uint64_t) { seen.emplace_back(n); return true; });
  ASSERT_TRUE(r) << r.error();
  // The three are a.txt, b.txt and y.txt: folders aren't counted, and the ../ entry is skipped
  // without being reported as a failure.
  EXPECT_EQ(r->extracted, 3u);
  EXPECT_TRUE(r->failures.empty());
  EXPECT_EQ(test::read_file(dir.host_path("out/docs/a.txt")), "alpha");
  EXPECT_EQ(test::read_file(dir.host_path("out/deep/x/y.txt")), "y");
  // Seen from out, ../evil.txt would land beside that folder, so the check looks there and not
  // inside it.
  EXPECT_FALSE(fs::exists(dir.host_path("evil.txt")));

  // out already holds b.txt from the full extraction, so this copy gets a numbered name instead of
  // replacing it, and top_targets tells the name really used.
  auto one = extract_archive_items(dir.win_path("t.rar"), {"b.txt"}, dir.win_path("out"), {});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->top_targets, (std::vector<std::string>{dir.win_path("out\\b (2).txt")}));
  EXPECT_EQ(test::read_file(dir.host_path("out/b (2).txt")), "bravo!");
}

TEST(Rar, EncryptedEntriesAskForAPassword) {
  test::TempDir dir;
  // Flag 0x04 marks the entry as encrypted. Its name stays readable, so the listing below works
  // without a password.
  ASSERT_TRUE(test::python(dir.host(), std::string(test::kRarWriter) +
                                           "make_rar('e.rar', [('secret.txt', b'0123456789abcdef', 0x04)])"));
  auto list = list_archive(dir.win_path("e.rar"));
  ASSERT_TRUE(list) << list.error();
  ASSERT_EQ(list->size(), 1u);
  EXPECT_TRUE(list->front().encrypted);
  EXPECT_TRUE(archive_needs_password(dir.win_path("e.rar"), {}));
  auto r = extract_archive_items(dir.win_path("e.rar"), {}, dir.win_path("out"), {});
  // With its only entry locked, the whole call fails. In an archive that also has readable
  // entries, the same text is one entry's failure and the call succeeds.
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), kPasswordText);
  EXPECT_FALSE(fs::exists(dir.host_path("out/secret.txt")));

  // With a password typed: the archive is fine, this build just can't decrypt RAR.
  remember_archive_password(dir.win_path("e.rar"), "pw");
  auto typed = extract_archive_items(dir.win_path("e.rar"), {}, dir.win_path("out"), {});
  // The refusal may arrive as an entry's failure or as the call's own error, and either will do.
  // An extraction with no failures gives an empty text and so fails the check.
  std::string said = typed ? (typed->failures.empty() ? "" : typed->failures.front().message) : typed.error().text;
  EXPECT_EQ(said, "Encrypted RAR archives can't be opened");
  EXPECT_FALSE(fs::exists(dir.host_path("out/secret.txt")));
  // The password is remembered by archive path beyond a single call, so it is dropped here to
  // leave nothing behind for later tests.
  forget_archive_password(dir.win_path("e.rar"));
}

TEST(Rar, DamagedArchives) {
  test::TempDir dir;
  // The file's data is 5000 bytes. Dropping the last 2000 keeps its header whole but ends the data
  // early, while the first 30 bytes alone stop before any data begins.
  ASSERT_TRUE(test::python(dir.host(), std::string(test::kRarWriter) +
                                           "make_rar('t.rar', [('a.txt', b'alpha' * 1000, 0)])\n"
                                           "d = open('t.rar','rb').read()\n"
                                           "open('short.rar','wb').write(d[:-2000])\n"
                                           "open('cut.rar','wb').write(d[:30])"));
  // Data that ends early: the archive can't be read on, and nothing of it is written.
  auto shortened = extract_archive_items(dir.win_path("short.rar"), {}, dir.win_path("out"), {});
  ASSERT_FALSE(shortened);
  EXPECT_EQ(shortened.error(), "This RAR file is damaged, or it isn't one: File CRC error");
  EXPECT_FALSE(fs::exists(dir.host_path("out/a.txt")));
  auto cut = list_archive(dir.win_path("cut.rar"));
  ASSERT_FALSE(cut);
  // Only the start of the message is fixed here; the detail after the colon is left open.
  EXPECT_TRUE(cut.error().text.starts_with("This RAR file is damaged, or it isn't one: ")) << cut.error();
}


// A failing entry is reported and the entries after it are still written:
// one that can't be decrypted, and stored data whose checksum is wrong.
TEST(Rar, EachFailingEntryIsReportedAndTheRestAreWritten) {
  test::TempDir dir;
  // The two failing entries sit between good ones, so c.txt can be written only if reading goes on
  // past both.
  ASSERT_TRUE(test::python(dir.host(), std::string(test::kRarWriter) +
                                           "make_rar('t.rar', [('a.txt', b'alpha', 0), ('secret.txt', b'0123456789abcdef', 0x04),"
                                           " ('bad.txt', b'bravo', 0x10000), ('c.txt', b'charlie', 0)])"));
  auto r = extract_archive_items(dir.win_path("t.rar"), {}, dir.win_path("out"), {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->extracted, 2u);
  // Failures come in archive order, each with its own reason, and don't turn the result itself
  // into an error.
  EXPECT_EQ(r->failures, (std::vector<ExtractFailure>{{"secret.txt", std::string(kPasswordText)},
                                                      {"bad.txt", "This RAR file is damaged, or it isn't one: File CRC error"}}));
  EXPECT_EQ(test::read_file(dir.host_path("out/a.txt")), "alpha");
  EXPECT_EQ(test::read_file(dir.host_path("out/c.txt")), "charlie");
  EXPECT_FALSE(fs::exists(dir.host_path("out/secret.txt")));
  EXPECT_FALSE(fs::exists(dir.host_path("out/bad.txt")));
}


TEST(Rar, Rar5StoredEntriesAreChecked) {
  test::TempDir dir;
  // False flips the lowest bit of the stored CRC-32 of bad.txt. Its header checksum is computed
  // afterwards and still matches, so the entry reads normally and only its data fails the check.
  ASSERT_TRUE(test::python(dir.host(), std::string(kRar5Writer) +
                                           "make_rar5('t.rar', [('a.txt', b'alpha', True), ('bad.txt', b'bravo', False),"
                                           " ('c.txt', b'charlie', True)])"));
  auto r = extract_archive_items(dir.win_path("t.rar"), {}, dir.win_path("out"), {});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->extracted, 2u);
  EXPECT_EQ(r->failures,
            (std::vector<ExtractFailure>{{"bad.txt", "This RAR file is damaged, or it isn't one: File CRC error"}}));
  EXPECT_EQ(test::read_file(dir.host_path("out/c.txt")), "charlie");
  // The failed entry must leave no file behind, although its bytes could be read in full.
  EXPECT_FALSE(fs::exists(dir.host_path("out/bad.txt")));
}

}  // namespace
}  // namespace orv::vfs
