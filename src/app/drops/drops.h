// Files dropped onto a main window (from its other display, another window
// or another program): the place under the pointer (a folder row, a
// display, a tab, a tree row, a crumb, a favourite), the effect the keys
// and volumes give, the copy or move job on the drop and the drop menu
// after a right-button drag; hovering a tab for half a second switches to
// it, and a tree row under the pointer puts its tree in use (with a tree
// beside each display, that display becomes the active one). Also the item menu's choosers: "Label…", "Add to a collection…" and
// "Make a link…". UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window/window_state.h"
#include "shell/drag_drop.h"

namespace orv::app {

// What the drop probe found under the pointer (the probe tags' values).
struct DropSpot {
  int kind = 0, display = -1, index = -1;
};

// The folder a place stands for when something may be dropped into it:
// a folder row of the file system, a display's folder without a listing
// failure, a tab's folder, a tree row's, a crumb's or a favourite's; only
// plain folders and servers take drops.
std::optional<std::string> drop_place_folder(WindowState& window, const DropSpot& place);

// The drop target's three calls (positions in window coordinates).
uint32_t drag_over_window(WindowState& window, const shell::DropEvent& event);
void drag_leave_window(WindowState& window);
void drop_on_window(WindowState& window, const shell::DropEvent& event, uint32_t effect);

// Gives the paths the label (none takes it off) with its undo record, then
// lists again, in every window, the tabs whose folder holds one of them and
// every collection tab; a failure shows "Couldn't change the label".
void set_label_for_selection(WindowState& window, const std::vector<std::string>& paths,
                             const std::optional<std::string>& label_id);
// The menus of "Label…" and "Make a link…" at (x, y), the prompt of "Add to
// a collection…".
void show_label_chooser(WindowState& window, const std::vector<std::string>& paths, double x, double y);
void show_link_chooser(WindowState& window, size_t display, const std::vector<std::string>& paths, double x,
                       double y);
void prompt_add_to_collection(WindowState& window, const std::vector<std::string>& paths);
// Keeps the cloud files on this device (keep) or frees their space, then
// lists the active display again.
void set_cloud_kept(WindowState& window, const std::vector<std::string>& paths, bool keep);

void wire_drops(WindowState& window);

}  // namespace orv::app
