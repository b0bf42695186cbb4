// The lists of columns a window offers: the search of a column by its label,
// every property column, the columns of a property category, the grouped
// list of the folder-format dialog's column chooser and the categories of
// the columns menu with how many of their columns a format shows.
#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/view.h"

namespace orv::app {

// The category of the custom fields' columns, after the table's categories.
inline constexpr std::string_view kCustomCategory = "Custom";

// A typed search made ready for matching: trimmed of white space at both
// ends and lower-cased by the full mapping.
std::string column_search_key(std::string_view typed);
// Every column when the search is empty, else those whose lower-cased label
// holds it; in their order. The search is made ready here.
std::vector<core::Column> search_columns(std::span<const core::Column> columns, std::string_view search);
// The same columns ordered by their lower-cased labels (byte order), stably.
std::vector<core::Column> sorted_by_label(std::vector<core::Column> columns);

// The basic columns in the chooser's order: Name, Date modified, Date
// created, Type, Size, Extension, Attributes.
std::span<const core::Column> basic_columns();
// The 153 table columns in index order, then the live custom fields' columns.
std::vector<core::Column> all_property_columns();
// The table's categories in menu order, then "Custom".
std::vector<std::string_view> column_categories();
// The columns of a category, in candidate order: a table property in its
// category or an extra one, a custom field's column only in "Custom".
std::vector<core::Column> category_columns(std::string_view category);

// One row of the column chooser: a group heading (no column) or a column.
struct ChooserRow {
  std::string label;
  bool heading = false;
  bool fixed = false;  // Name
  bool shown = false;
  std::optional<core::Column> column;

  bool operator==(const ChooserRow&) const = default;
};

// "Basic" (translated) with its matching basic columns, then each category
// and "Custom" (titled as stored) with its matching columns sorted by label;
// a group without a match is left out with its heading. Location is never
// offered.
std::vector<ChooserRow> column_chooser_rows(const core::FolderFormat& format, std::string_view search);

// The categories of the columns menu: the category and how many of its
// columns the format shows.
struct CategoryRow {
  std::string_view category;
  size_t shown = 0;

  bool operator==(const CategoryRow&) const = default;
};
std::vector<CategoryRow> column_category_rows(const core::FolderFormat& format);

}  // namespace orv::app
