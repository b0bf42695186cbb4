/*
 * Builds small in-memory file lists and checks which files the duplicate search groups, which ones
 * a keep rule marks and how many bytes the sets waste. Sets hold indexes into the list that was
 * passed in, so {2, 0} means the third file followed by the first. Matching by contents also needs
 * two callbacks, one giving a key per file and one comparing two files, and the tests count those
 * calls as well as checking the result. Where no content should be read, {} stands in for both.
 */
#include "core/dupes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::core {
namespace {

// The name is what follows the last backslash. With none, rfind gives npos and npos + 1 wraps to
// 0, so a path like "a" is its own name. Device and inode keep their defaults unless a test sets
// them.
DupeFile f(const char* path, uint64_t size, int64_t modified = 0) {
  std::string p = path;
  return DupeFile{p, p.substr(p.rfind('\\') + 1), size, modified};
}

TEST(FindDuplicates, NoSets) {
  EXPECT_TRUE(find_duplicates({}, DupeMatch::Name, {}, {}).empty());
  EXPECT_TRUE(find_duplicates({f("C:\\a", 1)}, DupeMatch::Size, {}, {}).empty());
  EXPECT_TRUE(find_duplicates({f("C:\\a", 1), f("C:\\b", 2)}, DupeMatch::Size, {}, {}).empty());
}

TEST(FindDuplicates, KeysByMatchKind) {
  std::vector<DupeFile> empty{f("C:\\1\\a.txt", 0), f("C:\\2\\A.TXT", 0), f("C:\\3\\a.txt", 0)};
  // Three empty files agree in size, yet matching by size or contents leaves them out; only the
  // kinds that look at the name group them.
  for (auto m : {DupeMatch::Size, DupeMatch::Contents})
    EXPECT_TRUE(find_duplicates(empty, m, {}, {}).empty());
  for (auto m : {DupeMatch::Name, DupeMatch::NameAndSize})
    EXPECT_EQ(find_duplicates(empty, m, {}, {}), (DupeSets{{0, 1, 2}}));

  std::vector<DupeFile> report{f("C:\\x\\Report.TXT", 10), f("C:\\y\\report.txt", 12)};
  EXPECT_EQ(find_duplicates(report, DupeMatch::Name, {}, {}).size(), 1u);
  EXPECT_TRUE(find_duplicates(report, DupeMatch::NameAndSize, {}, {}).empty());
  EXPECT_TRUE(find_duplicates(report, DupeMatch::Size, {}, {}).empty());
  // Names compare by the full lower-case mapping.
  EXPECT_EQ(find_duplicates({f("C:\\a\\ÉTÉ", 1), f("C:\\b\\été", 2)}, DupeMatch::Name, {}, {}).size(), 1u);
}

TEST(FindDuplicates, ContentsClusters) {
  // A, B and C of one size: A and C hold the same bytes, B differs.
  std::vector<DupeFile> files{f("C:\\z\\A", 5), f("C:\\y\\B", 5), f("C:\\x\\C", 5)};
  std::vector<std::pair<std::string, std::string>> calls;
  int keys = 0;
  // Every file gets the same key, so only the comparison can tell B from A and C.
  auto key = [&](const DupeFile&) -> std::optional<uint64_t> { ++keys; return 1; };
  auto same = [&](const DupeFile& a, const DupeFile& b) {
    calls.emplace_back(a.name, b.name);
    return (a.name == "A" && b.name == "C") || (a.name == "C" && b.name == "A");
  };
  auto sets = find_duplicates(files, DupeMatch::Contents, key, same);
  EXPECT_EQ(sets, (DupeSets{{2, 0}}));  // members by lower-cased path
  // A opens a cluster, B fails against it and opens its own, then C matches A and is not compared
  // with B: two calls for three files. B's cluster of one is dropped.
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::string>>{{"A", "B"}, {"A", "C"}}));
  EXPECT_EQ(keys, 3);

  // Unreadable (no key) candidates are left out; a lone readable one forms nothing.
  auto no_key = [](const DupeFile& d) -> std::optional<uint64_t> {
    if (d.name == "A") return std::nullopt;
    return 1;
  };
  EXPECT_TRUE(find_duplicates({f("C:\\A", 5), f("C:\\B", 5)}, DupeMatch::Contents, no_key,
                              [](auto&, auto&) { return true; }).empty());
  // A stopped search: every member starts its own cluster.
  EXPECT_TRUE(find_duplicates(files, DupeMatch::Contents, key, [](auto&, auto&) { return false; }).empty());
  // Candidates alone in their size are never read.
  keys = 0;
  find_duplicates({f("C:\\a", 1), f("C:\\b", 2)}, DupeMatch::Contents, key, same);
  EXPECT_EQ(keys, 0);
}

