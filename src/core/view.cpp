/*
 * Keeps the columns and sort keys of a folder format consistent while they are edited, and
 * supplies default widths, labels and numeric keys for columns. The editing functions change the
 * caller's object in place and treat position 0 as the fixed place of Name, which
 * normalize_folder_format establishes. One rank order decides where a toggled built-in column goes
 * and also provides the low order keys. The only shared mutable state is the atomic width-fit
 * function; installing it affects widths computed later, not those already stored in a format.
 */
#include "core/view.h"

#include <algorithm>
#include <atomic>

#include "core/properties.h"
#include "i18n/translate.h"

namespace orv::core {
namespace {

// Rank of the built-in columns in the canonical order; Property and Location
// come after all of them.
constexpr uint32_t kAfterBuiltins = 7;

// These ranks double as order keys 0 to 6, so a change here must be matched in kByRank.
uint32_t canonical_rank(const Column& c) {
  switch (c.kind) {
    case ColumnKind::Name: return 0;
    case ColumnKind::Modified: return 1;
    case ColumnKind::Created: return 2;
    case ColumnKind::Type: return 3;
    case ColumnKind::Size: return 4;
    case ColumnKind::Extension: return 5;
    case ColumnKind::Attributes: return 6;
    case ColumnKind::Property:
    case ColumnKind::Location: return kAfterBuiltins;
  }
  return kAfterBuiltins;
}

// Indexed by canonical_rank: entry 4 is Size, whose rank is 4. column_from_order_key reads it to
// turn a key back into a column.
constexpr Column kByRank[] = {Column::Name,      Column::Modified,  Column::Created,
                              Column::Type,      Column::Size,      Column::Extension,
                              Column::Attributes};

// Null until a function is installed; the built-in widths then apply alone.
std::atomic<ColumnWidthFit> g_width_fit{nullptr};

uint32_t built_in_column_width(const Column& c) {
  switch (c.kind) {
    case ColumnKind::Name: return 340;
    case ColumnKind::Modified:
    case ColumnKind::Type:
    case ColumnKind::Created: return 160;
    case ColumnKind::Size: return 100;  // room for "53,742 KB" in every language
    case ColumnKind::Extension:
    case ColumnKind::Attributes: return 88;
    case ColumnKind::Property: return 140;
    case ColumnKind::Location: return 220;
  }
  return 140;
}

}  // namespace

void set_column_width_fit(ColumnWidthFit fit) { g_width_fit.store(fit); }

uint32_t default_column_width(const Column& c) {
  const uint32_t built_in = built_in_column_width(c);
  // Loaded once, so the null test and the call see the same function even if another thread
  // replaces it in between. The fit can widen a column but not narrow it below the built-in width.
  const ColumnWidthFit fit = g_width_fit.load();
  return fit ? std::max(built_in, fit(c)) : built_in;
}

bool default_descending(const Column& c) {
  return c.kind == ColumnKind::Modified || c.kind == ColumnKind::Size ||
         c.kind == ColumnKind::Created;
}

FolderFormat default_folder_format() {
  FolderFormat f;
  f.view = ViewMode::Details;
  for (const Column& c : {Column::Name, Column::Modified, Column::Type, Column::Size})
    f.columns.push_back({c, default_column_width(c)});
  f.sort = SortSpec{Column::Name, false, FolderPlacement::First, {}};
  f.thumb_size = 128;
  f.group_order = GroupOrder::ByHeading;
  return f;
}

// Brings a format into the shape the other functions expect: no repeated columns, a limited number
// of live property columns, Name first, widths and thumbnail size in range, and a main sort column
// that is shown. Of repeated columns the first one wins, with its width.
FolderFormat normalize_folder_format(FolderFormat f) {
  std::vector<Column> seen;
  std::vector<ColumnSpec> kept;
  size_t properties = 0;
  for (const ColumnSpec& spec : f.columns) {
    const bool repeat = std::find(seen.begin(), seen.end(), spec.column) != seen.end();
    // Recorded even if the column is dropped below, so a later copy still counts as a repeat.
    seen.push_back(spec.column);
    if (!spec.column.is_property()) {
      if (!repeat) kept.push_back(spec);
      continue;
    }
    // Repeats and properties that name nothing count towards the limit too.
    ++properties;
    if (!repeat && property_index_is_live(spec.column.index) && properties <= kMaxPropertyColumns)
      kept.push_back(spec);
  }

  auto name = std::find_if(kept.begin(), kept.end(),
                           [](const ColumnSpec& s) { return s.column == Column::Name; });
  // A Name column found elsewhere moves to the front with its own width; a format without one gets
  // the default. The spec is copied before the erase, which invalidates the iterator.
  ColumnSpec first{Column::Name, default_column_width(Column::Name)};
  if (name != kept.end()) {
    first = *name;
    kept.erase(name);
  }
  kept.insert(kept.begin(), first);

  // Comes after Name is put in place, so the minimum width holds for that column too.
  for (ColumnSpec& spec : kept) spec.width = std::max(spec.width, kMinColumnWidth);
  f.columns = std::move(kept);
  f.thumb_size = std::clamp(f.thumb_size, kMinThumbSize, kMaxThumbSize);
  // Has to follow the assignment of f.columns, because has_column looks at the cleaned list.
  if (!has_column(f, f.sort.column)) f.sort.column = Column::Name;
  return f;
}

bool has_column(const FolderFormat& f, const Column& c) {
  return std::any_of(f.columns.begin(), f.columns.end(),
                     [&](const ColumnSpec& s) { return s.column == c; });
}

std::vector<uint8_t> property_column_indexes(const FolderFormat& f) {
  std::vector<uint8_t> out;
  for (const ColumnSpec& s : f.columns)
    if (s.column.is_property()) out.push_back(s.column.index);
  return out;
}

bool can_add_property_column(const FolderFormat& f) {
  return property_column_indexes(f).size() < kMaxPropertyColumns;
}

void toggle_column(FolderFormat& f, const Column& c) {
  // Name cannot be switched off; sorting falls back on it when another column goes.
  if (c == Column::Name) return;
  if (has_column(f, c)) {
    std::erase_if(f.columns, [&](const ColumnSpec& s) { return s.column == c; });
    // Without this the main sort would stay on a column that is no longer shown.
    if (f.sort.column == c) {
      f.sort.column = Column::Name;
      f.sort.descending = false;
    }
    return;
  }
  ColumnSpec spec{c, default_column_width(c)};
  const uint32_t rank = canonical_rank(c);
  auto at = f.columns.end();
  // A built-in column goes before the first column of higher rank. Adding Created (2) to Name,
  // Modified, Type, Size puts it before Type (3). Property and Location columns go to the end.
  if (rank < kAfterBuiltins)
    at = std::find_if(f.columns.begin(), f.columns.end(),
                      [&](const ColumnSpec& s) { return canonical_rank(s.column) > rank; });
  f.columns.insert(at, spec);
}

// Swaps the column with the one step places away; those in between stay put. Position 0 neither
// moves nor can be a target, and a target outside the list changes nothing: of four columns, the
// one at position 3 cannot move by +1.
void move_column(FolderFormat& f, const Column& c, int step) {
  auto it = std::find_if(f.columns.begin(), f.columns.end(),
                         [&](const ColumnSpec& s) { return s.column == c; });
  if (it == f.columns.end()) return;
  const auto p = static_cast<int64_t>(it - f.columns.begin());
  const int64_t target = p + step;
  if (p == 0 || target < 1 || target >= static_cast<int64_t>(f.columns.size())) return;
  std::swap(f.columns[static_cast<size_t>(p)], f.columns[static_cast<size_t>(target)]);
}

void set_column_width(FolderFormat& f, size_t position, uint32_t width) {
  if (position < f.columns.size()) f.columns[position].width = std::max(width, kMinColumnWidth);
}

int sort_level_of(const SortSpec& s, const Column& c) {
  if (s.column == c) return 1;
  if (s.then[0] && s.then[0]->column == c) return 2;
  // With the first extra key empty, the second one moves up to level 2, so the levels shown have
  // no gap.
  if (s.then[1] && s.then[1]->column == c) return s.then[0] ? 3 : 2;
  return 0;
}

std::optional<bool> sort_direction_of(const SortSpec& s, const Column& c) {
  if (s.column == c) return s.descending;
  for (const auto& key : s.then)
    if (key && key->column == c) return key->descending;
  return std::nullopt;
}

// Makes the column the only sort key. The direction flips only if it already was the sole key;
// with further keys set, choosing the main column again drops them and returns to its default
// direction.
void sort_by_column(SortSpec& s, const Column& c) {
  if (s.column == c && !s.then[0] && !s.then[1]) {
    s.descending = !s.descending;
    return;
  }
  s.column = c;
  s.descending = default_descending(c);
  s.then = {};
}

// Flips the direction of a column that is already a key, at whatever level, and otherwise adds it
// as a further key. When both extra places are taken the last is replaced: Name, Size, Type plus
// Created gives Name, Size, Created.
void toggle_sort_key(SortSpec& s, const Column& c) {
  if (s.column == c) {
    s.descending = !s.descending;
    return;
  }
  for (auto& key : s.then) {
    if (key && key->column == c) {
      key->descending = !key->descending;
      return;
    }
  }
  SortKey key{c, default_descending(c)};
  if (!s.then[0])
    s.then[0] = key;
  else
    s.then[1] = key;
}

// Gives each column a distinct number: 0 to 6 for the ranked built-ins, 7 for Location and 100
// plus the index for properties. Property and Location share a rank, so they are handled before
// canonical_rank is asked. column_from_order_key must stay its inverse.
uint32_t column_order_key(const Column& c) {
  if (c.kind == ColumnKind::Location) return 7;
  if (c.kind == ColumnKind::Property) return 100 + c.index;
  return canonical_rank(c);
}

Column column_from_order_key(uint32_t k) {
  if (k == 7) return Column::Location;
  if (k <= 6) return kByRank[k];
  // 355 is 100 + 255, the highest 8-bit index, so the cast loses nothing. A property index that is
  // no longer live falls through to Name, as do unused keys such as 8 to 99.
  if (k >= 100 && k <= 355) {
    const auto index = static_cast<uint8_t>(k - 100);
    if (property_index_is_live(index)) return Column::property(index);
  }
  return Column::Name;
}

std::string column_label(const Column& c) {
  switch (c.kind) {
    case ColumnKind::Name: return std::string(i18n::tr("Name"));
    case ColumnKind::Modified: return std::string(i18n::tr("Date modified"));
    case ColumnKind::Type: return std::string(i18n::tr("Type"));
    case ColumnKind::Size: return std::string(i18n::tr("Size"));
    case ColumnKind::Created: return std::string(i18n::tr("Date created"));
    case ColumnKind::Extension: return std::string(i18n::tr("Extension"));
    case ColumnKind::Attributes: return std::string(i18n::tr("Attributes"));
    case ColumnKind::Location: return std::string(i18n::tr("Location"));
    case ColumnKind::Property:
      // A row in the property table comes first and its label is translated; a custom field's
      // label is shown as it stands; the general word remains when neither is found.
      if (const PropertyDef* row = property_row(c.index)) return std::string(i18n::tr(row->label));
      if (const MetaField* field = custom_field_for_column(c)) return field->label;
      return std::string(i18n::tr("Property"));
  }
  return {};
}

std::string view_mode_label(ViewMode m) {
  static constexpr std::string_view kLabels[] = {
      ORV_N("Details"), ORV_N("List"), ORV_N("Small icons"),
      ORV_N("Large icons"), ORV_N("Tiles"), ORV_N("Thumbnails"),
  };
  // The mode's value is the index, so the table must keep the order of ViewMode. A value past the
  // end gives an empty text.
  const auto i = static_cast<size_t>(m);
  return i < std::size(kLabels) ? std::string(i18n::tr(kLabels[i])) : std::string();
}

}  // namespace orv::core
