// The columns menu of a display, opened by a right click on a column
// heading: the seven standard columns, "More columns" with the property
// categories and their columns, and "Folder format…". Every choice goes
// through the change frame; at most sixteen property columns show at once.
#pragma once
#include <cstddef>
#include <string_view>

#include "app/window/window_state.h"
#include "core/view.h"

namespace orv::app {

// Opened for another display than the active one, it makes that one active
// first; an index past the last display reaches the last one.
void open_columns_menu(WindowState& window, size_t display, double x, double y);
void open_column_categories_menu(WindowState& window, size_t display, double x, double y);
void open_category_columns_menu(WindowState& window, size_t display, std::string_view category, double x, double y);
// Shows or hides the column on the display (the dialog's display while the
// dialog is open: not remembered then); a seventeenth property column is
// refused with a notice. True when the format changed.
bool toggle_display_column(WindowState& window, size_t display, const core::Column& column);

// The display heading's right click.
void wire_columns_menu(WindowState& window);

}  // namespace orv::app
