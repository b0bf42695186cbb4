// Selecting by content: the Select menu behind the list background's
// "Select" row (a typed pattern, the other display's names, the type of what
// is selected, empty folders, the selection before) and the "Select by
// pattern" prompt that the menu and the select.pattern command open.
// UI thread only.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "app/window/window_state.h"

namespace orv::app {

// The Select menu of the display at (x, y) in the window.
void show_select_menu(WindowState& window, size_t display, double x, double y);

// Opens the "Select by pattern" prompt for the display.
void prompt_select_pattern(WindowState& window, size_t display);

// The prompt's answer: patterns split at ";", those starting with "-"
// unselect. Selects in the display's active tab and returns nothing, or
// returns the message the prompt shows when the text holds no pattern.
std::optional<std::string> select_pattern_answer(WindowState& window, size_t display, const std::string& text);

// After a selection by content: the status again, the display shown, and
// the notice "Nothing matched" when nothing ends up selected.
void finish_pattern_selection(WindowState& window, size_t display);

}  // namespace orv::app
