// The user's preferences: the fixed table of every preference (key, kind,
// default, texts), the UI thread's cache of their values, and the typed
// reads and writes through it. Reads never touch the store; a stored value of
// the wrong type reads as the row's default.
#pragma once
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/store.h"

namespace orv::app {

enum class PrefKind : uint8_t { Bool = 0, Choice = 1, Text = 2 };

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

bool pref_bool(std::string_view key);
uint64_t pref_choice(std::string_view key);
std::string pref_text(std::string_view key);

// Write the store (a failure is dropped) and the cache; keys that are no
// preference are ignored.
void set_pref_bool(std::string_view key, bool value);
// Writes the store, then the cache only when the store took the value: a
// refused write leaves the preference as it was and gives the store's error.
store::StoreStatus save_pref_bool(std::string_view key, bool value);
void set_pref_choice(std::string_view key, uint64_t index);

// Fills the cache again from the UI thread's store and hands the chosen
// number of server connections ("ftp.connections" + 1) to the job engine.
void reload_preferences();

// Whether the row matches the preferences' search text (trimmed, lower-cased;
// empty matches every row).
bool pref_matches_search(const PrefDef& pref, std::string_view search);
// A page's title: its name, or for a sub-page "Page › Sub-page", translated.
std::string section_title(uint32_t index);
// The 16 pages with their titles, in table order.
std::vector<std::pair<uint32_t, std::string>> preference_pages();

}  // namespace orv::app
