// The window's title ("{0} – Orvanel{1}", the active folder's title), the
// native title bar and backdrop that follow light or dark, and the notice
// that folders open in the program now.
#pragma once
#include <string>

#include "app/window/window_state.h"

namespace orv::app {

// The title for the active display's active tab.
std::string window_title(WindowState& window);
void update_title(WindowState& window);

// The native title bar follows `dark`; with ORVANEL_MICA (other than
// "probe") the desktop's backdrop is asked for too. At attach time the
// window's translucent look follows whether ORVANEL_MICA is set at all.
void apply_backdrop(WindowState& window, bool dark, bool at_attach);

}  // namespace orv::app
