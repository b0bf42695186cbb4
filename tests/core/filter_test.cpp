#include "core/filter.h"

#include <gtest/gtest.h>

#include "core/filter_text.h"
#include "core/unicode.h"

namespace orv::core {
namespace {

TEST(WildcardMatch, Cases) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"a?c", "abc", true},   {"a?c", "ABC", true},    {"a?c", "ac", false},  {"a?c", "abbc", false},
      {"**a", "a", true},     {"", "", true},          {"", "a", false},      {"*", "", true},
      {"*", "anything", true}, {"*.pdf", "Report.PDF", true}, {"*.pdf", "report.pdf.bak", false},
      {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false}, {"*x*", "xx", true},
      // Full lower-case mapping: "ß" is not "ss", but "İ" lower-cases to "i" and a combining dot.
      {"straße", "STRAßE", true}, {"É*", "école", true}, {"?", "é", true},
      {"i\u0307", "\u0130", true},  // one character becomes two
      {"\u03c3", "\u03a3", true},   // per character: a capital sigma alone is σ
  };
  for (const auto& c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
}

TEST(SplitOnSemicolons, TrimsAndDropsEmpty) {
  EXPECT_EQ(split_on_semicolons(" node_modules; *.tmp ;;\u00a0;x"),
            (std::vector<std::string>{"node_modules", "*.tmp", "x"}));
  EXPECT_TRUE(split_on_semicolons(" ; ; ").empty());
  EXPECT_TRUE(split_on_semicolons("").empty());
}

TEST(FoldAccents, DropsMarksKeepsCase) {
  EXPECT_EQ(fold_accents("Café Éclair"), "Cafe Eclair");
  EXPECT_EQ(fold_accents("Straße"), "Straße");
  EXPECT_EQ(fold_accents("\uD55C"), "\u1112\u1161\u11AB");  // Hangul stays decomposed
}

struct FilterCase {
  const char* text;
  FilterOptions options;
  const char* name;
  bool passes;
};

TEST(NameFilter, Cases) {
  FilterOptions none, any_word{.any_word = true}, whole{.whole_name = true}, accents{.ignore_accents = true},
      regex{.regex = true};
  FilterCase cases[] = {
      {"*.pdf", none, "Report.PDF", true},
      {"*.pdf", none, "report.pdf.bak", false},
      {"pdf", none, "Report.PDF", true},
      {"pdf", none, "report.pdf.bak", true},
      {"two words", none, "two words.txt", true},
      {"two words", none, "two.txt", false},
      {"two words", any_word, "two.txt", true},
      {"two words", any_word, "words", true},
      {"two words", any_word, "three", false},
      {"readme", whole, "README", true},
      {"readme", whole, "readme.txt", false},
      {"read*", whole, "readme.txt", true},
      {"cafe", accents, "Café.txt", true},
      {"café", accents, "cafe.txt", true},
      {"cafe", none, "Café.txt", false},
      {"café", none, "cafe.txt", false},
      {"a", regex, "Banana", true},
      {"^b.*A$", regex, "banana", true},
      {"^x", regex, "banana", false},
      {"foo;*.txt", none, "a.txt", true},
      {"foo;*.txt", none, "xfoox", true},
      {"foo;*.txt", none, "a.doc", false},
  };
  for (const auto& c : cases) {
    auto f = compile_name_filter(c.text, c.options);
    ASSERT_TRUE(f.has_value() && f->has_value()) << c.text;
    EXPECT_EQ(name_filter_matches(**f, c.name), c.passes) << c.text << " / " << c.name;
  }
}

// The quick paths of a typed word agree with searching the fully lower-cased
// name, for the characters that lower-case into ASCII, into several
// characters, by context, and for bytes that aren't UTF-8.
TEST(NameFilter, WordsMatchTheLowerCasedName) {
  const char* names[] = {"Report.PDF", "\u0130stanbul.txt", "\u212Aelvin.dat", "5 \u212A.log", "Stra\u00dfe",
                         "\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3", "\ufb01nal", "caf\u00e9 R\u00c9SUM\u00c9",
                         "re\xffport", "\xc4", "ABC\u0130", "x"};
  const char* words[] = {"report", "i", "istanbul", "i\u0307stanbul", "k", "kelvin", "5 k", "strasse", "stra\u00dfe",
                         "\u03c3", "\u03c2", "\u03c3\u03af", "fi", "\ufb01", "\u00e9 r", "R\u00c9SUM\u00c9", "re",
                         "port", "abci", "\u0307", "X"};
  for (const char* name : names) {
    for (const char* word : words) {
      auto f = plain_name_filter(word);
      ASSERT_TRUE(f) << word;
      bool expected = to_lower_full(name).find(to_lower_full(word)) != std::string::npos;
      EXPECT_EQ(name_filter_matches(*f, name), expected) << word << " in " << name;
    }
  }
}

