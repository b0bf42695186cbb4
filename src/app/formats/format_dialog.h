// The folder-format dialog of a window: one display's format edited with
// every change shown at once in its list, then kept in the tab (OK), given
// back (Cancel, Escape), saved for the folder (and its subfolders), as the
// default, for folders matching a pattern or for a kind of folder, or the
// folder's saved format forgotten (Reset). While the dialog is open its
// edits are not remembered for the folder: OK remembers once, so a
// cancelled format never stays stored.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tab/format_rules.h"
#include "app/window/window_state.h"
#include "core/view.h"

namespace orv::app {

// What the dialog gives back on Cancel: the display's format, its mark of a
// change made in the tab and where the format came from, as at the opening.
struct FormatDialog {
  size_t display = 0;
  core::FolderFormat opening_format;
  bool changed_mark = false;
  bool format_changed = false;
  FormatSource source = FormatSource::BuiltIn;
  std::string origin;
  std::optional<core::AutoFormatKind> kind;
  // The columns the dialog's two lists last showed, row by row (none for a
  // heading): a row index is resolved against these, never a newer format.
  std::vector<core::Column> shown_columns;
  std::vector<std::optional<core::Column>> extra_columns;
  std::string column_search;
};

// The window's open dialog; none when it is closed, or when its display is
// gone (the dialog then closes without changing anything).
const FormatDialog* format_dialog_of(WindowState& window);

// Opens the dialog for the display's active tab on its View page; opening
// again while open keeps the first opening's format.
void open_format_dialog(WindowState& window, size_t display);
// Pushes the dialog's display's format into the dialog.
void refresh_format_dialog(WindowState& window);
// keep false gives the display its opening format back; then closes.
void close_format_dialog(WindowState& window, bool keep);

// The edits, each on the dialog's display and then shown in the dialog;
// nothing without an open dialog.
void format_dialog_change(WindowState& window, const std::function<void(core::FolderFormat&)>& change);
void format_dialog_set_view_mode(WindowState& window, core::ViewMode mode);
void format_dialog_set_thumb_size(WindowState& window, double size);
void format_dialog_set_sort_column(WindowState& window, core::Column column);
void format_dialog_set_descending(WindowState& window, bool descending);
// 0 before files, 1 after them, 2 (and more) mixed with them.
void format_dialog_set_folders(WindowState& window, int placement);
void format_dialog_set_show_hidden(WindowState& window, bool show);
void format_dialog_set_show_files(WindowState& window, const std::string& text);
void format_dialog_set_hide(WindowState& window, const std::string& text);
void format_dialog_set_grouping(WindowState& window, std::optional<core::GroupBy> grouping);
void format_dialog_set_group_order(WindowState& window, core::GroupOrder order);
// The Columns page: the shown column at a row hidden or moved by `places`
// (negative to the left); an every-column row's box toggled (a seventeenth
// property column refused on the message line); the search text.
void format_dialog_hide_column(WindowState& window, int row);
void format_dialog_move_column(WindowState& window, int row, int places);
void format_dialog_toggle_extra_column(WindowState& window, int row);
void format_dialog_set_column_search(WindowState& window, const std::string& text);

// The dialog's menus at (x, y), window coordinates.
void format_dialog_open_view_menu(WindowState& window, double x, double y);
void format_dialog_open_sort_menu(WindowState& window, double x, double y);
void format_dialog_open_group_menu(WindowState& window, double x, double y);
void format_dialog_open_group_order_menu(WindowState& window, double x, double y);
void open_save_format_menu(WindowState& window, double x, double y);

// The footer's saves; each closes the dialog, keeping the format in the tab.
void save_dialog_format_for_folder(WindowState& window, bool with_subfolders);
void save_dialog_format_as_default(WindowState& window);
void save_dialog_format_for_kind(WindowState& window, core::AutoFormatKind kind);
// Forgets the saved format the folder has; the dialog stays open when the
// store refuses.
void reset_folder_format(WindowState& window);

// The prompt for "Folders matching a pattern…": the location without its
// trailing backslashes, then "\*".
std::string folder_pattern_suggestion(std::string_view location);
// Why a typed pattern can't be saved; none when it can.
std::optional<std::string> folder_pattern_problem(std::string_view typed);
void ask_folder_pattern(WindowState& window);

// The dialog's callbacks, the commands "format.dialog" and "hidden".
void wire_format_dialog(WindowState& window);

}  // namespace orv::app
