// Folder formats: how a display shows a folder (view mode, columns and their
// widths, sort keys, thumbnail size, hidden items, file-type filter, hide
// patterns, grouping), the built-in default, the cleaning every format passes
// through after it is read or edited, and the edits of the column headers,
// the view menu and the format dialog.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/column.h"

namespace orv::core {

enum class ViewMode : uint8_t { Details = 0, List, SmallIcons, LargeIcons, Tiles, Thumbnails };

// Where folders go among files when sorting.
enum class FolderPlacement : uint8_t { First = 0, Last, Mixed };

// The grouping of a display: the same choices as Column in their own order
// (the two are never converted by number); `index` is read only for Property.
enum class GroupByKind : uint8_t {
  Name = 0, Type, Size, Modified, Created, Extension, Attributes, Location, Property,
};

struct GroupBy {
  GroupByKind kind = GroupByKind::Name;
  uint8_t index = 0;

  static constexpr GroupBy property(uint8_t i) { return GroupBy{GroupByKind::Property, i}; }
  static const GroupBy Name, Type, Size, Modified, Created, Extension, Attributes, Location;

  constexpr bool operator==(const GroupBy& o) const {
    return kind == o.kind && (kind != GroupByKind::Property || index == o.index);
  }
};
inline constexpr GroupBy GroupBy::Name{GroupByKind::Name};
inline constexpr GroupBy GroupBy::Type{GroupByKind::Type};
inline constexpr GroupBy GroupBy::Size{GroupByKind::Size};
inline constexpr GroupBy GroupBy::Modified{GroupByKind::Modified};
inline constexpr GroupBy GroupBy::Created{GroupByKind::Created};
inline constexpr GroupBy GroupBy::Extension{GroupByKind::Extension};
inline constexpr GroupBy GroupBy::Attributes{GroupByKind::Attributes};
inline constexpr GroupBy GroupBy::Location{GroupByKind::Location};

enum class GroupOrder : uint8_t { ByHeading = 0, MostFirst, FewestFirst };

struct ColumnSpec {
  Column column;
  uint32_t width = 0;  // pixels

  bool operator==(const ColumnSpec&) const = default;
};

struct SortKey {
  Column column;
  bool descending = false;

  bool operator==(const SortKey&) const = default;
};

struct SortSpec {
  Column column;  // the primary sort column
  bool descending = false;
  FolderPlacement folders = FolderPlacement::First;
  // The second and the third key; the second may be empty while the third is set.
  std::array<std::optional<SortKey>, 2> then{};

  bool operator==(const SortSpec&) const = default;
};

struct FolderFormat {
  ViewMode view = ViewMode::Details;
  std::vector<ColumnSpec> columns;  // display order
  SortSpec sort;
  uint32_t thumb_size = 128;  // pixels
  bool show_hidden = false;
  std::string show_files;  // file-type filter text as typed
  std::string hide;        // hide patterns as typed
  std::optional<GroupBy> group_by;
  GroupOrder group_order = GroupOrder::ByHeading;

  bool operator==(const FolderFormat&) const = default;
};

inline constexpr uint32_t kMinColumnWidth = 40;
inline constexpr uint32_t kMinThumbSize = 64;
inline constexpr uint32_t kMaxThumbSize = 512;
inline constexpr size_t kMaxPropertyColumns = 16;

// The built-in format: Details; Name, Modified, Type and Size at their
// default widths; sorted by Name ascending, folders first; thumbnails 128.
FolderFormat default_folder_format();

// Cleans a format: Name first, no repeats, at most 16 Property columns that
// name something, widths >= 40, thumbnails 64 to 512, a primary sort column
// that is shown.
FolderFormat normalize_folder_format(FolderFormat f);

bool has_column(const FolderFormat& f, const Column& c);
std::vector<uint8_t> property_column_indexes(const FolderFormat& f);
bool can_add_property_column(const FolderFormat& f);

// The column's default width and whether it sorts descending by default.
// The width is the built-in one, or wider where the measure set by
// set_column_width_fit asks for more.
uint32_t default_column_width(const Column& c);
// The width a column needs for its heading and its usual texts in the window's
// language and font (0: no more than the built-in width). Process-wide, set
// once the language and the font are known; none restores the built-in widths.
using ColumnWidthFit = uint32_t (*)(const Column& c);
void set_column_width_fit(ColumnWidthFit fit);
bool default_descending(const Column& c);

// Edits; every caller cleans the format with normalize_folder_format after.
void toggle_column(FolderFormat& f, const Column& c);
void move_column(FolderFormat& f, const Column& c, int step);
void set_column_width(FolderFormat& f, size_t position, uint32_t width);
void sort_by_column(SortSpec& s, const Column& c);
void toggle_sort_key(SortSpec& s, const Column& c);

// 0 when the column is not a sort key, else 1, 2 or 3 (counting only the keys present).
int sort_level_of(const SortSpec& s, const Column& c);
// The direction of the column's sort key (true: descending), none when it is not one.
std::optional<bool> sort_direction_of(const SortSpec& s, const Column& c);

// A number that orders columns in menus: Name 0 ... Attributes 6, Location 7,
// Property i 100 + i.
uint32_t column_order_key(const Column& c);
// The column of an order key; Name for a number that names nothing.
Column column_from_order_key(uint32_t k);

// Translated header text.
std::string column_label(const Column& c);
std::string view_mode_label(ViewMode m);

}  // namespace orv::core
