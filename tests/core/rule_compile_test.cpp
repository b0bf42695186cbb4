/*
 * Checks how the text a user types into a rule's clause becomes a typed test, or a message that
 * says what to type instead. The helpers build a clause, hand it to compile_clause with a fixed
 * present time and a stand-alone local time converter, and return either the test or the error.
 * The tests then compare whole values, so bounds, folded text and flags are checked together. The
 * last ones cover compiling a full rule and the small readers that split ranges and fold text.
 */
#include "core/rule_compile.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

// Local time as UTC, and a zone where 2026-03-29 02:30 does not exist.
std::optional<int64_t> utc(const LocalDateTime& t) {
  // Stands for the hour that clocks skip in spring. The converter reports such a time as nullopt,
  // which lets a test see what the compiler does with it.
  if (t.year == 2026 && t.month == 3 && t.day == 29 && t.hour == 2) return std::nullopt;
  // Milliseconds: 86,400,000 to a day, 3,600,000 to an hour and 60,000 to a minute.
  return days_from_civil(t.year, t.month, t.day) * 86'400'000 + t.hour * 3'600'000LL + t.minute * 60'000LL;
}
// Dereferences the result unchecked, so it must not be asked for the hour that utc rejects.
int64_t at(int y, unsigned m, unsigned d, int h = 0, int mi = 0) { return *utc({uint16_t(y), uint8_t(m), uint8_t(d), uint8_t(h), uint8_t(mi)}); }

// A constant present, in milliseconds, gives the clauses that count days back from now the same
// bounds on every run.
constexpr int64_t kNow = 1'800'000'000'000;

// After a failed compile the returned test is a default one, so the caller's comparison still
// runs; the failure itself is recorded here with the typed value.
ClauseTest compiled(ClauseField field, ClauseOp op, const char* value, bool case_ = false, bool accents = false) {
  Clause c = new_clause(field, op, value);
  c.case_ = case_;
  c.accents = accents;
  auto t = compile_clause(c, kNow, utc);
  EXPECT_TRUE(t) << value << ": " << (t ? "" : t.error());
  return t ? *t : ClauseTest{};
}

// The mirror of compiled: the clause is expected to fail, and its message is returned for
// comparison. If it compiles after all, the result is an empty string.
std::string failure(ClauseField field, ClauseOp op, const char* value) {
  auto t = compile_clause(new_clause(field, op, value), kNow, utc);
  EXPECT_FALSE(t) << value;
  return t ? "" : t.error();
}

TEST(CompileClause, Sizes) {
  using F = ClauseField;
  EXPECT_EQ(compiled(F::Size, ClauseOp::Is, "1 KB"), ClauseTest(SizeRangeTest{1024, 1024}));
  // Ends typed the wrong way round are put in order: 10 MB is 10 * 1,048,576 = 10,485,760 bytes
  // and comes first. Units step by 1024, so 1.5 GB is 1,610,612,736.
  EXPECT_EQ(compiled(F::Size, ClauseOp::Between, "20 MB - 10 MB"), ClauseTest(SizeRangeTest{10485760, 20971520}));
  EXPECT_EQ(compiled(F::Size, ClauseOp::Bigger, "1.5 GB"), ClauseTest(BiggerTest{1610612736}));
  EXPECT_EQ(compiled(F::Size, ClauseOp::Smaller, "2048"), ClauseTest(SmallerTest{2048}));
  EXPECT_EQ(failure(F::Size, ClauseOp::Bigger, "10 MiB"), "“mib” isn't a size unit (use KB, MB, GB or TB)");
  // A plain hyphen parts the two ends only with spaces around it.
  EXPECT_EQ(failure(F::Size, ClauseOp::Between, "10MB-20MB"), "Type the two ends, such as 10 MB - 20 MB");
}

