// The displays' own callbacks: their layout, scrolling, the listing panel's
// button, folder sizes and the rows' expanders and headings.
#pragma once
#include "app/window/window_state.h"

namespace orv::app {

void wire_displays(WindowState& window);

}  // namespace orv::app
