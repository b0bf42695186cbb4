/*
 * Turns key presses and typed texts into one canonical spelling, so that combinations can be
 * compared as plain strings. key_text starts from an event and normalize_keys from text; both take
 * names from the key_names table and write modifiers in the same order. key_conflict relies on
 * that spelling when it searches the user's hotkeys, the built-in shortcuts and the fixed keys. A
 * new key name or modifier therefore has to fit both builders.
 */
#include "app/base/key_combos.h"

#include <QList>

#include "app/base/command_table.h"
#include "core/text_split.h"
#include "i18n/translate.h"
#include "core/unicode.h"
#include "sys/split.h"

namespace orv::app {
namespace {

QString ch(char16_t c) { return QString(QChar(c)); }

}  // namespace

const std::vector<KeyName>& key_names() {
  static const std::vector<KeyName> kNames = [] {
    std::vector<KeyName> n{
        {ch(u'\n'), "Enter", 13},     {ch(0x1B), "Esc", 27},       {ch(u'\t'), "Tab", 9},
        {ch(0x08), "Backspace", 8},   {ch(0x7F), "Del", 46},       {ch(0xF727), "Insert", 45},
        {ch(0xF729), "Home", 36},     {ch(0xF72B), "End", 35},     {ch(0xF72C), "PageUp", 33},
        {ch(0xF72D), "PageDown", 34}, {ch(0xF702), "Left", 37},    {ch(0xF700), "Up", 38},
        {ch(0xF703), "Right", 39},    {ch(0xF701), "Down", 40},    {ch(u' '), "Space", 32},
    };
    static constexpr std::string_view kF[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                              "F7", "F8", "F9", "F10", "F11", "F12"};
    // The function keys run in step in both columns: F1 is 0xF704 with virtual key 112, F12 is
    // 0xF70F with 123.
    for (int i = 0; i < 12; ++i) n.push_back({ch(char16_t(0xF704 + i)), kF[i], 112 + i});
    return n;
  }();
  return kNames;
}

std::optional<std::string> key_text(const QString& key, bool ctrl, bool shift, bool alt, bool win) {
  std::string name;
  // The table comes before the character test because Enter, Tab, Esc and the arrows arrive as
  // control or private-use characters, which that test refuses.
  for (const KeyName& k : key_names())
    if (k.event_text == key) {
      name = std::string(k.name);
      break;
    }
  if (name.empty()) {
    // Counted in code points, not UTF-16 units, so a character outside the basic plane, stored as
    // a surrogate pair, still counts as one.
    const auto points = key.toUcs4();
    if (points.size() != 1) return std::nullopt;
    const char32_t c = points[0];
    if (c <= 31 || (c >= 127 && c <= 159) || (c >= 0xE000 && c <= 0xF8FF)) return std::nullopt;
    name = core::to_upper_full(key.toStdString());
  }
  std::string text;
  if (ctrl) text += "Ctrl+";
  if (alt) text += "Alt+";
  if (shift) text += "Shift+";
  if (win) text += "Win+";
  return text + name;
}

std::optional<std::string> normalize_keys(std::string_view text) {
  const std::vector<std::string> parts = core::split_key_parts(text);
  // These views point into `parts`, which must outlive them.
  const std::vector<std::string_view> names(parts.begin(), parts.end());
  if (names.empty()) return std::nullopt;
  bool ctrl = false, alt = false, shift = false, win = false;
  // All parts but the last must be modifiers, in any order and letter case; a repeated one just
  // sets its flag again. With the parts "shift", "control" and "del" the result is
  // "Ctrl+Shift+Del". A lone "Ctrl" is taken as the key and fails below, being neither a key name
  // nor a single character.
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    const std::string_view p = names[i];
    if (core::equals_ignore_ascii_case(p, "ctrl") || core::equals_ignore_ascii_case(p, "control"))
      ctrl = true;
    else if (core::equals_ignore_ascii_case(p, "alt"))
      alt = true;
    else if (core::equals_ignore_ascii_case(p, "shift"))
      shift = true;
    else if (core::equals_ignore_ascii_case(p, "win"))
      win = true;
    else
      return std::nullopt;
  }
  const std::string_view last = names.back();
  std::string key;
  for (const KeyName& k : key_names())
    if (core::equals_ignore_ascii_case(k.name, last)) {
      key = std::string(k.name);
      break;
    }
  if (key.empty()) {
    if (QString::fromUtf8(last.data(), qsizetype(last.size())).toUcs4().size() != 1) return std::nullopt;
    key = core::to_upper_full(last);
  }
  std::string out;
  if (ctrl) out += "Ctrl+";
  if (alt) out += "Alt+";
  if (shift) out += "Shift+";
  if (win) out += "Win+";
  return out + key;
}