TEST(CompileClause, Dates) {
  using F = ClauseField;
  // The upper bound is exclusive and widened to take in what was typed. A bare end date covers its
  // whole day, so 2026-03-31 becomes the start of April 1; an end of 14:30 covers that minute and
  // becomes 14:31.
  EXPECT_EQ(compiled(F::Modified, ClauseOp::Between, "2026-01-01 - 2026-03-31"),
            ClauseTest(TimeRangeTest{at(2026, 1, 1), at(2026, 4, 1)}));
  EXPECT_EQ(compiled(F::Modified, ClauseOp::Between, "2026-01-01 – 2026-03-31 14:30"),
            ClauseTest(TimeRangeTest{at(2026, 1, 1), at(2026, 3, 31, 14, 31)}));
  // The ends are swapped before the widening: the extra day goes to March 31, the later date,
  // although it was typed first.
  EXPECT_EQ(compiled(F::Modified, ClauseOp::Between, "2026-03-31 to 2026-01-01"),
            ClauseTest(TimeRangeTest{at(2026, 1, 1), at(2026, 4, 1)}));
  // An en dash works without spaces, since dates hold hyphens but no en dashes.
  EXPECT_EQ(compiled(F::Created, ClauseOp::Between, "2026-01-01–2026-01-02"),
            ClauseTest(TimeRangeTest{at(2026, 1, 1), at(2026, 1, 3)}));
  // "After" a date includes that date from its first moment on, hence NotBeforeTest.
  EXPECT_EQ(compiled(F::Modified, ClauseOp::After, "2026-11-01"), ClauseTest(NotBeforeTest{at(2026, 11, 1)}));
  EXPECT_EQ(compiled(F::Modified, ClauseOp::Before, "2026-11-01 9:05"), ClauseTest(BeforeTest{at(2026, 11, 1, 9, 5)}));
  EXPECT_EQ(compiled(F::Modified, ClauseOp::WithinDays, "+7"), ClauseTest(NotBeforeTest{kNow - 7 * 86'400'000LL}));
  EXPECT_EQ(compiled(F::Modified, ClauseOp::OlderThanDays, "0"), ClauseTest(BeforeTest{kNow}));
  // Day counts are whole numbers with at most one plus sign. 4294967296 is 2^32, one more than the
  // largest count accepted below. The blank entry is caught earlier, by the check for an empty
  // value, and so gets another message.
  for (const char* bad : {"-7", "1.5", "7 days", "+", "4294967296", "++7", " "}) {
    if (std::string_view(bad) == " ") {
      EXPECT_EQ(failure(F::Modified, ClauseOp::WithinDays, bad), "Type a value");
      continue;
    }
    EXPECT_EQ(failure(F::Modified, ClauseOp::WithinDays, bad), "Type a number of days") << bad;
  }
  EXPECT_EQ(compiled(F::Modified, ClauseOp::WithinDays, "4294967295"),
            ClauseTest(NotBeforeTest{kNow - 4294967295LL * 86'400'000LL}));
  EXPECT_EQ(failure(F::Modified, ClauseOp::After, "2026-02-29"), "2026-02-29 isn't a date");
  // The calendar has this day, but the converter returns nullopt for the hour, and that gives the
  // same message as February 29 in a year that isn't a leap year.
  EXPECT_EQ(failure(F::Modified, ClauseOp::After, "2026-03-29 02:30"), "2026-03-29 02:30 isn't a date");
  EXPECT_EQ(failure(F::Modified, ClauseOp::After, "yesterday"), "Type a date like 2026-11-01 14:30");
}

