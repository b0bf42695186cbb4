// The start's step for folder opening: an installed copy takes it over
// unless the user gave it back (the stored "explorer.replace" is no), then
// stores the real state in that row.
#pragma once
#include "app/window/window_state.h"

namespace orv::app {

// With the first window open. The first takeover of a copy (nothing stored
// before) tells the user in the window's notice bar; a failure says nothing.
void take_over_folders_at_start(WindowState& window);

}  // namespace orv::app
