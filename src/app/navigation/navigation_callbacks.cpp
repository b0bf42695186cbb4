// The navigation callbacks of a window: Back, Forward, Up and Refresh with
// their history menus, the tab row (switch, close, "+", drops), the crumbs
// with their subfolder and levels menus, and the pipe's go and new-tab.
#include <QTimer>
#include <algorithm>

#include "app/base/command_ids.h"
#include "app/base/ui_thread.h"
#include "app/base/qt_text.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/tab/list_builders.h"
#include "app/tab/location_text.h"
#include "app/navigation/nav_menus.h"
#include "app/display/navigation.h"
#include "app/navigation/navigation_wiring.h"
#include "app/navigation/path_box.h"
#include "app/window/popup_menu.h"
#include "app/navigation/tab_drag.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/commands.h"
#include "app/window/wiring.h"
#include "core/group.h"
#include "core/path.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/listing.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// Bounds the rows and so the steps one pick can take: with 40 entries behind the tab the menu
// offers the 15 nearest, and the older ones come within reach only after stepping back.
constexpr size_t kHistoryMenuRows = 15;


// Display indexes arrive from the interface as signed ints. Handlers check them here before
// casting to size_t and indexing; a tab or crumb index needs its own check.
bool display_ok(const WindowState& w, int display) { return display >= 0 && size_t(display) < w.displays.size(); }

ui::MenuRow label_row(const std::string& label) {
  ui::MenuRow row;
  row.label = q(label);
  return row;
}

// Pending edits are committed before the crumbs are read, so the index is looked up in the list as
// it stands afterwards. A crumb past the end opens nothing, though the edits have been committed
// by then.
void open_crumb(WindowState& w, int display, int crumb) {
  if (!display_ok(w, display) || crumb < 0) return;
  commit_pending_edits(w);
  const std::vector<core::Crumb> crumbs = shown_crumbs(w, size_t(display));
  if (size_t(crumb) >= crumbs.size()) return;
  open_location(w, size_t(display), crumbs[size_t(crumb)].path, HistoryMode::New);
}

struct Subfolder {
  std::string name, path;
};

// Second half of open_crumb_menu, back on the UI thread. The window may have closed or lost a
// display while the folder was being read, so it is looked up again by key and the display is
// checked again. A failed read arrives as an empty list and shows no menu, just like a folder
// without visible subfolders.
void take_crumb_listing(uint64_t key, size_t display, std::string next_key, double x, double y,
                        std::vector<Subfolder> folders) {
  WindowRef w = window_by_key(key);
  if (!w || !w->face || folders.empty() || display >= w->displays.size()) return;
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  // Stays 0 when no row matches, so the first row is highlighted but none is checked.
  int highlighted = 0;
  for (size_t i = 0; i < folders.size(); ++i) {
    ui::MenuRow row = label_row(folders[i].name);
    // Both sides are in path_key form; comparing the raw path with next_key could miss the match.
    if (!next_key.empty() && core::path_key(folders[i].path) == next_key) {
      row.checked = true;
      highlighted = int(i);
    }
    rows.push_back(row);
    // The path is copied into the action because `folders` is gone by the time a row is picked.
    actions.push_back([display, path = folders[i].path](WindowState& window) {
      open_location(window, display, path, HistoryMode::New);
    });
  }
  show_popup_menu(*w, MenuKind::Locations, display, std::move(rows), std::move(actions), x, y, true, highlighted);
}

// Reads the folder on a worker, so a slow drive doesn't hold up the interface, and hands the
// result to take_crumb_listing. The worker captures only values, with the window's key in place of
// a reference, since the window can close before the read ends.
void open_crumb_menu(WindowState& w, int display, int crumb, double x, double y) {
  if (!display_ok(w, display) || crumb < 0) return;
  const std::vector<core::Crumb> crumbs = shown_crumbs(w, size_t(display));
  if (size_t(crumb) >= crumbs.size()) return;
  const std::string path = crumbs[size_t(crumb)].path;
  // A place of references (a collection) has no folders below it.
  if (vfs::place_at(path).can(vfs::Ability::References)) return;
  // The subfolder the trail goes on into, to be checked in the menu: with three crumbs, the menu
  // of crumb 1 marks the folder of crumb 2, while crumb 2 is the last and gets an empty key, so
  // nothing is marked.
  const std::string next = size_t(crumb) + 1 < crumbs.size() ? core::path_key(crumbs[size_t(crumb) + 1].path) : "";
  const uint64_t key = w.window_key;
  const size_t d = size_t(display);
  // No worker, no menu.
  (void)start_worker([key, d, next, x, y, path] {
    std::vector<Subfolder> folders;
    if (auto listed = vfs::list_folder(path)) {
      for (const core::Entry& e : *listed)
        if (e.is_dir && !e.hidden) folders.push_back({e.name, core::join_path(path, e.name)});
      std::sort(folders.begin(), folders.end(),
                [](const Subfolder& a, const Subfolder& b) { return core::natural_cmp(a.name, b.name) < 0; });
    }
    // `mutable` lets the captured list be moved on; in a const lambda the std::move would quietly
    // copy it.
    post_to_ui([key, d, next, x, y, folders = std::move(folders)]() mutable {
      take_crumb_listing(key, d, next, x, y, std::move(folders));
    });
  });
}

