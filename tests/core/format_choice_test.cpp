#include "core/format_choice.h"

#include <gtest/gtest.h>

namespace orv::core {
namespace {

// Each rule's format is told apart by its thumbnail size.
FormatRule rule(FormatScope scope, const char* pattern, uint32_t tag, bool subfolders = false, bool regex = false) {
  FormatRule r;
  r.format = default_folder_format();
  r.format.thumb_size = tag;
  r.scope = scope;
  r.pattern = pattern;
  r.include_subfolders = subfolders;
  r.regex = regex;
  return r;
}

FormatRule type_rule(AutoFormatKind kind, uint32_t tag) {
  FormatRule r = rule(FormatScope::FolderType, "", tag);
  r.auto_kind = kind;
  return r;
}

TEST(ChooseFolderFormat, FolderRules) {
  using enum FormatScope;
  std::vector<FormatRule> rules{rule(Path, "C:\\A", 1, true), rule(Path, "C:\\A\\B", 2, true)};
  auto r = choose_folder_format(rules, "c:\\a\\b\\c\\", std::nullopt);
  EXPECT_EQ(r.source, FormatSource::ParentFolder);
  EXPECT_EQ(r.origin, "C:\\A\\B");
  EXPECT_EQ(r.format.thumb_size, 2u);

  rules.push_back(rule(Path, "C:\\A\\B\\C", 3));
  r = choose_folder_format(rules, "c:\\a\\b\\c\\", std::nullopt);
  EXPECT_EQ(r.source, FormatSource::ThisFolder);
  EXPECT_EQ(r.format.thumb_size, 3u);
  EXPECT_EQ(r.origin, "");

  // Equally long keys: the first in the list wins.
  std::vector<FormatRule> tie{rule(Path, "C:\\A", 1, true), rule(Path, "c:\\a\\", 2, true)};
  r = choose_folder_format(tie, "C:\\A\\X", std::nullopt);
  EXPECT_EQ(r.format.thumb_size, 1u);
  EXPECT_EQ(r.origin, "C:\\A");

  // Without sub-folders a rule applies to its folder only.
  r = choose_folder_format({rule(Path, "C:\\A", 1)}, "C:\\A\\B", std::nullopt);
  EXPECT_EQ(r.source, FormatSource::BuiltIn);
  EXPECT_EQ(r.format, default_folder_format());
}

TEST(ChooseFolderFormat, Patterns) {
  using enum FormatScope;
  struct Case {
    FormatRule r;
    const char* path;
    bool applies;
  } cases[] = {
      {rule(PathPattern, "C:\\Photos\\*", 1), "C:\\Photos\\2024\\", true},
      {rule(PathPattern, "C:\\Photos\\*", 1), "C:\\Photos\\2024\\Jan", true},
      {rule(PathPattern, "C:\\Photos\\*", 1), "C:\\Photos", false},
      {rule(PathPattern, "c:\\photos\\*", 1), "C:\\PHOTOS\\x", true},
      {rule(PathPattern, "photos", 1, false, true), "D:\\My PHOTOS\\x", true},
      {rule(PathPattern, "^photos", 1, false, true), "D:\\My PHOTOS\\x", false},
      {rule(PathPattern, "(", 1, false, true), "(", false},  // does not compile: matches nothing
  };
  for (const auto& c : cases) {
    auto r = choose_folder_format({c.r}, c.path, std::nullopt);
    EXPECT_EQ(r.source == FormatSource::Pattern, c.applies) << c.r.pattern << " / " << c.path;
    if (c.applies) {
      EXPECT_EQ(r.origin, c.r.pattern);
    }
  }
}

TEST(ChooseFolderFormat, Precedence) {
  using enum FormatScope;
  // A pattern wins over a remembered format whatever the order.
  std::vector<FormatRule> rules{rule(Automatic, "C:\\P\\x", 1), rule(PathPattern, "C:\\P\\*", 2)};
  EXPECT_EQ(choose_folder_format(rules, "C:\\P\\X", std::nullopt).source, FormatSource::Pattern);
  // A remembered format for an ancestor does not apply.
  EXPECT_EQ(choose_folder_format({rule(Automatic, "C:\\P", 1, true)}, "C:\\P\\x", std::nullopt).source,
            FormatSource::BuiltIn);
  EXPECT_EQ(choose_folder_format({rule(Automatic, "c:\\p\\", 1)}, "C:\\P", std::nullopt).source,
            FormatSource::Remembered);

  std::vector<FormatRule> typed{rule(UserDefault, "", 9), type_rule(AutoFormatKind::Network, 4),
                                type_rule(AutoFormatKind::Archive, 5)};
  auto r = choose_folder_format(typed, "C:\\x.zip\\in", AutoFormatKind::Archive);
  EXPECT_EQ(r.source, FormatSource::FolderType);
  EXPECT_EQ(r.auto_kind, AutoFormatKind::Archive);
  EXPECT_EQ(r.format.thumb_size, 5u);
  r = choose_folder_format(typed, "C:\\x.zip\\in", std::nullopt);
  EXPECT_EQ(r.source, FormatSource::UserDefault);
  EXPECT_EQ(r.format.thumb_size, 9u);
  EXPECT_FALSE(r.auto_kind);
  r = choose_folder_format(typed, "coll://x", AutoFormatKind::Collection);
  EXPECT_EQ(r.source, FormatSource::UserDefault);
  EXPECT_EQ(choose_folder_format({}, "C:\\", std::nullopt).source, FormatSource::BuiltIn);
}

TEST(AutoFormatKind, ParseAndLabel) {
  EXPECT_EQ(parse_auto_format_kind("archive"), AutoFormatKind::Archive);
  EXPECT_EQ(parse_auto_format_kind("network"), AutoFormatKind::Network);
  EXPECT_EQ(parse_auto_format_kind("collection"), AutoFormatKind::Collection);
  EXPECT_FALSE(parse_auto_format_kind("Archive"));
  EXPECT_FALSE(parse_auto_format_kind(""));
  EXPECT_EQ(auto_format_label(AutoFormatKind::Archive), "every zip file");
  EXPECT_EQ(auto_format_label(AutoFormatKind::Collection), "Find results and collections");
}

TEST(RegexIsValid, Cases) {
  EXPECT_TRUE(regex_is_valid("^C:\\\\Photos\\\\\\d+$"));
  EXPECT_FALSE(regex_is_valid("("));
  EXPECT_FALSE(regex_is_valid("a{2,1}"));
}

}  // namespace
}  // namespace orv::core
