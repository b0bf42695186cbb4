/*
 * Decides which heading an item falls under in a grouped list, and compares texts so that numbers
 * in them order by value. group_heading picks a rule by the grouping kind and returns the
 * heading's text with a rank within that kind; fixed headings are mostly translated, while those
 * taken from the item's own text share a rank. Both date kinds go through date_heading, which
 * measures against the day the caller passes in. natural_cmp stands apart from the headings, and
 * nothing here keeps state between calls.
 */
#include "core/group.h"

#include <algorithm>
#include <cstring>

#include "core/properties.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::core {
namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Compares the digit runs that start at a[i] and b[j] as numbers (more leading
// zeros sort after) and moves both positions past them.
std::strong_ordering compare_digit_runs(std::string_view a, size_t& i, std::string_view b, size_t& j) {
  size_t ai = i, bj = j;
  while (ai < a.size() && is_digit(a[ai])) ++ai;
  while (bj < b.size() && is_digit(b[bj])) ++bj;
  // Leading zeros are set apart from the significant digits: for "007" the run is 3 long and a_sig
  // is 1.
  size_t az = i, bz = j;
  while (az < ai && a[az] == '0') ++az;
  while (bz < bj && b[bz] == '0') ++bz;
  const size_t a_sig = ai - az, b_sig = bj - bz;
  // Without leading zeros the longer number is the larger, and equal lengths compare digit by
  // digit. No value is computed, so long runs can't overflow: 10 beats 9 as 2 digits against 1.
  std::strong_ordering r = a_sig <=> b_sig;
  if (r == 0 && a_sig > 0) {
    int c = std::memcmp(a.data() + az, b.data() + bz, a_sig);
    r = c <=> 0;
  }
  // Equal values: "007" sorts after "7" because 3 > 1. Two runs of zeros skip the memcmp and are
  // settled here too.
  if (r == 0) r = (ai - i) <=> (bj - j);
  i = ai;
  j = bj;
  return r;
}

GroupHeading heading(std::string_view fixed, uint32_t order) {
  return GroupHeading{std::string(i18n::tr(fixed)), {}, order};
}

GroupHeading date_heading(const std::optional<LocalDate>& date, const LocalDate& today) {
  // 99 lies above the 0 to 8 of the dated headings.
  if (!date) return heading(ORV_N("No date"), 99);
  const int64_t d = days_from_civil(date->year, date->month, date->day);
  const int64_t t = days_from_civil(today.year, today.month, today.day);
  // 1970-01-01 was a Thursday: three days after a Monday.
  const int64_t since_monday = ((t % 7) + 7 + 3) % 7;
  // In C++ t % 7 can be negative before 1970, hence the + 7 above. Day 0 gives 3, so its Monday is
  // day -3; day -1 gives (-1 + 7 + 3) % 7 = 2, a Wednesday.
  const int64_t monday = t - since_monday;
  // The first match wins, so the order of these tests matters: on a Monday, the day before is
  // "Yesterday" and not "Last week".
  if (d > t) return heading(ORV_N("Later than today"), 0);
  if (d == t) return heading(ORV_N("Today"), 1);
  if (d == t - 1) return heading(ORV_N("Yesterday"), 2);
  if (d >= monday) return heading(ORV_N("Earlier this week"), 3);
  if (d >= monday - 7) return heading(ORV_N("Last week"), 4);
  if (date->year == today.year && date->month == today.month)
    return heading(ORV_N("Earlier this month"), 5);
  // In January the month before lies in the previous year: on 2026-01-20, 2025-12-05 is "Last
  // month", which must be tested before the year is.
  const int prev_year = today.month == 1 ? today.year - 1 : today.year;
  const int prev_month = today.month == 1 ? 12 : today.month - 1;
  if (date->year == prev_year && date->month == prev_month) return heading(ORV_N("Last month"), 6);
  if (date->year == today.year) return heading(ORV_N("Earlier this year"), 7);
  return heading(ORV_N("Before this year"), 8);
}

}  // namespace

std::strong_ordering natural_cmp(std::string_view a, std::string_view b) {
  // Skip the bytes both texts share, then step back to the start of the
  // character and of the digit run the shared part ends in, where the walk
  // below must start.
  const size_t shared = std::min(a.size(), b.size());
  size_t p = 0;
  while (p < shared && a[p] == b[p]) ++p;
  auto continues = [](std::string_view s, size_t k) {
    return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
  };
  while (p > 0 && (continues(a, p) || continues(b, p))) --p;
  auto digit_at = [](std::string_view s, size_t k) { return k < s.size() && is_digit(s[k]); };
  // When the texts part inside a number, the whole number must be compared. "file12" and "file15"
  // differ at 5, and this goes back to 4, where 12 meets 15. A digit after p in one text is
  // enough, as with "file1" and "file12".
  if (p > 0 && is_digit(a[p - 1]) && (digit_at(a, p) || digit_at(b, p))) {
    while (p > 0 && is_digit(a[p - 1])) --p;
  }
  size_t i = p, j = p;
  while (true) {
    // A text that runs out first sorts first. "ABC" and "abc" both end here as equal, so equal
    // doesn't mean identical bytes.
    if (j >= b.size()) return i >= a.size() ? std::strong_ordering::equal : std::strong_ordering::greater;
    if (i >= a.size()) return std::strong_ordering::less;
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[j]);
    if (is_digit(ca) && is_digit(cb)) {
      // Both runs hold at least one digit, so an equal result still moves i and j forward and the
      // loop ends.
      if (auto r = compare_digit_runs(a, i, b, j); r != 0) return r;
      continue;
    }
    char32_t x, y;
    if (ca < 0x80) {
      x = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
      ++i;
    } else {
      x = lower_first(utf8_next(a, i));
    }
    if (cb < 0x80) {
      y = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
      ++j;
    } else {
      y = lower_first(utf8_next(b, j));
    }
    if (x != y) return x <=> y;
  }
}

