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

// make_rar(name, [(stored name, data or None for a folder, flags)]) writes a RAR 4 archive.
const char* kRarWriter = R"PY(
import struct, zlib
def dos(y, mo, d, h, mi, s):
    return ((y - 1980) << 25) | (mo << 21) | (d << 16) | (h << 11) | (mi << 5) | (s // 2)
def block(kind, flags, body):
    head = struct.pack('<BHH', kind, flags, 7 + len(body)) + body
    return struct.pack('<H', zlib.crc32(head) & 0xFFFF) + head
def make_rar(path, entries):
    out = b'Rar!\x1a\x07\x00' + block(0x73, 0, b'\x00' * 6)
    for name, data, flags in entries:
        n = name.encode()
        is_dir = data is None
        data = data or b''
        flags |= 0x8000 | (0xE0 if is_dir else 0)
        attr = 0o40755 if is_dir else 0o100644
        body = struct.pack('<IIBIIBBHI', len(data), len(data), 3, zlib.crc32(data), dos(2021, 3, 4, 5, 6, 8),
                           20, 0x30, len(n), attr) + n
        out += block(0x74, flags, body) + data
    out += bytes.fromhex('c43d7b00400700')
    open(path, 'wb').write(out)
)PY";

TEST(Rar, ListAndExtractStoredEntries) {
  test::TempDir dir;
  ASSERT_TRUE(test::python(dir.host(), std::string(kRarWriter) +
                                           "make_rar('t.rar', [('docs', None, 0), ('docs/a.txt', b'alpha', 0),"
                                           " ('b.txt', b'bravo!', 0), ('../evil.txt', b'x', 0), ('deep/x/y.txt', b'y', 0)])"));
  auto list = list_archive(dir.win_path("t.rar"));
  ASSERT_TRUE(list) << list.error();
  std::vector<std::string> paths;
  for (const auto& e : *list) paths.push_back(e.path + (e.is_dir ? "/" : ""));
  EXPECT_EQ(paths, (std::vector<std::string>{"b.txt", "deep/", "deep\\x/", "deep\\x\\y.txt", "docs/", "docs\\a.txt"}));
  EXPECT_EQ(list->at(0).size, 6u);
  EXPECT_FALSE(list->at(0).encrypted);
  EXPECT_FALSE(list->at(0).index);
  struct tm t {};
  t.tm_year = 121; t.tm_mon = 2; t.tm_mday = 4; t.tm_hour = 5; t.tm_min = 6; t.tm_sec = 8; t.tm_isdst = -1;
  EXPECT_EQ(list->at(0).modified, static_cast<int64_t>(mktime(&t)) * 1000);

  std::vector<std::string> seen;
  auto r = extract_archive_items(dir.win_path("t.rar"), {}, dir.win_path("out"),
                                 [&](std::string_view n, uint64_t) { seen.emplace_back(n); return true; });
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->extracted, 3u);
  EXPECT_TRUE(r->failures.empty());
  EXPECT_EQ(test::read_file(dir.host_path("out/docs/a.txt")), "alpha");
  EXPECT_EQ(test::read_file(dir.host_path("out/deep/x/y.txt")), "y");
  EXPECT_FALSE(fs::exists(dir.host_path("evil.txt")));

  auto one = extract_archive_items(dir.win_path("t.rar"), {"b.txt"}, dir.win_path("out"), {});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->top_targets, (std::vector<std::string>{dir.win_path("out\\b (2).txt")}));
  EXPECT_EQ(test::read_file(dir.host_path("out/b (2).txt")), "bravo!");
}

TEST(Rar, EncryptedEntriesAskForAPassword) {
  test::TempDir dir;
  ASSERT_TRUE(test::python(dir.host(), std::string(kRarWriter) +
                                           "make_rar('e.rar', [('secret.txt', b'0123456789abcdef', 0x04)])"));
  auto list = list_archive(dir.win_path("e.rar"));
  ASSERT_TRUE(list) << list.error();
  ASSERT_EQ(list->size(), 1u);
  EXPECT_TRUE(list->front().encrypted);
  EXPECT_TRUE(archive_needs_password(dir.win_path("e.rar"), {}));
  auto r = extract_archive_items(dir.win_path("e.rar"), {}, dir.win_path("out"), {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), kPasswordText);
  EXPECT_FALSE(fs::exists(dir.host_path("out/secret.txt")));

  // With a password typed: the archive is fine, this build just can't decrypt RAR.
  remember_archive_password(dir.win_path("e.rar"), "pw");
  auto typed = extract_archive_items(dir.win_path("e.rar"), {}, dir.win_path("out"), {});
  std::string said = typed ? (typed->failures.empty() ? "" : typed->failures.front().message) : typed.error();
  EXPECT_EQ(said, "Encrypted RAR archives can't be opened");
  EXPECT_FALSE(fs::exists(dir.host_path("out/secret.txt")));
  forget_archive_password(dir.win_path("e.rar"));
}

TEST(Rar, DamagedArchives) {
  test::TempDir dir;
  ASSERT_TRUE(test::python(dir.host(), std::string(kRarWriter) +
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
  EXPECT_TRUE(cut.error().starts_with("This RAR file is damaged, or it isn't one: ")) << cut.error();
}

}  // namespace
}  // namespace orv::vfs
