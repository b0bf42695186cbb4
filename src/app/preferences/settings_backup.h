// "Back up…" and "Restore…" of the Preferences dialog: the whole store
// copied to a file the user names, and a backup checked and staged beside
// the database for the next start. Both work on a worker, so the window
// keeps painting while the store is copied; one at a time in a run (another
// asked for meanwhile is ignored). The outcome goes to `tell` on the UI
// thread, while the window is open; a cancelled file dialog says nothing.
#pragma once
#include <functional>
#include <string>

#include "app/window/window_state.h"

namespace orv::app {

using BackupMessage = std::function<void(WindowState& window, const std::string& text)>;

// Asks for the file in the Save or Open dialog, then goes on as below.
void back_up_settings(WindowState& window, BackupMessage tell);
void restore_settings(WindowState& window, BackupMessage tell);

// With the file chosen: false (nothing started) while another one runs or
// no worker could be started.
bool back_up_settings_to(WindowState& window, const std::string& path, BackupMessage tell);
bool restore_settings_from(WindowState& window, const std::string& path, BackupMessage tell);

}  // namespace orv::app
