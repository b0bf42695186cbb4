// Naming in a real main window: the new-folder and batch rename dialogs, the
// in-place rename of the file list and of the folder tree, the New menu and
// "Terminal here". The window's naming state lives here, keyed by the
// window; the dialogs' callbacks are wired when the window opens, and the
// renames and new folders run as jobs whose ends come back through the job
// events. UI thread only.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "app/window/window_state.h"
#include "jobs/events.h"
#include "shell/newplus.h"
#include "shell/shell_new.h"

namespace orv::app {

// Connects the naming dialogs' and editors' callbacks and the keys F2,
// Shift+F2 and Ctrl+Shift+N of the file lists (once per window); the demo
// scenes "rename", "rename-apply", "rename-inline" and "new-folder" come with it.
void wire_naming(WindowState& window);

// The command folder.new: the new-folder dialog "In <folder>" of the display.
void open_new_folder_dialog(WindowState& window, size_t display);
// The new-folder dialog's Create (true) or Cancel (false).
void create_new_folders(WindowState& window, bool create);

// The batch rename dialog on the selection of the display's active tab.
void open_rename_dialog(WindowState& window, size_t display);
// "Close" (0), "Rename and keep this open" (1), "Rename" (2).
void run_batch_rename(WindowState& window, int action);
// The dialog's Undo: that rename's own undo entry, whatever finished since.
void undo_last_rename(WindowState& window);

// The command rename (F2): the in-place editor on the item, or the batch
// rename dialog when several items are selected.
void start_inline_rename(WindowState& window, size_t display);
// The list editor ended: CommitMode 0 cancel, 1 confirm, 2 confirm or give up.
void commit_inline_rename(WindowState& window, size_t display, int mode, const std::string& text);
// Ends every display's in-place rename as if the user did something else.
void commit_inline_renames(WindowState& window);

// A press on an item that already was the focused and only selected one,
// then the completed click: the in-place rename starts 650 ms later unless
// the item was opened, dragged or changed meanwhile.
void note_rename_press(WindowState& window, size_t display, size_t entry);
void rename_click_completed(WindowState& window, size_t display, size_t entry);
// A drag of items out of a display began now.
void note_drag_started(WindowState& window);

// The folder tree's rename of a folder (its row in the tree of the display;
// F2 on the tree's current row) and its end.
void start_folder_rename(WindowState& window, int tree_row, const std::string& path, size_t display = 0);
void commit_folder_rename(WindowState& window, int mode, const std::string& text);

// The New menu of the active display's folder at (x, y): "Folder", the
// shell's New kinds and the desktop's templates (read as the menu opens),
// then (with "powertoys.newplus" on) the companion tool's templates after a
// separator.
void show_new_menu(WindowState& window, double x, double y);
// New › Folder: "New folder" (or the next free "New folder (n)") made at
// once, then selected in its in-place editor; on a server the dialog opens.
void make_new_folder(WindowState& window, size_t display);
// New › a kind of file or a desktop template.
void make_new_file(WindowState& window, size_t display, const shell::ShellNewEntry& entry);
// New › a template: a copy of the template file (or folder, with all it
// holds) under the name the template's settings give it, numbered when taken.
void make_from_template(WindowState& window, size_t display, const shell::NewPlusTemplate& item,
                        const shell::NewPlusSettings& settings);
// The listing of a tab that waits for a new item applied: the item is
// selected and its in-place rename starts.
void select_pending_new_item(WindowState& window, Tab& tab);

// "Terminal here" (false) and "PowerShell here" (true), with administrator rights when `as_admin`.
void open_terminal_here(WindowState& window, bool powershell, bool as_admin = false);

// A job of the window ended: the dialogs and the after-making choice follow it.
void naming_job_finished(WindowState& window, const jobs::event::Finished& finished);

// Whether one of the naming dialogs is open.
bool naming_dialog_open(WindowState& window);

}  // namespace orv::app
