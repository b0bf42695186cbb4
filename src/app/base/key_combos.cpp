#include "app/base/key_combos.h"

#include <QList>

#include "core/text_split.h"
#include "core/unicode.h"
#include "sys/split.h"

namespace orv::app {
namespace {

QString ch(char16_t c) { return QString(QChar(c)); }

bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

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
    for (int i = 0; i < 12; ++i) n.push_back({ch(char16_t(0xF704 + i)), kF[i], 112 + i});
    return n;
  }();
  return kNames;
}

std::optional<std::string> key_text(const QString& key, bool ctrl, bool shift, bool alt, bool win) {
  std::string name;
  for (const KeyName& k : key_names())
    if (k.event_text == key) {
      name = std::string(k.name);
      break;
    }
  if (name.empty()) {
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
  const std::vector<std::string_view> names(parts.begin(), parts.end());
  if (names.empty()) return std::nullopt;
  bool ctrl = false, alt = false, shift = false, win = false;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    const std::string_view p = names[i];
    if (ascii_equal_ignoring_case(p, "ctrl") || ascii_equal_ignoring_case(p, "control"))
      ctrl = true;
    else if (ascii_equal_ignoring_case(p, "alt"))
      alt = true;
    else if (ascii_equal_ignoring_case(p, "shift"))
      shift = true;
    else if (ascii_equal_ignoring_case(p, "win"))
      win = true;
    else
      return std::nullopt;
  }
  const std::string_view last = names.back();
  std::string key;
  for (const KeyName& k : key_names())
    if (ascii_equal_ignoring_case(k.name, last)) {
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
