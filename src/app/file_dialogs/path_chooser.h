// The program's own Open and Save dialog, shown over the owner window where
// the desktop offers no file dialog.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "shell/dialogs.h"

namespace orv::app {

// Makes the window's chooser the one the file dialogs fall back on (once).
void install_window_path_chooser();

// Asks in the window whose top-level window is the request's owner (else the
// first open one); the chosen path in the program's form, or none when
// cancelled or no window is open. Returns when answered.
std::optional<std::string> choose_path_in_window(const shell::PathRequest& request);

// The path a typed name stands for in `folder`: a full path as it is, else
// the name inside the folder; a saved file's name without an extension takes
// the filter's (unless it is "*").
std::string typed_chooser_path(std::string_view folder, std::string_view typed, bool save, std::string_view extension);

}  // namespace orv::app
