// The drop probe: a walk of the window's items under a point that reads the
// tags the items put on themselves for it, for the features that take drags
// (tabs moved, files dropped).
#pragma once
#include <QPointF>
#include <optional>

class QQuickItem;

namespace orv::app {

// What an item under a point says of itself through its tags: `probe_kind`
// (1 a folder row, 2 a display's free space, 3 a tab or the tab row's end,
// 4 a tree row, 5 a crumb, ...), `probe_display`, `probe_index`.
struct ProbeHit {
  int kind = 0, display = -1, index = -1;
  double x = 0, width = 0;  // the point inside the tagged item, and its width
};
// The top-most tagged item under the point (window coordinates).
std::optional<ProbeHit> probe_at(QQuickItem* root, QPointF point);

}  // namespace orv::app
