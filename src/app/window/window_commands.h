// The window's own commands: the folder tree shown or hidden, the displays
// stacked or side by side, the light or dark theme.
#pragma once
#include "app/window/window_state.h"

namespace orv::app {

// Shows or hides the folder tree; stacks the displays or puts them side by side.
void toggle_tree(WindowState& window);
void toggle_vertical(WindowState& window);
// Shows the window in a theme mode (0 the desktop's scheme, 1 light, 2 dark).
void set_window_theme_mode(WindowState& window, int mode);
// Registers the window's own commands (tree, layout.flip, theme).
void wire_window_commands(WindowState& window);

}  // namespace orv::app
