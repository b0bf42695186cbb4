#include "core/filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

// An ASCII pattern on a text beyond ASCII agrees, for every character, with
// matching the text's characters each lower-cased (the pattern's '?' is one
// of them; only U+0130 and U+212A lower-case into ASCII).
TEST(WildcardMatch, AsciiPatternOnEveryCharacter) {
  // Every split of the text tried: slow and plain.
  auto reference = [](std::u32string_view p, std::u32string_view t) {
    auto match = [&](auto& self, size_t pi, size_t ti) -> bool {
      if (pi == p.size()) return ti == t.size();
      if (p[pi] == U'*') return self(self, pi + 1, ti) || (ti < t.size() && self(self, pi, ti + 1));
      return ti < t.size() && (p[pi] == U'?' || p[pi] == t[ti]) && self(self, pi + 1, ti + 1);
    };
    return match(match, 0, 0);
  };
  const char* patterns[] = {"?", "??", "i?", "K", "a?b", "*k*"};
  std::vector<std::u32string> lowered_patterns;
  for (const char* p : patterns) lowered_patterns.push_back(lower_chars(p));
  for (char32_t c = 0x80; c < 0x20000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    std::string one;
    utf8_append(one, c);
    for (const std::string& text : {one, "a" + one + "b"}) {
      const std::u32string lowered = lower_chars(text);
      for (size_t i = 0; i < std::size(patterns); ++i)
        ASSERT_EQ(wildcard_match(patterns[i], text), reference(lowered_patterns[i], lowered))
            << patterns[i] << " / U+" << std::hex << static_cast<uint32_t>(c) << " in " << text;
    }
  }
  // Bytes that aren't UTF-8 are one character each; a text longer than the stack's room.
  EXPECT_TRUE(wildcard_match("a??b", "a\xff\xfe" "b"));
  EXPECT_FALSE(wildcard_match("a?b", "a\xff\xfe" "b"));
  const std::string long_text = std::string(300, 'x') + "\u212A\u0130" + std::string(300, 'Y');
  EXPECT_TRUE(wildcard_match("*xki?y*", long_text));
  EXPECT_TRUE(wildcard_match("*ki???", long_text.substr(0, 305) + "yy"));
  EXPECT_FALSE(wildcard_match("*ki??", long_text.substr(0, 305) + "yy"));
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

// A word tested on names of every length around the scan's 16-byte steps,
// placed at every offset, agrees with searching the fully lower-cased name.
// Each name sits alone in an allocation of its exact size, so that a read
// past its end shows in the sanitizer build.
TEST(NameFilter, WordScanAgreesWithTheLoweredNameAtEveryLengthAndPlace) {
  auto passes = [](const NameFilter& f, std::string_view name) {
    std::unique_ptr<char[]> own(new char[name.size()]);
    std::copy(name.begin(), name.end(), own.get());
    return name_filter_matches(f, std::string_view(own.get(), name.size()));
  };
  auto expected = [](std::string_view word, std::string_view name) {
    return to_lower_full(name).find(to_lower_full(word)) != std::string::npos;
  };
  struct Case {
    const char* what;
    const char* word;
    const char* name;
    bool passes;
  } cases[] = {
      {"ASCII", "report", "annual report.txt", true},
      {"mixed case", "rEpOrT", "Annual REPORT.txt", true},
      {"first and last bytes but not between", "rexxrt", "rexyrt rexxr", false},
      {"word at the very end", "txt", "0123456789abcdef.TXT", true},
      {"word at the very start", "012", "0123456789abcdefghij", true},
      {"word as long as the name", "0123456789abcdefg", "0123456789ABCDEFG", true},
      {"word longer than the name", "report.txt", "report", false},
      {"word longer than a long name", "0123456789abcdefghijk", "0123456789abcdefghij", false},
      {"non-ASCII name", "dom", "\u0434\u043e\u043c dom", true},
      {"non-ASCII name, no match", "dom", "\u0434\u043e\u043c", false},
      {"non-ASCII word", "\u00e9t\u00e9", "\u00c9T\u00c9 2024.jpg", true},
      {"non-ASCII word on an ASCII name", "\u00e9", "ete.jpg", false},
      {"dotted capital I lower-cases into i", "istanbul", "\u0130stanbul.txt", false},
      {"dotted capital I, its i", "i", "\u0130", true},
      {"Kelvin sign lower-cases into k", "kelvin", "\u212Aelvin.dat", true},
      {"Kelvin sign after sixteen bytes", "k.log", "0123456789abcdef\u212A.log", true},
      {"Kelvin sign split by a 15-byte step", "xk", "0123456789abcx\u212Az", true},
      {"E2 84 that isn't the Kelvin sign", "k", "\u2116 one", false},
      {"bytes that aren't UTF-8", "port", "re\xffport", true},
  };
  for (const Case& c : cases) {
    auto f = plain_name_filter(c.word);
    ASSERT_TRUE(f) << c.what;
    EXPECT_EQ(passes(*f, c.name), c.passes) << c.what;
    EXPECT_EQ(expected(c.word, c.name), c.passes) << c.what << " (the lowered name)";
  }
  // Every length from empty to past two steps and a long name, every place,
  // over ASCII and two-byte fillers, with a capital dotted I or a Kelvin sign
  // just before the word.
  const char* words[] = {"q", "qz", "qUiz", "quizquizquizquiz", "quizquizquizquizq", "\u00e9q"};
  const char* fillers[] = {"a", "\u00c9", "B"};
  const char* before[] = {"", "\u0130", "\u212A"};
  for (const char* word : words) {
    auto f = plain_name_filter(word);
    ASSERT_TRUE(f) << word;
    for (size_t length : {0, 1, 2, 3, 4, 7, 8, 9, 14, 15, 16, 17, 18, 30, 31, 32, 33, 47, 48, 49, 300}) {
      for (const char* fill : fillers) {
        std::string plain;
        while (plain.size() < length) plain += fill;
        EXPECT_EQ(passes(*f, plain), expected(word, plain)) << word << " in " << plain;
        for (const char* lead : before) {
          for (size_t at = 0; at <= plain.size(); at += std::string_view(fill).size()) {
            std::string name = plain.substr(0, at) + lead + word + plain.substr(at);
            ASSERT_EQ(passes(*f, name), expected(word, name)) << word << " in " << name;
            std::string cut = name.substr(0, name.size() - 1);  // the word's last byte gone
            ASSERT_EQ(passes(*f, cut), expected(word, cut)) << word << " in " << cut;
          }
        }
      }
    }
  }
}

// An empty word (the accent-free form of a lone combining mark) passes every
// name; a term whose text isn't known to be ASCII still finds ASCII words.
TEST(NameFilter, EmptyWordAndTermsNotMarkedAscii) {
  auto marks = compile_name_filter("\u0301", FilterOptions{.ignore_accents = true});
  ASSERT_TRUE(marks && *marks);
  for (const char* name : {"", "a", "\u00e9t\u00e9", "0123456789abcdefghij"})
    EXPECT_TRUE(name_filter_matches(**marks, name)) << name;
  NameFilter unmarked{{SubstringTerm{"port"}}};
  EXPECT_TRUE(name_filter_matches(unmarked, "REPORT.txt"));
  EXPECT_FALSE(name_filter_matches(unmarked, "rep.txt"));
  auto ascii = plain_name_filter("Port");
  ASSERT_TRUE(ascii);
  EXPECT_TRUE(std::get<SubstringTerm>(ascii->terms[0]).ascii);
  auto accented = plain_name_filter("\u00c9t\u00e9");
  ASSERT_TRUE(accented);
  EXPECT_FALSE(std::get<SubstringTerm>(accented->terms[0]).ascii);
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
