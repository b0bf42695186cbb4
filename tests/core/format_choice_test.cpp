/*
 * Checks that the words for automatic format kinds parse to their values and that kinds have the
 * expected labels.
 */
#include "core/format_choice.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

TEST(AutoFormatKind, ParseAndLabel) {
  EXPECT_EQ(parse_auto_format_kind("archive"), AutoFormatKind::Archive);
  EXPECT_EQ(parse_auto_format_kind("network"), AutoFormatKind::Network);
  EXPECT_EQ(parse_auto_format_kind("collection"), AutoFormatKind::Collection);
  // Matching is case-sensitive, and an empty word names no kind.
  EXPECT_FALSE(parse_auto_format_kind("Archive"));
  EXPECT_FALSE(parse_auto_format_kind(""));
  EXPECT_EQ(auto_format_label(AutoFormatKind::Archive), "every zip file");
  EXPECT_EQ(auto_format_label(AutoFormatKind::Collection), "Find results and collections");
}

}  // namespace
}  // namespace orv::core
