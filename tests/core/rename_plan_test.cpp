#include "core/rename_plan.h"

#include <gtest/gtest.h>

#include "core/path.h"
#include "support/temp_dir.h"
#include "sys/files.h"

namespace orv::core {
namespace {

using S = RenameRowState;

// Past the room it was made for, with keys added again and keys whose hashes
// meet: each is found at its first index, and no key that wasn't added.
TEST(RenameKeyTable, KeysAddedPastItsRoomAndAgainAreFoundAtTheirFirstIndex) {
  RenameKeyTable table(2);
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("K" + std::to_string(i));
  // Every fourth key gets a hash of another: the table must tell them by text.
  auto hash = [](size_t i) { return i % 4 == 0 ? size_t(7) : i * 2654435761u; };
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(table.add(keys[i], hash(i)), i) << keys[i];
  for (size_t i = 0; i < keys.size(); i += 3) EXPECT_EQ(table.add(keys[i], hash(i)), i) << keys[i] << " again";
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(table.find(keys[i], hash(i)), std::optional<uint32_t>(i)) << keys[i];
  EXPECT_EQ(table.find("K100", 7), std::nullopt);
  EXPECT_EQ(table.find("k1", hash(1)), std::nullopt);
}

// A folder on the disk holding the given files; the plan asks the real disk.
class RenamePlanTest : public ::testing::Test {
 protected:
  std::vector<RenameSource> sources(std::initializer_list<const char*> names) {
    std::vector<RenameSource> out;
    for (const char* n : names) {
      dir.write(n, "x");
      RenameSource s;
      s.folder = dir.win();
      s.name = n;
      out.push_back(s);
    }
    return out;
  }
  RenamePlan plan(const RenameSpec& spec, const std::vector<RenameSource>& src,
                  const std::map<size_t, std::string>& typed = {}, const std::set<size_t>& left_out = {}) {
    return plan_rename(spec, src, typed, left_out, [](std::string_view p) { return sys::path_exists(p); });
  }
  static std::vector<std::string> new_names(const RenamePlan& p) {
    std::vector<std::string> out;
    for (const auto& i : p.items) out.push_back(i.new_name);
    return out;
  }
  static std::vector<S> states(const RenamePlan& p) {
    std::vector<S> out;
    for (const auto& i : p.items) out.push_back(i.state);
    return out;
  }
  test::TempDir dir;
};

TEST_F(RenamePlanTest, Numbering) {
  auto src = sources({"a.txt", "b.txt", "c.txt"});
  RenameSpec spec{.old = "*", .new_ = "x", .ignore_ext = true, .number = true};
  EXPECT_EQ(new_names(plan(spec, src)), (std::vector<std::string>{"x 1.txt", "x 2.txt", "x 3.txt"}));
  spec.number_start = 10;
  spec.number_step = -5;
  spec.number_width = 2;
  EXPECT_EQ(new_names(plan(spec, src)), (std::vector<std::string>{"x 10.txt", "x 05.txt", "x 00.txt"}));
  spec.number_start = 0;
  spec.number_width = 3;
  EXPECT_EQ(new_names(plan(spec, src)), (std::vector<std::string>{"x 000.txt", "x -05.txt", "x -10.txt"}));

  // A left-out middle row leaves no gap; so do typed and unmatched rows.
  spec = {.old = "[ab]\\d", .new_ = "n", .ignore_ext = true, .number = true};
  spec.mode = RenameMode::regex;
  auto src4 = sources({"a1.txt", "zz.txt", "b1.txt", "a2.txt", "b2.txt"});
  auto p = plan(spec, src4, {{3, "typed.txt"}}, {2});
  EXPECT_EQ(new_names(p), (std::vector<std::string>{"n 1.txt", "zz.txt", "b1.txt", "typed.txt", "n 2.txt"}));
  EXPECT_EQ(states(p), (std::vector<S>{S::ToRename, S::NotMatched, S::LeftOut, S::ToRename, S::ToRename}));
  EXPECT_EQ(p.items[1].message, "The pattern doesn't match");
  EXPECT_TRUE(p.items[3].edited);
  EXPECT_TRUE(rename_plan_can_apply(p));
  EXPECT_EQ(rename_plan_count(p, S::ToRename), 3u);
}

TEST(RenameNumberText, SaturatesAndPads) {
  EXPECT_EQ(rename_number_text(7, 3), "007");
  EXPECT_EQ(rename_number_text(-7, 3), "-07");
  EXPECT_EQ(rename_number_text(-7, 0), "-7");
  EXPECT_EQ(rename_number_text(123, 2), "123");
  EXPECT_EQ(rename_number_text(INT64_MIN, 1), "-9223372036854775808");
  RenameSpec spec{.new_ = "n", .number = true, .number_start = INT64_MAX - 1, .number_step = INT64_MAX};
  std::vector<RenameSource> src(3);
  for (size_t i = 0; i < 3; ++i) src[i].name = "f" + std::to_string(i);
  auto p = plan_rename(spec, src, {}, {}, {});
  EXPECT_EQ(p.items[1].new_name, "n 9223372036854775807");
  EXPECT_EQ(p.items[2].new_name, "n 9223372036854775807");
}

TEST_F(RenamePlanTest, ClashesAmongItemsAndOnDisk) {
  auto src = sources({"a.txt", "b.txt"});
  RenameSpec spec{.new_ = "same.txt"};
  auto p = plan(spec, src);
  EXPECT_EQ(states(p), (std::vector<S>{S::ToRename, S::Clash}));
  EXPECT_EQ(p.items[1].message, "Another item gets this name");
  EXPECT_FALSE(rename_plan_can_apply(p));
  EXPECT_EQ(rename_plan_count(p, S::Clash), 1u);

  spec.auto_number = true;
  p = plan(spec, src);
  EXPECT_EQ(new_names(p), (std::vector<std::string>{"same.txt", "same (2).txt"}));
  EXPECT_EQ(p.items[1].message, "Numbered: same.txt is taken");
  EXPECT_TRUE(rename_plan_can_apply(p));

  // A name taken on the disk by an item that is not selected.
  dir.write("c.txt", "x");
  auto one = sources({"a.txt"});
  p = plan({.new_ = "c.txt"}, one);
  EXPECT_EQ(p.items[0].state, S::Clash);
  EXPECT_EQ(p.items[0].message, "An item with this name already exists");
  p = plan({.new_ = "c.txt", .auto_number = true}, one);
  EXPECT_EQ(p.items[0].new_name, "c (2).txt");

  // A typed name that clashes stays a clash even with automatic numbers.
  p = plan({.auto_number = true}, one, {{0, "c.txt"}});
  EXPECT_EQ(p.items[0].state, S::Clash);
}

// "x (2).txt" loses its " (2)" while "x.txt" stays: numbering leads back to
// the item's own name, which is then left as it is.
TEST_F(RenamePlanTest, NumberedBackOntoItsOwnName) {
  dir.write("x.txt", "x");
  auto src = sources({"x (2).txt", "y (2).txt"});
  RenameSpec spec{.mode = RenameMode::find_replace, .old = " (2)", .auto_number = true};
  auto p = plan(spec, src);
  EXPECT_EQ(new_names(p), (std::vector<std::string>{"x (2).txt", "y.txt"}));
  EXPECT_EQ(states(p), (std::vector<S>{S::Unchanged, S::ToRename}));
  EXPECT_EQ(p.items[0].message, "Numbered: x.txt is taken");
  EXPECT_EQ(rename_plan_pairs(p, src).size(), 1u);
  // A change of case on the way is still a rename.
  auto upper = sources({"X (2).txt"});
  p = plan({.mode = RenameMode::find_replace, .old = "X (2)", .new_ = "x", .case_sensitive = true,
            .auto_number = true},
           upper);
  EXPECT_EQ(p.items[0].new_name, "x (2).txt");
  EXPECT_EQ(p.items[0].state, S::ToRename);
}

// Only names that really come free may be given again: a companion left in
// place by its main item's numbering, or an item that clashes, keeps its name.
TEST_F(RenamePlanTest, NamesThatStayAreNotGivenAgain) {
  dir.write("x.jpg", "x");
  RenameSpec spec{.mode = RenameMode::find_replace, .old = " (2)", .auto_number = true};
  auto after = sources({"x (2).jpg", "x (2).xmp", "z.xmp"});
  after[1].companion_of = 0;
  auto p = plan(spec, after, {{2, "x (2).xmp"}});
  EXPECT_EQ(states(p), (std::vector<S>{S::Unchanged, S::Unchanged, S::Clash}));
  EXPECT_EQ(p.items[2].message, "An item with this name already exists");
  EXPECT_FALSE(rename_plan_can_apply(p));

  auto before = sources({"w.xmp", "x (2).jpg", "x (2).xmp"});
  before[2].companion_of = 1;
  p = plan(spec, before, {{0, "x (2).xmp"}});
  EXPECT_EQ(states(p), (std::vector<S>{S::Clash, S::Unchanged, S::Unchanged}));

  // A name numbered before a later item turned out to stay is numbered again
  // from the name it wanted: "c (2).txt" stays, so "c (3).txt".
  dir.write("c.txt", "x");
  dir.write("z.txt", "x");
  auto renumbered = sources({"a.txt", "c (2).txt"});
  p = plan({.mode = RenameMode::find_replace, .old = "a", .new_ = "c", .auto_number = true}, renumbered,
           {{1, "z.txt"}});
  EXPECT_EQ(new_names(p), (std::vector<std::string>{"c (3).txt", "z.txt"}));
  EXPECT_EQ(states(p), (std::vector<S>{S::ToRename, S::Clash}));
  EXPECT_EQ(p.items[0].message, "Numbered: c.txt is taken");

  // A clashing item stays where it is too.
  spec.auto_number = false;
  auto clash = sources({"v.jpg", "x (2).jpg"});
  p = plan(spec, clash, {{0, "x (2).jpg"}});
  EXPECT_EQ(states(p), (std::vector<S>{S::Clash, S::Clash}));
}

// Two items whose old paths have one key ("a.txt" and "A.txt" on a disk that
// keeps case) count as one name that leaves only when both leave; the keys
// made once for the sources give every plan of them what keys made for each
// plan give.
TEST_F(RenamePlanTest, SourcesOfOneKeyAndKeysKeptForTheSources) {
  auto src = sources({"a.txt", "A.txt", "c.txt"});
  const RenameSourceKeys keys(src);
  struct Case {
    std::map<size_t, std::string> typed;
    std::vector<S> want;
  };
  const Case cases[] = {
      {{{0, "b.txt"}, {2, "a.txt"}}, {S::ToRename, S::Unchanged, S::Clash}},
      {{{0, "b.txt"}, {1, "d.txt"}, {2, "a.txt"}}, {S::ToRename, S::ToRename, S::ToRename}},
      {{{0, "d.txt"}, {1, "D.txt"}}, {S::ToRename, S::Clash, S::Unchanged}},
      {{{0, "c.txt"}, {2, "A.TXT"}}, {S::Clash, S::Unchanged, S::Clash}},
  };
  auto on_disk = [](std::string_view p) { return sys::path_exists(p); };
  for (const Case& c : cases) {
    const RenamePlan own = plan(RenameSpec{}, src, c.typed);
    EXPECT_EQ(states(own), c.want) << c.typed.begin()->second;
    const RenamePlan kept = plan_rename(RenameSpec{}, src, c.typed, {}, on_disk, {}, &keys);
    EXPECT_EQ(kept.items, own.items) << c.typed.begin()->second;
  }
}

TEST_F(RenamePlanTest, ChainsAndSwapsAreAccepted) {
  auto src = sources({"a.txt", "b.txt"});
  auto chain = plan({}, src, {{0, "b.txt"}, {1, "c.txt"}});
  EXPECT_EQ(states(chain), (std::vector<S>{S::ToRename, S::ToRename}));
  auto swap = plan({}, src, {{0, "b.txt"}, {1, "a.txt"}});
  EXPECT_EQ(states(swap), (std::vector<S>{S::ToRename, S::ToRename}));
  EXPECT_TRUE(rename_plan_can_apply(swap));
  // Renaming onto an item that keeps its name is a clash.
  auto onto = plan({}, src, {{0, "b.txt"}});
  EXPECT_EQ(onto.items[0].state, S::Clash);
  EXPECT_EQ(onto.items[0].message, "An item with this name already exists");
}

TEST(RenamePlan, ChangeOfCaseIsNotAClash) {
  std::vector<RenameSource> src(1);
  src[0].folder = "C:\\d";
  src[0].name = "Report.txt";
  // A disk that ignores case: both spellings exist.
  auto exists = [](std::string_view p) { return path_key(p) == path_key("C:\\d\\report.txt"); };
  auto p = plan_rename({}, src, {{0, "report.txt"}}, {}, exists);
  EXPECT_EQ(p.items[0].state, S::ToRename);
  EXPECT_TRUE(rename_plan_can_apply(p));
  auto same = plan_rename({}, src, {{0, "Report.txt"}}, {}, exists);
  EXPECT_EQ(same.items[0].state, S::Unchanged);
  EXPECT_TRUE(same.items[0].edited);
  EXPECT_FALSE(rename_plan_can_apply(same));
}

// Two items of one folder given names that differ in letter case only: a
// clash where paths ignore case (any folder of this PC, its root too, with
// letters outside ASCII), none on a server, whose paths keep their case.
TEST(RenamePlan, ClashKeysFollowTheFolderKind) {
  struct Case {
    const char* folder;
    const char* first;
    const char* second;
    S second_state;
  } cases[] = {
      {"C:\\d", "x.txt", "X.TXT", S::Clash},
      {"C:\\", "x.txt", "X.txt", S::Clash},
      {"C:\\\xC3\xA9t\xC3\xA9", "\xC3\xA4.txt", "\xC3\x84.txt", S::Clash},
      {"C:\\d\\", "stra\xC3\x9F" "e", "STRASSE", S::Clash},
      {"C:\\d", "a.txt", "b.txt", S::ToRename},
      {"sftp://host/dir", "x.txt", "X.txt", S::ToRename},
  };
  for (const auto& c : cases) {
    std::vector<RenameSource> src(2);
    src[0].folder = src[1].folder = c.folder;
    src[0].name = "one";
    src[1].name = "two";
    auto p = plan_rename({}, src, {{0, c.first}, {1, c.second}}, {}, [](std::string_view) { return false; });
    EXPECT_EQ(p.items[0].state, S::ToRename) << c.folder << " " << c.first;
    EXPECT_EQ(p.items[1].state, c.second_state) << c.folder << " " << c.second;
  }
}

TEST_F(RenamePlanTest, InvalidNamesAndSubFolders) {
  auto src = sources({"photo.jpg"});
  struct Case {
    const char* typed;
    S state;
    const char* message;
  } cases[] = {
      // A typed or pasted name is one name: a separator or ".." can't lead elsewhere.
      {"2024\\photo.jpg", S::InvalidName, "A name can't contain \\"},
      {"..", S::InvalidName, "That name is reserved"},
      {"../x.jpg", S::InvalidName, "A name can't contain /"},
      {"a/b.jpg", S::InvalidName, "A name can't contain /"},
      {"", S::InvalidName, "The name is empty"},
  };
  for (const auto& c : cases) {
    auto p = plan({}, src, {{0, c.typed}});
    EXPECT_EQ(p.items[0].state, c.state) << c.typed;
    EXPECT_EQ(p.items[0].message, c.message) << c.typed;
  }
  // A pattern that makes an empty name.
  auto p = plan({.mode = RenameMode::regex, .old = "(.*)", .new_ = "$9"}, src);
  EXPECT_EQ(p.items[0].state, S::InvalidName);
  // Patterns may still move an item into a sub-folder, each step checked.
  p = plan({.new_ = "2024\\[name].jpg"}, src);
  EXPECT_EQ(p.items[0].state, S::ToRename);
  EXPECT_EQ(p.items[0].new_name, "2024\\photo.jpg");
  p = plan({.new_ = "2024\\\\[name].jpg"}, src);
  EXPECT_EQ(p.items[0].message, "A folder name between backslashes is empty");
}

TEST_F(RenamePlanTest, PatternErrorLeavesEverythingUnchanged) {
  auto src = sources({"a.txt", "b.txt"});
  auto p = plan({.mode = RenameMode::regex, .old = "(", .new_ = "x"}, src, {{0, "typed.txt"}}, {1});
  ASSERT_TRUE(p.error);
  EXPECT_TRUE(p.error->starts_with("The pattern isn't valid: "));
  EXPECT_EQ(states(p), (std::vector<S>{S::Unchanged, S::Unchanged}));
  EXPECT_EQ(new_names(p), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_FALSE(p.items[0].edited);
  EXPECT_FALSE(rename_plan_can_apply(p));
}

TEST_F(RenamePlanTest, CompanionsFollowTheFinalName) {
  auto src = sources({"IMG_1.jpg", "IMG_1.xmp"});
  src[1].companion_of = 0;
  RenameSpec spec{.old = "IMG_*", .new_ = "Beach 0*", .ignore_ext = true};
  auto p = plan(spec, src);
  EXPECT_EQ(new_names(p), (std::vector<std::string>{"Beach 01.jpg", "Beach 01.xmp"}));
  EXPECT_EQ(p.items[1].message, "Goes with IMG_1.jpg");
  EXPECT_EQ(p.items[1].state, S::ToRename);

  // The main item is numbered away from a taken name: its sidecar follows.
  dir.write("Beach.jpg", "x");
  spec = {.new_ = "Beach", .ignore_ext = true, .auto_number = true};
  p = plan(spec, src);
  EXPECT_EQ(new_names(p), (std::vector<std::string>{"Beach (2).jpg", "Beach (2).xmp"}));
  EXPECT_EQ(p.items[1].message, "Goes with IMG_1.jpg");

  // The sidecar's own name is tested too.
  dir.write("Beach (2).xmp", "x");
  p = plan(spec, src);
  EXPECT_EQ(p.items[1].new_name, "Beach (2) (2).xmp");
  spec.auto_number = false;
  p = plan(spec, src);
  EXPECT_EQ(states(p), (std::vector<S>{S::Clash, S::Unchanged}));

  // Items are settled in order: a later item that wants the sidecar's name is
  // the one numbered.
  auto three = sources({"IMG_2.jpg", "IMG_2.xmp", "other.xmp"});
  three[1].companion_of = 0;
  p = plan({.auto_number = true}, three, {{0, "Sea.jpg"}, {2, "Sea.xmp"}});
  EXPECT_EQ(new_names(p), (std::vector<std::string>{"Sea.jpg", "Sea.xmp", "Sea.xmp"}));
  EXPECT_EQ(states(p), (std::vector<S>{S::ToRename, S::ToRename, S::Clash}));  // typed: not numbered
  EXPECT_EQ(p.items[2].message, "Another item gets this name");

  // A main item left out, unmatched or unchanged keeps its companion as it is.
  for (auto p2 : {plan({.new_ = "B", .ignore_ext = true}, src, {}, {0}),
                  plan({.old = "zzz", .new_ = "B"}, src), plan({}, src)}) {
    EXPECT_EQ(p2.items[1].state, S::Unchanged);
    EXPECT_EQ(p2.items[1].new_name, "IMG_1.xmp");
    EXPECT_EQ(p2.items[1].message, "Goes with IMG_1.jpg");
  }
}

TEST(RenamePlanPairs, DeepestFirstStable) {
  std::vector<RenameSource> src(4);
  src[0] = {.folder = "C:\\a", .name = "y.txt"};
  src[1] = {.folder = "C:\\a\\b", .name = "x.txt"};
  src[2] = {.folder = "C:\\a", .name = "z.txt"};
  src[3] = {.folder = "C:\\a", .name = "keep.txt"};
  RenamePlan plan;
  plan.items = {new_rename_item("y.txt", "y2.txt", S::ToRename, ""), new_rename_item("x.txt", "x2.txt", S::ToRename, ""),
                new_rename_item("z.txt", "z2.txt", S::ToRename, ""), new_rename_item("keep.txt", "keep.txt", S::Unchanged, "")};
  auto pairs = rename_plan_pairs(plan, src);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"C:\\a\\b\\x.txt", "C:\\a\\b\\x2.txt"}));
  EXPECT_EQ(pairs[1].first, "C:\\a\\y.txt");
  EXPECT_EQ(pairs[2].first, "C:\\a\\z.txt");
  src.pop_back();
  src.pop_back();
  EXPECT_EQ(rename_plan_pairs(plan, src).size(), 2u);  // as far as the shorter list goes
}

}  // namespace
}  // namespace orv::core
