// The numbers an update check reads from a version text, pinned through the
// comparison itself: a text reads as "a.b.c" exactly when neither of the two
// is newer than the other.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "app/updates/update_check.h"

namespace orv::app {
namespace {

std::string plain_version_of(const std::array<uint64_t, 3>& n) {
  return std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]);
}

TEST(VersionNumbers, AVersionTextReadsAsItsFirstThreeNumbers) {
  struct Case {
    const char* text;
    std::array<uint64_t, 3> numbers;
  };
  const Case cases[] = {
      {"1.12.3", {1, 12, 3}},
      {"v2.0", {2, 0, 0}},           // padded with zeros
      {"1.2.3-beta", {1, 2, 3}},     // the fourth piece is not read
      {"1.2-rc1", {1, 2, 0}},        // rc1 is not a number
      {"1.x", {1, 0, 0}},
      {"1..5", {1, 0, 5}},           // an empty piece counts as a piece
      {"1.2.", {1, 2, 0}},           // so does a cut at the end
      {"-1.2", {0, 1, 2}},           // and one before the first cut
      {"1+2-3", {1, 2, 3}},          // "+" and "-" cut as "." does
      {"vvv7.1", {7, 1, 0}},         // every leading "v"
      {"  v3.4.5\t", {3, 4, 5}},     // trimmed before the "v" goes
      {"V3.4.5", {0, 4, 5}},         // only a small "v" is dropped
      {"1.v2.3", {1, 0, 3}},         // and only at the start
      {"18446744073709551615.1", {UINT64_MAX, 1, 0}},
      {"18446744073709551616.1", {0, 1, 0}},  // too large for 64 bits
      {"1. 2.3", {1, 0, 3}},         // a space inside a piece is not a digit
      {"", {0, 0, 0}},
      {"007.08.9", {7, 8, 9}},
  };
  for (const Case& c : cases) {
    const std::string plain = plain_version_of(c.numbers);
    EXPECT_FALSE(is_newer_version(c.text, plain)) << '"' << c.text << "\" against " << plain;
    EXPECT_FALSE(is_newer_version(plain, c.text)) << plain << " against \"" << c.text << '"';
    // One more in the last number is newer: the numbers aren't all 0 by accident.
    if (c.numbers[2] < UINT64_MAX) {
      std::array<uint64_t, 3> next = c.numbers;
      ++next[2];
      EXPECT_TRUE(is_newer_version(c.text, plain_version_of(next))) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace orv::app
