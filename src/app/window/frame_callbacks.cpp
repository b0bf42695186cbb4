// The window frame's own callbacks: the split between the displays, the
// folder tree's width, light or dark; and the first values the frame takes
// from the settings.
#include <cmath>

#include "app/base/settings.h"
#include "app/window/title.h"
#include "app/window/window.h"
#include "app/window/wiring.h"
#include "ui/surfaces_gen.h"

namespace orv::app {

void wire_window_frame(WindowState& w) {
  ui::MainWindow* face = w.face;
  on(w, face, &ui::MainWindow::split_changed, [](WindowState& window, double ratio) {
    if (!std::isfinite(ratio)) return;
    window.split = float(std::clamp(ratio, 0.05, 0.95));
    save_session(window);
  });
  on(w, face, &ui::MainWindow::tree_width_changed,
     [](WindowState&, double width) { note_incidental("tree.width", set_setting_f32("tree.width", float(width))); });
  on(w, face, &ui::MainWindow::apply_backdrop, [](WindowState& window, bool dark) { apply_backdrop(window, dark, false); });

  // First values.
  if (auto width = get_setting_f32("tree.width"); width && *width >= 140 && *width <= 4000) face->set_tree_width(*width);
}

}  // namespace orv::app