TEST(CompileClause, TextTests) {
  using F = ClauseField;
  // The value is trimmed and loses its accent, yet a wildcard pattern keeps its capital C, while
  // the Contains value below is lowered to "ete".
  EXPECT_EQ(compiled(F::Name, ClauseOp::Matches, " Café* ", false, true), ClauseTest(MatchesTest{"Cafe*", true}));
  EXPECT_EQ(compiled(F::Name, ClauseOp::Contains, "ÉtÉ", false, true), ClauseTest(ContainsTest{"ete", false, true, false}));
  EXPECT_EQ(compiled(F::Name, ClauseOp::Contains, "ÉtÉ", true, false), ClauseTest(ContainsTest{"ÉtÉ", true, false, false}));
  EXPECT_EQ(compiled(F::Path, ClauseOp::Is, "ABC"), ClauseTest(IsTest{"abc", false, false, false}));
  // Semicolons, commas and spaces all part the list. Empty entries vanish, leading dots are
  // dropped and letters are lowered. A lone "." therefore leaves an empty list, which is accepted.
  EXPECT_EQ(compiled(F::Extension, ClauseOp::Is, ".JPG; png,,tif"), ClauseTest(ExtensionInTest{{"jpg", "png", "tif"}}));
  EXPECT_EQ(compiled(F::Extension, ClauseOp::Is, "."), ClauseTest(ExtensionInTest{}));
  EXPECT_EQ(compiled(F::Kind, ClauseOp::Files, ""), ClauseTest(IsFileTest{}));
  EXPECT_EQ(compiled(F::property(5), ClauseOp::Blank, ""), ClauseTest(BlankTest{}));
  // The no-break space counts as blank too, so trimming isn't limited to ASCII.
  EXPECT_EQ(failure(F::Name, ClauseOp::Contains, " \u00a0 "), "Type a value");
  EXPECT_TRUE(std::holds_alternative<RegexTest>(compiled(F::Name, ClauseOp::Regex, "^a")));
  std::string bad = failure(F::Name, ClauseOp::Regex, "(a");
  EXPECT_TRUE(bad.starts_with("Not a valid pattern: ")) << bad;
  // The regex library's own "error: " label must not show up after our prefix.
  EXPECT_EQ(bad.find("error: "), std::string::npos);
  std::string big;
  // Twelve repeats of "\w{1000}" are valid syntax but exceed the size limit, which has its own
  // message.
  for (int i = 0; i < 12; ++i) big += "\\w{1000}";
  EXPECT_EQ(failure(F::Name, ClauseOp::Regex, big.c_str()), "That pattern is too big");
}

TEST(CompileClause, Regex) {
  auto ci = std::get<RegexTest>(compiled(ClauseField::Name, ClauseOp::Regex, "ABC"));
  EXPECT_TRUE(ci.regex.search("xabcx"));
  auto cs = std::get<RegexTest>(compiled(ClauseField::Name, ClauseOp::Regex, "ABC", true));
  EXPECT_FALSE(cs.regex.search("xabcx"));
  // Accents are taken out of the pattern itself, so "^café$" finds "cafe". The flag stays on the
  // test as well, next to the regex.
  auto acc = std::get<RegexTest>(compiled(ClauseField::Name, ClauseOp::Regex, "^café$", false, true));
  EXPECT_TRUE(acc.accents);
  EXPECT_TRUE(acc.regex.search("cafe"));
}

TEST(CompileClause, NumbersAndAttributes) {
  auto prop = ClauseField::property(10);
  // Commas may group digits, and size units work on a property as they do on a size: 2 MB is 2 *
  // 1,048,576.
  EXPECT_EQ(compiled(prop, ClauseOp::More, "1,000"), ClauseTest(MoreTest{1000}));
  EXPECT_EQ(compiled(prop, ClauseOp::Less, "-2.5e3"), ClauseTest(LessTest{-2500}));
  EXPECT_EQ(compiled(prop, ClauseOp::More, "1.5 GB"), ClauseTest(MoreTest{1610612736}));
  EXPECT_EQ(compiled(prop, ClauseOp::More, "2 MB"), ClauseTest(MoreTest{2097152}));
  // "inf" and "nan" are refused although common number parsers read them; a bound must be a finite
  // number.
  for (const char* bad : {"abc", "inf", "nan", "1e", "--1"})
    EXPECT_EQ(failure(prop, ClauseOp::More, bad), "Type a number") << bad;

  auto attr = ClauseField::Attributes;
  // The letters stand for the Windows file attribute bits: h is 0x2 and r is 0x1, together 0x3.
  // Case doesn't matter and separators are optional, as the next line shows.
  EXPECT_EQ(compiled(attr, ClauseOp::Has, "h, r"), ClauseTest(HasAllTest{0x3}));
  EXPECT_EQ(compiled(attr, ClauseOp::Lacks, "ACEHIRS"), ClauseTest(HasNoneTest{0x20 | 0x800 | 0x4000 | 0x2 | 0x2000 | 0x1 | 0x4}));
  EXPECT_EQ(failure(attr, ClauseOp::Has, "H X"), "“X” isn't an attribute (use A C E H I R S)");
  // "é" takes two bytes in UTF-8; the message has to quote the whole character, not its first
  // byte.
  EXPECT_EQ(failure(attr, ClauseOp::Has, "H é"), "“é” isn't an attribute (use A C E H I R S)");
  EXPECT_EQ(failure(attr, ClauseOp::Has, ", ,"), "Type one or more of A C E H I R S");
}

