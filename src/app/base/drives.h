// Following the drives of the run: a 1-second timer reads the drive table
// again when the set of drives changes and tells the listener (the windows'
// drive lists). UI thread only.
#pragma once
#include <functional>

namespace orv::app {

// Starts the 1-second drive timer.
void start_drive_timer();
void set_drives_listener(std::function<void()> listener);
// A further listener, told after the one set above.
void add_drives_listener(std::function<void()> listener);

}  // namespace orv::app
