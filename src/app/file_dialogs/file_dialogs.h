// The dialogs on the selected files of a main window: attributes and dates,
// copy and move with options, converting pictures, and exporting the list.
#pragma once

#include "app/window/window_state.h"

namespace orv::app {

// Connects the dialogs' callbacks and registers their commands (attributes,
// convert, copy.options, list.export) once per window.
void wire_file_dialogs(WindowState& window);

}  // namespace orv::app
