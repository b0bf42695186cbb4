// Folder opening. The start's step: an installed copy takes it over
// unless the user gave it back (the stored "explorer.replace" is no), then
// stores the real state in that row.
#pragma once
#include "app/window/window_state.h"

namespace orv::app {

// With the first window open. The first takeover of a copy (nothing stored
// before) tells the user in the window's notice bar; a failure says nothing.
void take_over_folders_at_start(WindowState& window);

// The immediate folder-opening switch: takes folder opening over, or gives
// it back, at once; "explorer.replace" follows the real state, and a failure
// says why in the window's notice bar.
void toggle_folder_takeover(WindowState& window);

}  // namespace orv::app
