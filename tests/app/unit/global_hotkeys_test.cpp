// Keys registered for the whole desktop: how a keys text becomes modifiers
// and a key code, what the command filter of the hotkey editor matches, and
// which keys a registration reports as refused.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/base/command_ids.h"
#include "app/base/command_table.h"
#include "app/global_hotkeys.h"
#include "i18n/translate.h"
#include "shell/hotkeys.h"

namespace orv::app {
namespace {

TEST(GlobalHotkeys, KeysTextsBecomeModifiersAndKeyCodes) {
  struct Case {
    const char* keys;
    bool usable;
    uint32_t modifiers;
    uint32_t key;
  } cases[] = {
      {"Ctrl+Alt+K", true, 3, 75},
      {"Win+F5", true, 8, 116},
      {"Shift+7", true, 4, 55},
      {"ctrl+K", true, 0, 75},  // modifier names are exact: K alone
      {"Win+Shift+e", true, 12, 69},
      {"Ctrl+Shift+Del", true, 6, 46},
      {"Alt+PageDown", true, 1, 34},
      {"Ctrl+", false, 0, 0},
      {"Ctrl+é", false, 0, 0},
      {"", false, 0, 0},
      // Punctuation as a US keyboard types it: Shift is added where it needs it.
      {"Ctrl+Alt+;", true, 3, 0xBA},
      {"Ctrl+,", true, 2, 0xBC},
      {"Ctrl+Shift+:", true, 6, 0xBA},
      {"Ctrl+#", true, 6, '3'},
      {"Alt+\\", true, 1, 0xDC},
      {"Win+'", true, 8, 0xDE},
      {"Ctrl+=", true, 2, 0xBB},
      {"Ctrl+SS", false, 0, 0},  // one key is one character
      // "*" and "+" alone are the keypad's; with Shift the main keyboard's.
      {"Ctrl+*", true, 2, 0x6A},
      {"Ctrl++", true, 2, 0x6B},
      {"+", true, 0, 0x6B},
      {"Ctrl+Shift+*", true, 6, '8'},
      {"Ctrl+Shift++", true, 6, 0xBB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto got = global_keys_of(c.keys);
    ASSERT_EQ(got.has_value(), c.usable);
    if (!got) continue;
    EXPECT_EQ(got->modifiers, c.modifiers);
    EXPECT_EQ(got->virtual_key, c.key);
  }
}

TEST(GlobalHotkeys, TheOpenWindowKeysInTheirOrder) {
  const auto& c = open_hotkey_candidates();
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0].label, "Win+Shift+E");
  EXPECT_EQ(c[0].modifiers, shell::MOD_WIN | shell::MOD_SHIFT);
  EXPECT_EQ(c[1].label, "Win+Alt+E");
  EXPECT_EQ(c[2].label, "Ctrl+Alt+E");
  for (const auto& k : c) EXPECT_EQ(k.virtual_key, 69u);
}

TEST(GlobalHotkeys, CommandFilterMatchesTheTranslatedMenuText) {
  i18n::set_language("en");
  EXPECT_TRUE(command_matches_filter("", *find_command(cmd::kDelete)));
  EXPECT_TRUE(command_matches_filter("copy", *find_command(cmd::kCopy)));
  EXPECT_TRUE(command_matches_filter("copy", *find_command(cmd::kCopyOther)));
  EXPECT_FALSE(command_matches_filter("copy", *find_command(cmd::kDelete)));
  EXPECT_FALSE(command_matches_filter("Copy", *find_command(cmd::kCopy)));  // the caller lower-cases the filter
  // In German the filter is held against the German text, not the English one.
  i18n::set_language("de");
  std::string german = i18n::translate("", find_command(cmd::kDelete)->menu_text);
  for (char& ch : german) ch = char(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  EXPECT_TRUE(command_matches_filter(german, *find_command(cmd::kDelete)));
  EXPECT_FALSE(command_matches_filter("delete", *find_command(cmd::kDelete)));
  i18n::set_language("en");
}

TEST(GlobalHotkeys, WithoutADisplayEveryKeyIsReportedInOrder) {
  // No X display here: the desktop refuses every key; keys that name no key
  // are refused too, in their place.
  const char* saved = std::getenv("DISPLAY");
  std::string keep = saved ? saved : "";
  unsetenv("DISPLAY");
  records::Config config;
  config.hotkeys = {{"Ctrl+Alt+K", "select.all", records::HotkeyScope::Global},
                    {"Ctrl+K", "copy", records::HotkeyScope::Window},
                    {"Ctrl+", "copy", records::HotkeyScope::Global},
                    {"Win+F5", "refresh", records::HotkeyScope::Global}};
  const auto refused = register_global_hotkeys(config);
  if (saved) setenv("DISPLAY", keep.c_str(), 1);
  EXPECT_EQ(refused, (std::vector<std::string>{"Ctrl+Alt+K", "Ctrl+", "Win+F5"}));
  EXPECT_TRUE(register_global_hotkeys(records::Config{}).empty());
}

}  // namespace
}  // namespace orv::app
