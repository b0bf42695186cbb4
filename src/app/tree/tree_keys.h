// The folder tree's keys: the menu bar's and the user's tree hotkeys first,
// then moving, opening and closing rows, F2 renaming a folder in place, and
// the window's keys that work in the tree as in the lists.
#pragma once
#include <QString>

#include "app/window/window_state.h"

namespace orv::app {

bool tree_key(WindowState& window, int display, const QString& key, bool ctrl, bool shift, bool alt);

// Installs the tree's key handler.
void wire_tree_keys(WindowState& window);

}  // namespace orv::app
