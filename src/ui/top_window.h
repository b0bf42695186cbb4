// What a main window's top-level window takes from the UI: the program's
// icon, and a hold on its minimum size where nothing else enforces it (no
// window manager, or one that ignores the size hints).
#pragma once
#include <QIcon>

class QWindow;

namespace orv::ui {

// The program's icon, a 256 x 256 picture carried in the program: the same
// icon for every window, read each time it is drawn or handed on.
QIcon program_icon();

// Starts reading the program's icon on a thread of its own (once the
// toolkit is up, unless it has been read), for the next program_icon() to
// take; dropped (its thread done) before the toolkit ends.
void read_program_icon_ahead();
void drop_program_icon_ahead();

// A resize below the window's minimum is answered by a resize back up to it.
void hold_minimum_size(QWindow* window);

// From now on, the first motion of the pointer over a window of the program
// sets that window's TooltipState.pointer_moved: until then the pointer has
// only rested where the window appeared, and no tip opens under it (once
// for the program, when its first window engine is made; later calls do
// nothing).
void watch_pointer_moves();

}  // namespace orv::ui
