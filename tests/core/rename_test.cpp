/*
 * Pins down how a rename spec turns one file or folder name into a new one. The main tables go
 * through rename_one, which compiles the spec's pattern and then applies spec and pattern to a
 * source, the order the two calls need. An absent result means the name did not match, which
 * differs from a name that matched and came out unchanged. The remaining tests call the pattern
 * compiler, the backslash conversion and the label functions directly.
 */
#include "core/rename.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

// The folder path is the same for each source, as no expected name here depends on it. Metadata
// starts out empty; a test that needs some sets details on the returned value.
RenameSource src(const char* name, bool folder = false) {
  RenameSource s;
  s.folder = "C:\\x";
  s.name = name;
  s.is_folder = folder;
  return s;
}

// A pattern that fails to compile also gives nullopt, the same value as a name that didn't match.
// The EXPECT_TRUE keeps the two apart: a broken pattern fails the test even in a row that expects
// nullopt.
std::optional<std::string> rename_one(const RenameSpec& spec, const RenameSource& s, const char* number = "1") {
  auto compiled = compile_rename(spec);
  EXPECT_TRUE(compiled) << (compiled ? "" : compiled.error());
  if (!compiled) return std::nullopt;
  return apply_rename_spec(spec, *compiled, s, number);
}

// Spec members a row leaves out keep their RenameSpec defaults, so a change of default changes
// what many rows test. The rows without a mode rely on the default treating the old name as
// wildcards.
struct Case {
  const char* what;
  RenameSpec spec;
  const char* name;
  std::optional<std::string> out;  // none: not matched
};

