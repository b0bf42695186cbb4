// The convert-pictures dialog: opened on the selected pictures with the
// options used last, its typed options checked as they change, its format
// and destination menus, and its Convert turned into a conversion job.
// UI thread only.
#pragma once
#include <cstddef>

#include "app/window/window_state.h"

namespace orv::app {

// The command convert.
void open_convert_dialog(WindowState& window, size_t display);
// Shows the format, the destination and the summary, or the options' problem.
void update_convert_summary(WindowState& window);
// Convert (true: nothing while the options have a problem) or Cancel.
void run_picture_conversion(WindowState& window, bool confirmed);

void wire_convert_dialog(WindowState& window);

}  // namespace orv::app
