// Dragging a tab: the drop probe (a walk of the window's items under a point
// that reads their probe tags), the slot the drag would drop into, and the
// drop itself (another slot or display of this window, another main window
// under the pointer, or a new window).
#pragma once
#include <QPointF>
#include <optional>

#include "app/window/window_state.h"

class QQuickItem;

namespace orv::app {

// What an item under a point says of itself through its tags: `probe_kind`
// (3 a tab or the tab row's end, 5 a crumb), `probe_display`, `probe_index`.
struct ProbeHit {
  int kind = 0, display = -1, index = -1;
  double x = 0, width = 0;  // the point inside the tagged item, and its width
};
// The top-most tagged item under the point (window coordinates).
std::optional<ProbeHit> probe_at(QQuickItem* root, QPointF point);

// The tab slot a drop at the hit gives: before a tab in its left half, after
// it in its right half; the end of the row past the last tab.
int tab_drop_slot(const ProbeHit& hit);

// Ends a tab drag of (display, tab) at the last probed point.
void finish_tab_drag(WindowState& window, int display, int tab);

void wire_tab_drag(WindowState& window);

}  // namespace orv::app
