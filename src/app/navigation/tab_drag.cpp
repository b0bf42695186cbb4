/*
 * Pointer moves during a tab drag become a drop target held in the window's main state, and the
 * drop acts on that target. Each change of the drag's x or y probes again. The drop then moves the
 * tab within this window, or opens its location text in another window and closes the tab here.
 */
#include "app/navigation/tab_drag.h"

#include <QQuickItem>
#include <QQuickView>

#include "app/window/display_rows.h"
#include "app/display/navigation.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/wiring.h"
#include "shell/places.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// A target of -1 means no tab row of this window is hit. Without an active drag the last target
// stays.
void update_drop(WindowState& w) {
  ui::MainState* s = w.globals->main_state();
  if (!s->tab_drag_active() || !w.view) return;
  const auto hit = probe_at(w.view->rootObject(), QPointF(s->tab_drag_x(), s->tab_drag_y()));
  if (hit && hit->kind == 3) {
    s->set_tab_drop_display(hit->display);
    s->set_tab_drop_index(tab_drop_slot(*hit));
  } else {
    s->set_tab_drop_display(-1);
    s->set_tab_drop_index(-1);
  }
}

// The other main window under the pointer, if any.
WindowRef window_under_pointer(const WindowState& w) {
  QWindow* under = shell::window_under_cursor();
  if (!under) return nullptr;
  for (const WindowRef& other : all_windows())
    if (other->view.get() == under && other.get() != &w) return other;
  return nullptr;
}

}  // namespace

// For tab 2 with width 120, x 60 gives slot 2 and x 61 gives slot 3.
int tab_drop_slot(const ProbeHit& hit) {
  if (hit.index < 0) return 0;
  return hit.x > hit.width / 2 ? hit.index + 1 : hit.index;
}

void finish_tab_drag(WindowState& w, int display, int tab) {
  ui::MainState* s = w.globals->main_state();
  // Runs before the drag is marked inactive, since update_drop returns early after that.
  update_drop(w);
  const int to_display = s->tab_drop_display();
  const int slot = s->tab_drop_index();
  s->set_tab_drag_active(false);
  s->set_tab_drop_display(-1);
  s->set_tab_drop_index(-1);
  // Checked after the resets, so a stale index still ends the drag.
  if (display < 0 || size_t(display) >= w.displays.size() || tab < 0 ||
      size_t(tab) >= w.displays[size_t(display)].tabs.size())
    return;
  if (to_display >= 0) {
    if (size_t(to_display) < w.displays.size() && slot >= 0)
      move_tab(w, size_t(display), size_t(tab), size_t(to_display), size_t(slot));
    return;
  }
  // Over no tab row of this window: to the main window under the pointer,
  // nothing over this window, else a new window.
  Display& disp = w.displays[size_t(display)];
  const std::string location = disp.tabs[size_t(tab)]->location.text();
  if (WindowRef other = window_under_pointer(w)) {
    // A display's only tab and a locked tab stay put; testing before the opening avoids a
    // duplicate.
    if (disp.tabs.size() < 2 || disp.tabs[size_t(tab)]->locked) return;
    open_tab_at(*other, other->active_display, location, true);
    close_tab(w, size_t(display), size_t(tab));
    bring_to_front(*other);
    return;
  }
  if (w.view && shell::window_under_cursor() == w.view.get()) return;
  if (disp.tabs.size() < 2 || disp.tabs[size_t(tab)]->locked) return;
  // The tab closes only once the new window exists, so a failed opening keeps it.
  if (auto opened = open_window(std::nullopt, location, std::nullopt, std::nullopt)) {
    close_tab(w, size_t(display), size_t(tab));
    bring_to_front(**opened);
  }
}

void wire_tab_drag(WindowState& w) {
  ui::MainState* s = w.globals->main_state();
  on(w, s, &ui::MainState::tab_drag_xChanged, update_drop);
  on(w, s, &ui::MainState::tab_drag_yChanged, update_drop);
  on(w, s, &ui::MainState::tab_dropped, finish_tab_drag);
}

}  // namespace orv::app
