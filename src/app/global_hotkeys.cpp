/*
 * Registers two sorts of system-wide keys: one built-in combination that opens a window, and the
 * user's own hotkeys of global scope, which run a command in the first window. At start both are
 * registered and refused user keys are put in a notice; when the hotkeys change, only the user's
 * are registered again. Key texts are first parsed into modifiers and a virtual key, and a text
 * that can't be parsed counts as refused, just like a key the system turns down.
 */
#include "app/global_hotkeys.h"

#include <cstdio>

#include "app/base/customization.h"
#include "app/base/key_combos.h"
#include "app/base/notices.h"
#include "app/base/prefs.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/hotkeys.h"
#include "sys/split.h"

namespace orv::app {
namespace {

constexpr uint32_t kKeyE = 69;

bool g_started = false;  // the UI thread registered the keys at start

// Opens a window on the folder the first window shows (its first display's
// current tab), or with the start-up defaults when there is none.
void open_window_from_anywhere() {
  // Stays empty when there is no window, or the first one has no display or no current tab.
  std::optional<std::string> folder;
  const auto windows = all_windows();
  if (!windows.empty()) {
    WindowState& first = *windows.front();
    save_session(first);
    if (!first.displays.empty())
      if (TabRef tab = display_active_tab(first, 0)) folder = tab->location.text();
  }
  if (auto opened = open_window(std::nullopt, folder, std::nullopt, std::nullopt)) bring_to_front(**opened);
}

// Runs a command in the first window, brought to the front first.
void run_command_from_anywhere(const std::string& command) {
  const auto windows = all_windows();
  // Without a window there is nothing to run the command in, so the key press does nothing.
  if (windows.empty()) return;
  WindowRef first = windows.front();
  bring_to_front(*first);
  run_command(*first, command);
}

}  // namespace

const std::vector<OpenHotkeyCandidate>& open_hotkey_candidates() {
  static const std::vector<OpenHotkeyCandidate> kCandidates{
      {shell::MOD_WIN | shell::MOD_SHIFT, kKeyE, "Win+Shift+E"},
      {shell::MOD_WIN | shell::MOD_ALT, kKeyE, "Win+Alt+E"},
      {shell::MOD_CONTROL | shell::MOD_ALT, kKeyE, "Ctrl+Alt+E"},
  };
  return kCandidates;
}

// Tries the candidates in order and stops at the first one accepted, so at most one is held. The
// result is its index: 1 means that the first was refused and the second taken. MOD_NOREPEAT keeps
// a held key from opening window after window.
std::optional<size_t> register_open_hotkey(const std::vector<OpenHotkeyCandidate>& candidates) {
  for (size_t i = 0; i < candidates.size(); ++i) {
    const auto& c = candidates[i];
    if (shell::register_hotkey(c.modifiers | shell::MOD_NOREPEAT, c.virtual_key, open_window_from_anywhere)) return i;
  }
  return std::nullopt;
}

namespace {

// The key (a virtual-key code) that types a character on a US keyboard, and
// whether Shift is held for it. "*" and "+" without Shift are the keypad's
// keys: a key press on the main keyboard's ones is recorded with Shift.
struct CharacterKey {
  char c;
  uint32_t virtual_key;
  bool shift;
};
constexpr CharacterKey kCharacterKeys[] = {
    {';', 0xBA, false}, {'=', 0xBB, false}, {',', 0xBC, false}, {'-', 0xBD, false}, {'.', 0xBE, false},
    {'/', 0xBF, false}, {'`', 0xC0, false}, {'[', 0xDB, false}, {'\\', 0xDC, false}, {']', 0xDD, false},
    {'\'', 0xDE, false}, {':', 0xBA, true},  {'<', 0xBC, true},  {'_', 0xBD, true},  {'>', 0xBE, true},
    {'?', 0xBF, true},  {'~', 0xC0, true},  {'{', 0xDB, true},  {'|', 0xDC, true},  {'}', 0xDD, true},
    {'"', 0xDE, true},  {'!', '1', true},   {'@', '2', true},   {'#', '3', true},   {'$', '4', true},
    {'%', '5', true},   {'^', '6', true},   {'&', '7', true},   {'(', '9', true},   {')', '0', true},
    {'*', 0x6A, false}, {'+', 0x6B, false},
};

}  // namespace

// Splits the text at its last plus: "Ctrl+Shift+A" gives the key "A" and the modifiers
// "Ctrl+Shift". The key is then looked up as a named key, a letter or digit, and last a
// punctuation character.
std::optional<GlobalKeys> global_keys_of(std::string_view keys) {
  // "Ctrl++": the last part is the plus key itself.
  std::string_view key;
  std::string_view modifiers;
  if (keys == "+" || keys.ends_with("++")) {
    key = "+";
    // Cuts off the separator and the plus key: "Ctrl++" has 6 characters and keeps the first 4,
    // "Ctrl". For a lone "+" the minimum is 1, which leaves no modifiers and keeps the subtraction
    // from wrapping below zero.
    modifiers = keys.substr(0, keys.size() - std::min<size_t>(keys.size(), 2));
  } else {
    const size_t plus = keys.rfind('+');
    key = plus == std::string_view::npos ? keys : keys.substr(plus + 1);
    modifiers = plus == std::string_view::npos ? std::string_view() : keys.substr(0, plus);
  }
  // An empty text ends here, and so does one with nothing after its last plus, such as "Ctrl+".
  if (key.empty()) return std::nullopt;
  GlobalKeys out;
  for (std::string_view part : sys::split(modifiers, '+')) {
    if (part == "Alt") out.modifiers |= shell::MOD_ALT;
    else if (part == "Ctrl") out.modifiers |= shell::MOD_CONTROL;
    else if (part == "Shift") out.modifiers |= shell::MOD_SHIFT;
    else if (part == "Win") out.modifiers |= shell::MOD_WIN;
  }
  for (const KeyName& k : key_names())
    if (k.name == key) {
      out.virtual_key = uint32_t(k.virtual_key);
      return out;
    }
  if (key.size() != 1) return std::nullopt;
  const char c = key.front();
  if (c >= 'a' && c <= 'z') {
    // The virtual-key codes of letters equal their upper-case ASCII codes, so "a" and "A" both
    // give 65.
    out.virtual_key = uint32_t(c - 'a' + 'A');
    return out;
  }
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    out.virtual_key = uint32_t(c);
    return out;
  }
  // With Shift named, these two mean the main keyboard's keys: "Shift+*" becomes Shift with the 8
  // key. This must come before the table, which would give the keypad's key.
  if (out.modifiers & shell::MOD_SHIFT) {
    if (c == '*') out.virtual_key = '8';
    if (c == '+') out.virtual_key = 0xBB;
    if (out.virtual_key) return out;
  }
  for (const CharacterKey& k : kCharacterKeys)
    if (k.c == c) {
      out.virtual_key = k.virtual_key;
      // The character itself can imply Shift: "Ctrl+?" becomes Ctrl and Shift with key 0xBF.
      if (k.shift) out.modifiers |= shell::MOD_SHIFT;
      return out;
    }
  return std::nullopt;
}

