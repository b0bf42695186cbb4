#include "core/sync.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

SyncItem file(const char* path, uint64_t size, int64_t modified) { return {path, size, modified, false}; }
SyncItem dir(const char* path) { return {path, 0, 0, true}; }

SyncRow only_row(const std::vector<SyncItem>& l, const std::vector<SyncItem>& r, const SyncOptions& o,
                 const SyncContentTest& test = {}) {
  auto rows = compare_for_sync(l, r, o, test);
  EXPECT_EQ(rows.size(), 1u);
  return rows.empty() ? SyncRow{} : rows[0];
}

TEST(CompareForSync, PairsIgnoringCase) {
  auto row = only_row({file("Readme.TXT", 5, 1000)}, {file("readme.txt", 5, 1000)}, {});
  EXPECT_EQ(row.path, "Readme.TXT");
  EXPECT_EQ(row.status, "the same");
  EXPECT_EQ(row.action, SyncAction::Nothing);
  ASSERT_TRUE(row.left && row.right);
  EXPECT_EQ(*row.left, (SyncSide{5, 1000, false}));
  // Full Unicode lower-casing pairs non-ASCII names too.
  EXPECT_EQ(compare_for_sync({file("ÉTÉ.txt", 1, 0)}, {file("été.txt", 1, 0)}, {}, {}).size(), 1u);
}

TEST(CompareForSync, OneSidedFolderIsOneRow) {
  std::vector<SyncItem> right{dir("Old")};
  for (int i = 0; i < 100; ++i) right.push_back(file(("Old\\f" + std::to_string(i)).c_str(), 1, 0));
  struct Case {
    SyncOptions options;
    SyncAction action;
  } cases[] = {
      {{.direction = SyncDirection::LeftToRight, .delete_orphans = true}, SyncAction::DeleteRight},
      {{.direction = SyncDirection::LeftToRight, .delete_orphans = false}, SyncAction::Nothing},
      {{.direction = SyncDirection::Both, .delete_orphans = true}, SyncAction::CopyLeft},
  };
  for (const auto& c : cases) {
    auto row = only_row({}, right, c.options);
    EXPECT_EQ(row.path, "Old");
    EXPECT_EQ(row.status, "only on the right");
    EXPECT_EQ(row.action, c.action);
    EXPECT_FALSE(row.left);
  }
  auto left = only_row({dir("New"), file("New\\a", 1, 0)}, {}, {.direction = SyncDirection::Both});
  EXPECT_EQ(left.status, "only on the left");
  EXPECT_EQ(left.action, SyncAction::CopyRight);
}

TEST(CompareForSync, FileAgainstFolder) {
  auto row = only_row({file("x", 1, 0)}, {dir("x"), file("x\\y.txt", 1, 0)}, {});
  EXPECT_EQ(row.status, "a file on one side, a folder on the other");
  EXPECT_EQ(row.action, SyncAction::Conflict);
}

TEST(CompareForSync, FoldersOnBothSidesAreNotRows) {
  auto rows = compare_for_sync({dir("d"), file("d\\a", 1, 0)}, {dir("D"), file("D\\A", 1, 0)}, {}, {});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].path, "d\\a");
}

