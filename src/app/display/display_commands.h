// The commands of the displays: one or two displays, a new window, reading
// again, moving through folders and tabs, the filter bar, selecting all, and
// showing hidden items or everything; and what a window's displays do when
// it opens (first reads) and when it closes (watches, sizes, pictures stop).
#pragma once
#include "app/window/window_state.h"

namespace orv::app {

// Switches between one and two displays; the second display keeps its tabs
// while hidden.
void toggle_second_pane(WindowState& window);

// Registers the displays' commands and joins the window's opening and closing.
void wire_display_commands(WindowState& window);

}  // namespace orv::app
