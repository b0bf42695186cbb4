/*
 * Keeps a window's callbacks from reaching a closed window, lets several handlers share the one
 * key callback, and looks up functions kept in the window's slots. A lookup that finds no slot, or
 * an empty function in it, answers false or none, so callers need no check of their own.
 */
#include "app/window/wiring.h"

#include "app/window/window_list.h"
#include "ui/surfaces_gen.h"

namespace orv::app {

WindowRef open_window_of(const WindowWeak& weak) {
  WindowRef w = weak.lock();
  if (!w || !window_by_key(w->window_key)) return nullptr;
  return w;
}

void add_display_key_handler(WindowState& window,
                             std::function<bool(WindowState&, int, const QString&, bool, bool, bool)> handler) {
  // Only the first handler installs the callback. Its lambda reads display_keys at each key, so
  // handlers added later are asked too.
  if (window.display_keys.empty())
    answer(window, window.face, &ui::MainWindow::set_key_pressed_handler,
           [](WindowState& w, int display, const QString& key, bool ctrl, bool shift, bool alt) {
             // Handlers are asked in the order they were added, and the first to return true ends
             // the search.
             for (size_t i = 0; i < w.display_keys.size(); ++i)
               if (w.display_keys[i](w, display, key, ctrl, shift, alt)) return true;
             return false;
           });
  window.display_keys.push_back(std::move(handler));
}

bool menu_keys_first(WindowState& w, const QString& key, bool ctrl, bool shift, bool alt) {
  const MenuBarKeys* keys = w.state_slots.find<MenuBarKeys>();
  return keys && keys->first && keys->first(w, key, ctrl, shift, alt);
}

bool menu_keys_press(WindowState& w, const QString& key, bool ctrl, bool shift, bool alt) {
  const MenuBarKeys* keys = w.state_slots.find<MenuBarKeys>();
  return keys && keys->press && keys->press(w, key, ctrl, shift, alt);
}

std::optional<std::string> tree_row_folder(WindowState& w, size_t display, size_t row) {
  const TreeRowFolders* rows = w.state_slots.find<TreeRowFolders>();
  if (!rows || !rows->folder_of) return std::nullopt;
  return rows->folder_of(w, display, row);
}

}  // namespace orv::app
