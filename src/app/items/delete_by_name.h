// "Delete files by name": the window's prompt asks for name patterns and one
// job sends the matching files in the folders (and their subfolders) to the
// Recycle Bin, leaving the folders. UI thread only.
#pragma once
#include <string>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

// Opens the prompt for these folders, replacing any question pending in the window.
void ask_delete_by_name(WindowState& window, std::vector<core::Location> folders);

}  // namespace orv::app
