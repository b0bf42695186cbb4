// The undo and file log dialog of a main window: the newest undo entries with
// their ticks ("Undo" undoes the ticked ones in one job, newest first), the
// file log filtered by a search text and its export as a CSV file, and the
// undo menu of the newest actions that can still be undone. UI thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"
#include "store/jobs.h"
#include "ui/records_gen.h"

namespace orv::app {

// The most undo entries the dialog lists, and file-log lines it shows.
inline constexpr int64_t kUndoLogEntries = 200;
inline constexpr int64_t kFileLogLines = 2000;

// One field of the CSV export: in double quotes (inner quotes doubled) when it
// holds a comma, a double quote, a line feed or a carriage return, else as it is.
std::string csv_field(std::string_view text);
// The whole export of these rows: the byte-order mark, the header line, then
// one line per row; every line ends with CR LF.
std::string file_log_csv(const std::vector<store::FileLogRow>& rows);
// "1 line", "{0} lines" or, when `limit` rows came, "The newest {0} lines".
std::string file_log_count_text(size_t count, size_t limit);
// A file-log row as the dialog's list shows it (`now_ms` gives today and yesterday).
ui::LogLineData file_log_ui_row(const store::FileLogRow& row, int64_t now_ms);
// The entries in state "done", in their order, at most `limit` of them.
std::vector<store::UndoEntry> undoable_entries(std::vector<store::UndoEntry> entries, size_t limit);

// Connects LogState's callbacks and the demo scene "log" (once per window).
void wire_jobs_log(WindowState& window);

// Opens the dialog (or fills it again) on its undo page, nothing ticked, an
// empty search text.
void load_undo_log(WindowState& window);
// Puts the undo rows with their ticks into the dialog.
void show_log_rows(WindowState& window);
// Reads the file-log lines that match the dialog's search text.
void load_file_log_rows(WindowState& window);
// Flips the tick of an undo row that can be undone.
void toggle_undo_mark(WindowState& window, int row);
// Closes the dialog and undoes the ticked entries in one job, newest first.
void undo_ticked_entries(WindowState& window);
void close_undo_log(WindowState& window);
// "Save as CSV…": asks for the file, then writes it.
void save_file_log_csv(WindowState& window);
// Writes every line matching the search text to the file (a Windows path)
// and tells the outcome in a notice; false when nothing was written.
bool write_file_log_csv(WindowState& window, const std::string& path);
// The undo menu at (x, y): the newest actions that can be undone, then
// "Undo and file log…".
void show_undo_menu(WindowState& window, double x, double y);

}  // namespace orv::app
