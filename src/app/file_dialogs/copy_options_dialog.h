// Copy and move with options: the dialog opened on the active display's
// selection for the other display's folder, its rule for items already
// there, and its OK turned into a copy job with the options, which are
// stored for the next time. UI thread only.
#pragma once
#include <string>

#include "app/window/window_state.h"
#include "records/options.h"

namespace orv::app {

// The label of a rule for items already there.
std::string copy_update_label(records::CopyUpdate update);

// Opens the dialog, or says with a notice why it can't.
void open_copy_options(WindowState& window, bool move);
// OK (true) or Cancel (false).
void run_copy_with_options(WindowState& window, bool ok);
// The menu of the four rules at (x, y), the current one marked.
void show_copy_update_menu(WindowState& window, double x, double y);

void wire_copy_options_dialog(WindowState& window);

}  // namespace orv::app
