/*
 * Checks whether compiled rules accept or reject given files and folders. Clauses are compiled by
 * the real compiler against a fixed present, then run on small items built by the helpers below.
 * Text and property values reach the matcher through callbacks, which lets the tests count the
 * calls and see which indexes are asked for. The last tests call the text search and the word
 * lists directly, comparing the search on ASCII text with a simple reference version.
 */
#include "core/rule_match.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace orv::core {
namespace {

// Both the rules and the items' dates are set against this one moment, in milliseconds, so results
// don't depend on the clock.
constexpr int64_t kMatchNow = 1'800'000'000'000;

// Treats local time as UTC without gaps, so any valid date in a clause converts.
std::optional<int64_t> match_utc(const LocalDateTime& t) {
  return days_from_civil(t.year, t.month, t.day) * 86'400'000 + t.hour * 3'600'000LL + t.minute * 60'000LL;
}

Clause clause(ClauseField f, ClauseOp op, const char* v, bool negate = false) {
  Clause c = new_clause(f, op, v);
  c.not_ = negate;
  return c;
}

// A clause that doesn't compile is recorded as a failure, and an empty rule is returned in its
// place. An empty rule accepts every item, so later expectations in the same test then say little.
CompiledRule compile(std::vector<Clause> clauses, bool any = false) {
  auto r = compile_rule(Rule{any, std::move(clauses)}, kMatchNow, match_utc);
  EXPECT_TRUE(r) << (r ? "" : r.error().message);
  return r ? *r : CompiledRule{};
}

// Changed one second before the present and created five days before it. The date rows rely on
// both: "within 1 day" holds for the change, and "older than 4 days" holds for the creation.
RuleItem file(std::string_view name, uint64_t size = 10) {
  RuleItem i;
  i.name = name;
  i.folder = "C:\\Data";
  i.size = size;
  i.modified = kMatchNow - 1000;
  i.created = kMatchNow - 5 * 86'400'000LL;
  return i;
}
RuleItem folder(std::string_view name) {
  RuleItem i = file(name, 0);
  i.is_folder = true;
  return i;
}

// Counts how often the text is asked for.
struct CountingText {
  std::optional<std::string> answer;
  int calls = 0;
  // The lookup holds a pointer to this object, so the object must stay alive and in place while
  // the lookup is in use.
  TextLookup fn() {
    return [this] {
      ++calls;
      return answer;
    };
  }
};

TEST(RuleMatches, EmptyRuleMatchesAll) {
  // "Any" over no clauses would plainly be false, but an empty rule is meant to filter nothing, so
  // both modes accept.
  for (bool any : {false, true}) {
    auto r = compile({}, any);
    EXPECT_TRUE(rule_matches(r, file("a"), {}));
    EXPECT_TRUE(rule_matches(r, folder("d"), {}));
  }
}

TEST(RuleMatches, TextLookupOnlyWhenNeeded) {
  // The text clause comes first on purpose. Reading text is the costly part, so the size clause
  // must be able to settle the result before the lookup is called.
  auto r = compile({clause(ClauseField::Text, ClauseOp::Contains, "word"),
                    clause(ClauseField::Size, ClauseOp::Bigger, "1 MB")});
  struct Case {
    RuleItem item;
    int calls;
    // A folder fails without a lookup, and so does a file of 10 bytes. Only the file of 2 << 20
    // bytes, 2 MB and thus above the limit, needs its text, and needs it once.
    bool match;
  } cases[] = {{folder("d"), 0, false}, {file("small", 10), 0, false}, {file("big", 2 << 20), 1, true}};
  for (const auto& c : cases) {
    CountingText text{"a word here"};
    EXPECT_EQ(rule_matches(r, c.item, text.fn()), c.match) << c.item.name;
    EXPECT_EQ(text.calls, c.calls) << c.item.name;
  }
}

TEST(RuleMatches, TextFetchedOnceForManyClauses) {
  auto r = compile({clause(ClauseField::Text, ClauseOp::Contains, "x"), clause(ClauseField::Text, ClauseOp::Regex, "y")},
                   true);
  // The lookup finds no text. That answer has to be remembered like any other, or the second
  // clause would ask again.
  CountingText none{std::nullopt};
  EXPECT_FALSE(rule_matches(r, file("a"), none.fn()));
  EXPECT_EQ(none.calls, 1);
  // Without text a text clause doesn't hold, so its negation does, and under "any" that one clause
  // is enough.
  auto negated = compile({clause(ClauseField::Text, ClauseOp::Contains, "x"),
                          clause(ClauseField::Text, ClauseOp::Regex, "y", true)},
                         true);
  CountingText again{std::nullopt};
  EXPECT_TRUE(rule_matches(negated, file("a"), again.fn()));
  EXPECT_EQ(again.calls, 1);
  // The word clause and the plain search share one fetch, although both must be checked under
  // "all".
  CountingText words{"the report, final"};
  auto all = compile({clause(ClauseField::Text, ClauseOp::Words, "report -draft"),
                      clause(ClauseField::Text, ClauseOp::Contains, "final")});
  EXPECT_TRUE(rule_matches(all, file("a"), words.fn()));
  EXPECT_EQ(words.calls, 1);
}

// The lookup isn't part of a row: these cases run with an empty one, so none of them may use a
// text clause.
struct ItemCase {
  const char* what;
  std::vector<Clause> clauses;
  RuleItem item;
  bool match;
};

TEST(RuleMatches, Fields) {
  using F = ClauseField;
  using enum ClauseOp;
  RuleItem hidden = file("h");
  // These are Windows attribute bits: 0x2 is hidden and 0x4 is system. "Has H S" needs both, so
  // this item with one bit fails and the next one passes.
  hidden.attributes = 0x2;
  RuleItem hidden_system = file("hs");
  hidden_system.attributes = 0x2 | 0x4;
  RuleItem undated = file("u");
  // The "after" bound of 1970-01-02 is 86,400,000 ms, so a time of zero lies below it; the negated
  // clause then holds.
  undated.modified = 0;
  RuleItem exact = file("e", 1024);
  // The extension is what follows the last dot, so "archive.tar.gz" gives "gz", and ".profile"
  // gives "profile", unlike in renaming, where such a name is all stem. Folders have neither
  // extension nor size: a plain clause on these fails for them and a negated one holds. A missing
  // extension fails even the pattern "*". The digits in the regex row are Arabic-Indic, so "\d"
  // has to match digits beyond ASCII.
  ItemCase cases[] = {
      {"ext in", {clause(F::Extension, Is, "gz")}, file("archive.tar.gz"), true},
      {"ext of a folder", {clause(F::Extension, Is, "gz")}, folder("x.gz"), false},
      {"ext wildcard", {clause(F::Extension, Matches, "jp*")}, file("photo.JPEG"), true},
      {"ext of a dot file", {clause(F::Extension, Is, "profile")}, file(".profile"), true},
      {"no ext", {clause(F::Extension, Matches, "*")}, file("README"), false},
      {"size exact", {clause(F::Size, Is, "1 KB")}, exact, true},
      {"size range", {clause(F::Size, Between, "1 KB - 1 KB")}, exact, true},
      {"size of a folder", {clause(F::Size, Smaller, "1 TB")}, folder("d"), false},
      {"not size passes folders", {clause(F::Size, Bigger, "1", true)}, folder("d"), true},
      {"undated", {clause(F::Modified, After, "1970-01-02")}, undated, false},
      {"undated, not", {clause(F::Modified, After, "1970-01-02", true)}, undated, true},
      {"within days", {clause(F::Modified, WithinDays, "1")}, file("a"), true},
      {"created older", {clause(F::Created, OlderThanDays, "4")}, file("a"), true},
      {"created within", {clause(F::Created, WithinDays, "4")}, file("a"), false},
      {"file, not", {clause(F::Kind, Files, "", true)}, folder("d"), true},
      {"file, not, on a file", {clause(F::Kind, Files, "", true)}, file("a"), false},
      {"folders", {clause(F::Kind, Folders, "")}, folder("d"), true},
      {"has all, one bit", {clause(F::Attributes, Has, "H S")}, hidden, false},
      {"has all", {clause(F::Attributes, Has, "H S")}, hidden_system, true},
      {"has none", {clause(F::Attributes, Lacks, "H")}, file("plain"), true},
      {"has none, hidden", {clause(F::Attributes, Lacks, "H")}, hidden, false},
      {"name matches", {clause(F::Name, Matches, "*.PDF")}, file("a.pdf"), true},
      {"name is", {clause(F::Name, Is, "A.PDF")}, file("a.pdf"), true},
      {"path contains", {clause(F::Path, Contains, "data")}, file("a"), true},
      {"name regex", {clause(F::Name, Regex, "^\\d+$")}, file("٣٤"), true},
      {"any: second holds", {clause(F::Name, Is, "x"), clause(F::Kind, Files, "")}, file("a"), true},
      {"all: second fails", {clause(F::Name, Is, "a"), clause(F::Kind, Folders, "")}, file("a"), false},
  };
  for (auto& c : cases) {
    // A row's label also picks its mode: a label that starts with "any" runs the clauses under
    // "any". Keep that in mind when naming a new row.
    bool any = std::string_view(c.what).starts_with("any");
    EXPECT_EQ(rule_matches(compile(c.clauses, any), c.item, {}), c.match) << c.what;
  }
}

TEST(RuleMatches, AccentsIgnored) {
  Clause c = new_clause(ClauseField::Name, ClauseOp::Matches, "café*");
  // Accents must go from the pattern and from the name alike, so that "café*" accepts the name
  // with or without the accent, and in capitals.
  c.accents = true;
  auto r = compile({c});
  EXPECT_TRUE(rule_matches(r, file("café.txt"), {}));
  EXPECT_TRUE(rule_matches(r, file("cafe.txt"), {}));
  EXPECT_TRUE(rule_matches(r, file("CAFÉ.txt"), {}));
}

TEST(RuleMatches, Properties) {
  using enum ClauseOp;
  auto p = ClauseField::property(42);
  std::vector<uint8_t> asked;
  // The text reads "7", but the flag says there is no number. "More than 5" must go by the flag
  // and fail, not parse the text.
  auto seven_no_number = [&](uint8_t i) -> std::optional<PropertyValue> {
    asked.push_back(i);
    return PropertyValue{"7", false, 0};
  };
  // Blank is judged by the text alone: an empty text is blank even with the number 3 attached.
  auto empty_text = [](uint8_t) -> std::optional<PropertyValue> { return PropertyValue{"", true, 3}; };
  // Text and number differ on purpose: "more" and "less" compare 12, while "contains", "is",
  // "matches" and "words" look at "Twelve".
  auto twelve = [](uint8_t) -> std::optional<PropertyValue> { return PropertyValue{"Twelve", true, 12}; };
  struct Case {
    ClauseOp op;
    const char* value;
    PropertyLookup lookup;
    bool match;
  } cases[] = {
      {Blank, "", no_property_value, true},    {Blank, "", empty_text, true},
      {Filled, "", empty_text, false},         {Filled, "", twelve, true},
      {More, "5", seven_no_number, false},     {More, "5", twelve, true},
      {Less, "5", twelve, false},              {Contains, "elv", twelve, true},
      {Is, "twelve", twelve, true},            {Matches, "t*e", twelve, true},
      {Blank, "", twelve, false},              {Words, "+twelve", twelve, true},
  };
  for (const auto& c : cases) {
    auto r = compile({clause(p, c.op, c.value)});
    EXPECT_EQ(rule_matches_with(r, file("a"), {}, c.lookup), c.match) << int(c.op) << " " << c.value;
  }
  // Asked anew for every clause, with the clause's index.
  asked.clear();
  auto two = compile({clause(ClauseField::property(42), Filled, ""), clause(ClauseField::property(43), Filled, "")});
  EXPECT_TRUE(rule_matches_with(two, file("a"), {}, seven_no_number));
  EXPECT_EQ(asked, (std::vector<uint8_t>{42, 43}));
  // Under rule_matches no property has a value.
  EXPECT_TRUE(rule_matches(compile({clause(p, Blank, "")}), file("a"), {}));
  EXPECT_FALSE(rule_matches(compile({clause(p, Filled, "")}), file("a"), {}));
  EXPECT_FALSE(rule_matches(compile({clause(p, Less, "100")}), file("a"), {}));
}

// In whole word mode a hit counts only without a letter or digit on either side, and a rejected
// hit doesn't end the search: in "report port" the first "port" fails and the second counts. An
// underscore is no word character, so "zanzibar_" passes. An empty needle needs a place with no
// word character next to it: "a  b" has one between its two spaces, "a b" has none.
TEST(TextContains, WholeWords) {
  struct Case {
    const char* text;
    const char* needle;
    bool case_;
    bool accents;
    bool whole;
    bool found;
  } cases[] = {
      {"report port", "port", false, false, true, true},
      {"port2", "port", false, false, true, false},
      {"éport", "port", false, false, true, false},  // a letter in the Unicode sense
      {"(port)", "port", false, false, true, true},
      {"Port", "port", false, false, true, true},
      {"Port", "port", true, false, false, false},
      {"Pôrt", "port", false, true, false, true},
      {"anything", "", false, false, false, true},
      {"", "", false, false, true, true},
      {"a  b", "", false, false, true, true},
      {"a b", "", false, false, true, false},
      // Plain ASCII text is searched in place; the answers stay the same.
      {"AAAB", "aab", false, false, false, true},
      {"xxZANZIBARxx", "zanzibar", false, false, false, true},
      {"xxZANZIBARxx", "zanzibar", false, false, true, false},
      {"zanzibar2 zanzibar.", "zanzibar", false, false, true, true},
      {"zanzibar_", "zanzibar", false, false, true, true},
      {"zan", "zanzibar", false, false, false, false},
      {"The \xE2\x84\xAA", "the k", false, false, false, true},  // the Kelvin sign lowers to k: not plain ASCII
  };
  for (const auto& c : cases)
    EXPECT_EQ(text_contains(c.text, c.needle, c.case_, c.accents, c.whole), c.found) << c.text << " / " << c.needle;
}

TEST(TextContains, LongPlainTextAtEveryPlace) {
  // The word at every place of texts long enough to be tried many bytes at a
  // time, among near misses, against a plain search of the lowered text.
  const std::string fill = "zanzibax xzanzibar zanzibar2 @anzibar zanzibaR3 ";
  auto lower = [](std::string t) {
    // The cast matters: std::tolower is undefined for negative values other than EOF, which a
    // plain char may hold.
    for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  // The reference answer for whole words. It moves on by one byte after a rejected hit, so
  // overlapping places are tried as well.
  auto whole_word_at_some_place = [&](const std::string& lowered, const std::string& word) {
    for (size_t p = lowered.find(word); p != std::string::npos; p = lowered.find(word, p + 1))
      if ((p == 0 || !word_char(lowered[p - 1])) &&
          (p + word.size() == lowered.size() || !word_char(lowered[p + word.size()])))
        return true;
    return false;
  };
  // Lengths on, just below and just above multiples of 8 and 16, where a search that works in
  // blocks changes over to the leftover bytes.
  for (size_t length : {8u, 15u, 16u, 17u, 23u, 24u, 25u, 40u, 100u}) {
    // The bound keeps the eight letters inside the text, so the replacement below never changes
    // its length.
    for (size_t at = 0; at + 8 <= length; ++at) {
      std::string text;
      while (text.size() < length) text += fill;
      text.resize(length);
      text.replace(at, 8, "ZanZiBar");
      const std::string lowered = lower(text);
      // Besides the full word these cover single letters, needles with a space or a symbol inside,
      // and needles that can only be found across two words of the fill.
      for (std::string needle : {"zanzibar", "r", "z", "x z", "ar z", "bar@", "r3 z", "ax"}) {
        EXPECT_EQ(text_contains(text, needle, false, false, false), lowered.find(needle) != std::string::npos)
            << text << " / " << needle;
        EXPECT_EQ(text_contains(text, needle, false, false, true), whole_word_at_some_place(lowered, needle))
            << text << " / " << needle << " (whole words)";
      }
    }
  }
  // Found in the bytes after the last whole block, and not when one letter is short.
  EXPECT_TRUE(text_contains(std::string(64, 'x') + "ZANZIBAR", "zanzibar", false, false, false));
  EXPECT_FALSE(text_contains(std::string(64, 'x') + "ZANZIBA", "zanzibar", false, false, false));
  // '@' and '`' differ by the bit that folds letters: they stay apart.
  EXPECT_FALSE(text_contains(std::string(40, 'x') + "`b" + std::string(40, 'x'), "@b", false, false, false));
  EXPECT_FALSE(text_contains(std::string(40, 'x') + "@b" + std::string(40, 'x'), "`b", false, false, false));
}

TEST(WordsMatch, Lists) {
  // A text must hold at least one of a and b, must hold c, and must not hold d. So "c" fails for
  // want of a or b, "a" for want of c, and "a c d" because of d. "A C" passes, as case is ignored.
  WordSets w{.any_of = {"a", "b"}, .required = {"c"}, .excluded = {"d"}};
  EXPECT_TRUE(words_match(w, "A C"));
  EXPECT_FALSE(words_match(w, "c"));
  EXPECT_FALSE(words_match(w, "a"));
  EXPECT_FALSE(words_match(w, "a c d"));
  // An empty any_of list asks for nothing, so a set with exclusions only accepts text that lacks
  // them.
  EXPECT_TRUE(words_match(WordSets{.excluded = {"x"}}, "anything"));
}

}  // namespace
}  // namespace orv::core
