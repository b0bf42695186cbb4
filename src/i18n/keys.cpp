/*
 * Converts key combinations between the stored names and the words of the current UI language, in
 * both directions. Each conversion builds the word table anew with key_words, so it follows the
 * language set at that moment. shown_keys splits the text into alternatives and each alternative
 * into parts; stored_keys splits at "+" only. A part that matches no row passes through as it is,
 * which is how characters and function keys survive.
 */
#include "i18n/keys.h"

#include <array>
#include <utility>

#include "i18n/translate.h"

namespace orv::i18n {
namespace {

// The stored names and their words in the current language. Each is a
// literal of its own, so that the catalogs hold it (context "key").
std::array<std::pair<std::string_view, std::string>, 19> key_words() {
  return {{
      {"Ctrl", translate("key", "Ctrl")},
      {"Shift", translate("key", "Shift")},
      {"Alt", translate("key", "Alt")},
      {"Win", translate("key", "Win")},
      {"Enter", translate("key", "Enter")},
      {"Esc", translate("key", "Esc")},
      {"Tab", translate("key", "Tab")},
      {"Backspace", translate("key", "Backspace")},
      {"Del", translate("key", "Del")},
      {"Insert", translate("key", "Insert")},
      {"Home", translate("key", "Home")},
      {"End", translate("key", "End")},
      {"PageUp", translate("key", "PageUp")},
      {"PageDown", translate("key", "PageDown")},
      {"Left", translate("key", "Left")},
      {"Up", translate("key", "Up")},
      {"Right", translate("key", "Right")},
      {"Down", translate("key", "Down")},
      {"Space", translate("key", "Space")},
  }};
}

// The parts of one combination: "Ctrl++" is Ctrl and the key "+".
template <class F>
std::string each_part(std::string_view combo, F&& part) {
  std::string out;
  size_t at = 0;
  while (at < combo.size()) {
    // The search starts one past the part's first character, so a "+" in that place is the key
    // itself. In "Ctrl++" the first part ends at 4, and the next one, starting at 5, is "+".
    size_t plus = combo.find('+', at + 1);
    if (plus == std::string_view::npos) plus = combo.size();
    if (!out.empty()) out += '+';
    out += part(combo.substr(at, plus - at));
    at = plus + 1;
  }
  return out;
}

// The alternatives of a text: "Ctrl+Tab / Ctrl+PageDown".
template <class F>
std::string each_combo(std::string_view keys, F&& combo) {
  std::string out;
  for (;;) {
    const size_t cut = keys.find(" / ");
    out += combo(keys.substr(0, cut));
    if (cut == std::string_view::npos) return out;
    out += " / ";
    keys.remove_prefix(cut + 3);
  }
}

// Folds ASCII letters only; the bytes of any other character, such as an umlaut, have to match
// exactly.
bool same_ignoring_case(std::string_view a, std::string_view b) {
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

std::string shown_keys(std::string_view keys) {
  // In English the stored form is shown unchanged, so the table needn't be built.
  if (current_language() == "en") return std::string(keys);
  const auto words = key_words();
  return each_combo(keys, [&](std::string_view combo) {
    return each_part(combo, [&](std::string_view name) {
      for (const auto& [stored, word] : words)
        if (stored == name) return word;
      return std::string(name);
    });
  });
}

std::string stored_keys(std::string_view shown) {
  const auto words = key_words();
  return each_part(shown, [&](std::string_view part) {
    // The part's own spaces stay around it.
    const size_t first = part.find_first_not_of(' ');
    // A part of nothing but spaces has no name to look up, and substr would throw on the npos
    // position.
    if (first == std::string_view::npos) return std::string(part);
    const size_t last = part.find_last_not_of(' ');
    const std::string_view name = part.substr(first, last - first + 1);
    for (const auto& [stored, word] : words)
      if (same_ignoring_case(name, word))
        return std::string(part.substr(0, first)) + std::string(stored) + std::string(part.substr(last + 1));
    return std::string(part);
  });
}

}  // namespace orv::i18n