TEST(FindDuplicates, Order) {
  std::vector<DupeFile> files{
      f("D:\\Photos\\a.jpg", 100), f("d:\\Archive\\A.JPG", 100),                     // a set of 100-byte files
      f("C:\\k\\b1", 4096), f("C:\\k\\b2", 4096), f("C:\\j\\big1", 1 << 20), f("C:\\j\\big2", 1 << 20),
  };
  auto sets = find_duplicates(files, DupeMatch::Name, {}, {});
  EXPECT_EQ(sets, (DupeSets{{1, 0}}));
  sets = find_duplicates(files, DupeMatch::Size, {}, {});
  // The 1048576-byte pair leads, then 4096, then 100. In the last set d:\archive sorts before
  // d:\photos, hence {1, 0}.
  EXPECT_EQ(sets, (DupeSets{{4, 5}, {2, 3}, {1, 0}}));
  // Two sets of one size: by the lower-cased path of their first member.
  sets = find_duplicates({f("C:\\b\\x", 4), f("C:\\b\\y", 4), f("C:\\A\\x", 4), f("C:\\A\\y", 4)},
                         DupeMatch::NameAndSize, {}, {});
  EXPECT_EQ(sets, (DupeSets{{2, 0}, {3, 1}}));
}

TEST(FindDuplicates, OneFileUnderTwoPathsIsNotADuplicate) {
  std::vector<DupeFile> files{f("C:\\t\\a.txt", 5), f("C:\\link\\a.txt", 5), f("C:\\u\\a.txt", 5)};
  files[0].device = files[1].device = 7;
  files[0].inode = files[1].inode = 42;  // a link and its own target
  files[2].device = 7;
  files[2].inode = 43;
  for (auto m : {DupeMatch::Name, DupeMatch::NameAndSize, DupeMatch::Size}) {
    auto sets = find_duplicates(files, m, {}, {});
    ASSERT_EQ(sets.size(), 1u);
    // Indexes 0 and 1 share device and inode, so they count once. The lower index stays, although
    // c:\link sorts before c:\t.
    EXPECT_EQ(sets[0], (std::vector<size_t>{0, 2}));
  }
  files.pop_back();
  EXPECT_TRUE(find_duplicates(files, DupeMatch::Name, {}, {}).empty());
}

TEST(MarkDuplicates, KeepRules) {
  std::vector<DupeFile> files{f("C:\\a", 1, 50), f("C:\\b", 1, 50), f("C:\\äö\\x", 1), f("C:\\abc\\x", 1)};
  DupeSets same_time{{0, 1}};
  // The result lists the files to mark, not the one kept. On equal times Newest keeps the last
  // member and Oldest the first.
  EXPECT_EQ(mark_duplicates(files, same_time, KeepRule::Newest), (std::vector<size_t>{0}));
  EXPECT_EQ(mark_duplicates(files, same_time, KeepRule::Oldest), (std::vector<size_t>{1}));
  // Length counts characters, not bytes: "C:\äö\x" has 7 characters in 9 bytes and is kept over
  // "C:\abc\x" with 8 of each.
  EXPECT_EQ(mark_duplicates(files, {{3, 2}}, KeepRule::ShortestPath), (std::vector<size_t>{3}));
  files[1].modified = 10;
  EXPECT_EQ(mark_duplicates(files, same_time, KeepRule::Newest), (std::vector<size_t>{1}));
  EXPECT_EQ(mark_duplicates(files, same_time, KeepRule::Oldest), (std::vector<size_t>{0}));
  std::vector<DupeFile> five(5, f("C:\\x", 1));
  // Each set spares its first member and an empty set adds nothing. The output follows set order
  // and isn't sorted.
  EXPECT_EQ(mark_duplicates(five, {{3, 1, 4}, {}, {2, 0}}, KeepRule::First), (std::vector<size_t>{1, 4, 0}));
}

TEST(DuplicatesWastedBytes, Sum) {
  std::vector<DupeFile> files{f("a", 100), f("b", 100), f("c", 100), f("d", 50), f("e", 50), f("g", 7)};
  // One copy per set is not waste: 2 × 100 + 1 × 50 = 250.
  EXPECT_EQ(duplicates_wasted_bytes(files, {{0, 1, 2}, {3, 4}}), 250u);
  EXPECT_EQ(duplicates_wasted_bytes(files, {{5, 0}}), 7u);  // the first member's size stands for all
  EXPECT_EQ(duplicates_wasted_bytes(files, {}), 0u);
}

TEST(DupeLabels, Texts) {
  EXPECT_EQ(dupe_match_label(DupeMatch::Contents), "Contents (exact)");
  EXPECT_EQ(keep_rule_label(KeepRule::ShortestPath), "All but the one with the shortest path");
}

}  // namespace
}  // namespace orv::core
