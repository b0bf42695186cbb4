/*
 * Checks compare_for_sync, which pairs two listings by path and gives rows holding a status text
 * and a proposed action. The tests go from pairing, through one-sided items and mismatched kinds,
 * to times, sizes, contents and modes. The status says how the sides differ; the action also
 * depends on the direction and the orphan setting, so the two are checked apart. File times are in
 * milliseconds, and paths use backslashes. Most tests build their listings with file and dir, and
 * only_row serves those that expect a single row.
 */
#include "core/sync.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

SyncItem file(const char* path, uint64_t size, int64_t modified) { return {path, size, modified, false}; }
// Size and time are both zero, so two folders made this way do not differ in time and give no row
// of their own.
SyncItem dir(const char* path) { return {path, 0, 0, true}; }

// Uses EXPECT because gtest's ASSERT macros return without a value and cannot stand in a function
// that returns one. On an empty result the caller gets a blank row, so its own checks fail instead
// of reading past the end.
SyncRow only_row(const std::vector<SyncItem>& l, const std::vector<SyncItem>& r, const SyncOptions& o,
                 const SyncContentTest& test = {}) {
  auto rows = compare_for_sync(l, r, o, test);
  EXPECT_EQ(rows.size(), 1u);
  return rows.empty() ? SyncRow{} : rows[0];
}

TEST(CompareForSync, PairsIgnoringCase) {
  auto row = only_row({file("Readme.TXT", 5, 1000)}, {file("readme.txt", 5, 1000)}, {});
  // Where the sides spell a name differently, the row shows the left spelling.
  EXPECT_EQ(row.path, "Readme.TXT");
  EXPECT_EQ(row.status, "the same");
  EXPECT_EQ(row.action, SyncAction::Nothing);
  // Both sides are optional, so this must stop the test before they are dereferenced below.
  ASSERT_TRUE(row.left && row.right);
  EXPECT_EQ(*row.left, (SyncSide{5, 1000, false}));
  // Full Unicode lower-casing pairs non-ASCII names too.
  EXPECT_EQ(compare_for_sync({file("ÉTÉ.txt", 1, 0)}, {file("été.txt", 1, 0)}, {}, {}).size(), 1u);
}

// The right has 101 items, the folder and its 100 files, yet one row must stand for them all. Rows
// for the children would repeat work that the folder's own action already covers.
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
  // The orphan setting decides between deleting and leaving alone when copying left to right. Both
  // ways, it is set too, but the folder is copied to the side that lacks it instead of being
  // deleted.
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

// Neither side can simply replace the other, so this is a conflict whatever the times say. The
// file inside the right folder adds no row, which only_row confirms.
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

// Times less than 2000 ms apart count as equal: 1999 is the same, 2000 is newer. Ignoring seconds
// widens that to under a minute, so 59 s passes and 60 s does not. Ignoring the hour allows the
// same 2000 ms slack around a full hour: 3,600,500 is 500 ms off it and 3,598,001 is 1999 ms off,
// so both pass.
TEST(CompareForSync, TimesAndSizes) {
  const int64_t t = 1'700'000'000'000;
  // Set by name, because the case of an hour and 500 ms must count as a real difference here.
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
    // The left file stays at size 10 and time t, so a right time of t minus something makes the
    // left newer. When the right is newer, copying left to right would overwrite newer data, hence
    // Conflict; both ways it becomes CopyLeft.
    auto row = only_row({file("f", 10, t)}, {file("f", c.right_size, c.right_time)}, c.options);
    EXPECT_EQ(row.status, c.status) << c.what;
    EXPECT_EQ(row.action, c.action) << c.what;
  }
  // Extreme times do not overflow the difference.
  auto row = only_row({file("f", 1, INT64_MAX)}, {file("f", 1, INT64_MIN)}, plain);
  // The true difference is 2^64 - 1, which int64_t cannot hold. Wrapped around it would be -1,
  // well inside the 2000 ms slack, and the files would wrongly read as the same.
  EXPECT_EQ(row.status, "newer on the left");
}

