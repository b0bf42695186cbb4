#include "app/window/wiring.h"

#include "app/display/item_pictures.h"
#include "app/navigation/navigation_wiring.h"
#include "app/display/quick_filter.h"
#include "app/display/selection_callbacks.h"
#include "app/tree/tree.h"
#include "app/display/window_keys.h"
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
  if (window.display_keys.empty())
    answer(window, window.face, &ui::MainWindow::set_key_pressed_handler,
           [](WindowState& w, int display, const QString& key, bool ctrl, bool shift, bool alt) {
             for (size_t i = 0; i < w.display_keys.size(); ++i)
               if (w.display_keys[i](w, display, key, ctrl, shift, alt)) return true;
             return false;
           });
  window.display_keys.push_back(std::move(handler));
}

void wire_callbacks(WindowState& window) {
  wire_window_frame(window);
  wire_displays(window);
  wire_notices(window);
  wire_pictures(window);
  wire_tree(window);
  wire_commands(window);
  wire_navigation(window);
  wire_selection(window);
  wire_quick_filter(window);
}

}  // namespace orv::app
