// The user's preferences: the fixed table of every preference (key, kind,
// default, texts), the UI thread's cache of their values, and the typed
// reads and writes through it. Reads never touch the store; a stored value of
// the wrong type reads as the row's default.
#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/store.h"

namespace orv::app {

enum class PrefKind : uint8_t { Bool = 0, Choice = 1, Text = 2 };

// What a saved change of a setting sets off, besides the reads that follow
// every save (the dialog acts on it for each row that changed).
enum class PrefEffect : uint8_t {
  None = 0,
  Theme,           // the windows show the theme chosen, already while it is only picked
  Language,        // another interface language: its restart is offered
  FolderTakeover,  // folders open here, or go back to the desktop's file manager
};

// A setting, named by its constant below: the stored key, the form of its
// value and its default. Only these are read and written (pref, set_pref,
// save_pref), so a misspelt key or a value of another form doesn't build.
// The keys and the values' forms are stored as they are: never change them.
struct BoolPref {
  std::string_view key;
  bool default_value;
  PrefEffect effect;
  constexpr explicit BoolPref(std::string_view k, bool d, PrefEffect e = PrefEffect::None)
      : key(k), default_value(d), effect(e) {}
};
struct ChoicePref {  // an index into the row's choices
  std::string_view key;
  uint64_t default_value;
  PrefEffect effect;
  constexpr explicit ChoicePref(std::string_view k, uint64_t d, PrefEffect e = PrefEffect::None)
      : key(k), default_value(d), effect(e) {}
};
struct TextPref {
  std::string_view key;
  std::string_view default_value;
  PrefEffect effect;
  constexpr explicit TextPref(std::string_view k, std::string_view d, PrefEffect e = PrefEffect::None)
      : key(k), default_value(d), effect(e) {}
};

// Every setting; the table (preferences()) gives each its texts and page.
inline constexpr BoolPref kStartupRestore{"startup.restore", true};
inline constexpr BoolPref kExplorerReplace{"explorer.replace", false, PrefEffect::FolderTakeover};
inline constexpr BoolPref kUpdatesAuto{"updates.auto", true};
inline constexpr BoolPref kTipsShow{"tips.show", true};
inline constexpr BoolPref kHotkeyEnabled{"hotkey.enabled", true};
inline constexpr BoolPref kBarFavorites{"bar.favorites", true};
inline constexpr BoolPref kBarTabs{"bar.tabs", true};
inline constexpr BoolPref kBarAddress{"bar.address", true};
inline constexpr BoolPref kBarDrives{"bar.drives", true};
inline constexpr BoolPref kTipsItems{"tips.items", true};
inline constexpr ChoicePref kKeysBackspace{"keys.backspace", 0};
inline constexpr BoolPref kSizesAuto{"sizes.auto", true};
inline constexpr BoolPref kFormatsRemember{"formats.remember", false};
inline constexpr BoolPref kThumbsFill{"thumbs.fill", false};
inline constexpr BoolPref kIconsOverlays{"icons.overlays", true};
inline constexpr ChoicePref kThemeMode{"theme.mode", 0, PrefEffect::Theme};
inline constexpr BoolPref kJobsBar{"jobs.bar", true};
inline constexpr ChoicePref kFtpConnections{"ftp.connections", 3};
inline constexpr BoolPref kFtpKeepalive{"ftp.keepalive", true};
inline constexpr ChoicePref kFtpKeepaliveEvery{"ftp.keepalive.every", 1};
inline constexpr BoolPref kConfirmRecycle{"confirm.recycle", true};
inline constexpr BoolPref kConfirmEach{"confirm.each", false};
inline constexpr TextPref kHideAlways{"hide.always", ""};
inline constexpr BoolPref kZipBrowse{"zip.browse", true};
inline constexpr ChoicePref kZipLevel{"zip.level", 2};
inline constexpr BoolPref kFindSubfolders{"find.subfolders", true};
inline constexpr ChoicePref kRenameSelect{"rename.select", 0};
inline constexpr BoolPref kFindEverything{"find.everything", true};
inline constexpr BoolPref kPowertoysPeek{"powertoys.peek", true};
inline constexpr BoolPref kPowertoysPreview{"powertoys.preview", true};
inline constexpr BoolPref kPowertoysNewplus{"powertoys.newplus", true};
inline constexpr ChoicePref kUiLanguage{"ui.language", 0, PrefEffect::Language};

struct PrefDef {
  PrefKind kind;
  std::string_view key;
  bool default_bool = false;      // Bool rows
  uint64_t default_choice = 0;    // Choice rows
  std::string_view default_text;  // Text rows
  std::vector<std::string_view> choices;  // Choice rows, in display order
  std::string_view heading;
  std::string_view label;
  std::string_view description;
  uint32_t section = 0;  // index into PREF_SECTIONS
  PrefEffect effect = PrefEffect::None;
};

struct PrefSection {
  std::string_view name;
  uint32_t level = 0;  // 0 a page, 1 a sub-page of the nearest page above
  // False: its settings are kept, with nothing behind them here; the
  // dialog, its search and the palette don't offer them (such sections come
  // last, so that the pages keep their places).
  bool offered = true;
};

// Whether the dialog offers the rows of that section.
bool pref_section_offered(uint32_t section);

const std::vector<PrefDef>& preferences();
const std::array<PrefSection, 16>& pref_sections();
// The row of a key (exact, case-sensitive), or null.
const PrefDef* find_pref(std::string_view key);

// Fills the cache from the store: one value per row, the stored value when
// its form fits the row (a boolean for a yes/no row, anything but a boolean
// for the others), else the default.
void fill_pref_cache(const store::Store& store);
// The cached value, or none (before the first fill, or for a key that is no
// preference).
std::optional<nlohmann::json> cached_pref_value(std::string_view key);

// The cached value; the default before the first fill or when the stored
// value has another form.
bool pref(const BoolPref& setting);
uint64_t pref(const ChoicePref& setting);
std::string pref(const TextPref& setting);

// Write the store (a failure is dropped) and the cache. A yes/no takes a
// bool, a choice an integer index (not a bool).
void set_pref_value(const BoolPref& setting, bool value);
void set_pref_value(const ChoicePref& setting, uint64_t index);
template <std::same_as<bool> B>
void set_pref(const BoolPref& setting, B value) {
  set_pref_value(setting, value);
}
template <std::integral I>
  requires(!std::same_as<I, bool>)
void set_pref(const ChoicePref& setting, I index) {
  set_pref_value(setting, uint64_t(index));
}
// Writes the store, then the cache only when the store took the value: a
// refused write leaves the preference as it was and gives the store's error.
store::StoreStatus save_pref(const BoolPref& setting, bool value);

// Fills the cache again from the UI thread's store and hands the chosen
// number of server connections (kFtpConnections + 1) to the job engine.
void reload_preferences();

// Whether the row matches the preferences' search text (trimmed, lower-cased;
// empty matches every row).
bool pref_matches_search(const PrefDef& pref, std::string_view search);
// A page's title: its name, or for a sub-page "Page › Sub-page", translated.
std::string section_title(uint32_t index);
// The 16 pages with their titles, in table order.
std::vector<std::pair<uint32_t, std::string>> preference_pages();

}  // namespace orv::app