TEST(CompareForSync, ContentsMethod) {
  std::vector<std::string> asked;
  // Stands in for reading the files: it notes each path it is asked about and calls just the one
  // named "same" equal.
  SyncContentTest test = [&](std::string_view p, std::string_view right_path) {
    EXPECT_EQ(p, right_path);
    asked.emplace_back(p);
    return p == "same";
  };
  SyncOptions o{.method = SyncMethod::Contents};
  // The pair named "same" is 99 s apart in time and must still come out equal, since this method
  // goes by contents. The pair named "size" is 5 against 6 bytes, which settles it without a read.
  auto rows = compare_for_sync({file("same", 5, 0), file("diff", 5, 0), file("size", 5, 0)},
                               {file("same", 5, 99'000), file("diff", 5, 0), file("size", 6, 0)}, o, test);
  ASSERT_EQ(rows.size(), 3u);
  // The questions come in the order of the rows, not of the input, where "same" stood first.
  EXPECT_EQ(asked, (std::vector<std::string>{"diff", "same"}));  // never for unequal sizes
  EXPECT_EQ(rows[0].path, "diff");
  EXPECT_EQ(rows[0].status, "same date, different contents");
  EXPECT_EQ(rows[1].status, "the same");
  EXPECT_EQ(rows[2].status, "same date, different contents");
}

// The left list is out of order on purpose, with folder a after its own child, so callers need not
// sort. Digits compare as numbers, which puts file2 before file10.
TEST(CompareForSync, NaturalOrderAndLaterDuplicateWins) {
  auto rows = compare_for_sync({file("file10", 1, 0), file("b", 1, 0), file("a\\b", 1, 0), file("file2", 1, 0),
                                dir("a"), file("a-x", 1, 0)},
                               {dir("a")}, {}, {});
  std::vector<std::string> paths;
  for (const auto& r : rows) paths.push_back(r.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"a-x", "a\\b", "b", "file2", "file10"}));

  // X and x fold to one name on the left, and the later one, of 2 bytes, is kept. Had the first
  // been kept, the path would be X and its 1 byte would differ from the right's 2.
  auto dup = compare_for_sync({file("X", 1, 0), file("x", 2, 0)}, {file("x", 2, 0)}, {}, {});
  ASSERT_EQ(dup.size(), 1u);
  EXPECT_EQ(dup[0].path, "x");
  EXPECT_EQ(dup[0].status, "the same");
}

// Names pair up as the two file systems compare them: exactly where neither
// folds letter case, folded where either does; each row knows each side's
// own name of its item, and of the folder a one-sided item goes into.
TEST(CompareForSync, NamesPairAsTheSidesCompareThem) {
  const std::vector<SyncItem> left{dir("Photos"), file("Photos\\p1", 4, 0), file("Photos\\p2", 4, 0), file("Doc.txt", 4, 0)};
  const std::vector<SyncItem> right{dir("photos"), file("photos\\p1", 4, 0), file("photos\\p3", 4, 0), file("doc.txt", 4, 0)};
  struct Row {
    std::string path, left_at, right_at;
    SyncAction action;
    bool operator==(const Row&) const = default;
  };
  struct Case {
    const char* what;
    SyncSides sides;
    std::vector<Row> rows;
  };
  const SyncOptions both{.direction = SyncDirection::Both};
  // With case told apart, Photos and photos are two one-sided folders, and each becomes a single
  // row. Once either side folds, they are one folder and their files are compared: p3 exists on
  // the right alone, and its left path is Photos\p3, so that the copy goes into the folder the
  // left already has.
  const Case cases[] = {
      {"both tell case apart",
       {.left_folds_case = false, .right_folds_case = false},
       {{"Doc.txt", "Doc.txt", "Doc.txt", SyncAction::CopyRight},
        {"doc.txt", "doc.txt", "doc.txt", SyncAction::CopyLeft},
        {"Photos", "Photos", "Photos", SyncAction::CopyRight},
        {"photos", "photos", "photos", SyncAction::CopyLeft}}},
      {"both fold",
       {},
       {{"Doc.txt", "Doc.txt", "doc.txt", SyncAction::Nothing},
        {"Photos\\p1", "Photos\\p1", "photos\\p1", SyncAction::Nothing},
        {"Photos\\p2", "Photos\\p2", "photos\\p2", SyncAction::CopyRight},
        {"photos\\p3", "Photos\\p3", "photos\\p3", SyncAction::CopyLeft}}},
      {"the right folds",
       {.left_folds_case = false, .right_folds_case = true},
       {{"Doc.txt", "Doc.txt", "doc.txt", SyncAction::Nothing},
        {"Photos\\p1", "Photos\\p1", "photos\\p1", SyncAction::Nothing},
        {"Photos\\p2", "Photos\\p2", "photos\\p2", SyncAction::CopyRight},
        {"photos\\p3", "Photos\\p3", "photos\\p3", SyncAction::CopyLeft}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Row> rows;
    // The paths are copied into strings because the compared rows are gone once the loop ends.
    for (const auto& r : compare_for_sync(left, right, both, {}, c.sides))
      rows.push_back({r.path, std::string(sync_left_path(r)), std::string(sync_right_path(r)), r.action});
    // Rows in natural order; names equal but for case in byte order.
    EXPECT_EQ(rows, c.rows);
  }
  // With names told apart, the contents test is asked about each side's own file.
  std::vector<std::pair<std::string, std::string>> asked;
  // Unlike the test used for ContentsMethod, this one takes two differing paths, so handing over
  // the row's path twice would show up.
  SyncContentTest test = [&](std::string_view l, std::string_view r) {
    asked.emplace_back(l, r);
    return true;
  };
  (void)compare_for_sync({file("A.txt", 1, 0)}, {file("a.txt", 1, 0)}, {.method = SyncMethod::Contents}, test,
                         {.left_folds_case = true, .right_folds_case = false});
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{{"A.txt", "a.txt"}}));
}

// A folder on both sides is a row when its own time or mode differs; modes
// count only where both sides keep them, and never for links (mode 0).
TEST(CompareForSync, FolderTimesAndModes) {
  auto folder = [](const char* p, int64_t t, uint32_t mode) { return SyncItem{p, 0, t, true, mode}; };
  auto moded = [](const char* p, uint32_t mode) { return SyncItem{p, 4, 1000, false, mode}; };
  const SyncSides modes{.modes = true};
  struct Case {
    const char* what;
    SyncItem l, r;
    SyncOptions options;
    SyncSides sides;
    // Empty means that no row is expected. Equal folders give none, while equal files still give
    // one with Nothing to do.
    std::optional<std::pair<std::string_view, SyncAction>> row;
  } cases[] = {
      {"equal folders", folder("d", 1000, 0755), folder("d", 1000, 0755), {}, modes, std::nullopt},
      {"newer left folder", folder("d", 100'000, 0755), folder("d", 1000, 0755), {}, modes,
       std::pair{"newer on the left", SyncAction::CopyRight}},
      {"newer right folder, left to right", folder("d", 1000, 0755), folder("d", 100'000, 0755), {}, modes,
       std::pair{"newer on the right", SyncAction::CopyRight}},
      {"newer right folder, both ways", folder("d", 1000, 0755), folder("d", 100'000, 0755),
       {.direction = SyncDirection::Both}, modes, std::pair{"newer on the right", SyncAction::CopyLeft}},
      {"folder modes", folder("d", 1000, 0700), folder("d", 1000, 0755), {}, modes,
       std::pair{"different permissions", SyncAction::CopyRight}},
      {"folder modes where a side keeps none", folder("d", 1000, 0700), folder("d", 1000, 0755), {}, {},
       std::nullopt},
      {"file modes", moded("f", 0600), moded("f", 0644), {}, modes,
       std::pair{"different permissions", SyncAction::CopyRight}},
      {"file modes, both ways", moded("f", 0600), moded("f", 0644), {.direction = SyncDirection::Both}, modes,
       std::pair{"different permissions", SyncAction::Conflict}},
      {"a link has no mode", moded("f", 0), moded("f", 0644), {}, modes, std::pair{"the same", SyncAction::Nothing}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto rows = compare_for_sync({c.l}, {c.r}, c.options, {}, c.sides);
    // Leaves before rows[0] is read, as there is no such element here.
    if (!c.row) {
      EXPECT_TRUE(rows.empty());
      continue;
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, c.row->first);
    EXPECT_EQ(rows[0].action, c.row->second);
  }
}

TEST(SyncMethodLabel, Texts) {
  EXPECT_EQ(sync_method_label(SyncMethod::SizeAndDate), "Size and date");
  EXPECT_EQ(sync_method_label(SyncMethod::Date), "Date only");
  EXPECT_EQ(sync_method_label(SyncMethod::Size), "Size only");
  EXPECT_EQ(sync_method_label(SyncMethod::Contents), "Contents (slow)");
}

}  // namespace
}  // namespace orv::core