TEST(ApplyRenameSpec, Cases) {
  using M = RenameMode;
  Case cases[] = {
      {"nothing to do", {}, "a.jpg", "a.jpg"},
      {"no pattern, whole name", {.new_ = "Photo [#]"}, "a.jpg", "Photo 5"},
      {"no pattern, stem only", {.new_ = "Photo [#]", .ignore_ext = true}, "a.jpg", "Photo 5.jpg"},
      {"an empty old name is the whole name", {.new_ = "a*?"}, "x", "ax"},
      {"an empty old name is the whole stem", {.new_ = "Holiday *", .ignore_ext = true}, "a.jpg", "Holiday a.jpg"},
      {"no pattern keeps wildcards", {.mode = M::find_replace, .new_ = "a*?"}, "x", "a*?"},
      {"wildcards, greedy star", {.old = "*.*", .new_ = "*_v2.*"}, "report.final.pdf", "report.final_v2.pdf"},
      {"wildcards, question marks", {.old = "IMG_????", .new_ = "Photo ?-?-?-?", .ignore_ext = true},
       "IMG_2024.jpg", "Photo 2-0-2-4.jpg"},
      {"wildcards cover the whole stem", {.old = "IMG_????", .new_ = "x", .ignore_ext = true}, "IMG_12345.jpg",
       std::nullopt},
      {"wildcards, groups run out", {.old = "*", .new_ = "x**"}, "stem", "xstem"},
      {"wildcards ignore case", {.old = "img_*", .new_ = "p*"}, "IMG_1", "p1"},
      {"wildcards with case", {.old = "img_*", .new_ = "p*", .case_sensitive = true}, "IMG_1", std::nullopt},
      {"wildcards, literal specials", {.old = "a(b).*", .new_ = "*"}, "a(b).txt", "txt"},
      {"wildcards, empty new keeps stem", {.old = "a*"}, "abc", "abc"},
      {"find and replace, all", {.mode = M::find_replace, .old = "-", .new_ = "_"}, "a-b-c", "a_b_c"},
      {"find and replace, literal $", {.mode = M::find_replace, .old = "-", .new_ = "$1$"}, "a-b", "a$1$b"},
      {"find and replace, literal specials", {.mode = M::find_replace, .old = ".(*", .new_ = "!"}, "a.(*b", "a!b"},
      {"find and replace, case ignored", {.mode = M::find_replace, .old = "img", .new_ = "x"}, "IMG_1", "x_1"},
      {"find and replace, case counts",
       {.mode = M::find_replace, .old = "img", .new_ = "x", .case_sensitive = true}, "IMG_1", std::nullopt},
      {"find and replace, empty new deletes", {.mode = M::find_replace, .old = "_"}, "a_b", "ab"},
      {"regex alternation is grouped", {.mode = M::regex, .old = "a|b", .new_ = "x"}, "ab", std::nullopt},
      {"regex alternation, exact", {.mode = M::regex, .old = "a|b", .new_ = "x"}, "b", "x"},
      {"regex whole name", {.mode = M::regex, .old = "(\\d+)", .new_ = "N\\1"}, "IMG_001", std::nullopt},
      {"regex backslash group", {.mode = M::regex, .old = "(\\d+)", .new_ = "N\\1"}, "001", "N001"},
      {"regex named group", {.mode = M::regex, .old = "(?<n>\\d+)x", .new_ = "${n}-$n"}, "12x", "12-12"},
      {"regex $1a is a name", {.mode = M::regex, .old = "(a)", .new_ = "$1a"}, "a", ""},
      {"regex \\12 is group 12", {.mode = M::regex, .old = "(a)", .new_ = "\\12"}, "a", ""},
      {"regex replace", {.mode = M::regex_replace, .old = "(\\d+)", .new_ = "N\\1"}, "IMG_001", "IMG_N001"},
      {"regex replace, no match", {.mode = M::regex_replace, .old = "\\d"}, "abc", std::nullopt},
      {"unmatched applied, numbered",
       {.old = "zzz*", .new_ = "x", .number = true, .apply_unmatched = true}, "abc", "abc 5"},
      {"number not doubled", {.new_ = "Holiday [#]", .number = true}, "a", "Holiday 5"},
      {"number appended", {.new_ = "Holiday", .number = true}, "a", "Holiday 5"},
      {"case change last, a kept extension as it was", {.new_ = "[name] X", .ignore_ext = true, .case_ = CaseChange::lower},
       "A.JPG", "a x.JPG"},
      {"all uppercase keeps a kept extension", {.ignore_ext = true, .case_ = CaseChange::upper}, "beach.jpg", "BEACH.jpg"},
      {"all uppercase of a name without extension", {.ignore_ext = true, .case_ = CaseChange::upper}, "readme", "README"},
      {"all uppercase of the whole name", {.case_ = CaseChange::upper}, "beach.jpg", "BEACH.JPG"},
      {"a new stem with a dot keeps the kept extension",
       {.new_ = "v1.2", .ignore_ext = true, .case_ = CaseChange::upper}, "a.jpg", "V1.2.jpg"},
      {"the extension's own case change still applies",
       {.ignore_ext = true, .case_ = CaseChange::upper_extension}, "a.jpg", "a.JPG"},
      {"title case keeps a kept extension", {.ignore_ext = true, .case_ = CaseChange::title}, "my trip.JPG",
       "My Trip.JPG"},
      {"regex codes with $", {.mode = M::regex, .old = "(.*)", .new_ = "\\1 [name]"}, "a$1", "a$1 a$1"},
  };
  // The number is "5" in each row, but it shows only where the new name has "[#]" or the spec sets
  // number. An appended number follows a space, as in "abc 5".
  for (const auto& c : cases) EXPECT_EQ(rename_one(c.spec, src(c.name), "5"), c.out) << c.what;
}

// "*" alone takes the whole stem, as its pattern does: any one line of valid
// text, none with a line break or bytes that aren't text.
TEST(ApplyRenameSpec, StarAloneTakesAStemOfOneLineOfText) {
  // A name that starts with its only dot has no extension, so ".txt" is a stem as a whole. "\r"
  // doesn't count as a line break here, while "\n" does. "\xc3" opens a two-byte UTF-8 sequence
  // that never ends, so that name isn't text.
  const struct {
    const char* name;
    std::optional<std::string> out;
  } cases[] = {
      {"a b.txt", "<a b>.txt"},  {".txt", "<.txt>"},         {"Ünïcödé 文字.jpg", "<Ünïcödé 文字>.jpg"},
      {"no dot", "<no dot>"},    {"a\nb.txt", std::nullopt}, {"a\rb.txt", "<a\rb>.txt"},
      {"\xff\xfe.txt", std::nullopt}, {"\xc3.txt", std::nullopt},
  };
  // An empty old name must behave just like "*", so both run through the same table.
  for (const char* old : {"*", ""}) {
    const RenameSpec spec{.old = old, .new_ = "<*>", .ignore_ext = true};
    for (const auto& c : cases) EXPECT_EQ(rename_one(spec, src(c.name)), c.out) << "\"" << old << "\" " << c.name;
  }
}

