// Dragging a tab: the drop probe (a walk of the window's items under a point
// that reads their probe tags), the slot the drag would drop into, and the
// drop itself (another slot or display of this window, another main window
// under the pointer, or a new window).
#pragma once
#include <QPointF>
#include <optional>

#include "app/window/probe.h"
#include "app/window/window_state.h"

namespace orv::app {

// The tab slot a drop at the hit gives: before a tab in its left half, after
// it in its right half; the end of the row past the last tab.
int tab_drop_slot(const ProbeHit& hit);

// Ends a tab drag of (display, tab) at the last probed point.
void finish_tab_drag(WindowState& window, int display, int tab);

void wire_tab_drag(WindowState& window);

}  // namespace orv::app