GroupHeading group_heading(const GroupBy& by, const GroupItem& item, const LocalDate& today) {
  switch (by.kind) {
    case GroupByKind::Name: {
      // Only the first byte is looked at, so a name that starts with a non-ASCII character,
      // accented letters included, goes under "Other characters".
      char c = item.name.empty() ? '\0' : item.name[0];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      // The range headings are not translated.
      if (c >= '0' && c <= '9') return {"0–9", {}, 0};
      if (c >= 'A' && c <= 'H') return {"A–H", {}, 1};
      if (c >= 'I' && c <= 'P') return {"I–P", {}, 2};
      if (c >= 'Q' && c <= 'Z') return {"Q–Z", {}, 3};
      return heading(ORV_N("Other characters"), 4);
    }
    case GroupByKind::Type:
      return {item.type_text, {}, item.is_dir ? 0u : 1u};
    case GroupByKind::Size: {
      if (item.is_dir) return heading(ORV_N("Folders"), 0);
      const uint64_t s = item.size;
      // Each test relies on the ones before it. A limit belongs to the group above it: exactly 16
      // KB is "16 KB to 1 MB".
      if (s == 0) return heading(ORV_N("Empty"), 1);
      if (s < 16 * kKB) return heading(ORV_N("Under 16 KB"), 2);
      if (s < kMB) return heading(ORV_N("16 KB to 1 MB"), 3);
      if (s < 128 * kMB) return heading(ORV_N("1 to 128 MB"), 4);
      if (s < kGB) return heading(ORV_N("128 MB to 1 GB"), 5);
      if (s < 4 * kGB) return heading(ORV_N("1 to 4 GB"), 6);
      return heading(ORV_N("4 GB and over"), 7);
    }
    case GroupByKind::Modified:
    case GroupByKind::Created:
      return date_heading(item.date, today);
    case GroupByKind::Extension:
      if (item.is_dir) return heading(ORV_N("Folders"), 0);
      // Lower-casing puts "JPG" and "jpg" under one heading.
      if (!item.extension.empty()) return {"." + to_lower_full(item.extension), {}, 1};
      return heading(ORV_N("No extension"), 2);
    case GroupByKind::Attributes:
      if (!item.attributes.empty()) return {item.attributes, {}, 0};
      return heading(ORV_N("No attributes"), 1);
    case GroupByKind::Location:
      if (!item.location.empty()) return {item.location, {}, 1};
      return heading(ORV_N("This folder"), 0);
    case GroupByKind::Property:
      // The only kind that passes on a sort text besides the heading shown.
      if (!item.property_text.empty()) return {item.property_text, item.sort_text, 0};
      return heading(ORV_N("No value"), 1);
  }
  return heading(ORV_N("Other characters"), 4);
}

std::string group_by_label(const GroupBy& by) {
  switch (by.kind) {
    case GroupByKind::Name: return std::string(i18n::tr("Name"));
    case GroupByKind::Type: return std::string(i18n::tr("Type"));
    case GroupByKind::Size: return std::string(i18n::tr("Size"));
    case GroupByKind::Modified: return std::string(i18n::tr("Date modified"));
    case GroupByKind::Created: return std::string(i18n::tr("Date created"));
    case GroupByKind::Extension: return std::string(i18n::tr("Extension"));
    case GroupByKind::Attributes: return std::string(i18n::tr("Attributes"));
    case GroupByKind::Location: return std::string(i18n::tr("Location"));
    case GroupByKind::Property:
      // Without a row for the index, the general name below is used.
      if (const PropertyDef* row = property_row(by.index)) return std::string(row->label);
      return std::string(i18n::tr("A column"));
  }
  return {};
}

std::string group_order_label(GroupOrder order) {
  switch (order) {
    case GroupOrder::ByHeading: return std::string(i18n::tr("In their own order"));
    case GroupOrder::MostFirst: return std::string(i18n::tr("Most items first"));
    case GroupOrder::FewestFirst: return std::string(i18n::tr("Fewest items first"));
  }
  return {};
}

}  // namespace orv::core
