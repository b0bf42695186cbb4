// The "Meta data" viewer of a main window and Copy special: the viewer shows
// the groups of the first selected item (else the one in focus), read on a
// worker; a result of an earlier opening, or one arriving after Close, is
// dropped. Copy special puts the selection on the clipboard in one of its
// forms. UI thread.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/metadata/metadata_text.h"
#include "app/window/window_state.h"

namespace orv::app {

// The command "metadata" on a display.
void open_metadata_viewer(WindowState& window, size_t display);
// "Copy all" and "Close".
void copy_metadata(WindowState& window);
void close_metadata_viewer(WindowState& window);

// One row of Copy special's menu on the display's selection.
void copy_selection_as(WindowState& window, size_t display, CopyKind kind);

// The commands "metadata" and "copy.special" and the viewer's callbacks.
void wire_metadata(WindowState& window);

}  // namespace orv::app
