#include "app/base/choice_menu_rows.h"

#include "i18n/keys.h"
#include "i18n/translate.h"

namespace orv::app {
namespace {

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

ui::MenuRow row_of(QString label, bool checked = false) {
  ui::MenuRow r;
  r.label = std::move(label);
  r.checked = checked;
  return r;
}

}  // namespace

std::string custom_field_kind_text(std::string_view kind) {
  std::string_view text = ORV_N("Text");
  if (kind == "list") text = ORV_N("A list (with ; between the items)");
  else if (kind == "number") text = ORV_N("A number");
  else if (kind == "date") text = ORV_N("A date");
  else if (kind == "rating") text = ORV_N("A rating (stars)");
  return std::string(i18n::tr(text));
}

std::vector<core::CustomField> live_custom_fields(const std::vector<core::CustomField>& fields) {
  std::vector<core::CustomField> out;
  for (const core::CustomField& f : fields)
    if (!f.deleted) out.push_back(f);
  return out;
}

std::vector<ui::MenuRow> custom_field_rows(const std::vector<core::CustomField>& fields) {
  std::vector<ui::MenuRow> rows;
  for (const core::CustomField& f : live_custom_fields(fields)) {
    ui::MenuRow r = row_of(q(f.name));
    r.shortcut = q(custom_field_kind_text(f.kind));
    r.submenu = true;
    rows.push_back(std::move(r));
  }
  return rows;
}

std::vector<ui::MenuRow> custom_field_menu_rows() {
  std::vector<ui::MenuRow> rows{row_of(q(i18n::tr("Rename…"))), row_of(q(i18n::tr("Delete…")))};
  rows[1].danger = true;
  return rows;
}

std::vector<ui::MenuRow> view_mode_rows(core::ViewMode current) {
  std::vector<ui::MenuRow> rows;
  for (int i = 0; i < 6; ++i) {
    const auto mode = static_cast<core::ViewMode>(i);
    ui::MenuRow r = row_of(q(core::view_mode_label(mode)), mode == current);
    r.shortcut = q(i18n::shown_keys("Ctrl+Shift+" + std::to_string(i + 1)));
    rows.push_back(std::move(r));
  }
  return rows;
}

std::vector<ui::MenuRow> translated_choice_rows(const std::vector<std::string_view>& choices, int current) {
  std::vector<ui::MenuRow> rows;
  for (size_t i = 0; i < choices.size(); ++i)
    rows.push_back(row_of(q(i18n::tr(choices[i])), static_cast<int>(i) == current));
  return rows;
}

}  // namespace orv::app
