// The file list's context menus: the item menu of the selection (the
// program's own rows on top of the desktop's verbs for the items: open,
// open with, cut, copy, delete, rename, properties; inside an archive the
// program's own short menu) and the menu of the empty list area. A row is
// offered only when its operation exists and fits the items. UI thread only.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/window/window_state.h"
#include "ui/records_gen.h"

namespace orv::app {

// A menu as built: its rows and the action of each (empty for separators,
// disabled rows and rows that open a submenu by themselves).
struct BuiltMenu {
  std::vector<ui::MenuRow> rows;
  std::vector<std::function<void(WindowState&)>> actions;
};

// The item menu of the display's selection; no rows when nothing is selected.
BuiltMenu item_menu_rows(WindowState& window, size_t display);
// The menu of the display's empty list area shown at (x, y).
BuiltMenu background_menu_rows(WindowState& window, size_t display, double x = 0, double y = 0);

// A right click on an item (x, y: the point in the window).
void open_item_menu(WindowState& window, size_t display, double x, double y);
// A press on the empty list area: ends in-place renames, makes the display
// active, clears the selection (kept with Ctrl or the right button) and
// keeps it as the base of a band; the right button opens the background menu.
void list_background_click(WindowState& window, size_t display, bool right, bool ctrl, double x, double y);

// Connects the list's menu and background callbacks (once per window).
void wire_item_menus(WindowState& window);

// The program's properties card of the display's selection.
void show_selection_properties(WindowState& window, size_t display);

}  // namespace orv::app