std::vector<std::string> register_global_hotkeys(const records::Config& config) {
  std::vector<std::string> texts;  // every global hotkey, in order
  std::vector<bool> refused;
  std::vector<shell::GlobalHotkey> keys;
  // Needed because unparsed texts are never handed on. If the second of three texts fails to
  // parse, this holds 0 and 2, and a refusal of key 1 is traced back to text 2.
  std::vector<size_t> key_text;  // the index in texts of each key handed on
  for (const records::Hotkey& h : config.hotkeys) {
    if (h.scope != records::HotkeyScope::Global) continue;
    texts.push_back(h.keys);
    refused.push_back(false);
    auto parsed = global_keys_of(h.keys);
    if (!parsed) {
      // No key of the keyboard has that text: it can't be grabbed either.
      refused.back() = true;
      continue;
    }
    // The command is copied into the callback, which outlives the config reference.
    keys.push_back(shell::GlobalHotkey{parsed->modifiers | shell::MOD_NOREPEAT, parsed->virtual_key,
                                       [command = h.command] { run_command_from_anywhere(command); }});
    key_text.push_back(texts.size() - 1);
  }
  std::vector<uint32_t> reasons;
  std::vector<bool> unavailable(texts.size(), false);
  const std::vector<size_t> refused_keys = shell::register_global_hotkeys(std::move(keys), &reasons);
  for (size_t n = 0; n < refused_keys.size(); ++n) {
    refused[key_text[refused_keys[n]]] = true;
    // The reasons may be fewer than the refusals, hence the bounds check. This code marks a key as
    // unavailable, apart from one refused for another reason.
    if (n < reasons.size() && reasons[n] == sys::ERROR_NOT_SUPPORTED) unavailable[key_text[refused_keys[n]]] = true;
  }
  std::vector<std::string> out;
  std::vector<RefusedHotkey> why;
  for (size_t i = 0; i < texts.size(); ++i)
    if (refused[i]) {
      out.push_back(texts[i]);
      why.push_back({texts[i], unavailable[i]});
    }
  // Called even with an empty list, so that a registration without refusals is reported too.
  set_refused_global_hotkeys(std::move(why));
  return out;
}

std::vector<std::string> register_global_hotkeys() { return register_global_hotkeys(customize_config()); }

void start_global_hotkeys() {
  // With the preference off, g_started stays false, and later hotkey changes register nothing
  // either.
  if (!pref(kHotkeyEnabled)) return;
  // The flag guards the listener, so a second start does not add it twice.
  if (!g_started) add_hotkeys_listener(global_hotkeys_changed);
  g_started = true;
  (void)register_open_hotkey(open_hotkey_candidates());
  const auto refused = register_global_hotkeys();
  if (refused.empty()) return;
  std::string joined;
  for (const auto& k : refused) joined += (joined.empty() ? "" : ", ") + k;
  add_start_notice(StartNotice{NoticeKind::Warning, std::string(i18n::tr("Some of your hotkeys belong to other programs")),
                               i18n::fill_placeholders(i18n::tr("The desktop won't pass on {0}."), {joined})});
}

// Later refusals go to stderr only; the start notice belongs to start_global_hotkeys.
void global_hotkeys_changed() {
  if (!g_started) return;
  if (auto refused = register_global_hotkeys(); !refused.empty()) {
    std::string joined;
    for (const auto& k : refused) joined += (joined.empty() ? "" : ", ") + k;
    std::fprintf(stderr, "hotkeys held by other programs: %s\n", joined.c_str());
  }
}

}  // namespace orv::app
