/*
 * Feeds typed folder lists to parse_new_folder_list and compares either the expanded names, in
 * order, or the exact error text. The first tests cover number ranges in angle brackets, with
 * their step, zero padding and limits. The later ones cover whole paths, where lines, bars and
 * slashes combine with those ranges. Each table row is independent, so a new case needs only a new
 * row.
 */
#include "core/counters.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

using Names = std::vector<std::string>;

// The counters of one name, as the typed list of the new-folder dialog
// expands them.

TEST(Counters, Values) {
  // A step that would pass the end stops the range: <10-1+4> gives 10, 6, 2, and <1-2+5> gives
  // only 1. A leading zero on the first number sets the width, so <001-3> pads to three digits
  // while <9-11> pads nothing. The last row ends at the largest unsigned 64-bit value, where
  // stepping once more would wrap to 0.
  struct Case {
    const char* text;
    Names out;
  } cases[] = {
      {"plain", {"plain"}},
      {"<1-5>", {"1", "2", "3", "4", "5"}},
      {"<5-1>", {"5", "4", "3", "2", "1"}},
      {"<1-10+3>", {"1", "4", "7", "10"}},
      {"<10-1+4>", {"10", "6", "2"}},
      {"<1-2+5>", {"1"}},
      {"<08-10>", {"08", "09", "10"}},
      {"<001-3>", {"001", "002", "003"}},
      {"<0-2>", {"0", "1", "2"}},
      {"<9-11>", {"9", "10", "11"}},
      {"< 1 - 2 + +1 >", {"1", "2"}},
      {"a<1-2>b<1-2>", {"a1b1", "a1b2", "a2b1", "a2b2"}},
      {"Item <3>", {"Item <3>"}},
      {"Item <1-3", {"Item <1-3"}},
      {"x<3>y<1-2>", {"x<3>y<1-2>"}},  // after a bracket without a dash nothing expands
      {"<18446744073709551614-18446744073709551615>", {"18446744073709551614", "18446744073709551615"}},
  };
  for (const auto& c : cases) {
    // The assertion ends the test on a failed parse, before the result is dereferenced below.
    auto r = parse_new_folder_list(c.text);
    ASSERT_TRUE(r) << c.text << ": " << r.error();
    EXPECT_EQ(*r, c.out) << c.text;
  }
  EXPECT_EQ(parse_new_folder_list("<1-1000>")->size(), 1000u);
  EXPECT_EQ(parse_new_folder_list("<01-12>")->back(), "12");
}

TEST(Counters, Messages) {
  // The step is judged before the numbers, so <3+x> reports its step although it has no dash.
  // <0-1000> is one over the limit, as both ends count.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"Week <1-52+0>", "“<1-52+0>”: the step can't be 0"},
      {"Week <1-x>", "“<1-x>” needs two numbers, like <1-12>"},
      {"Week <1-5+x>", "“<1-5+x>”: the step after + must be a number"},
      {"<3+x>", "“<3+x>”: the step after + must be a number"},
      {"<+1-2>", "“<+1-2>”: the step after + must be a number"},  // the first '+' starts the step
      {"<-5>", "“<-5>” needs two numbers, like <1-12>"},
      {"<1--5>", "“<1--5>” needs two numbers, like <1-12>"},
      {"<0-1000>", "“<0-1000>” makes more than 1000 folders"},
      {"<0-18446744073709551615>", "“<0-18446744073709551615>” makes more than 1000 folders"},
      {"<0-18446744073709551616>", "“<0-18446744073709551616>” needs two numbers, like <1-12>"},
      {"<1-1000><1-1000><1-1000>", "That makes more than 1000 folders"},
      {"<1-2>x<1-y>", "“<1-y>” needs two numbers, like <1-12>"},
  };
  for (const auto& c : cases) {
    auto r = parse_new_folder_list(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error(), c.message) << c.text;
  }
}

TEST(Counters, PaddingIsBounded) {
  // 200 zeros and one digit make a width of 201, which the second name must share.
  std::string wide = "<" + std::string(200, '0') + "1-2>";
  auto r = parse_new_folder_list(wide);
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[1].size(), 201u);
  std::string too_wide = "<" + std::string(kMaxCounterWidth, '0') + "1-2>";
  EXPECT_FALSE(parse_new_folder_list(too_wide));
}

// Paths that match after trimming and slash conversion are kept once; case is ignored and the
// first spelling stays.
TEST(ParseNewFolderList, Paths) {
  struct Case {
    const char* text;
    Names out;
  } cases[] = {
      {"", {}},
      {" \n\r\n  \n", {}},
      {"Photos|Videos\\<2020-2022>",
       {"Photos\\2020", "Photos\\2021", "Photos\\2022", "Videos\\2020", "Videos\\2021", "Videos\\2022"}},
      {"a/b", {"a\\b"}},
      {"a\\b\r\na / b", {"a\\b"}},
      {"Docs\ndocs", {"Docs"}},
      {" x | y ", {"x", "y"}},
  };
  for (const auto& c : cases) {
    auto r = parse_new_folder_list(c.text);
    ASSERT_TRUE(r) << c.text << ": " << r.error();
    EXPECT_EQ(*r, c.out) << c.text;
  }
}

// The limit holds for the whole list: two lines of 600 fail together, as do 10 × 101 nested
// folders.
TEST(ParseNewFolderList, Messages) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"a\\\\b", "“a\\\\b” has an empty folder name between slashes"},
      {"  \\a", "“\\a” has an empty folder name between slashes"},
      {"a\\ ", "“a\\” has an empty folder name between slashes"},
      {"a\\  \\b", "“a\\  \\b” has an empty folder name between slashes"},
      {"a|", "“”: The name is empty"},
      {"..", "“..”: That name is reserved"},
      {"<1-600>\nx\\<1-600>", "That makes more than 1000 folders"},
      {"<1-10>\\<1-101>", "That makes more than 1000 folders"},
      {"ok\n<0-1000>", "“<0-1000>” makes more than 1000 folders"},
      {"a|b<1-z>", "“<1-z>” needs two numbers, like <1-12>"},
      {"<1-1000><1-1000><1-1000>", "That makes more than 1000 folders"},
  };
  for (const auto& c : cases) {
    auto r = parse_new_folder_list(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error(), c.message) << c.text;
  }
  // Exactly the limit passes.
  EXPECT_EQ(parse_new_folder_list("<1-10>\\<1-100>")->size(), 1000u);
  // Lines add where levels multiply: 500 + 500 here.
  EXPECT_EQ(parse_new_folder_list("<1-500>\n<501-1000>")->size(), 1000u);
}

}  // namespace
}  // namespace orv::core
