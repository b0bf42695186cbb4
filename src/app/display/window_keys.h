// The main window's keys. A key of a file list goes, in this order, to the
// menu bar's title keys, the user's hotkeys, F10 and Alt with an access
// letter, the features' own keys (renaming, jobs, tools) and last the
// built-in keys of the window and the list; the folder tree's keys likewise
// end in the tree's key table (tree/tree_keys.cpp). A key runs its command through the command
// table, so a command this program doesn't have yet does nothing.
#pragma once
#include <QString>
#include <cstddef>

#include "app/window/window_state.h"
#include "records/customize.h"

namespace orv::app {

// Runs the user's hotkey of the scope bound to the combination; true when one ran.
bool run_hotkey(WindowState& window, records::HotkeyScope scope, const QString& key, bool ctrl, bool shift, bool alt);

// Moves the cursor of the display's active tab to `entry`: with Shift the
// selection becomes the range from the anchor, with Ctrl alone only the
// cursor moves, with neither the entry is the only one selected.
void move_cursor(WindowState& window, size_t display, size_t entry, bool shift, bool ctrl);
// Right (expand) and Left on an entry of the Details view: opens or closes
// a folder in place; Left on an entry with nothing to close moves the focus
// to the folder it was opened in. False when the tab doesn't open folders
// in place (the key is not taken).
bool expand_or_leave_folder(WindowState& window, size_t display, size_t entry, bool expand);

// Opens the selection: the first folder in the display, else runs the files.
void open_selection(WindowState& window, size_t display);

// Moves the keyboard focus between the displays and the folder tree.
void move_focus(WindowState& window, bool from_tree, bool backwards);
// Tab on the last stop of a bar of the window (Shift+Tab on its first): on to the
// region after it (before it). `bar` as the markup numbers them.
void bar_tab_out(WindowState& window, int bar, bool backwards);
// Gives the keyboard to the display's list and makes the display active.
void focus_display_list(WindowState& window, size_t display);

// The display number the markup gives a key that a band with the keyboard (a
// tool's, Customize, the FTP log) left; -1 is a key of the window elsewhere.
constexpr int kKeyOfABand = -2;

// The window's key handlers. The first part goes before the features' keys,
// the last after them.
bool window_key_first(WindowState& window, int display, const QString& key, bool ctrl, bool shift, bool alt);
bool window_key_last(WindowState& window, int display, const QString& key, bool ctrl, bool shift, bool alt);

// The window's keys that don't act on a list's items (Ctrl+E, Ctrl+L,
// Ctrl+Shift+P, Alt+Left, F6, F8, ...), for a key that reaches something
// else than a list (the folder tree); true when one ran.
bool window_wide_key(WindowState& window, const QString& key, bool ctrl, bool shift, bool alt);

// Adds the window's first key handler; the last part is added after every
// feature's handler.
void wire_window_keys(WindowState& window);
void wire_late_keys(WindowState& window);

}  // namespace orv::app
