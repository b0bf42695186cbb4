// "Open in Registry Preview": the companion tool's viewer of registry files,
// offered in the item menu for a single .reg file while the tool is installed
// with that module turned on, and started with the file. UI thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

// The companion tool's viewer when the items are one local file (not a
// folder) whose name ends in ".reg" (any case) and the tool has the viewer
// installed and its module enabled; else nothing.
std::optional<std::string> registry_preview_program(const std::vector<std::string>& items);

// Starts the viewer with the file as its only argument, without waiting for
// it; a start that fails shows "Registry Preview didn't start" with the
// system's reason.
void open_in_registry_preview(WindowState& window, const std::string& program, const std::string& file);

}  // namespace orv::app
