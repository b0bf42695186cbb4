// Opening the items of a file list: a folder in the display or in a new tab,
// an archive browsed like a folder (or opened with its program), a file with
// its default program, an item inside an archive taken out first and a file
// on a server downloaded first. Items taken out or downloaded go into a new
// private folder made for that one opening, below this run's "open" folder,
// which the exit removes. UI thread, except the copying, which runs on a worker.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"
#include "sys/error.h"

namespace orv::app {

// The entry opens like a folder: a folder, or an archive file while zip.browse is on.
bool opens_as_folder(const ListedEntry& entry);

// Opens the entry of the display's active tab; an index past its entries does nothing.
void open_item(WindowState& window, size_t display, size_t entry, bool new_tab);

// Takes the item out of the archive into a new private folder on a worker
// and opens it with its program; failures show as a notice of the window.
void open_archive_item(WindowState& window, const std::string& archive, const std::string& inner);

// A name from a listing (a server's or an archive's) as one step that can
// live in a local folder: no separator, no "." or "..", no drive colon or
// other character a Windows name can't hold, no control character, no
// reserved device name; "file" when nothing usable is left.
std::string safe_open_leaf(std::string_view name);

// A new folder for one opening (owner-only, made exclusively) below this
// run's open folder, made on first use under the temporary folder.
sys::Result<std::string> new_opening_folder();
// Removes this run's open folder with everything in it (the exit step).
void remove_open_folder();

// Opens a file of the file system with the default application of its type;
// when that fails, an error notice says why ("Couldn't open “{0}”: {1}")
// and offers "Open with…".
void open_file(WindowState& window, const std::string& path);
// Starts the application (desktop file id) on the items; a failure is a notice as above.
void open_files_with(WindowState& window, const std::string& app_id, const std::vector<std::string>& paths);
// The "Open with" menu of the items at (x, y): the applications the desktop
// associates with their type, the default first, then "Choose another app…".
void show_open_with_menu(WindowState& window, size_t display, const std::vector<std::string>& paths, double x,
                         double y);
// The row text that ends every "Open with" menu.
std::string choose_another_app_text();
// "Choose another app": every installed application with a search field,
// and a box that makes the choice the default for the first item's type.
void choose_another_app(WindowState& window, std::vector<std::string> paths);
// The rows the chooser shows for a search text: the applications whose name
// or id holds every word of it (letter case aside), as indexes into `apps`.
std::vector<size_t> matching_apps(const std::vector<std::string>& names, const std::vector<std::string>& ids,
                                  std::string_view search);

// The list's double click and middle click (open_item, open_item_b).
void wire_opening(WindowState& window);

}  // namespace orv::app
