/*
 * Checks the small parsers that cut typed text into parts: lists, extensions, filters, key names,
 * selection patterns and lines. Most share one rule, that pieces are trimmed and blank ones
 * dropped, and differ in their separators and in what they do with each piece. The last two tests
 * cover turning a wildcard name into a regular expression and measuring a column.
 */
#include "core/text_split.h"

#include <gtest/gtest.h>

#include "core/filter_regex.h"

namespace orv::core {
namespace {

using Strings = std::vector<std::string>;

// Collects what the cursor yields until it runs out. Blank lines are passed over inside
// next_trimmed_line, so they do not end the loop early.
Strings lines_of(std::string_view text) {
  Strings out;
  TextCursor c{text};
  while (auto l = next_trimmed_line(c)) out.emplace_back(*l);
  return out;
}

TEST(TextSplit, TrimmedPartsPassOverBlankPieces) {
  struct Case { std::string_view text; Strings parts; };
  const Case cases[] = {
      {"a;;   ;b;", {"a", "b"}},
      {"", {}},
      {";", {}},
      {"  one  ", {"one"}},
      {"\u00a0x\u3000;\u2003y", {"x", "y"}},  // Unicode white space trims too
      {"a b;c", {"a b", "c"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimmed_parts(c.text, ';'), c.parts) << c.text;
  }
}

// Blanks, commas and semicolons all part the list. Leading stars and dots are stripped as a run,
// so "*.*.gif" gives gif, while the inner dot of tar.gz stays. Repeats are kept.
TEST(TextSplit, ExtensionLists) {
  struct Case { std::string_view text; Strings extensions; };
  const Case cases[] = {
      {"*.JPG, png;.tiff  *.*.gif", {"jpg", "png", "tiff", "gif"}},
      {"jpg jpg", {"jpg", "jpg"}},
      {"*. ; .. , ", {}},
      {"..TAR.GZ", {"tar.gz"}},
      {"*.ÄBC", {"äbc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_extension_list(c.text), c.extensions) << c.text;
}

// Patterns that start with "*." count as types, so "report*" and "*" are left out. The two results
// run in step, which is why "*." still gives an empty extension.
TEST(TextSplit, QuickFilterTypes) {
  struct Case { std::string_view text; Strings patterns, extensions; };
  const Case cases[] = {
      {"*.JPG; report*; *.png", {"*.jpg", "*.png"}, {"jpg", "png"}},
      {"*.", {"*."}, {""}},
      {"*", {}, {}},
      {" *.Tar.GZ ;", {"*.tar.gz"}, {"tar.gz"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quick_filter_type_patterns(c.text), c.patterns) << c.text;
    EXPECT_EQ(quick_filter_extensions(c.text), c.extensions) << c.text;
  }
}

TEST(TextSplit, KeyParts) {
  struct Case { std::string_view text; Strings parts; };
  const Case cases[] = {
      {"Ctrl + Shift + K", {"Ctrl", "Shift", "K"}},
      {"Ctrl++", {"Ctrl"}},
      {"F5", {"F5"}},
      {"+", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_key_parts(c.text), c.parts) << c.text;
}

// A leading dash sends a part to the first list with the dash still on it; a dash further in, as
// in a-b, means nothing.
TEST(TextSplit, SelectPatterns) {
  struct Case { std::string_view text; Strings unselect, select; };
  const Case cases[] = {
      {"*.jpg; ; -IMG*; *.png", {"-IMG*"}, {"*.jpg", "*.png"}},
      {"--x;-", {"--x", "-"}, {}},
      {"a-b", {}, {"a-b"}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    const auto [unselect, select] = split_select_patterns(c.text);
    EXPECT_EQ(unselect, c.unselect) << c.text;
    EXPECT_EQ(select, c.select) << c.text;
  }
}

TEST(TextSplit, TrimmedLines) {
  struct Case { std::string_view text; Strings lines; };
  const Case cases[] = {
      {"first\r\n\r\n  word  \r\n", {"first", "word"}},
      {"a\nb\n", {"a", "b"}},
      {"only", {"only"}},
      {"\n\n", {}},
      {"x\r\r\ny", {"x", "y"}},  // one carriage return dropped, the other trims as white space
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.text), c.lines) << c.text;
}

TEST(TextSplit, AnchoredNameRegex) {
  struct Case { std::string_view pattern, regex; };
  const Case cases[] = {
      {"a+b?.txt", "^a\\+b.\\.txt$"},
      {"*", "^.*$"},
      {"#Ab", "^\\#Ab$"},
      {"(x)[y]{z}|^$&-~\\", "^\\(x\\)\\[y\\]\\{z\\}\\|\\^\\$\\&\\-\\~\\\\$"},
      {"é*", "^é.*$"},
  };
  for (const Case& c : cases) EXPECT_EQ(anchored_name_regex(c.pattern), c.regex) << c.pattern;
  // What it gives is a working expression over whole names.
  auto re = build_user_regex(anchored_name_regex("a+b?.txt"), false);
  ASSERT_TRUE(re);
  EXPECT_TRUE(re->search("a+bc.txt"));
  EXPECT_FALSE(re->search("xa+bc.txt"));
  EXPECT_FALSE(re->search("a+bc.txt2"));
}

// Start is the least width returned, so 6 beats the 4 characters of "Näme". Rows too short for the
// column are skipped, and column 2, which no row has, gives back its start of 3.
TEST(TextSplit, WidestCell) {
  const std::vector<Strings> rows = {{"Näme", "1"}, {"ab"}, {}, {"x", "12345"}};
  struct Case { size_t column, start, widest; };
  const Case cases[] = {{0, 0, 4}, {0, 6, 6}, {1, 2, 5}, {2, 3, 3}};
  for (const Case& c : cases) EXPECT_EQ(widest_cell(rows, c.column, c.start), c.widest) << c.column;
}

}  // namespace
}  // namespace orv::core