TEST(CompareForSync, TimesAndSizes) {
  const int64_t t = 1'700'000'000'000;
  SyncOptions plain{.ignore_hour = false};
  struct Case {
    const char* what;
    SyncOptions options;
    uint64_t right_size;
    int64_t right_time;
    const char* status;
    SyncAction action;
  } cases[] = {
      {"1999 ms apart", plain, 10, t - 1999, "the same", SyncAction::Nothing},
      {"2000 ms apart", plain, 10, t - 2000, "newer on the left", SyncAction::CopyRight},
      {"59 s, ignore seconds", {.ignore_hour = false, .ignore_seconds = true}, 10, t - 59'000, "the same",
       SyncAction::Nothing},
      {"60 s, ignore seconds", {.ignore_hour = false, .ignore_seconds = true}, 10, t - 60'000,
       "newer on the left", SyncAction::CopyRight},
      {"an hour and 500 ms, ignore hour", {.ignore_hour = true}, 10, t - 3'600'500, "the same",
       SyncAction::Nothing},
      {"an hour and 500 ms", plain, 10, t - 3'600'500, "newer on the left", SyncAction::CopyRight},
      {"an hour less 1999 ms, ignore hour", {.ignore_hour = true}, 10, t - 3'598'001, "the same",
       SyncAction::Nothing},
      {"equal times, other size", plain, 11, t, "same date, different contents", SyncAction::Conflict},
      {"equal times, other size, by size", {.method = SyncMethod::Size}, 11, t,
       "same date, different contents", SyncAction::Conflict},
      {"equal times, other size, by date", {.method = SyncMethod::Date}, 11, t, "the same",
       SyncAction::Nothing},
      {"newer right, left to right", plain, 10, t + 10'000, "newer on the right", SyncAction::Conflict},
      {"newer right, both ways", {.direction = SyncDirection::Both}, 10, t + 10'000, "newer on the right",
       SyncAction::CopyLeft},
  };
  for (const auto& c : cases) {
    auto row = only_row({file("f", 10, t)}, {file("f", c.right_size, c.right_time)}, c.options);
    EXPECT_EQ(row.status, c.status) << c.what;
    EXPECT_EQ(row.action, c.action) << c.what;
  }
  // Extreme times do not overflow the difference.
  auto row = only_row({file("f", 1, INT64_MAX)}, {file("f", 1, INT64_MIN)}, plain);
  EXPECT_EQ(row.status, "newer on the left");
}

TEST(CompareForSync, ContentsMethod) {
  std::vector<std::string> asked;
  SyncContentTest test = [&](std::string_view p, std::string_view right_path) {
    EXPECT_EQ(p, right_path);
    asked.emplace_back(p);
    return p == "same";
  };
  SyncOptions o{.method = SyncMethod::Contents};
  auto rows = compare_for_sync({file("same", 5, 0), file("diff", 5, 0), file("size", 5, 0)},
                               {file("same", 5, 99'000), file("diff", 5, 0), file("size", 6, 0)}, o, test);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(asked, (std::vector<std::string>{"diff", "same"}));  // never for unequal sizes
  EXPECT_EQ(rows[0].path, "diff");
  EXPECT_EQ(rows[0].status, "same date, different contents");
  EXPECT_EQ(rows[1].status, "the same");
  EXPECT_EQ(rows[2].status, "same date, different contents");
}

TEST(CompareForSync, NaturalOrderAndLaterDuplicateWins) {
  auto rows = compare_for_sync({file("file10", 1, 0), file("b", 1, 0), file("a\\b", 1, 0), file("file2", 1, 0),
                                dir("a"), file("a-x", 1, 0)},
                               {dir("a")}, {}, {});
  std::vector<std::string> paths;
  for (const auto& r : rows) paths.push_back(r.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"a-x", "a\\b", "b", "file2", "file10"}));

  auto dup = compare_for_sync({file("X", 1, 0), file("x", 2, 0)}, {file("x", 2, 0)}, {}, {});
  ASSERT_EQ(dup.size(), 1u);
  EXPECT_EQ(dup[0].path, "x");
  EXPECT_EQ(dup[0].status, "the same");
}

TEST(SyncMethodLabel, Texts) {
  EXPECT_EQ(sync_method_label(SyncMethod::SizeAndDate), "Size and date");
  EXPECT_EQ(sync_method_label(SyncMethod::Date), "Date only");
  EXPECT_EQ(sync_method_label(SyncMethod::Size), "Size only");
  EXPECT_EQ(sync_method_label(SyncMethod::Contents), "Contents (slow)");
}

}  // namespace
}  // namespace orv::core
