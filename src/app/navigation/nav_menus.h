// The menus of the tab row and the address bar: a tab's menu (new,
// duplicate, moves, lock, closing others, tab groups, recently closed), a
// crumb's context menu, a display's recent folders, the "Go to path" prompt,
// and the navigation lock under which the other display follows.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/display/navigation.h"
#include "app/window/window_state.h"
#include "core/path.h"

namespace orv::app {

// The menu of a display's tab at (x, y); nothing for a tab that doesn't exist.
void show_tab_menu(WindowState& window, int display, int tab, double x, double y);
// A copy of the tab (its location and history, not its lock, filter or
// selection) inserted after the target display's active tab and made active.
void duplicate_tab(WindowState& window, size_t display, size_t tab, size_t target);
// Closes the display's other tabs (all, those left or those right of
// `clicked`); locked tabs stay. The closed ones can be reopened.
void close_other_tabs(WindowState& window, size_t display, size_t clicked, CloseMode mode);
// Opens a new window on the tab's folder with its history and lock, and
// takes the tab out of this one (never a display's last tab).
void move_tab_to_new_window(WindowState& window, size_t display, size_t tab);

// The context menu of crumb `crumb` of the display.
// The crumbs a display shows: its trail's when it has one, else its folder's.
std::vector<core::Crumb> shown_crumbs(WindowState& window, size_t display);

void show_crumb_context_menu(WindowState& window, int display, int crumb, double x, double y);
// The display's recent folders (the shown one left out), "Clear the list"
// and "Folder aliases…".
void show_recent_folders_menu(WindowState& window, int display, double x, double y);
// The places: the standard folders, This PC, the Recycle Bin, Network and
// Collections, each opening in the active display.
void show_places_menu(WindowState& window, double x, double y);
// The "Go to path" prompt for the display, starting with `initial` (the
// active tab's location when none; empty for shell places and collections).
void prompt_go_to_path(WindowState& window, size_t display, std::optional<std::string> initial);

// The folder aliases panel: opened with the display's folder as the target,
// its list of the user's aliases, a checked save and a delete by row.
void open_folder_aliases(WindowState& window, size_t display);
void show_folder_aliases(WindowState& window);
// Why the alias can't be saved as typed; empty when it can.
std::string check_folder_alias(std::string_view name, std::string_view target);
void save_folder_alias(WindowState& window);
// A row is the one the panel shows: its alias is acted on by name (a name
// no longer stored only lists the aliases again). A failed delete shows the
// store's text under the fields and keeps the row.
void delete_folder_alias(WindowState& window, int row);
void pick_folder_alias(WindowState& window, int row);
void go_to_folder_alias(WindowState& window, int row);

// The part of `path` inside `folder` (case ignored), without the separator;
// none when the path isn't strictly inside the folder.
std::optional<std::string> strip_folder_prefix(std::string_view path, std::string_view folder);
// Under the navigation lock: the folder the other display opens when a
// display moved from `old_folder` to `new_folder`; none when it stays.
std::optional<std::string> follow_navigation(std::string_view old_folder, std::string_view new_folder,
                                             std::string_view other_folder);

// The window's navigation lock: on, the two displays move together;
// `following` while the other display takes the step (it is never followed back).
struct NavLock {
  bool on = false;
  bool following = false;
};

// Called after a display moved: under the navigation lock, the other
// display follows (never back again).
void nav_lock_follow(WindowState& window, size_t display, const std::string& old_folder,
                     const std::string& new_folder);

void wire_nav_menus(WindowState& window);

}  // namespace orv::app
