// The ways selected items leave a display besides the menus' jobs: cut or
// copy to the desktop clipboard (cut items show dimmed until the clipboard
// changes), paste from it into a display as a copy or move job, dragging the
// selection out of the window, and copying or moving it to the other
// display's folder. Items inside an archive or on a server can't go on the
// clipboard or be dragged out; the refusal names the way that works. UI thread only.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

// A location that takes pasted or copied items: a plain folder or a server folder.
bool is_writable_location(const core::Location& location);

// Ctrl+C / Ctrl+X on a display: its selected items go on the clipboard.
void copy_to_clipboard(WindowState& window, size_t display, bool cut);
// Puts the paths on the clipboard; true when it took them. Every tab's cut
// marks go then (the caller marks the cut items again).
bool put_paths_on_clipboard(WindowState& window, const std::vector<std::string>& paths, bool cut);
// Ctrl+V on a display: the clipboard's files are copied (moved when cut) into its folder.
void paste_into_display(WindowState& window, size_t display);
// The list reported that a drag of its selection began.
void drag_selection_out(WindowState& window, size_t display);
// Ends the UI's pointer press (a release and a move outside every item)
// before a drag of the desktop takes the pointer.
void release_list_pointer(WindowState& window);

// Connects the drag-out callback and the clipboard's change (once per window).
void wire_item_clipboard(WindowState& window);

// Copies (or moves) the selection of the active display to the other display's folder.
void copy_to_other(WindowState& window, bool move);

}  // namespace orv::app
