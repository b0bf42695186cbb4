// What the Preferences dialog and the command palette show of the
// preferences table: the values in force and the defaults, compared kind by
// kind; the rows of a page for a search; the section list with its hits; the
// page a search moves to; the resets' rows; and the palette's settings. Pure
// over the table and the given values (the values in force read the cache).
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/prefs.h"

namespace orv::app {

// A value for every key of the table (yes/no a boolean, a choice its index,
// a text its text); a key left out counts as its default.
using PrefValues = std::map<std::string, nlohmann::json, std::less<>>;

nlohmann::json pref_default_value(const PrefDef& pref);
// The values the program uses now, as the cache reads them (a stored value
// of the wrong type counts as not stored).
PrefValues pref_values_in_force();
// Every row at its default.
PrefValues pref_default_values();
// The value of the row in `values`, its default when missing.
nlohmann::json pref_value(const PrefValues& values, const PrefDef& pref);
// Whether two values mean the same for the row: a yes/no by its truth (a
// non-boolean is "off"), a choice by its index (3 and 3.0 alike; anything but
// a whole number is no index), a text by its text.
bool same_pref_value(const PrefDef& pref, const nlohmann::json& a, const nlohmann::json& b);
// Whether some row of the table has different values in the two maps.
bool pref_values_differ(const PrefValues& a, const PrefValues& b);

// A search is active when its text, trimmed of white space, isn't empty.
bool pref_search_active(std::string_view search);
// Whether a row of section `row_section` belongs under page `page`: its own
// page, or a top page and one of that page's sub-pages.
bool pref_belongs_under(uint32_t row_section, uint32_t page);
// The rows (indexes into the table, in table order) that belong under the
// page and match the search.
std::vector<size_t> page_preferences(uint32_t page, std::string_view search);
// The page a search moves to: `page` when some of its rows match, else the
// section of the first matching row of the table, else `page` unchanged.
uint32_t page_for_search(uint32_t page, std::string_view search);
// The rows a "Reset this page" puts back (a search doesn't narrow it).
std::vector<size_t> page_reset_rows(uint32_t page);

// One option row of the page.
struct PrefRowData {
  std::string value_text;  // a choice's text (empty past its choices), a text row's text
  std::string description;
  std::string label;
  std::string heading;  // on a top page "Section · Heading"
  int kind = 0;         // 0 yes/no, 1 choice, 2 text
  bool edited = false;       // the working value differs from the one in force
  bool not_default = false;  // the working value differs from the default
  bool hit = false;          // a search is active and the row matches it
  bool ticked = false;       // a yes/no row's working value
  bool operator==(const PrefRowData&) const = default;
};
std::vector<PrefRowData> pref_rows(const std::vector<size_t>& shown, const PrefValues& working,
                                   const PrefValues& in_force, std::string_view search, uint32_t page);

// One entry of the section list.
struct PrefSectionData {
  std::string title;
  uint32_t level = 0;
  bool hit = false;  // a search is active and a row under the section matches it
  bool operator==(const PrefSectionData&) const = default;
};
std::vector<PrefSectionData> pref_section_rows(std::string_view search);

// The choice's index in a value (none for anything but a whole number >= 0).
std::optional<uint64_t> pref_choice_index(const nlohmann::json& value);

// A setting as the command palette lists it: its label, "Preferences › page"
// and the words searched besides (heading and description).
struct PaletteSetting {
  std::string label;
  std::string detail;
  std::string extra;
};
std::vector<PaletteSetting> palette_settings();

}  // namespace orv::app
