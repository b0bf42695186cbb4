/*
 * Pins down how parse_command_line turns an argument list into a StartPlan. Each test passes a
 * literal list through the parse helper and compares the plan's fields, so the tests share no
 * state and can run in any order. Numbers are also checked directly through parse_u32_argument.
 */
#include "app/launch/command_line.h"

#include <gtest/gtest.h>

namespace orv::app {
namespace {

StartPlan parse(std::vector<std::string> args) { return parse_command_line(args); }

TEST(CommandLine, SwitchesValuesAndFolders) {
  StartPlan p = parse({"--second", "D:\\b", "C:\\a", "--filter", "*.txt", "--hide-tree", "--restarted",
                       "--format-dialog", "--open-window", "--demo", "find", "--snapshot", "s.png", "--admin-for", "0"});
  EXPECT_EQ(p.folder, "C:\\a");
  EXPECT_EQ(p.second_folder, "D:\\b");
  EXPECT_EQ(p.filter_text, "*.txt");
  EXPECT_TRUE(p.hide_tree && p.restarted && p.format_dialog && p.open_window);
  EXPECT_EQ(p.demo, "find");
  EXPECT_EQ(p.snapshot, "s.png");
  EXPECT_EQ(p.admin_minutes, 0u);
  // Without --send the field holds no list at all, which differs from the present but empty list
  // that a bare --send gives.
  EXPECT_FALSE(p.send_words);
}

TEST(CommandLine, ReadingRules) {
  // An unknown switch is the folder; the last folder wins.
  EXPECT_EQ(parse({"C:\\a", "--misspelt"}).folder, "--misspelt");
  // A value is the next argument whatever it looks like; none at the end.
  EXPECT_EQ(parse({"--filter", "--hide-tree"}).filter_text, "--hide-tree");
  EXPECT_FALSE(parse({"--hide-tree"}).filter_text);
  // The trailing --filter has no value and clears the earlier "x" instead of leaving it in force.
  EXPECT_FALSE(parse({"--filter", "x", "--filter"}).filter_text);
  // --send takes every argument after it, switches included.
  StartPlan send = parse({"--wait-for", "7", "--send", "path", "--view", "x"});
  EXPECT_EQ(send.send_words, (std::vector<std::string>{"path", "--view", "x"}));
  EXPECT_EQ(send.wait_for, 7u);
  EXPECT_EQ(parse({"--send"}).send_words, std::vector<std::string>{});
  // --give-back-folders ends reading and drops what came before.
  StartPlan give = parse({"--wait-for", "1", "--give-back-folders", "--wait-for", "2"});
  EXPECT_TRUE(give.give_back_folders);
  EXPECT_FALSE(give.wait_for);
}

TEST(CommandLine, Numbers) {
  // 4294967295 is the largest uint32_t; one more must give no value, not wrap to 0. A leading plus
  // is accepted only with digits after it, and a space or letter rejects the whole text.
  const std::pair<const char*, std::optional<uint32_t>> cases[] = {
      {"42", 42},           {"+42", 42},          {"0", 0},   {"4294967295", 4294967295u},
      {"4294967296", {}},   {"-1", {}},           {"", {}},   {"+", {}},
      {"-", {}},            {"12a", {}},          {" 1", {}}, {"99999999999999999999", {}},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(parse_u32_argument(text), want) << text;
    EXPECT_EQ(parse({"--wait-for", text}).wait_for, want) << text;
  }
  // The value is consumed even when it doesn't parse.
  EXPECT_FALSE(parse({"--wait-for", "abc"}).folder);
}

TEST(CommandLine, ViewModes) {
  using core::ViewMode;
  // Shortened names count, in either case. Where one fits two modes the table fixes the winner:
  // "l" is List, not LargeIcons, and "t" is Tiles, so Thumbnails needs at least "th". Text running
  // past a full name matches nothing.
  const std::pair<const char*, std::optional<ViewMode>> cases[] = {
      {"", ViewMode::Details},      {"d", ViewMode::Details},          {"l", ViewMode::List},
      {"la", ViewMode::LargeIcons}, {"small", ViewMode::SmallIcons},   {"t", ViewMode::Tiles},
      {"th", ViewMode::Thumbnails}, {"THUMB", ViewMode::Thumbnails},   {"x", std::nullopt},
      {"details and more", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(parse({"--view", text}).view_mode, want) << text;
}

}  // namespace
}  // namespace orv::app
