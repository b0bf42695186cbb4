// The callbacks of the displays whose operations exist: activating a
// display, the listing panel's button,
// the list's report of its own geometry, a group heading or a folder's
// expander clicked, the info tip of a folder, the focus going back to the
// list, and the collection question.
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "app/base/command_ids.h"
#include "app/display/display_callbacks.h"

#include "store/collections.h"
#include "app/base/qt_text.h"
#include "app/base/prefs.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/display/folder_sizes.h"
#include "app/display/type_ahead.h"
#include "app/display/window_keys.h"
#include "app/display/item_pictures.h"
#include "app/display/listing_state.h"
#include "app/display/quick_filter.h"
#include "app/display/server_sign_in.h"
#include "app/tab/location_text.h"
#include "app/display/navigation.h"
#include "app/display/row_actions.h"
#include "app/tab/rows.h"
#include "app/tab/tab_view.h"
#include "app/window/snapshot.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/commands.h"
#include "app/window/wiring.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

TabRef active_tab_of(WindowState& w, int display) {
  if (display < 0 || size_t(display) >= w.displays.size()) return nullptr;
  const Display& disp = w.displays[size_t(display)];
  return disp.tabs[disp.active];
}

void on_activate(WindowState& w, int display) { activate_display(w, size_t(std::max(display, 0))); }

void store_geometry(WindowState& w, int display, int items_per_row, double top, double height, double left,
                    int rows_per_page, int first_visible, int last_visible) {
  if (display < 0 || size_t(display) >= w.displays.size()) return;
  Display& disp = w.displays[size_t(display)];
  disp.items_per_row = uint32_t(std::max(items_per_row, 1));
  disp.page_rows = uint32_t(std::max(rows_per_page, 1));
  disp.first_visible_row = uint32_t(std::max(first_visible, 0));
  disp.last_visible_row = uint32_t(std::max(last_visible, 0));
  disp.anchor_x = float(left);
  disp.anchor_y = float(top + height);
  schedule_visible_pictures(w);
  const TabRef tab = disp.tabs[disp.active];
  const uint32_t before = std::max<uint32_t>(tab->items_per_row, 1);
  tab->items_per_row = disp.items_per_row;
  if (!tab->groups.empty() && tab->format.view >= core::ViewMode::SmallIcons && before != disp.items_per_row) {
    tab_rebuild_rows(*tab);
    QTimer::singleShot(0, w.face, [weak = w.weak_from_this(), display] {
      if (WindowRef window = open_window_of(weak)) refresh_display(*window, size_t(display));
    });
  }
}

// The entry at a row of the display's active tab, or none.
std::optional<size_t> entry_at(WindowState& w, int display, int row) {
  TabRef tab = active_tab_of(w, display);
  if (!tab || row < 0) return std::nullopt;
  return row_item_index(*tab, size_t(row));
}

// The info tip over a folder measures it when folder sizes are worked out.
void info_tip_opened(WindowState& w, int display, int row) {
  auto entry = entry_at(w, display, row);
  // The tip names its item, so that a folder's size measured later reaches it.
  TabRef tab = active_tab_of(w, display);
  w.globals->info_tip_state()->set_path(entry && tab && *entry < tab->entries.size() ? q(tab->entries[*entry].location.text())
                                                                                    : QString());
  if (!pref(kSizesAuto)) return;
  if (entry) measure_tip_folder(w, size_t(display), *entry);
}

void focus_list(WindowState& w) {
  TabRef tab = display_active_tab(w, w.active_display);
  ++tab->status.focus_revision;
  refresh_display(w, w.active_display);
}

// The crop toggle: thumbs.fill flips for every window.
void toggle_thumbnail_fill() {
  set_pref(kThumbsFill, !pref(kThumbsFill));
  reload_preferences();
  const bool fill = pref(kThumbsFill);
  for (const WindowRef& window : all_windows())
    if (window->globals) window->globals->thumbs_state()->set_fill(fill);
}

// The panel's button in a display.
void run_listing_action(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return;
  Display& disp = w.displays[display];
  TabRef tab = disp.tabs[disp.active];
  if (quick_filter_active(tab->quick_filter)) {
    clear_filter(w, display);
    return;
  }
  switch (tab->status.panel_action_code) {
    case PanelAction::GoUp:
      if (parent_location(tab->location)) {
        go_up(w, display);
        return;
      }
      break;
    case PanelAction::Password:
      run_command(w, cmd::kArchivePassword, CommandCall{.display = display});
      return;
    case PanelAction::LogIn:
      if (prompt_server_login(w, display)) return;
      break;
    default:
      break;
  }
  start_folder_read(w, tab, {}, false);
}

}  // namespace

void wire_displays(WindowState& w) {
  ui::MainWindow* face = w.face;
  for (auto signal : {&ui::MainWindow::activate_display, &ui::MainWindow::activate_display_b,
                      &ui::MainWindow::activate_display_c, &ui::MainWindow::activate_display_d,
                      &ui::MainWindow::activate_display_e})
    on(w, face, signal, on_activate);
  on(w, face, &ui::MainWindow::panel_action,
     [](WindowState& window, int display) { run_listing_action(window, size_t(std::max(display, 0))); });
  on(w, face, &ui::MainWindow::items_per_row_changed, store_geometry);
  // Tab past a bar's last control, Shift+Tab before its first: on round the window's cycle.
  on(w, face, &ui::MainWindow::bar_tab_out, bar_tab_out);
  on(w, face, &ui::MainWindow::toggle_group_collapsed, [](WindowState& window, int display, int row) {
    if (display >= 0 && row >= 0) toggle_group_collapsed(window, size_t(display), size_t(row));
  });
  on(w, face, &ui::MainWindow::set_folder_expanded, [](WindowState& window, int display, int row, int mode) {
    if (auto entry = entry_at(window, display, row); entry && mode >= 0 && mode <= 2)
      set_folder_expanded(window, size_t(display), *entry, ExpandMode(mode));
  });
  on(w, w.globals->info_tip_state(), &ui::InfoTipState::hovered, info_tip_opened);
  on(w, face, &ui::MainWindow::focus_list_requested, focus_list);
  answer(w, face, &ui::MainWindow::set_collection_flag_handler,
         [](WindowState&, const QString& path) { return store::collection_flag(path.toStdString()); });
  on(w, w.globals->thumbs_state(), &ui::ThumbsState::toggle_fill, [](WindowState&) { toggle_thumbnail_fill(); });
  w.globals->thumbs_state()->set_fill(pref(kThumbsFill));
  w.globals->info_tip_state()->set_enabled(pref(kTipsItems));

  // --demo thumbnails: the active display in the Thumbnails view.
  add_demo_scene("thumbnails", [](WindowState& window) {
    TabRef tab = display_active_tab(window, window.active_display);
    tab->format.view = core::ViewMode::Thumbnails;
    tab_rebuild_rows(*tab);
    refresh_display(window, window.active_display);
  });
  add_type_ahead_demo_scenes();
}

}  // namespace orv::app