// The menu of the levels above the display's folder, the nearest first.
void show_levels_menu(WindowState& w, int display, double x, double y) {
  if (!display_ok(w, display)) return;
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  // Of the folder itself, not of a trail that goes on below it.
  const std::vector<core::Crumb> crumbs = location_crumbs(display_active_tab(w, size_t(display))->location);
  for (const core::Crumb& level : crumb_menu_levels(crumbs, 1)) {
    rows.push_back(label_row(level.label));
    actions.push_back([d = size_t(display), path = level.path](WindowState& window) {
      open_location(window, d, path, HistoryMode::New);
    });
  }
  // With no level above the folder there is no popup at all, rather than an empty one.
  if (!rows.empty())
    show_popup_menu(w, MenuKind::Locations, size_t(display), std::move(rows), std::move(actions), x, y, true, 0);
}

void show_history_menu(WindowState& w, int display, bool forward, double x, double y) {
  if (!display_ok(w, display)) return;
  const TabRef tab = display_active_tab(w, size_t(display));
  const core::LocationStack& list = forward ? tab->history.forward : tab->history.back;
  if (list.empty()) return;
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (size_t i = 0; i < std::min(list.size(), kHistoryMenuRows); ++i) {
    // The newest entry is at the end of the list, so it is read backwards. With 4 entries, row 0
    // shows list[3] and takes 1 step, and row 2 shows list[1] and takes 3. Title and step count
    // must keep to the same `i`, or a row would lead somewhere other than its label says.
    rows.push_back(label_row(path_title(list[list.size() - 1 - i], w.places)));
    actions.push_back([d = size_t(display), forward, steps = i + 1](WindowState& window) {
      step_history(window, d, forward, steps);
    });
  }
  show_popup_menu(w, MenuKind::History, size_t(display), std::move(rows), std::move(actions), x, y, true, 0);
}

}  // namespace

// Meant to run once per window: the location listener is appended, so a second call would make
// nav_lock_follow run twice for each move.
void wire_navigation(WindowState& w) {
  ui::MainWindow* face = w.face;
  add_command(w, cmd::kGoto, [](WindowState& window, const CommandCall& c) {
    prompt_go_to_path(window, c.display, std::nullopt);
  });
  add_command(
      w, cmd::kNavLock,
      [](WindowState& window, const CommandCall&) {
        NavLock& lock = window.state_slots.get<NavLock>();
        // Only the flag flips here. Neither display moves until the next location change reaches
        // nav_lock_follow.
        lock.on = !lock.on;
      },
      [](WindowState& window, CommandState& s) {
        s.checkable = true;
        const NavLock* lock = window.state_slots.find<NavLock>();
        // Asking for the state must cope with a window that has no NavLock stored yet; a null
        // counts as unlocked.
        s.checked = lock && lock->on;
        // Keeps a refusal already made elsewhere and adds its own: with a single display there is
        // nothing to follow. The lock flag itself is left as it was.
        s.enabled = s.enabled && window.displays.size() > 1;
      });
  w.listeners.location_moved.push_back(nav_lock_follow);
  on(w, face, &ui::MainWindow::step_history, [](WindowState& window, int display, bool forward, int steps) {
    // A count below 1 becomes a single step. Without the clamp, -1 cast to size_t would turn into
    // a huge number of steps.
    if (display_ok(window, display)) step_history(window, size_t(display), forward, size_t(std::max(steps, 1)));
  });
  on(w, face, &ui::MainWindow::step_history_b, [](WindowState& window, int display, bool forward, int steps) {
    if (display_ok(window, display)) step_history(window, size_t(display), forward, size_t(std::max(steps, 1)));
  });
  on(w, face, &ui::MainWindow::go_up, [](WindowState& window, int display) {
    if (display_ok(window, display)) go_up(window, size_t(display));
  });
  on(w, face, &ui::MainWindow::refresh_clicked, [](WindowState& window, int display) {
    if (display_ok(window, display)) start_folder_read(window, display_active_tab(window, size_t(display)), {}, false);
  });
  on(w, face, &ui::MainWindow::history_menu, show_history_menu);

  on(w, face, &ui::MainWindow::switch_tab, [](WindowState& window, int display, int tab) {
    // Runs while the old tab is still the active one, and even when the indexes then turn out to
    // be invalid.
    commit_pending_edits(window);
    if (display_ok(window, display) && tab >= 0) switch_tab(window, size_t(display), size_t(tab));
  });
  on(w, face, &ui::MainWindow::close_tab, [](WindowState& window, int display, int tab) {
    if (display_ok(window, display) && tab >= 0) close_tab(window, size_t(display), size_t(tab));
  });
  on(w, face, &ui::MainWindow::new_tab_requested, [](WindowState& window, int display) {
    if (!display_ok(window, display)) return;
    // The new tab starts at the location of the display's active tab, not at a fixed start folder.
    open_tab_at(window, size_t(display), display_active_tab(window, size_t(display))->location.text(), true);
  });
  on(w, face, &ui::MainWindow::open_window_on_current_folder,
     [](WindowState& window) { open_window_on_current_folder(window); });

  on(w, face, &ui::MainWindow::crumb_clicked, open_crumb);
  on(w, face, &ui::MainWindow::open_crumb_menu, open_crumb_menu);
  on(w, w.globals->main_state(), &ui::MainState::crumbs_menu, show_levels_menu);

  wire_popup_menus(w);
  wire_nav_menus(w);
  wire_path_box(w);
  wire_tab_drag(w);
}

}  // namespace orv::app
