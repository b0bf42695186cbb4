/*
 * Checks the regular expressions users type: which text they find, how bad or oversized patterns
 * are refused, how long a search may take and how replacement templates expand. A pattern goes
 * through build_user_regex, which gives either a compiled regex or an error with a reason and a
 * too_large flag. The compiled regex is then searched directly or handed to regex_find,
 * append_replacement and regex_replace_all. The tables mix scripts because classes, word
 * boundaries and case must all follow Unicode rather than ASCII.
 */
#include "core/filter_regex.h"

#include <gtest/gtest.h>

#include <time.h>

#include <chrono>

namespace orv::core {
namespace {

// The processor time this thread has taken: what a search costs, however
// loaded the machine is.
std::chrono::nanoseconds thread_time() {
  // This clock counts only the calling thread, so work a search did on another thread would not
  // show. Only the difference between two readings means anything.
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

TEST(UserRegex, UnicodeClassesOfTheProgramDialect) {
  struct Case {
    const char* pattern;
    const char* text;
    bool found;
  } cases[] = {
      {"^\\d+$", "١٢٣", true},          // Arabic-Indic digits are digits
      {"^\\w+$", "café_déjà", true},
      {"^\\w+$", "a b", false},
      {"^\\s$", "\u00a0", true},         // no-break space is white space
      {"^\\S+$", "a\u2003b", false},     // em space
      {"^\\D$", "x", true},
      {"^\\D$", "٣", false},
      {"^\\W$", "é", false},
      {"^[\\d_]+$", "٣_1", true},        // classes inside a set
      {"^[^\\d]$", "٣", false},
      {"^[\\w-]+$", "ab-é", true},
      {"^[[:alpha:]]+$", "abc", true},
      {"(?<year>\\d{4})", "in 2024", true},
      {"\\\\d", "\\d", true},            // an escaped backslash stays one
      {"[]a]", "]", true},
      {"^\\Q\\d[\\E\\w$", "\\d[x", true},  // quoted text stays literal
      {"^\\Q\\d[\\E\\w$", "5[x", false},
      {"^a\\Q\\w+", "a\\w+", true},       // quoted to the end
  };
  for (const auto& c : cases) {
    auto re = build_user_regex(c.pattern, false);
    // The assertion returns from the test on a refused pattern, so the search below never runs
    // without a regex.
    ASSERT_TRUE(re) << c.pattern << ": " << re.error().reason;
    EXPECT_EQ(re->search(c.text), c.found) << c.pattern << " / " << c.text;
  }
}

TEST(UserRegex, WordBoundariesAndNegatedClassesInSetsAreUnicodeAware) {
  struct Case {
    const char* pattern;
    const char* text;
    bool found;
  } cases[] = {
      {"\\bcafé\\b", "le café noir", true},
      {"\\bcafé\\b", "les cafés", false},
      {"\\bcafé\\b", "café", true},
      {"\\bnoir", "cafénoir", false},
      {"é\\b", "éa", false},
      {"\\bé", "«é»", true},
      {"\\bΑς\\b", "Οδος Ας", true},
      {"caf\\Bé", "café", true},
      {"\\Bé\\B", "cafés", true},
      {"\\Bé", "le é", false},
      {"^\\B", "«", true},
      {"x\\b", "x́", false},  // a combining mark belongs to the word
      {"[\\W]", "é", false},
      {"[\\W]", "é!", true},
      {"^[\\W]+$", "— «»", true},
      {"^[a\\W]+$", "a é", false},
      {"^[a\\W]+$", "a—", true},
      {"^[\\S]+$", "déjà", true},
      {"^[\\S]+$", "dé ", false},
      {"^[^\\W]+$", "déjà", true},
      {"^[^\\W]+$", "dé—", false},
      {"^[^\\W\\d]+$", "déjà", true},
      {"^[^\\W\\d]+$", "dé٣", false},
      {"^[^\\S]$", " ", true},
      {"^[^\\S]$", "é", false},
      {"^[^\\S\\x{a0}]$", " ", false},
      {"^[\\w\\W]$", "é", true},
      {"^[\\s\\S]+$", "é 　x", true},
      {"^[^\\w\\W]$", "é", false},
  };
  for (const auto& c : cases) {
    auto re = build_user_regex(c.pattern, false);
    ASSERT_TRUE(re) << c.pattern << ": " << re.error().reason;
    EXPECT_EQ(re->search(c.text), c.found) << c.pattern << " / " << c.text;
  }
  // Matches and groups read at their places; replacing follows them.
  auto word = build_user_regex("(?<w>\\bdé\\w*)\\b", true);
  ASSERT_TRUE(word);
  auto m = regex_find(*word, "undé DÉJÀ vu");
  ASSERT_TRUE(m);
  // The "dé" in "undé" is passed over because the letter n before it leaves no word boundary, so
  // the first match is the second word.
  EXPECT_EQ((*m)[1], "DÉJÀ");
  // "cafés" stays: the s after é continues the word, so the closing \b fails there.
  EXPECT_EQ(regex_replace_all(*build_user_regex("\\bcafé\\b", false), "café cafés café", "tea"),
            "tea cafés tea");
  EXPECT_EQ(regex_replace_all(*word, "déjà vu", "[${w}]"), "[déjà] vu");
}

TEST(UserRegex, ErrorsAndLimits) {
  auto bad = build_user_regex("(a", false);
  ASSERT_FALSE(bad);
  EXPECT_FALSE(bad.error().too_large);
  EXPECT_EQ(bad.error().reason.find("error: "), std::string::npos);
  EXPECT_NE(bad.error().reason.find("(a"), std::string::npos);  // in the user's own spelling
  EXPECT_EQ(bad.error().reason.find('\n'), std::string::npos);

  std::string big;
  // Each \w{1000} is acceptable alone; twelve in a row make the compiled program too big, which
  // sets too_large.
  for (int i = 0; i < 12; ++i) big += "\\w{1000}";
  auto large = build_user_regex(big, false);
  ASSERT_FALSE(large);
  EXPECT_TRUE(large.error().too_large);
  // A million repetitions in all, yet too_large stays false, so that flag doesn't cover every
  // pattern refused for its size.
  auto nested = build_user_regex("(\\w{1000}){1000}", false);  // refused as a repetition
  ASSERT_FALSE(nested);
  EXPECT_FALSE(nested.error().too_large);
}

TEST(UserRegex, NoPatternHangs) {
  // A pattern that backtracking engines take exponential time over (a search
  // of this engine takes a small part of a second).
  auto re = build_user_regex("^(a+)+$", false);
  ASSERT_TRUE(re);
  // The closing '!' keeps $ from matching after the run of a's, so an engine that backtracks would
  // try every way of splitting 5000 letters between the two plus signs.
  std::string text(5000, 'a');
  text += '!';
  auto start = thread_time();
  EXPECT_FALSE(re->search(text));
  EXPECT_LT(thread_time() - start, std::chrono::seconds(10));
  // Nor one with a word boundary, which another engine matches.
  for (const char* pattern : {"^(a+)+\\b!x", "(x+x+)+\\by", "^(\\w|\\w\\w)+\\b$"}) {
    auto bounded = build_user_regex(pattern, false);
    ASSERT_TRUE(bounded) << pattern;
    // None of the inputs can match any of the patterns, so each search has to exhaust its
    // possibilities. Even 60 or 80 letters are far too many for exponential work.
    for (const std::string& input : {text, std::string(60, 'x') + "!", std::string(80, 'a') + "!"}) {
      start = thread_time();
      EXPECT_FALSE(bounded->search(input)) << pattern;
      EXPECT_LT(thread_time() - start, std::chrono::seconds(10)) << pattern;
    }
  }
}

TEST(UserRegex, CaseInsensitiveIsUnicodeAware) {
  auto re = build_user_regex("ÉCOLE", true);
  ASSERT_TRUE(re);
  EXPECT_TRUE(re->search("une école"));
  // Without the flag the same pattern must miss, which shows that the match above comes from case
  // folding.
  EXPECT_FALSE(build_user_regex("ÉCOLE", false)->search("une école"));
}

TEST(Replacement, Syntax) {
  // Group 1 is also named y, group 2 is the month, and the optional group 3 takes no part in the
  // match below.
  auto re = *build_user_regex("(?P<y>\\d{4})-(\\d{2})(x)?", false);
  auto m = regex_find(re, "on 2024-05 ok");
  ASSERT_TRUE(m);
  struct Case {
    const char* tmpl;
    const char* out;
  } cases[] = {
      {"$1", "2024"},      {"${2}", "05"},     {"$y", "2024"},     {"${y}", "2024"},
      {"$$1", "$1"},       {"$1a", ""},        {"$3", ""},         {"$9", ""},
      {"$", "$"},          {"${", "${"},       {"a$-b", "a$-b"},   {"[$2/$1]", "[05/2024]"},
      {"$99999999999", ""},
  };
  // "$1a" reads the longest possible name, "1a", which no group has, so it expands to nothing;
  // "${1}a" would be needed for group 1 and a letter. Unmatched, unknown and absurdly large group
  // numbers also give nothing, while a dollar sign that starts no valid reference stays as typed.
  for (const auto& c : cases) {
    std::string out;
    append_replacement(out, c.tmpl, re, *m);
    EXPECT_EQ(out, c.out) << c.tmpl;
  }
}

TEST(Replacement, ReplaceAll) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* tmpl;
    const char* out;
  } cases[] = {
      {"-", "a-b-c", "_", "a_b_c"},
      {"a*", "baaac", "-", "-b-c-"},  // no empty match right after a match
      {"", "ab", "-", "-a-b-"},
      {"(\\d+)", "IMG_001", "N${1}", "IMG_N001"},
      {"é", "éaé", "e", "eae"},
      {"x", "abc", "y", "abc"},
  };
  // For "a*" on "baaac": an empty match before b, then "aaa", none between "aaa" and c, and an
  // empty one at the end, giving "-b-c-".
  for (const auto& c : cases) {
    auto re = *build_user_regex(c.pattern, false);
    EXPECT_EQ(regex_replace_all(re, c.text, c.tmpl), c.out) << c.pattern << " / " << c.text;
  }
}

}  // namespace
}  // namespace orv::core
