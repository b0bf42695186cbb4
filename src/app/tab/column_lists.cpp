/*
 * Builds the lists of columns that a chooser offers, searched by label and grouped by category.
 * Candidates are the fixed basic columns and the property columns, which include the user's custom
 * fields. Categories are tested by in_category, so grouping and counting follow one rule. Nothing
 * is cached here: lists with property columns are built again on each call.
 */
#include "app/tab/column_lists.h"

#include <algorithm>
#include <array>

#include "app/base/test_hooks.h"
#include "core/properties.h"
#include "core/unicode.h"
#include "i18n/translate.h"

namespace orv::app {
namespace {

constexpr std::array<core::Column, 7> kBasic = {core::Column::Name,      core::Column::Modified, core::Column::Created,
                                                core::Column::Type,      core::Column::Size,     core::Column::Extension,
                                                core::Column::Attributes};

// A property column with a row in the property table is judged by that row alone. One without a
// row belongs to the custom category, and just while a custom field exists for it; the basic
// columns belong to none.
bool in_category(const core::Column& c, std::string_view category) {
  if (!c.is_property()) return false;
  if (const core::PropertyDef* row = core::property_row(c.index)) return core::property_in_category(*row, category);
  return category == kCustomCategory && core::custom_field_for_column(c) != nullptr;
}

}  // namespace

std::string column_search_key(std::string_view typed) { return core::to_lower_full(core::trim_white(typed)); }

std::vector<core::Column> search_columns(std::span<const core::Column> columns, std::string_view search) {
  // Folded once for all labels. An empty or blank search matches every column, and otherwise the
  // key may stand anywhere in the label: "dat" finds "Date taken".
  const std::string key = column_search_key(search);
  std::vector<core::Column> out;
  for (const core::Column& c : columns)
    if (key.empty() || core::to_lower_full(core::column_label(c)).find(key) != std::string::npos) out.push_back(c);
  return out;
}

std::vector<core::Column> sorted_by_label(std::vector<core::Column> columns) {
  // The folded labels are made once per column instead of in each comparison. The sort is stable,
  // so columns with equal labels keep the order they came in.
  std::vector<std::pair<std::string, core::Column>> keyed;
  keyed.reserve(columns.size());
  for (const core::Column& c : columns) keyed.emplace_back(core::to_lower_full(core::column_label(c)), c);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) columns[i] = keyed[i].second;
  return columns;
}

// The span points at a constant array, so it stays valid after the call.
std::span<const core::Column> basic_columns() { return kBasic; }

std::vector<core::Column> all_property_columns() {
  std::vector<core::Column> out;
  out.reserve(core::kPropertyCount + core::kMenuCustomSlots);
  // The index is narrowed to 8 bits, so kPropertyCount must stay at 256 or below; index 256 would
  // wrap to 0 and repeat the first property.
  for (unsigned i = 0; i < core::kPropertyCount; ++i) out.push_back(core::Column::property(uint8_t(i)));
  for (const core::Column& c : core::custom_field_columns()) out.push_back(c);
  return out;
}

std::vector<std::string_view> column_categories() {
  std::vector<std::string_view> out(core::property_categories().begin(), core::property_categories().end());
  out.push_back(kCustomCategory);
  return out;
}

std::vector<core::Column> category_columns(std::string_view category) {
  std::vector<core::Column> out;
  for (const core::Column& c : all_property_columns())
    if (in_category(c, category)) out.push_back(c);
  return out;
}

std::vector<core::Column> category_columns_matching(std::string_view category, std::string_view search) {
  return search_columns(category_columns(category), search);
}

std::vector<ChooserRow> column_chooser_rows(const core::FolderFormat& format, std::string_view search) {
  std::vector<ChooserRow> rows;
  const auto add_group = [&](std::string title, const std::vector<core::Column>& columns) {
    // A group without matches gets no heading either. The heading row carries std::nullopt as its
    // column, which tells it from the rows that can be chosen.
    if (columns.empty()) return;
    rows.push_back(ChooserRow{std::move(title), true, false, false, std::nullopt});
    for (const core::Column& c : columns)
      rows.push_back(ChooserRow{core::column_label(c), false, c == core::Column::Name, core::has_column(format, c), c});
  };
  add_group(std::string(i18n::tr("Basic")), search_columns(kBasic, search));
  // One pass over the candidates, then each group taken in category order.
  const std::vector<core::Column> matching = search_columns(all_property_columns(), search);
  // A column that belongs to two categories gets a row under both. These groups are sorted by
  // label, while the basic one keeps the order of kBasic.
  for (std::string_view category : column_categories()) {
    std::vector<core::Column> group;
    for (const core::Column& c : matching)
      if (in_category(c, category)) group.push_back(c);
    add_group(std::string(category), sorted_by_label(std::move(group)));
  }
  return rows;
}

std::vector<CategoryRow> column_category_rows(const core::FolderFormat& format) {
  std::vector<CategoryRow> out;
  for (std::string_view category : column_categories()) {
    // Counts the format's columns that fall in the category; one with none still gets its row,
    // with 0. A format with Name, Size and one property column adds 1 to that property's category
    // and nothing for the other two.
    size_t shown = 0;
    for (const core::ColumnSpec& spec : format.columns)
      if (in_category(spec.column, category)) ++shown;
    out.push_back(CategoryRow{category, shown});
  }
  return out;
}

}  // namespace orv::app
