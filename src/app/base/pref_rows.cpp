/*
 * Turns the preferences table and maps of values into what the dialog and the palette show. Values
 * are JSON, so each reader checks the type first and falls back to a default or an empty result.
 * page_preferences picks table indexes for a page and a search, and pref_rows turns those indexes
 * into rows, comparing the working values with those in force and with the defaults. Section
 * numbers are indexes into pref_sections throughout.
 */
#include "app/base/pref_rows.h"

#include <cmath>

#include "core/unicode.h"
#include "i18n/language.h"
#include "i18n/translate.h"

namespace orv::app {

nlohmann::json pref_default_value(const PrefDef& p) {
  switch (p.kind) {
    case PrefKind::Bool: return p.default_bool;
    case PrefKind::Choice: return p.default_choice;
    case PrefKind::Text: return std::string(p.default_text);
  }
  // Only for a kind outside the enumerators: a null value.
  return nullptr;
}

PrefValues pref_values_in_force() {
  PrefValues values;
  for (const PrefDef& p : preferences()) {
    auto cached = cached_pref_value(p.key);
    // A key the cache doesn't hold, as before it is filled, gets its default, so the map covers
    // every row of the table.
    values.emplace(std::string(p.key), cached ? *cached : pref_default_value(p));
  }
  return values;
}

PrefValues pref_default_values() {
  PrefValues values;
  for (const PrefDef& p : preferences()) values.emplace(std::string(p.key), pref_default_value(p));
  return values;
}

nlohmann::json pref_value(const PrefValues& values, const PrefDef& p) {
  auto it = values.find(p.key);
  return it == values.end() ? pref_default_value(p) : it->second;
}

// Unsigned is asked first because is_number_integer is true for both signs, and a large unsigned
// value wouldn't fit int64_t. So 3, a signed 3 and 3.0 all give 3, while -1, 2.5 and "3" give
// none.
std::optional<uint64_t> pref_choice_index(const nlohmann::json& v) {
  if (v.is_number_unsigned()) return v.get<uint64_t>();
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    return i >= 0 ? std::optional<uint64_t>(uint64_t(i)) : std::nullopt;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The bound lies just under 2^64 (about 1.845e19), since converting a larger double to
    // uint64_t is undefined.
    if (std::isfinite(d) && d >= 0 && d < 1.8e19 && std::floor(d) == d) return uint64_t(d);
  }
  return std::nullopt;
}

bool same_pref_value(const PrefDef& p, const nlohmann::json& a, const nlohmann::json& b) {
  switch (p.kind) {
    case PrefKind::Bool: return (a.is_boolean() && a.get<bool>()) == (b.is_boolean() && b.get<bool>());
    // Two values without an index are equal here, as none equals none; one without an index
    // differs from index 0.
    case PrefKind::Choice: return pref_choice_index(a) == pref_choice_index(b);
    case PrefKind::Text: {
      const std::string ta = a.is_string() ? a.get<std::string>() : std::string();
      const std::string tb = b.is_string() ? b.get<std::string>() : std::string();
      return ta == tb;
    }
  }
  return a == b;
}

bool pref_values_differ(const PrefValues& a, const PrefValues& b) {
  for (const PrefDef& p : preferences())
    if (!same_pref_value(p, pref_value(a, p), pref_value(b, p))) return true;
  return false;
}

bool pref_search_active(std::string_view search) { return !core::trim_white(search).empty(); }

// Relies on the table's order, where a level 1 section belongs to the nearest level 0 section
// before it. Page 12 takes rows of 13, as only level 1 lies between; page 10 doesn't, because 12
// is level 0 and stops the loop. A level 1 page takes only its own rows.
bool pref_belongs_under(uint32_t row_section, uint32_t page) {
  const auto& sections = pref_sections();
  if (row_section == page) return true;
  if (page >= sections.size() || row_section >= sections.size()) return false;
  if (sections[page].level != 0 || row_section < page) return false;
  for (uint32_t s = page + 1; s <= row_section; ++s)
    if (sections[s].level != 1) return false;
  return true;
}

