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

#include "app/window/window_state.h"
#include "sys/error.h"

namespace orv::app {

// The entry opens like a folder: a folder, or an archive file while zip.browse is on.
bool opens_as_folder(const ListedEntry& entry);
// The entry opens with its program: a file of the file system that doesn't open as a folder.
bool opens_with_program(const ListedEntry& entry);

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
// Tests: the folder the open folder is made in (empty: the temporary folder).
void set_open_parent_for_testing(std::string parent);

// The list's double click and middle click (open_item, open_item_b).
void wire_opening(WindowState& window);

}  // namespace orv::app
