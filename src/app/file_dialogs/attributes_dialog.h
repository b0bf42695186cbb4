// The attributes-and-dates dialog of a main window: opened on the active
// display's selection, its rows and typed dates checked as they change, and
// its Apply turned into one attribute job. UI thread only.
#pragma once
#include <cstddef>

#include "app/window/window_state.h"

namespace orv::app {

// The command attributes: nothing outside a plain folder; a notice when no
// selected item can be read.
void open_attributes_dialog(WindowState& window, size_t display);
// A row's box now holds `state` (0 empty, 1 filled, 2 dash).
void set_attribute_row(WindowState& window, int index, int state);
// Reads both typed dates again and sets the hints under them.
void check_attribute_dates(WindowState& window);
// "Now" beside the created (0) or modified (1) date.
void set_attribute_date_now(WindowState& window, int which);
// Apply (true: nothing while a message shows) or Cancel (false).
void apply_attributes_dialog(WindowState& window, bool apply);

// Connects the dialog's callbacks and the command; the demo scene
// "attributes" comes with it.
void wire_attributes_dialog(WindowState& window);

}  // namespace orv::app
