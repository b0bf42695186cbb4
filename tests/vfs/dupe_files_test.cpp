/*
 * Checks the two file readers behind the search for duplicates, a hash of a file's first 64 KiB
 * and a full comparison, and then runs the search with them on real files. The search takes both
 * as callbacks: size and head hash narrow the candidates, and the comparison settles what is left.
 * HeadHashCache can stand in for the hash callback and must give the same answers. The fixture
 * gives each test a temporary folder of its own.
 */
#include "vfs/dupe_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>

#include "support/temp_dir.h"
#include "sys/faults.h"
#include "sys/files.h"
#include "sys/test_hooks.h"

namespace orv::vfs {
namespace {

using core::DupeFile;
using core::DupeMatch;
using core::find_duplicates;

// The content tests read real files.
class DupeFilesTest : public ::testing::Test {
 protected:
  test::TempDir dir;
};

// A second FNV-1a, written out here so that the expected hashes don't come from the code under
// test. With no bytes it returns its starting value, the constant expected for the empty file. The
// loop variable is unsigned because a negative char would be sign-extended and flip the upper bits
// of h as well.
uint64_t fnv1a(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

TEST_F(DupeFilesTest, HeadHash) {
  std::string big(200000, 'x');
  // This byte lies beyond the first 65,536, so it must have no effect on the head hash.
  big[100000] = 'y';
  dir.write("big", big);
  dir.write("empty", "");
  dir.write("small", "hello");
  EXPECT_EQ(file_head_hash(dir.win_path("big")), fnv1a(big.substr(0, 65536)));
  EXPECT_EQ(file_head_hash(dir.win_path("empty")), 0xcbf29ce484222325ULL);
  EXPECT_EQ(file_head_hash(dir.win_path("small")), fnv1a("hello"));
  EXPECT_FALSE(file_head_hash(dir.win_path("missing")));
  EXPECT_FALSE(file_head_hash(dir.win()));  // a folder can't be read
  // An online-only cloud file is not read.
  dir.write("cloud", "hello");
  ASSERT_TRUE(sys::set_file_attributes(dir.win_path("cloud"), sys::FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS));
  EXPECT_FALSE(file_head_hash(dir.win_path("cloud")));
  // With the recall attribute replaced by the pinned one, the same file is read again. The refusal
  // thus comes from the attribute, not from the file.
  ASSERT_TRUE(sys::set_file_attributes(dir.win_path("cloud"), sys::FILE_ATTRIBUTE_PINNED));
  EXPECT_EQ(file_head_hash(dir.win_path("cloud")), fnv1a("hello"));
  sys::ScopedFault denied({.op = "open", .path_prefix = dir.win_path("small")});
  EXPECT_FALSE(file_head_hash(dir.win_path("small")));
}

TEST_F(DupeFilesTest, SameContent) {
  std::string base(100000, 'a');
  std::string tail = base;
  tail.back() = 'b';
  dir.write("a", base);
  dir.write("b", base);
  dir.write("tail", tail);
  dir.write("short", base.substr(0, 99999));
  dir.write("e1", "");
  dir.write("e2", "");
  // tail differs from a in its last byte only, and short is a's beginning without that byte, so
  // neither an early stop nor a prefix match passes. Two empty files are equal, and a missing file
  // equals nothing, on either side.
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {{"a", "b", true},      {"a", "tail", false}, {"a", "short", false}, {"short", "a", false},
               {"e1", "e2", true},    {"a", "missing", false}, {"missing", "a", false}};
  for (const auto& c : cases) EXPECT_EQ(same_file_content(dir.win_path(c.a), dir.win_path(c.b)), c.same) << c.a << c.b;
}

TEST_F(DupeFilesTest, FindsOnRealFilesAndLeavesLinksOut) {
  // 70,000 bytes is more than the 65,536 that are hashed, so all three files share a size of
  // 70,001 and a head hash. Only the full comparison can tell three/c.bin apart.
  std::string head(70000, 'h');
  dir.write("one/a.bin", head + "1");
  dir.write("two/b.bin", head + "1");
  dir.write("three/c.bin", head + "2");  // same size and head, other tail
  std::filesystem::create_symlink(dir.host_path("one/a.bin"), dir.host_path("link.bin"));
  std::vector<DupeFile> files;
  for (const char* rel : {"one/a.bin", "two/b.bin", "three/c.bin", "link.bin"}) {
    std::string p = dir.win_path(rel);
    // Following the link gives it the device and inode of one/a.bin, and that shared identity is
    // what lets the search leave it out.
    auto id = sys::file_info(p, /*follow_links=*/true);
    ASSERT_TRUE(id);
    files.push_back({p, std::filesystem::path(rel).filename().string(), head.size() + 1, 0, id->device, id->inode});
  }
  auto sets = find_duplicates(
      files, DupeMatch::Contents, [](const DupeFile& d) { return file_head_hash(d.path); },
      [](const DupeFile& a, const DupeFile& b) { return same_file_content(a.path, b.path); });
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0], (std::vector<size_t>{0, 1}));  // the link is its target, not a copy
}

TEST_F(DupeFilesTest, HeadHashCacheAnswersAsTheFileDoes) {
  std::vector<DupeFile> files;
  for (int i = 0; i < 300; ++i) {
    std::string rel = "f" + std::to_string(i);
    // Sizes run from 100 to 106 and fillers from 'a' to 'e'. As 7 and 5 have no common factor, i
    // runs through all 35 pairs before repeating, so 300 files give each pair 8 or 9 copies.
    std::string bytes(static_cast<size_t>(100 + i % 7), static_cast<char>('a' + i % 5));
    dir.write(rel, bytes);
    files.push_back({dir.win_path(rel), rel, bytes.size(), 0});
  }
  files.push_back({dir.win_path("missing"), "missing", 100, 0});  // can't be read
  files.push_back({dir.win_path("f0"), "f0", 0, 0});             // size 0: not read ahead
  std::atomic<bool> stopped{true};
  const std::atomic<bool>* stops[] = {nullptr, &stopped};
  // The second round starts with the stop flag already set. Stopping may cost the cache its
  // reading ahead, but each answer must still match a direct read, including no value for the
  // missing file.
  for (const std::atomic<bool>* stop : stops) {
    HeadHashCache cache(files, 4, stop);
    for (const auto& f : files) EXPECT_EQ(cache(f), file_head_hash(f.path)) << f.name;
    DupeFile copy = files[3];  // not from the list: read when asked
    EXPECT_EQ(cache(copy), file_head_hash(copy.path));
  }
  HeadHashCache cache(files);
  // std::cref passes the cache by reference, so the search asks this very object and not a copy of
  // it.
  auto with_cache = find_duplicates(files, DupeMatch::Contents, std::cref(cache),
                                    [](const DupeFile& a, const DupeFile& b) { return same_file_content(a.path, b.path); });
  auto direct = find_duplicates(
      files, DupeMatch::Contents, [](const DupeFile& d) { return file_head_hash(d.path); },
      [](const DupeFile& a, const DupeFile& b) { return same_file_content(a.path, b.path); });
  EXPECT_EQ(with_cache, direct);
  // The two extra entries add no set: "missing" claims size 100 but has no hash, and the second f0
  // entry is the only one of size 0.
  EXPECT_EQ(with_cache.size(), 35u);  // 7 sizes x 5 fillers
}

}  // namespace
}  // namespace orv::vfs
