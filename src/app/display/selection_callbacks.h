// The pointer's selection in a display and the display's sorting and zoom,
// as the file list's callbacks reach them.
#pragma once
#include <cstddef>

#include "app/window/window_state.h"

namespace orv::app {

// A press on a row of the display (a heading row does nothing).
void click_item(WindowState& window, size_t display, size_t row, bool ctrl, bool shift, bool right);
// The release of a press: a press that kept a multiple selection (so that
// it could be dragged) now leaves only that item selected.
void release_item(WindowState& window, size_t display, size_t row);
// The rubber band now covers rows r0..r1 and columns c0..c1.
void rubber_band_select(WindowState& window, size_t display, long r0, long r1, long c0, long c1);

void wire_selection(WindowState& window);

}  // namespace orv::app
