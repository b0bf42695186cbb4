// The row under the toolbars: the favourites bar (the window's copy of the
// stored favourites, their buttons, a branch's menu, a favourite's menu and
// the add-to-favourites dialog with its place menu), the drives bar with
// "Quick access", and the search box that finds a name in the folder shown.
// UI thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/window/window_state.h"
#include "store/places.h"

namespace orv::app {

// Reads the favourites again and shows them on the bar and in the tree.
void reload_favorites(WindowState& window);
void reload_favorites_everywhere();

// Ctrl+D and the bar's "+": the dialog on the active display's folder.
void favorite_current_folder(WindowState& window);
// The dialog on a folder: its title as the name, the bar as the place.
void open_add_favorite(WindowState& window, const std::string& path);
// What the dialog prepares: name, folder and the branch it goes in (none: the bar).
struct NewFavorite {
  std::string name;
  std::string path;
  std::optional<std::string> parent;
};
void edit_favorite_name(WindowState& window, const std::string& name);
// The place menu under the dialog's "Put it in" field.
void show_favorite_place_menu(WindowState& window, double x, double y);
// A row of the place menu: none the bar, a branch id, or "" a new branch.
void choose_favorite_place(WindowState& window, const std::optional<std::string>& place);
// "Add": stores the favourite (trimmed name; a blank one keeps the dialog).
void confirm_add_favorite(WindowState& window);
void cancel_add_favorite(WindowState& window);

// A click on the bar's item: a folder opens, a branch shows its menu.
void click_favorite(WindowState& window, int index, double x, double y);
// The menu of a branch's children; an empty branch says so instead.
void show_favorites_branch_menu(WindowState& window, const std::string& branch_id, double x, double y);
// The right click's menu of the bar's item.
void show_favorite_menu(WindowState& window, int index, double x, double y);
// Deletes the favourite (a branch with everything in it); a refusal is shown.
void remove_favorite(WindowState& window, const std::string& id);

// The search box: opened, its Enter (the text as typed) and its Escape.
void open_search_box(WindowState& window);
void find_here(WindowState& window, const std::string& text);
void cancel_search(WindowState& window);

// The drives bar's buttons from the window's drives; a click opens one.
void apply_drives_bar(WindowState& window);
void click_drive(WindowState& window, int row);

void wire_favorites_bar(WindowState& window);

}  // namespace orv::app