std::optional<std::string> hotkey_command(const records::Config& config, std::string_view keys,
                                          records::HotkeyScope scope) {
  return records::find_hotkey_command(config, keys, scope);
}

}  // namespace orv::app

namespace orv::app {

// Matched as they stand, so each entry needs the canonical spelling, such as "Del" and
// "Ctrl+Shift+Tab". The descriptions stay English in this static table and are translated at
// lookup, not when it is built.
const std::vector<FixedKey>& fixed_keys() {
  static const std::vector<FixedKey> keys = {
      {"F2", ORV_N("Rename in place")},
      {"F10", ORV_N("The File menu")},
      {"Alt+F", ORV_N("The File menu")},
      {"Alt+E", ORV_N("The Edit menu")},
      {"Alt+V", ORV_N("The View menu")},
      {"Alt+G", ORV_N("The Go menu")},
      {"Alt+T", ORV_N("The Tools menu")},
      {"Alt+H", ORV_N("The Help menu")},
      {"Del", ORV_N("Delete")},
      {"Shift+Del", ORV_N("Delete for good")},
      {"Enter", ORV_N("Open")},
      {"Backspace", ORV_N("Back (or Up: Preferences > Navigation)")},
      {"Ctrl+Tab", ORV_N("Switch tabs")},
      {"Ctrl+Shift+Tab", ORV_N("Switch tabs")},
      {"Ctrl+L", ORV_N("Type a path")},
      {"Ctrl+D", ORV_N("Add to Favorites")},
      {"Ctrl+Shift+T", ORV_N("Reopen a closed tab")},
      {"Ctrl+Space", ORV_N("Toggle the selection")},
      {"Insert", ORV_N("Toggle the selection and move on")},
      {"Tab", ORV_N("The other display")},
      {"Esc", ORV_N("Close or cancel")},
      {"Up", ORV_N("Move the focus")},
      {"Down", ORV_N("Move the focus")},
      {"Left", ORV_N("Move the focus")},
      {"Right", ORV_N("Move the focus")},
      {"Home", ORV_N("First item")},
      {"End", ORV_N("Last item")},
      {"PageUp", ORV_N("A page up")},
      {"PageDown", ORV_N("A page down")},
  };
  return keys;
}

std::optional<std::string> key_conflict(const records::Config& config, std::string_view keys,
                                        records::HotkeyScope scope, std::string_view command) {
  // `keys` must already be canonical, as the comparison is exact. Hotkeys of `command` itself
  // don't count, so assigning the same keys to it again is no conflict.
  for (const records::Hotkey& h : config.hotkeys)
    if (h.keys == keys && h.scope == scope && h.command != command) return command_menu_text(config, h.command);
  if (scope != records::HotkeyScope::Window) return std::nullopt;
  for (const CommandDef& def : COMMANDS) {
    if (def.id == command || def.shortcut.empty()) continue;
    // A shortcut that can't be normalized gives an empty optional, which equals no text and so
    // never conflicts.
    if (normalize_keys(def.shortcut) == keys) return std::string(i18n::tr(def.menu_text));
  }
  for (const FixedKey& k : fixed_keys())
    if (k.keys == keys) return std::string(i18n::tr(k.description));
  return std::nullopt;
}

}  // namespace orv::app
