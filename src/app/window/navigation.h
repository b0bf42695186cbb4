// Opening a location in a display's active tab, and activating a display.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

// How a visit treats the tab's history.
enum class HistoryMode : uint8_t { New = 0, Back = 1, Forward = 2 };

// Shows the location in the display's active tab: the history records the
// move (nothing for the location already shown), the address keeps its
// trail, the tab's folder sizes and open folders go, its format comes afresh,
// and the folder is read (selecting `names` when given).
void open_location(WindowState& window, size_t display, const std::string& location, HistoryMode mode,
                   std::vector<std::string> names = {});

// Makes the display the active one (nothing for the active one or one past
// the last): the displays, the title and the tree follow.
void activate_display(WindowState& window, size_t display);

}  // namespace orv::app
