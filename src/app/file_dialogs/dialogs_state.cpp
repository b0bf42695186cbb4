/*
 * Hands out the dialogs' per-window state from the window's slots.
 */
#include "app/file_dialogs/dialogs_state.h"

namespace orv::app {

FileDialogsState& file_dialogs_of(WindowState& window) { return window.state_slots.get<FileDialogsState>(); }

}  // namespace orv::app
