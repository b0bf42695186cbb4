// The rows of the grouping menu, shared by the View menu's "Group by" and
// the folder-format dialog's group-by field: no grouping, the seven
// groupings, the format's property columns, and the three orders of the
// groups while the format is grouped.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window/popup_menu.h"
#include "core/view.h"
#include "ui/records_gen.h"

namespace orv::app {

struct MenuRows {
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;  // one per row, empty for a separator

  void add(ui::MenuRow row, MenuAction action);
  void separator();
};

// A row of these menus: its label, check, the text at its side, and whether it opens a submenu.
ui::MenuRow menu_row_of(const std::string& label, bool checked = false, const std::string& side = {},
                        bool submenu = false);

// Shows the rows as an actions menu of the display at the point.
void show_menu_rows(WindowState& w, size_t display, MenuRows menu, double x, double y);

using GroupingChoice = std::function<void(WindowState&, std::optional<core::GroupBy>)>;
using GroupOrderChoice = std::function<void(WindowState&, core::GroupOrder)>;

MenuRows grouping_menu_rows(const core::FolderFormat& format, const GroupingChoice& grouping,
                            const GroupOrderChoice& order);
// The three orders of the groups, the format's one checked.
void add_group_order_rows(MenuRows& menu, const core::FolderFormat& format, const GroupOrderChoice& order);

}  // namespace orv::app