TEST(CompileClause, Words) {
  // A plus requires a word, a minus excludes it, and quotes hold several words together as one
  // entry. Words are lowered, as case is ignored here.
  auto w = std::get<WordsTest>(compiled(ClauseField::Text, ClauseOp::Words, "+\"two words\" -draft Plain"));
  EXPECT_EQ(w.words.required, std::vector<std::string>{"two words"});
  EXPECT_EQ(w.words.excluded, std::vector<std::string>{"draft"});
  EXPECT_EQ(w.words.any_of, std::vector<std::string>{"plain"});
  // A quote that is never closed runs to the end of the value.
  auto open = std::get<WordsTest>(compiled(ClauseField::Text, ClauseOp::Words, "a \"rest of it"));
  EXPECT_EQ(open.words.any_of, (std::vector<std::string>{"a", "rest of it"}));
  // A plus inside a word belongs to the word. Empty quotes and lone signs add nothing, and a value
  // made up of just those fails, as checked below.
  auto inner = std::get<WordsTest>(compiled(ClauseField::Text, ClauseOp::Words, "x+y \"\" - +"));
  EXPECT_EQ(inner.words.any_of, std::vector<std::string>{"x+y"});
  EXPECT_TRUE(inner.words.required.empty() && inner.words.excluded.empty());
  EXPECT_EQ(failure(ClauseField::Text, ClauseOp::Words, "-"), "Type a word");
  EXPECT_EQ(failure(ClauseField::Text, ClauseOp::Words, "\"\" + -"), "Type a word");
}

TEST(CompileRule, FirstFailureAndPerClauseErrors) {
  Rule rule{.any = true,
            .clauses = {new_clause(ClauseField::Name, ClauseOp::Matches, "*.txt"),
                        new_clause(ClauseField::Size, ClauseOp::Bigger, "lots"),
                        new_clause(ClauseField::Kind, ClauseOp::Folders, "")}};
  auto r = compile_rule(rule, kNow, utc);
  ASSERT_FALSE(r);
  // compile_rule gives the zero-based position of the first clause that fails, while clause_errors
  // returns one entry per clause, empty where the clause is fine, so entries line up with the
  // clauses.
  EXPECT_EQ(r.error().position, 1u);
  EXPECT_EQ(r.error().message, "Type a size like 10 MB");
  auto errors = clause_errors(rule.clauses, kNow, utc);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_FALSE(errors[0]);
  EXPECT_EQ(errors[1], "Type a size like 10 MB");
  EXPECT_FALSE(errors[2]);

  // Replaces the failing clause so that the same rule compiles. The property index and the
  // negation must both survive into the compiled clause, as the matcher depends on them.
  rule.clauses[1] = new_clause(ClauseField::property(7), ClauseOp::Filled, "");
  rule.clauses[1].not_ = true;
  auto ok = compile_rule(rule, kNow, utc);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->any);
  ASSERT_EQ(ok->clauses.size(), 3u);
  EXPECT_EQ(ok->clauses[1].property, 7);
  EXPECT_TRUE(ok->clauses[1].not_);
}

TEST(RuleValueReaders, RangeEndsAndFold) {
  EXPECT_EQ(parse_range_ends(" a - b ")->second, "b");
  // The first " - " splits the text even though an en dash comes earlier, so the en dash stays
  // inside the first end.
  EXPECT_EQ(parse_range_ends("a – b - c")->first, "a – b");  // " - " is tried first
  EXPECT_EQ(*parse_range_ends("1 to 2"), (std::pair<std::string, std::string>{"1", "2"}));
  EXPECT_FALSE(parse_range_ends("a-b"));
  // The flags are case sensitive, then ignore accents: the first keeps capitals when true, the
  // second strips accents when true.
  EXPECT_EQ(fold_text("Ça Va", false, true), "ca va");
  EXPECT_EQ(fold_text("Ça Va", true, true), "Ca Va");
  EXPECT_EQ(fold_text("Ça Va", false, false), "ça va");
}

}  // namespace
}  // namespace orv::core
