// Keeps a top-level window at least its minimum size even where nothing else
// does (no window manager, or one that ignores the size hints): a resize
// below the minimum is answered by a resize back up to it.
#pragma once

class QWindow;

namespace orv::ui {

void hold_minimum_size(QWindow* window);

}  // namespace orv::ui
