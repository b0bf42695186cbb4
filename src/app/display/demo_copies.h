// Demo scenes that change files work on private copies of the displays' folders.
#pragma once
#include <string>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

// For a scene that changes files: the displays' active tabs move to private
// copies of their folders (made in the program's private temporary folder,
// which goes at exit), and the scene `then` runs once they are listed. False,
// with nothing changed, when a folder can't be copied or is too large for a
// demo: the scene then shows its dialog without applying it.
bool demo_on_copies(WindowState& window, const std::vector<size_t>& displays, const std::string& then);

}  // namespace orv::app
