/*
 * Pins down how the UTF-8 helpers change case, strip accents, trim, classify and walk characters.
 * Most tests run a table of inputs with expected results, while the sweep over the code points
 * takes ICU's own mapping as the reference. Bytes that form no character recur as input: each
 * counts as one unit and comes out as it went in.
 */
#include "core/unicode.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

namespace orv::core {
namespace {

TEST(Unicode, FullCaseMapping) {
  struct Case {
    const char* in;
    const char* lower;
    const char* upper;
  } cases[] = {
      {"ABC xyz", "abc xyz", "ABC XYZ"},
      {"Straße", "straße", "STRASSE"},
      {"ΟΔΟΣ", "οδος", "ΟΔΟΣ"},           // final sigma lower-cases to ς
      {"ΣΑ Σ", "σα σ", "ΣΑ Σ"},           // a lone sigma is not final
      {"İstanbul", "i̇stanbul", "İSTANBUL"},  // no Turkish tailoring
      {"ﬁle", "ﬁle", "FILE"},              // a ligature upper-cases to two letters
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_lower_full(c.in), c.lower) << c.in;
    EXPECT_EQ(to_upper_full(c.in), c.upper) << c.in;
  }
}

TEST(Unicode, InvalidBytesPassThroughUnchanged) {
  // Six bytes, four of them in no valid character. The literal is split because a hex escape takes
  // in each hex digit that follows, so \xffB would read as one escape. C3 asks for a continuation
  // byte and meets E2; E2 82 lacks its third byte.
  const std::string bad = std::string("a\xff") + "B\xc3" + "\xe2\x82";  // stray and cut-off bytes
  EXPECT_EQ(to_lower_full(bad + "É"), std::string("a\xff") + "b\xc3" + "\xe2\x82" + "é");
  EXPECT_EQ(to_upper_full(bad + "ß"), std::string("A\xff") + "B\xc3" + "\xe2\x82" + "SS");
  EXPECT_EQ(remove_accents(bad + "é"), bad + "e");
  // The UTF-32 form must keep bad bytes apart from real characters, or the way back could not
  // restore them.
  EXPECT_EQ(u32_to_utf8(utf8_to_u32(bad)), bad);
  // Overlong forms and encoded surrogates are not characters.
  EXPECT_EQ(utf8_length("\xc0\xaf"), 2u);
  // ED A0 80 would decode to U+D800. It is refused, so each of the three bytes counts by itself.
  EXPECT_EQ(utf8_length("\xed\xa0\x80"), 3u);
  // These bits add up to U+110000, one past the last code point.
  EXPECT_EQ(utf8_length("\xf4\x90\x80\x80"), 4u);
}

TEST(Unicode, WalksCharactersBothWays) {
  // Seven units: a, FF, é, 😀, E2, 82, z. The cut-off E2 82 makes two, and the backward walk must
  // cut it at the same places as the forward one.
  const std::string s = std::string("a\xff") + "é😀\xe2\x82" + "z";
  std::u32string forward;
  size_t pos = 0;
  while (pos < s.size()) forward.push_back(utf8_next(s, pos));
  std::u32string backward;
  pos = s.size();
  while (pos > 0) backward.insert(backward.begin(), utf8_prev(s, pos));
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(forward.size(), 7u);
  EXPECT_EQ(forward[3], U'😀');
}

// Accents go with the canonical decomposition; what decomposes only by
// compatibility is kept.
TEST(Unicode, Accents) {
  // 한 splits into the jamo U+1112, U+1161 and U+11AB; none is an accent, so they stay and the
  // result is left decomposed.
  struct Case {
    const char* in;
    const char* plain;
  } cases[] = {
      {"Éclair", "Eclair"},
      {"Ångström", "Angstrom"},
      {"Straße", "Straße"},
      {"ǅ", "ǅ"},
      {"한", "\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab"},
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(remove_accents(c.in), c.plain) << c.in;
}

TEST(Unicode, CharacterProperties) {
  struct Case {
    char32_t c;
    bool white, alpha, numeric, mark;
  } cases[] = {
      {U' ', true, false, false, false},      {U'\t', true, false, false, false},
      {U'\u00a0', true, false, false, false}, {U'\u3000', true, false, false, false},
      {U'\u200b', false, false, false, false},  // zero-width space is not White_Space
      {U'a', false, true, false, false},      {U'ß', false, true, false, false},
      {U'中', false, true, false, false},     {U'7', false, false, true, false},
      {U'٣', false, false, true, false},      {U'Ⅻ', false, true, true, false},
      {U'½', false, false, true, false},      {U'\u0301', false, false, false, true},
      {U'\u0903', false, true, false, true},  {U'\u20dd', false, false, false, true},
      {U'_', false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_white_space(c.c), c.white) << std::hex << uint32_t(c.c);
    EXPECT_EQ(is_alphabetic(c.c), c.alpha) << std::hex << uint32_t(c.c);
    EXPECT_EQ(is_numeric(c.c), c.numeric) << std::hex << uint32_t(c.c);
    EXPECT_EQ(is_combining_mark(c.c), c.mark) << std::hex << uint32_t(c.c);
  }
}

TEST(Unicode, TrimsWhiteSpace) {
  EXPECT_EQ(trim_white("\u00a0 a b\t\u3000"), "a b");
  EXPECT_EQ(trim_white_start("  a "), "a ");
  EXPECT_EQ(trim_white_end("  a \n"), "  a");
  EXPECT_EQ(trim_white(" \t "), "");
  EXPECT_EQ(trim_white("\u200ba\u200b"), "\u200ba\u200b");
}

// lower_first must be the first character of each character's full lower-case mapping.
TEST(Unicode, LowerFirstMatchesFullMappingForEveryCharacter) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    UChar in[2];
    int32_t n = 0;
    UBool err = false;
    U16_APPEND(in, n, 2, c, err);
    ASSERT_FALSE(err);
    UChar out[8];
    UErrorCode status = U_ZERO_ERROR;
    // The empty locale name means ICU's root locale, so no language's special rules apply; a null
    // one would take the machine's default locale. U+0130 gives i and U+0307, of which lower_first
    // must return i.
    int32_t m = u_strToLower(out, 8, in, n, "", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    UChar32 first;
    int32_t i = 0;
    U16_NEXT(out, i, m, first);
    // A fatal check, so a broken mapping stops at the first wrong character instead of flooding
    // the log.
    ASSERT_EQ(lower_first(c), static_cast<char32_t>(first)) << std::hex << uint32_t(c);
  }
}

TEST(Unicode, AsciiOnlyCase) {
  EXPECT_EQ(to_lower_ascii("ÄBC"), "Äbc");
  EXPECT_EQ(to_upper_ascii("straße"), "STRAßE");
  EXPECT_TRUE(equals_ignore_ascii_case("FTP://", "ftp://"));
  EXPECT_FALSE(equals_ignore_ascii_case("É", "é"));
  EXPECT_TRUE(starts_with_ignore_ascii_case("SFTP://x", "sftp://"));
  EXPECT_FALSE(starts_with_ignore_ascii_case("sft", "sftp://"));
}

}  // namespace
}  // namespace orv::core
