// Keys that reach the program while another program has the keyboard: the one
// that opens a window (Win+Shift+E, else Win+Alt+E, else Ctrl+Alt+E) and the
// user's hotkeys of the scope "Anywhere". They run on the UI thread.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/command_table.h"
#include "records/customize.h"

namespace orv::app {

struct OpenHotkeyCandidate {
  uint32_t modifiers = 0;  // shell MOD_* bits
  uint32_t virtual_key = 0;
  std::string_view label;
};
// The open-a-window keys in the order they are tried.
const std::vector<OpenHotkeyCandidate>& open_hotkey_candidates();

// Registers the first candidate the display accepts with the open-a-window
// action; the index of that candidate, none when every one was refused.
std::optional<size_t> register_open_hotkey(const std::vector<OpenHotkeyCandidate>& candidates);

// The modifiers and key code of a keys text as the global registration reads
// it: modifier names compared exactly, the last part a named key, a letter or
// digit, or a punctuation or keypad character as a US keyboard types it
// (Shift added where that keyboard needs it: "Ctrl+#" is Ctrl+Shift+3); none
// when the text names no key of that keyboard.
struct GlobalKeys {
  uint32_t modifiers = 0;
  uint32_t virtual_key = 0;
};
std::optional<GlobalKeys> global_keys_of(std::string_view keys);

// Registers the customization's global hotkeys anew (the earlier ones are
// released first); the keys texts the display refused or that name no key
// that can be grabbed, in their order.
std::vector<std::string> register_global_hotkeys(const records::Config& config);
// The same with the cached customization.
std::vector<std::string> register_global_hotkeys();

// At start with hotkeys enabled: the open-a-window key, then the user's keys;
// a warning notice names the keys other programs hold.
void start_global_hotkeys();
// The customization's hotkeys changed: once started, the global ones are
// registered again, so an old combination is free at once.
void global_hotkeys_changed();

}  // namespace orv::app
