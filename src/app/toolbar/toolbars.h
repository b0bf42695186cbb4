// The window's toolbars: one row of items per shown toolbar of the
// customization (`command_rows`), their states after every command, a press
// on an item, a menu button's menu, the "More buttons" menu of the items the
// window is too narrow for, and the Toolbars menu.
#pragma once
#include <set>
#include <utility>

#include "app/window/window_state.h"
#include "records/customize.h"
#include "ui/records_gen.h"

namespace orv::app {

// What one item of a toolbar shows (before the command's state).
ui::ToolbarEntry toolbar_entry(const records::Config& config, const records::Item& item);

// Makes the window's rows again from the customization.
void rebuild_window_toolbars(WindowState& window);
// rebuild_window_toolbars for every open window.
void refresh_toolbars_everywhere();
// Brings the items' checked and enabled states and texts up to date.
void refresh_toolbars(WindowState& window);

void press_toolbar_item(WindowState& window, int toolbar, int item, double x, double y);
void show_toolbar_menu(WindowState& window, int toolbar, double x, double y);
void show_toolbar_item_menu(WindowState& window, int toolbar, int item, double x, double y);
void show_toolbars_menu(WindowState& window, double x, double y);

void wire_toolbars(WindowState& window);

}  // namespace orv::app
