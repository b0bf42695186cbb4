#include "app/window/wiring.h"

#include "app/window/item_pictures.h"
#include "app/window/tree.h"
#include "app/window/window_list.h"

namespace orv::app {

WindowRef open_window_of(const WindowWeak& weak) {
  WindowRef w = weak.lock();
  if (!w || !window_by_key(w->window_key)) return nullptr;
  return w;
}

void wire_callbacks(WindowState& window) {
  wire_window_frame(window);
  wire_displays(window);
  wire_notices(window);
  wire_pictures(window);
  wire_tree(window);
}

}  // namespace orv::app
