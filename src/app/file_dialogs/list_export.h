// Exporting a display's list: the table of its shown columns and rows, put
// on the clipboard as tab-separated text, saved as CSV, tab-separated or
// plain text, or printed on the default printer. UI thread only.
#pragma once
#include <cstddef>
#include <string>

#include "app/window/window_state.h"
#include "core/list_export.h"

namespace orv::app {

struct ExportTable {
  core::ListTable table;
  std::string description;  // "all 12 items", "the selected 2 items" (never translated)
};

// The active tab's shown columns and the rows as the list shows them: only
// the selected ones when two or more are (or any is, with `selected_only`),
// else all; headings and fillers are left out.
ExportTable listing_export_table(WindowState& window, size_t display, bool selected_only = false);

// The export menu at (x, y): copy, the three saves, print.
void show_export_menu(WindowState& window, size_t display, double x, double y);

void copy_list(WindowState& window, size_t display);
void save_list(WindowState& window, size_t display, core::ListFormat format);
// Writes the list to the chosen file through a temporary sibling renamed
// over it once complete; false after a notice of the failure.
bool write_list_file(WindowState& window, size_t display, core::ListFormat format, const std::string& path);
void print_list(WindowState& window, size_t display);
// The selected rows' shown columns as CSV on the clipboard (the command
// "list.copy.csv", Copy special's row).
void copy_selected_as_csv(WindowState& window, size_t display);

void wire_list_export(WindowState& window);

}  // namespace orv::app
