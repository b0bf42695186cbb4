// Ctrl+Tab: the window's tabs in the order of their last use, across both
// displays. Held, it shows the switcher over the window and switches on the
// release of Ctrl; a quick press switches at once to the tab used before.
// The rows carry tab ids, so a tab opened or closed while the switcher shows
// never makes it pick another tab.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "app/window/window_state.h"
#include "ui/records_gen.h"

namespace orv::ui {
class MainState;
}

namespace orv::app {

// One tab of the switcher's order.
struct SwitcherEntry {
  size_t display = 0;
  size_t tab = 0;
  uint64_t id = 0;
};

// Every tab of the window, most recently used first; tabs never used follow
// in display-then-tab order.
std::vector<SwitcherEntry> switcher_order(const WindowState& window);

// Puts the switcher's rows, changing the rows it shows in place.
void put_switcher_rows(ui::MainState& m, std::vector<ui::SwitcherRow> rows);

// Opens the switcher (Ctrl+Tab; `reverse` for Ctrl+Shift+Tab) on the tab
// used before the current one, or on the last row when reversed. Nothing
// with fewer than two tabs; when Ctrl is up already, it switches at once.
void open_tab_switcher(WindowState& window, bool reverse);
// Ends it: when accepted, the highlighted row's tab becomes active (found by
// its id; nothing when it has closed); else the active list takes the keys back.
void close_tab_switcher(WindowState& window, bool accepted);
// Makes the tab its display's active tab and the display the active one.
void activate_tab(WindowState& window, size_t display, size_t tab);

void wire_tab_switcher(WindowState& window);

}  // namespace orv::app
