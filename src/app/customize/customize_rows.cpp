/*
 * Copies list rows field by field into the markup's row type, with label and detail as Qt strings,
 * keeping order so row numbers still match.
 */
#include "app/customize/customize_rows.h"

#include "app/base/qt_text.h"

namespace orv::app {

std::vector<ui::CustomizeRow> customize_rows(const std::vector<ListRow>& rows) {
  std::vector<ui::CustomizeRow> out;
  out.reserve(rows.size());
  for (const ListRow& r : rows) {
    ui::CustomizeRow row;
    row.label = q(r.label);
    row.detail = q(r.detail);
    row.kind = r.kind;
    row.icon = r.icon;
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace orv::app