// Each character lower-cased on its own is its full lower-case mapping.
TEST(LowerChars, EveryCharacterAsFullMapping) {
  for (char32_t c = 0; c < 0x20000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    std::string one;
    utf8_append(one, c);
    ASSERT_EQ(lower_chars(one), utf8_to_u32(to_lower_full(one))) << std::hex << static_cast<uint32_t>(c);
  }
}

TEST(NameFilter, NothingToFilterAndBadRegex) {
  for (const char* text : {"", "   ", ";;", " ; ; "}) {
    auto f = compile_name_filter(text, {});
    ASSERT_TRUE(f.has_value());
    EXPECT_FALSE(f->has_value()) << '"' << text << '"';
  }
  auto spaces = compile_name_filter("   ", FilterOptions{.any_word = true});
  EXPECT_FALSE(spaces->has_value());
  auto bad = compile_name_filter("(a", FilterOptions{.regex = true});
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error(), "That isn't a regular expression that works");
  EXPECT_FALSE(plain_name_filter(" ; ").has_value());
  ASSERT_TRUE(plain_name_filter("x").has_value());
}

TEST(NameFilter, TermKinds) {
  auto f = compile_name_filter("Ab; c*; Dé", FilterOptions{.ignore_accents = true});
  ASSERT_TRUE(f && *f);
  ASSERT_EQ((*f)->terms.size(), 3u);
  EXPECT_EQ(std::get<SubstringTerm>((*f)->terms[0]).text, "ab");
  EXPECT_EQ(std::get<WildcardTerm>((*f)->terms[1]).pattern, "c*");
  EXPECT_EQ(std::get<SubstringTerm>((*f)->terms[2]).text, "de");
}

TEST(SkipPattern, Parse) {
  auto empty_re = parse_skip_pattern("re:");
  ASSERT_TRUE(empty_re);
  EXPECT_FALSE(empty_re->regex);
  EXPECT_TRUE(empty_re->patterns.empty());
  EXPECT_FALSE(skip_pattern_matches_path(*empty_re, "C:\\", "C:\\x"));

  auto upper = parse_skip_pattern("RE:x");
  ASSERT_TRUE(upper);
  EXPECT_FALSE(upper->regex);
  EXPECT_EQ(upper->patterns, std::vector<std::string>{"RE:x"});

  auto list = parse_skip_pattern("node_modules; *.tmp");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->patterns, (std::vector<std::string>{"node_modules", "*.tmp"}));

  auto bad = parse_skip_pattern("re: (x");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "The skip pattern isn't a valid regular expression");
}

TEST(SkipPattern, MatchesPathSteps) {
  auto sub = *parse_skip_pattern("sub");
  struct Case {
    const char* root;
    const char* path;
    bool skipped;
  } cases[] = {
      {"C:\\Data", "c:\\data\\Sub\\file.txt", true},
      {"C:\\Data\\Sub", "c:\\data\\Sub\\file.txt", false},
      {"D:\\Other", "C:\\sub\\x", true},     // not under the root: tested whole
      {"C:\\Data", "C:\\Data\\subway\\x", false},
      {"C:\\Data", "C:\\Data\\\\sub", true},  // empty steps ignored
  };
  for (const auto& c : cases) EXPECT_EQ(skip_pattern_matches_path(sub, c.root, c.path), c.skipped) << c.path;

  auto drive = *parse_skip_pattern("c:");
  EXPECT_TRUE(skip_pattern_matches_path(drive, "D:\\", "C:\\x"));  // the drive step counts

  auto re = *parse_skip_pattern("re: ^\\.git$");
  EXPECT_TRUE(skip_pattern_matches_path(re, "C:\\r", "C:\\r\\.GIT\\config"));
  EXPECT_FALSE(skip_pattern_matches_path(re, "C:\\r", "C:\\r\\.github\\x"));
  EXPECT_TRUE(skip_pattern_matches_name(re, ".Git"));
  EXPECT_TRUE(skip_pattern_matches_name(*parse_skip_pattern("*.tmp; x"), "A.TMP"));
  EXPECT_FALSE(skip_pattern_matches_name(*parse_skip_pattern(""), "a"));
  EXPECT_FALSE(any_wildcard_matches({}, "a"));
}

}  // namespace
}  // namespace orv::core