std::vector<size_t> page_preferences(uint32_t page, std::string_view search) {
  std::vector<size_t> shown;
  const auto& table = preferences();
  // The offered check is needed besides the page check: section 15 counts as under page 12, but
  // its rows must not show there.
  for (size_t i = 0; i < table.size(); ++i)
    if (pref_section_offered(table[i].section) && pref_belongs_under(table[i].section, page) &&
        pref_matches_search(table[i], search))
      shown.push_back(i);
  return shown;
}

uint32_t page_for_search(uint32_t page, std::string_view search) {
  if (!page_preferences(page, search).empty()) return page;
  // The page given is the section of the row itself, so a hit in section 13 opens 13 and not its
  // top page 12.
  for (const PrefDef& p : preferences())
    if (pref_section_offered(p.section) && pref_matches_search(p, search)) return p.section;
  return page;
}

// An empty search matches every row, so this is the whole page, a top page's sub-pages included.
std::vector<size_t> page_reset_rows(uint32_t page) { return page_preferences(page, ""); }

std::vector<PrefRowData> pref_rows(const std::vector<size_t>& shown, const PrefValues& working,
                                   const PrefValues& in_force, std::string_view search, uint32_t page) {
  const auto& table = preferences();
  const auto& sections = pref_sections();
  const bool searching = pref_search_active(search);
  const bool top_page = page < sections.size() && sections[page].level == 0;
  std::vector<PrefRowData> rows;
  rows.reserve(shown.size());
  for (size_t i : shown) {
    // An index past the table is skipped, so the result can be shorter than `shown` and positions
    // then no longer line up.
    if (i >= table.size()) continue;
    const PrefDef& p = table[i];
    const nlohmann::json v = pref_value(working, p);
    PrefRowData r;
    r.kind = int(p.kind);
    switch (p.kind) {
      case PrefKind::Bool: r.ticked = v.is_boolean() && v.get<bool>(); break;
      case PrefKind::Choice: {
        const auto n = pref_choice_index(v);
        // An index past the choices leaves the text empty instead of reading beyond the list.
        if (n && *n < p.choices.size())
          r.value_text = p.key == kUiLanguage.key ? i18n::language_choice_label(int64_t(*n))
                                                  : std::string(i18n::tr(p.choices[*n]));
        break;
      }
      case PrefKind::Text: r.value_text = v.is_string() ? v.get<std::string>() : std::string(); break;
    }
    r.label = std::string(i18n::tr(p.label));
    r.description = std::string(i18n::tr(p.description));
    r.heading = std::string(i18n::tr(p.heading));
    // The name is that of the row's own section, not the page's: on page 12 a row of section 14
    // reads "Items · Keys".
    if (top_page) r.heading = std::string(i18n::tr(sections[p.section].name)) + " \u00B7 " + r.heading;
    r.hit = searching && pref_matches_search(p, search);
    // Compared by meaning, so a 3 that became 3.0 isn't marked as edited.
    r.edited = !same_pref_value(p, v, pref_value(in_force, p));
    r.not_default = !same_pref_value(p, v, pref_default_value(p));
    rows.push_back(std::move(r));
  }
  return rows;
}

std::vector<PrefSectionData> pref_section_rows(std::string_view search) {
  const auto& sections = pref_sections();
  const bool searching = pref_search_active(search);
  std::vector<PrefSectionData> rows;
  // Stops at the first section that isn't offered, so a row's position equals its section number.
  // Skipping one in the middle would shift the numbers after it.
  for (uint32_t k = 0; k < sections.size() && sections[k].offered; ++k) {
    PrefSectionData r;
    r.title = std::string(i18n::tr(sections[k].name));
    r.level = sections[k].level;
    // Asks for the page's rows, so a top page is also a hit when only a sub-page has the match.
    r.hit = searching && !page_preferences(k, search).empty();
    rows.push_back(std::move(r));
  }
  return rows;
}

std::vector<PaletteSetting> palette_settings() {
  std::vector<PaletteSetting> out;
  for (const PrefDef& p : preferences()) {
    if (!pref_section_offered(p.section)) continue;
    PaletteSetting s;
    s.label = std::string(i18n::tr(p.label));
    // The title already holds the parent section, giving "Preferences › Navigation › Items".
    s.detail = i18n::fill_placeholders(i18n::tr("Preferences › {0}"), {section_title(p.section)});
    s.extra = std::string(i18n::tr(p.heading)) + " " + std::string(i18n::tr(p.description));
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace orv::app
