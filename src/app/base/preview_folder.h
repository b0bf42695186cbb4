// The program's private temporary folder of this run (the preview pane's
// fetched copies, the demo scenes' copies of folders).
#pragma once
#include <string>

#include "sys/error.h"

namespace orv::app {

// The program's own preview folder: made on first use, exclusively and
// private to the user (0700), inside the temporary folder; none when it
// can't be made. Each running instance has its own.
sys::Result<std::string> preview_folder();

// The folder made so far; empty before the first use.
std::string current_preview_folder();

// Removes this instance's preview folder with everything in it (the exit
// step); never another instance's, never through a link.
void remove_preview_folder();

}  // namespace orv::app
