// The features a main window is made of, and what the program does with
// them at its end.
#pragma once
#include "app/window/window_state.h"

namespace orv::app {

// Wires every feature of a main window, in order: their callbacks, their
// commands, their keys and their listeners.
void wire_window_features(WindowState& window);
// Makes open_window use wire_window_features (once at start, before the
// first window).
void install_window_features();

// After the event loop: removes this instance's temporary preview and open
// folders and releases every window still listed.
void exit_cleanup();

}  // namespace orv::app
