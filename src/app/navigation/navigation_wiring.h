// The wiring of the navigation callbacks (Back, Forward, Up, Refresh and
// their menus, tabs, crumbs, the path box and the popup menus they use).
#pragma once
#include "app/window/window_state.h"

namespace orv::app {

void wire_navigation(WindowState& window);

}  // namespace orv::app
