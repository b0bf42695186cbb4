/*
 * Builds popup-menu rows and their actions as two parallel lists, so that the row at an index runs
 * the action at the same index. The caller passes in the functions that carry out a choice; an
 * action here only captures its value and hands it on, which lets the same rows serve different
 * owners of a format. Check marks come from the format as it stands when the rows are built.
 */
#include "app/formats/grouping_menu.h"

#include "app/base/qt_text.h"
#include "core/group.h"
#include "i18n/translate.h"

namespace orv::app {

void MenuRows::add(ui::MenuRow row, MenuAction action) {
  rows.push_back(std::move(row));
  actions.push_back(std::move(action));
}

void MenuRows::separator() {
  ui::MenuRow row;
  row.separator = true;
  // The empty action fills the separator's index; without it each later row would run its
  // neighbour's action.
  add(std::move(row), {});
}

namespace {

ui::MenuRow checked_row(const std::string& label, bool checked) {
  ui::MenuRow row;
  row.label = q(label);
  row.checked = checked;
  return row;
}

}  // namespace

void add_group_order_rows(MenuRows& menu, const core::FolderFormat& f, const GroupOrderChoice& order) {
  for (core::GroupOrder o : {core::GroupOrder::ByHeading, core::GroupOrder::MostFirst, core::GroupOrder::FewestFirst})
    menu.add(checked_row(core::group_order_label(o), f.group_order == o),
             [order, o](WindowState& w) { order(w, o); });
}

// Both choices are captured by copy, because the actions run after this function has returned.
MenuRows grouping_menu_rows(const core::FolderFormat& f, const GroupingChoice& grouping,
                            const GroupOrderChoice& order) {
  MenuRows menu;
  menu.add(checked_row(std::string(i18n::tr("Not grouped")), !f.group_by),
           [grouping](WindowState& w) { grouping(w, std::nullopt); });
  for (core::GroupBy by : {core::GroupBy::Name, core::GroupBy::Type, core::GroupBy::Size, core::GroupBy::Modified,
                           core::GroupBy::Created, core::GroupBy::Extension, core::GroupBy::Attributes})
    menu.add(checked_row(core::group_by_label(by), f.group_by && *f.group_by == by),
             [grouping, by](WindowState& w) { grouping(w, by); });
  const std::vector<uint8_t> properties = core::property_column_indexes(f);
  if (!properties.empty()) {
    menu.separator();
    // The group-by value is built from the column's own index i, so gaps between the indexes do no
    // harm.
    for (uint8_t i : properties) {
      const core::GroupBy by = core::GroupBy::property(i);
      menu.add(checked_row(core::group_by_label(by), f.group_by && *f.group_by == by),
               [grouping, by](WindowState& w) { grouping(w, by); });
    }
  }
  // An ungrouped format has no groups to put in order, so it gets neither the separator nor the
  // order rows.
  if (f.group_by) {
    menu.separator();
    add_group_order_rows(menu, f, order);
  }
  return menu;
}

ui::MenuRow menu_row_of(const std::string& label, bool checked, const std::string& side, bool submenu) {
  ui::MenuRow row;
  row.label = q(label);
  row.checked = checked;
  row.shortcut = q(side);
  row.submenu = submenu;
  return row;
}

void show_menu_rows(WindowState& w, size_t display, MenuRows menu, double x, double y) {
  show_popup_menu(w, MenuKind::Actions, display, std::move(menu.rows), std::move(menu.actions), x, y, true, -1);
}

}  // namespace orv::app
