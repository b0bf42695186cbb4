// The file lists' pointer callbacks that change the selection (a press on
// an item, its release, the rubber band) and how the display is shown (a
// heading click, the zoom gesture, the thumbnail slider, a column resized,
// the view-mode control).
#include "app/display/selection_callbacks.h"

#include <algorithm>
#include <cmath>

#include "app/window/display_rows.h"
#include "app/display/navigation.h"
#include "app/display/display_format.h"
#include "app/tab/rows.h"
#include "app/tab/selection.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "app/window/wiring.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

bool valid_display(WindowState& w, int display) { return display >= 0 && size_t(display) < w.displays.size(); }

// The selection changed: the display and the toolbars (their enabled states
// follow it).
void selection_shown(WindowState& w, size_t display) {
  refresh_display(w, display);
  command_states_changed(w);
}

}  // namespace

void click_item(WindowState& w, size_t display, size_t row, bool ctrl, bool shift, bool right) {
  if (display >= w.displays.size()) return;
  commit_pending_edits(w);
  if (display != w.active_display) activate_display(w, display);
  TabRef tab = display_active_tab(w, display);
  const auto entry = row_item_index(*tab, row);
  if (!entry) return;
  // A plain press on the item that already is the only one selected may
  // become a rename in place (a slow second click), as the selection stood before it.
  tell(w, w.listeners.item_pointer,
       ItemPointer{!ctrl && !shift && !right ? ItemPointer::Kind::Press : ItemPointer::Kind::PressWithKeys, display,
                   *entry});
  tab_click_item(*tab, *entry, right, shift, ctrl);
  selection_shown(w, display);
}

void release_item(WindowState& w, size_t display, size_t row) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  const auto entry = row_item_index(*tab, row);
  if (!entry) return;
  tell(w, w.listeners.item_pointer, ItemPointer{ItemPointer::Kind::Release, display, *entry});
  if (tab->selection.pressed != entry) return;
  tab_release_item(*tab, *entry);
  selection_shown(w, display);
}

void rubber_band_select(WindowState& w, size_t display, long r0, long r1, long c0, long c1) {
  if (display >= w.displays.size()) return;
  const Display& disp = w.displays[display];
  TabRef tab = disp.tabs[disp.active];
  tab_select_rectangle(*tab, std::max<uint32_t>(disp.items_per_row, 1), tab->format.view, r0, r1, c0, c1);
  selection_shown(w, display);
}

void wire_selection(WindowState& w) {
  ui::MainWindow* face = w.face;
  on(w, face, &ui::MainWindow::click_item,
     [](WindowState& window, int display, int row, bool ctrl, bool shift, bool, bool right) {
       if (valid_display(window, display) && row >= 0) click_item(window, size_t(display), size_t(row), ctrl, shift, right);
     });
  on(w, face, &ui::MainWindow::item_released, [](WindowState& window, int display, int row) {
    if (valid_display(window, display) && row >= 0) release_item(window, size_t(display), size_t(row));
  });
  on(w, face, &ui::MainWindow::rubber_band_select,
     [](WindowState& window, int display, int r0, int r1, int c0, int c1) {
       if (valid_display(window, display)) rubber_band_select(window, size_t(display), r0, r1, c0, c1);
     });
  on(w, face, &ui::MainWindow::column_header_clicked, [](WindowState& window, int display, int key, bool add) {
    if (valid_display(window, display) && key >= 0) sort_display_by_column(window, size_t(display), uint32_t(key), add);
  });
  on(w, face, &ui::MainWindow::zoom_pane_view, [](WindowState& window, int display, int steps) {
    if (valid_display(window, display)) zoom_pane_view(window, size_t(display), steps);
  });
  on(w, face, &ui::MainWindow::set_pane_thumb_size, [](WindowState& window, int display, double size) {
    if (valid_display(window, display) && std::isfinite(size)) set_pane_thumb_size(window, size_t(display), size);
  });
  on(w, face, &ui::MainWindow::view_mode_chosen, [](WindowState& window, int display, int mode, double) {
    if (valid_display(window, display) && mode >= 0 && mode <= 5)
      set_display_view_mode(window, size_t(display), core::ViewMode(mode));
  });
  on(w, face, &ui::MainWindow::column_resized, [](WindowState& window, int display, int column, double width) {
    if (!valid_display(window, display) || column < 0) return;
    // The UI's position; a Location column shown at position 1 isn't in the format.
    TabRef tab = display_active_tab(window, size_t(display));
    size_t position = size_t(column);
    if (tab_shows_location_column(*tab) && !tab->format.columns.empty()) {
      if (position == 1) return;
      if (position > 1) --position;
    }
    set_display_column_width(window, size_t(display), position, width);
  });
}

}  // namespace orv::app
