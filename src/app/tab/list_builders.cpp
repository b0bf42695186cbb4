/*
 * Derives plain lists from what a tab already holds: model rows, listed entries, tip text and
 * crumbs. The functions keep no state and don't depend on each other, except that listing_line
 * gets each cell through cell_text, which maps a column to a field of the row.
 */
#include "app/tab/list_builders.h"

#include <algorithm>

#include <QCoreApplication>

#include "app/tab/selection_lists.h"

namespace orv::app {
namespace {

// There is no range check: k must be below 16, which cell_text ensures before calling.
const QString& property_cell(const ui::ListRow& r, size_t k) {
  const QString* cells[] = {&r.p0, &r.p1, &r.p2,  &r.p3,  &r.p4,  &r.p5,  &r.p6,  &r.p7,
                            &r.p8, &r.p9, &r.p10, &r.p11, &r.p12, &r.p13, &r.p14, &r.p15};
  return *cells[k];
}

std::string cell_text(const ui::ListRow& r, const core::Column& c, const std::vector<uint8_t>& properties) {
  switch (c.kind) {
    case core::ColumnKind::Name: return r.name.toStdString();
    case core::ColumnKind::Modified: return r.modified.toStdString();
    case core::ColumnKind::Type: return r.type.toStdString();
    case core::ColumnKind::Size: return r.size.toStdString();
    case core::ColumnKind::Created: return r.created.toStdString();
    case core::ColumnKind::Extension: return r.extension.toStdString();
    case core::ColumnKind::Attributes: return r.attributes.toStdString();
    case core::ColumnKind::Location: return r.location.toStdString();
    case core::ColumnKind::Property: {
      // A row's property cells are numbered by place in `properties`, not by property index: with
      // {12, 40}, the column of index 40 reads p1.
      const auto at = std::find(properties.begin(), properties.end(), c.index);
      const auto k = size_t(at - properties.begin());
      if (at == properties.end() || k >= core::kMaxPropertyColumns) return {};
      return property_cell(r, k).toStdString();
    }
  }
  return {};
}

}  // namespace

void visit_model_rows(const std::function<int()>& count, const std::function<std::optional<ui::ListRow>(int)>& row,
                      const std::function<void(ui::ListRow&&)>& visit) {
  // Asking for the count each time lets the model grow or shrink while the rows are being visited.
  for (int i = 0; i < count(); ++i) {
    std::optional<ui::ListRow> r = row(i);
    if (!r) break;
    if (!r->is_heading && !r->filler) visit(std::move(*r));
  }
}

std::vector<std::string> listing_line(const ui::ListRow& row, const std::vector<core::Column>& columns,
                                      const std::vector<uint8_t>& properties) {
  std::vector<std::string> cells;
  cells.reserve(columns.size());
  // A column without a value still adds an empty cell, so cells and columns stay aligned.
  for (const core::Column& c : columns) cells.push_back(cell_text(row, c, properties));
  return cells;
}

std::vector<std::string> listing_picture_paths(const std::vector<ListedEntry>& entries) {
  std::vector<std::string> out;
  for (const ListedEntry& e : entries)
    if (!e.is_dir() && is_picture_file(e.location.text())) out.push_back(e.location.text());
  return out;
}

std::vector<std::string> tip_lines_without_size(std::string_view tip) {
  // The tip's size line as the file list writes it, without its size.
  const std::string size_start = QCoreApplication::translate("FileList", "Size: %1").arg(QString()).toStdString();
  std::vector<std::string> out;
  if (tip.empty()) return out;
  size_t from = 0;
  // The <= lets a closing line break yield a last empty line: "a\n" gives "a" and "".
  while (from <= tip.size()) {
    size_t end = tip.find('\n', from);
    if (end == std::string_view::npos) end = tip.size();
    std::string_view line = tip.substr(from, end - from);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.starts_with(size_start)) out.emplace_back(line);
    if (end == tip.size()) break;
    from = end + 1;
  }
  return out;
}

std::vector<core::Crumb> crumb_menu_levels(const std::vector<core::Crumb>& crumbs, size_t skip) {
  std::vector<core::Crumb> out;
  // Also guards the iterator arithmetic below, which would otherwise run past the end.
  if (skip >= crumbs.size()) return out;
  // Crumbs A, B, C with a skip of 1 give B, A.
  out.assign(crumbs.rbegin() + std::ptrdiff_t(skip), crumbs.rend());
  return out;
}

}  // namespace orv::app
