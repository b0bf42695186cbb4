#include "app/global_hotkeys.h"

#include <cstdio>

#include "app/customization.h"
#include "app/key_combos.h"
#include "app/notices.h"
#include "app/prefs.h"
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
  std::optional<std::string> folder;
  const auto windows = all_windows();
  if (!windows.empty()) {
    WindowState& first = *windows.front();
    save_session(first);
    if (!first.displays.empty())
      if (TabRef tab = pane_active_tab(first, 0)) folder = tab->location;
  }
  if (auto opened = open_window(std::nullopt, folder, std::nullopt, std::nullopt)) bring_to_front(**opened);
}

// Runs a command in the first window, brought to the front first.
void run_command_from_anywhere(const std::string& command) {
  const auto windows = all_windows();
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

std::optional<size_t> register_open_hotkey(const std::vector<OpenHotkeyCandidate>& candidates) {
  for (size_t i = 0; i < candidates.size(); ++i) {
    const auto& c = candidates[i];
    if (shell::register_hotkey(c.modifiers | shell::MOD_NOREPEAT, c.virtual_key, open_window_from_anywhere)) return i;
  }
  return std::nullopt;
}

std::optional<GlobalKeys> global_keys_of(std::string_view keys) {
  const auto parts = sys::split(keys, '+');
  if (parts.empty()) return std::nullopt;
  GlobalKeys out;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i] == "Alt") out.modifiers |= shell::MOD_ALT;
    else if (parts[i] == "Ctrl") out.modifiers |= shell::MOD_CONTROL;
    else if (parts[i] == "Shift") out.modifiers |= shell::MOD_SHIFT;
    else if (parts[i] == "Win") out.modifiers |= shell::MOD_WIN;
  }
  const std::string_view key = parts.back();
  if (key.empty()) return std::nullopt;
  for (const KeyName& k : key_names())
    if (k.name == key) {
      out.virtual_key = uint32_t(k.virtual_key);
      return out;
    }
  const char c = key.front();
  if (c >= 'a' && c <= 'z') out.virtual_key = uint32_t(c - 'a' + 'A');
  else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out.virtual_key = uint32_t(c);
  else return std::nullopt;
  return out;
}

std::vector<std::string> register_global_hotkeys(const records::Config& config) {
  std::vector<shell::GlobalHotkey> keys;
  std::vector<std::string> texts;
  for (const records::Hotkey& h : config.hotkeys) {
    if (h.scope != records::HotkeyScope::Global) continue;
    auto parsed = global_keys_of(h.keys);
    if (!parsed) continue;
    keys.push_back(shell::GlobalHotkey{parsed->modifiers | shell::MOD_NOREPEAT, parsed->virtual_key,
                                       [command = h.command] { run_command_from_anywhere(command); }});
    texts.push_back(h.keys);
  }
  std::vector<std::string> refused;
  for (size_t i : shell::register_global_hotkeys(std::move(keys))) refused.push_back(texts[i]);
  return refused;
}

std::vector<std::string> register_global_hotkeys() { return register_global_hotkeys(customize_config()); }

void start_global_hotkeys() {
  if (!pref_bool("hotkey.enabled")) return;
  g_started = true;
  (void)register_open_hotkey(open_hotkey_candidates());
  const auto refused = register_global_hotkeys();
  if (refused.empty()) return;
  std::string joined;
  for (const auto& k : refused) joined += (joined.empty() ? "" : ", ") + k;
  add_start_notice(StartNotice{NoticeKind::Warning, std::string(i18n::tr("Some of your hotkeys belong to other programs")),
                               i18n::fill_placeholders(i18n::tr("Windows won't pass on {0}."), {joined})});
}

void global_hotkeys_changed() {
  if (!g_started) return;
  if (auto refused = register_global_hotkeys(); !refused.empty()) {
    std::string joined;
    for (const auto& k : refused) joined += (joined.empty() ? "" : ", ") + k;
    std::fprintf(stderr, "hotkeys held by other programs: %s\n", joined.c_str());
  }
}

bool command_matches_filter(std::string_view filter, const CommandDef& command) {
  if (filter.empty()) return true;
  const std::string text = core::to_lower_full(i18n::translate("", command.menu_text));
  return text.find(filter) != std::string::npos;
}

}  // namespace orv::app