TEST(ApplyRenameSpec, MetadataSpacesTidied) {
  RenameSpec spec{.new_ = "[artist] - [title]", .ignore_ext = true};
  RenameSource s = src("t.mp3");
  // With no artist the new name starts out as " - Title"; the leading space goes and the dash
  // stays.
  s.details = {{"title", "Title"}};
  EXPECT_EQ(rename_one(spec, s), "- Title.mp3");
  // The double space inside "A  B" shrinks to one. The "$5" comes from metadata and must stay text
  // rather than be read as a reference to group 5.
  s.details = {{"title", "Cost $5"}, {"artist", "A  B"}};
  EXPECT_EQ(rename_one(spec, s), "A B - Cost $5.mp3");
  // ignore_ext is off here, so ".*" covers "t.mp3" with its extension and the result has none.
  RenameSpec re{.mode = RenameMode::regex, .old = ".*", .new_ = "[title]\t"};
  EXPECT_EQ(rename_one(re, s), "Cost $5\t");  // the doubled '$' reads back as one; tabs stay
}

TEST(CompileRenamePattern, Failures) {
  auto bad = compile_rename_pattern({.mode = RenameMode::regex, .old = "(a"});
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().starts_with("The pattern isn't valid: ")) << bad.error();
  // The message has to fit on one line, whatever the regex library reports.
  EXPECT_EQ(bad.error().find('\n'), std::string::npos);
  std::string big;
  // One "\w{1000}" is within bounds on its own; twelve in a row push the compiled pattern over the
  // size limit. That case has its own message, without the prefix for invalid patterns.
  for (int i = 0; i < 12; ++i) big += "\\w{1000}";
  auto huge = compile_rename_pattern({.mode = RenameMode::regex_replace, .old = big});
  ASSERT_FALSE(huge);
  EXPECT_EQ(huge.error(), "The pattern is too large");
  // An empty old name is not an error. It compiles to a different alternative by mode: no pattern
  // for regex, a whole name pattern for wildcards.
  EXPECT_TRUE(std::holds_alternative<NoPattern>(*compile_rename_pattern({.mode = RenameMode::regex})));
  EXPECT_TRUE(std::holds_alternative<WholeNamePattern>(*compile_rename_pattern({.mode = RenameMode::wildcard})));
  // An unclosed "(" would be an invalid regex, but find and replace takes it literally, so it
  // compiles.
  EXPECT_TRUE(std::holds_alternative<SearchPattern>(*compile_rename_pattern({.mode = RenameMode::find_replace, .old = "("})));
}

// A backslash followed by digits becomes "${digits}", with as many digits as follow. Other
// backslashes stay, also one at the end. Doubling is no escape: in "\\1" the first backslash is
// kept and the second still forms "${1}". References already written with "$" pass through
// untouched.
TEST(ConvertBackslashGroups, Cases) {
  struct C {
    const char* in;
    const char* out;
  } cases[] = {{"N\\1", "N${1}"}, {"\\12", "${12}"}, {"\\\\1", "\\${1}"}, {"a\\", "a\\"},
               {"\\x\\2", "\\x${2}"}, {"$1${n}", "$1${n}"}};
  for (const auto& c : cases) EXPECT_EQ(convert_backslash_groups(c.in), c.out) << c.in;
}

TEST(RenameLabels, Texts) {
  EXPECT_EQ(rename_mode_label(RenameMode::regex_replace), "Regex find and replace");
  EXPECT_EQ(case_change_label(CaseChange::title), "Capital For Each Word");
  EXPECT_EQ(case_change_label(CaseChange::upper_extension), "UPPERCASE extension");
}

}  // namespace
}  // namespace orv::core
