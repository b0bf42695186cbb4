#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "sys/utf16.h"
#include "sys/utf8.h"

namespace orv::sys {
namespace {

TEST(Utf8, SequencesAtTheEdgesOfWellFormed) {
  struct Case {
    const char* bytes;
    size_t length;                   // of the sequence at byte 0; 0 for none
    std::optional<char32_t> decoded;
  };
  const Case cases[] = {
      {"A", 1, U'A'},
      {"\xC2\x80", 2, 0x80},
      {"\xC3\xA9", 2, 0xE9},
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE0\xA0\x80", 3, 0x800},
      {"\xE2\x82\xAC", 3, 0x20AC},
      {"\xED\x9F\xBF", 3, 0xD7FF},
      {"\xEE\x80\x80", 3, 0xE000},
      {"\xF0\x90\x80\x80", 4, 0x10000},
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\x80", 0, std::nullopt},              // a stray continuation byte
      {"\xC0\xAF", 0, std::nullopt},          // overlong two bytes
      {"\xC1\xBF", 0, std::nullopt},
      {"\xE0\x9F\xBF", 0, std::nullopt},      // overlong three bytes
      {"\xED\xA0\x80", 0, std::nullopt},      // a surrogate
      {"\xED\xBF\xBF", 0, std::nullopt},
      {"\xF0\x8F\xBF\xBF", 0, std::nullopt},  // overlong four bytes
      {"\xF4\x90\x80\x80", 0, std::nullopt},  // above U+10FFFF
      {"\xF5\x80\x80\x80", 0, std::nullopt},
      {"\xFF", 0, std::nullopt},
      {"\xE2\x82", 0, std::nullopt},          // cut short
      {"\xF0\x9F\x98", 0, std::nullopt},
      {"\xC3" "A", 0, std::nullopt},          // no continuation
      {"\xE2\x28\xA1", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    std::string_view s(c.bytes);
    EXPECT_EQ(utf8_sequence_length(s, 0), c.length) << testing::PrintToString(s);
    size_t pos = 0;
    EXPECT_EQ(next_utf8(s, pos), c.decoded) << testing::PrintToString(s);
    EXPECT_EQ(pos, c.length ? c.length : 1) << testing::PrintToString(s);
    EXPECT_EQ(is_valid_utf8(s), c.length == s.size()) << testing::PrintToString(s);
  }
  EXPECT_EQ(utf8_sequence_length("ab", 2), 0u);
  EXPECT_TRUE(is_valid_utf8(""));
}

TEST(Utf8, EncodingReadsBack) {
  for (char32_t c : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFDu, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    std::string s = "x";
    append_utf8(s, c);
    size_t pos = 1;
    EXPECT_EQ(next_utf8(s, pos), c) << static_cast<uint32_t>(c);
    EXPECT_EQ(pos, s.size()) << static_cast<uint32_t>(c);
  }
  std::string s;
  append_utf8(s, 0x20AC);
  EXPECT_EQ(s, "\xE2\x82\xAC");
}

TEST(Utf8, ValidityAfterLongRunsOfAscii) {
  const std::string run(20, 'a');
  struct Case { std::string text; bool valid; };
  const Case cases[] = {
      {run, true},
      {run + "\xC3\xA9" + run, true},
      {run + "\xFF", false},
      {std::string(8, 'b') + "\xE2\x82", false},
      {std::string(7, 'c') + "\xC3\xA9", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(Utf8, InvalidBytesBecomeReplacementCharacters) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"plain \xC3\xA9t\xC3\xA9", "plain \xC3\xA9t\xC3\xA9"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD"},  // each byte of a cut sequence
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xC3" "A\xE2\x82\xAC", "\xEF\xBF\xBD" "A\xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(replace_invalid_utf8(c.in), c.out) << testing::PrintToString(std::string(c.in));
    EXPECT_EQ(utf16_to_utf8_lossy(utf8_to_utf16(c.in)), c.out) << testing::PrintToString(std::string(c.in));
  }
}

}  // namespace
}  // namespace orv::sys
