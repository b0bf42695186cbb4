// What a click on a row of the file list does besides selecting: a group
// heading collapses or expands its group, a folder's expander opens or
// closes the folder in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/window/window_state.h"

namespace orv::app {

// The group whose heading is at the row (a heading takes a whole line of
// the view), or none.
std::optional<size_t> group_at_row(const Tab& tab, size_t row);

// Collapses the group whose heading is at the row, or expands it again.
void toggle_group_collapsed(WindowState& window, size_t display, size_t heading_row);

enum class ExpandMode : uint8_t { Collapse = 0, Expand = 1, Toggle = 2 };
// Opens or closes a folder entry of the display's active tab in place (only
// where the tab allows it: Details, no flat view, no grouping, a plain
// folder); closing it closes the folders opened below it too. The folder is
// read again in place. True when the folder changed state.
bool set_folder_expanded(WindowState& window, size_t display, size_t entry, ExpandMode mode);

}  // namespace orv::app
