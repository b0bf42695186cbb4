// Menus of commands shown as the window's popup menu: each row carries the
// action it runs with the window. One menu of this kind is open at a time; a
// choice runs its row's action once, after the menu has closed.
#pragma once
#include <functional>
#include <vector>

#include "app/window/window_state.h"
#include "ui/records_gen.h"

namespace orv::app {

struct ActionRow {
  ui::MenuRow row;
  std::function<void(WindowState&)> action;  // none for separators
};

// Shows the rows at (x, y) in window coordinates; `menu_bar_menu` is the
// index of the menu bar's menu it is (-1 for others); `highlight` the row
// lit for the keyboard (-1 none).
void show_action_menu(WindowState& window, std::vector<ActionRow> rows, double x, double y, int menu_bar_menu = -1,
                      int highlight = -1);

// Closes it; the list takes the keyboard back when `restore_focus`.
void close_action_menu(WindowState& window, bool restore_focus);

}  // namespace orv::app
