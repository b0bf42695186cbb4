// The preview pane and the picture window of a main window.
#pragma once
#include "app/window/window_state.h"

namespace orv::app {

// Gives the window its preview pane controller and picture window, and
// registers the commands preview and preview.bottom.
void attach_viewer(WindowState& window);

}  // namespace orv::app
