// Key-combination texts ("Ctrl+Alt+K", "Shift+Del", "F5"): made from a key
// press, read back from a typed or stored text, and looked up among the
// user's hotkeys.
#pragma once
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/customize.h"

namespace orv::app {

struct KeyName {
  QString event_text;  // the key text the UI passes for it
  std::string_view name;
  int virtual_key = 0;
};
// The named keys: Enter, Esc, Tab, Backspace, Del, Insert, Home, End, PageUp,
// PageDown, Left, Up, Right, Down, Space, F1 to F12.
const std::vector<KeyName>& key_names();

// The combination's text: modifiers in the order Ctrl, Alt, Shift, Win, then
// the key's name or its one character in upper case; none for a key that
// can't be named (a modifier alone, a key without text).
std::optional<std::string> key_text(const QString& key, bool ctrl, bool shift, bool alt, bool win = false);

// A typed or stored combination in that form, or none when it isn't one.
std::optional<std::string> normalize_keys(std::string_view text);

// The command of the user's first hotkey with exactly these keys in the scope.
std::optional<std::string> hotkey_command(const records::Config& config, std::string_view keys,
                                          records::HotkeyScope scope);

}  // namespace orv::app

namespace orv::app {

// A key the window's key handling answers itself, outside the command table,
// and what it does (English, translated where shown).
struct FixedKey {
  std::string_view keys;
  std::string_view description;
};
// The 29 fixed keys of the file list, in order.
const std::vector<FixedKey>& fixed_keys();

// What already answers these keys in the scope for another command than
// `command`, translated: another of the user's hotkeys there; in the file
// list also a built-in command's shortcut and the fixed keys. None when free.
std::optional<std::string> key_conflict(const records::Config& config, std::string_view keys,
                                        records::HotkeyScope scope, std::string_view command);

}  // namespace orv::app
