// The View menu of a display (the toolbar's View button, the menu bar's
// "View and sorting", the command "view"): the view modes, where folders go,
// the grouping, hidden items, folder sizes, the flat view, the folder-format
// dialog and saving the format as the default.
#pragma once
#include <cstddef>

#include "app/window/window_state.h"

namespace orv::app {

// The View menu of the active display at (x, y), window coordinates.
void open_view_menu(WindowState& window, double x, double y);
// Its submenus for a display, at (x, y).
void open_grouping_menu(WindowState& window, size_t display, double x, double y);
void open_flat_view_menu(WindowState& window, size_t display, double x, double y);

// The command "view" and the window's callback of the View menu.
void wire_view_menu(WindowState& window);

}  // namespace orv::app
