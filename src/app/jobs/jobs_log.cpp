/*
 * Backs the undo and file log dialog of a window and the menu of recent actions that can be
 * undone. Opening the dialog copies the newest undo entries from the store into the window's
 * LogWindow, and show_log_rows then merges the ticks into the dialog's list. The file log takes a
 * shorter path: it is read from the store again for the current search text and goes straight into
 * its own list model, or into a CSV file. Undoing happens elsewhere: the dialog and the menu just
 * collect entry ids and submit them as one job. wire_jobs_log has to run first for a window,
 * because it creates the two models that the filling functions write to.
 */
#include "app/jobs/jobs_log.h"
#include "app/base/command_ids.h"
#include "app/base/qt_text.h"

#include <cstddef>

#include "app/window/command_menus.h"
#include "app/jobs/jobs_window.h"
#include "app/window/snapshot.h"
#include "app/window/window_notices.h"
#include "app/window/commands.h"
#include "app/window/wiring.h"
#include "core/format.h"
#include "core/list_export.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "jobs/undo.h"
#include "shell/dialogs.h"
#include "shell/local_time.h"
#include "store/store.h"
#include "sys/clock.h"
#include "sys/desktop_apps.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;


// One listed undo entry: its id, whether it can be undone, the user's tick.
struct UndoMark {
  // The store's id of the entry, which is what the undo job is given.
  int64_t id = 0;
  // True for state "done" as it was when the dialog was last filled; later changes in the store
  // don't reach it.
  bool can_undo = false;
  // Set by toggle_undo_mark alone, and there only when can_undo holds.
  bool ticked = false;
};

// What one window remembers between the dialog's callbacks. marks and rows are parallel: index i
// is the same entry in both, so they must be cleared and filled together. Both models are null
// until wire_jobs_log has run.
struct LogWindow {
  std::vector<UndoMark> marks;
  std::vector<ui::UndoRowData> rows;  // without their ticks
  ui::RecordListModel<ui::UndoRowData>* undo_model = nullptr;  // owned by the global
  ui::RecordListModel<ui::LogLineData>* line_model = nullptr;
};

LogWindow& log_of(WindowState& w) { return w.state_slots.get<LogWindow>(); }
ui::LogState* ui_of(WindowState& w) { return w.globals->log_state(); }

// Carries a moment over from the shell's local time to the type that core formats, down to the
// minute.
core::LocalDateTime local(int64_t ms) {
  const shell::LocalDateTime t = shell::local_date_time(ms);
  return core::LocalDateTime{t.year, t.month, t.day, t.hour, t.minute};
}

// "Today" and "yesterday" are worked out from now_ms, not from the clock, so rows formatted with
// the same now_ms agree even when midnight passes while a list is being filled.
std::string list_date(int64_t ms, int64_t now_ms) {
  const shell::TodayAndYesterday days = shell::today_and_yesterday(now_ms);
  const auto as_core = [](const shell::LocalDateTime& t) {
    return core::LocalDateTime{t.year, t.month, t.day, t.hour, t.minute};
  };
  return core::format_list_date(local(ms), as_core(days.today), as_core(days.yesterday));
}

// A state other than "done" and "undone" reads as too old. load_undo_log puts another text in its
// place for expired entries that have nothing to take back.
std::string state_text(const std::string& state) {
  if (state == "done") return translate("", "Can be undone");
  if (state == "undone") return translate("", "Undone");
  return translate("", "Too old to undo");
}

// The demo scenes' history: a few actions and their lines, written only
// into a store kept in memory (a snapshot's), never into the user's.
void seed_demo_log() {
  const store::Store& db = store::ui_store();
  if (store::db_host_path(db)) return;
  const std::string pictures = "C:\\Users\\me\\Pictures", backup = "D:\\Backup";
  nlohmann::json copied = {{"pairs", nlohmann::json::array()}};
  for (const char* name : {"Holiday.jpg", "Beach.jpg", "Harbour.jpg"}) {
    const std::string from = pictures + "\\" + name, to = backup + "\\" + name;
    // A braced pair of plain strings becomes a two-element JSON array, so "pairs" ends up as a
    // list of [from, to].
    copied["pairs"].push_back({from, to});
    (void)store::store_add_file_log(db, std::nullopt, "copy", from, to, "ok", std::nullopt);
  }
  (void)store::store_push_undo(db, std::nullopt, "copy", copied);
  // Here both array levels are spelled out: a bare braced list holding one pair of strings would
  // turn into a JSON object with the old name as its key.
  const std::string old_name = pictures + "\\IMG_4711.JPG", new_name = pictures + "\\Harbour at dawn.jpg";
  (void)store::store_push_undo(db, std::nullopt, "rename",
                               {{"pairs", nlohmann::json::array({nlohmann::json::array({old_name, new_name})})}});
  (void)store::store_add_file_log(db, std::nullopt, "rename", old_name, new_name, "ok", std::nullopt);
  (void)store::store_add_file_log(db, std::nullopt, "delete", pictures + "\\Thumbs.db", std::nullopt, "failed",
                                  std::string("The file is in use"));
  // Marked as undone right away, so the scene also shows a row that can't be ticked.
  auto id = store::store_push_undo(db, std::nullopt, "move", {{"pairs", nlohmann::json::array()}});
  if (id) (void)store::store_mark_undo_undone(db, *id);
  (void)store::store_push_undo(db, std::nullopt, "create_folder", nlohmann::json::object());
}

}  // namespace

std::string csv_field(std::string_view text) { return core::csv_field(text); }

// The header and the stored words for action and result go out untranslated, so a program that
// reads the export finds the same words whatever the user's language is.
std::string file_log_csv(const std::vector<store::FileLogRow>& rows) {
  // The text starts with the UTF-8 byte-order mark, by which spreadsheet programs recognize the
  // encoding.
  std::string out = "\xEF\xBB\xBF" "When,Action,Path,Destination,Result,Detail\r\n";
  // The file goes to other programs: its paths are this machine's, with the items' real names.
  for (const store::FileLogRow& r : rows) {
    // A full date in place of the list's "today" and "yesterday", which would be wrong as soon as
    // the file is read on another day.
    out += csv_field(core::format_date_iso(local(r.created_at)));
    out += ',';
    out += csv_field(r.action);
    out += ',';
    out += csv_field(sys::display_name(r.path));
    out += ',';
    // A missing destination or detail becomes an empty field, so a line keeps its six columns.
    out += csv_field(sys::display_name(r.dest.value_or("")));
    out += ',';
    out += csv_field(r.result);
    out += ',';
    out += csv_field(sys::display_name(r.detail.value_or("")));
    out += "\r\n";
  }
  return out;
}

// A search stops at the limit, so a full result can't tell whether older lines were left out, and
// the text promises only the newest ones. With a limit of 2000, 1999 rows read "1999 lines" and
// 2000 rows read "The newest 2000 lines".
std::string file_log_count_text(size_t count, size_t limit) {
  if (count >= limit) return fill_placeholders(translate("", "The newest {0} lines"), {std::to_string(count)});
  if (count == 1) return translate("", "1 line");
  return fill_placeholders(translate("", "{0} lines"), {std::to_string(count)});
}

namespace {

// The words of the file log's records as the window says them.
constexpr std::pair<std::string_view, std::string_view> kLogWords[] = {
    {"copy", ORV_N("Copy")},
    {"move", ORV_N("Move")},
    {"rename", ORV_N("Rename")},
    {"create_folder", ORV_N("New folder")},
    {"delete", ORV_N("Delete")},
    {"recycle", ORV_N("To the Recycle Bin")},
    {"wipe", ORV_N("Wipe")},
    {"attributes", ORV_N("Attributes")},
    {"metadata", ORV_N("Details")},
    {"extract", ORV_N("Extract")},
    {"zip", ORV_N("Into a zip")},
    {"sync", ORV_N("Synchronize")},
    {"convert", ORV_N("Convert")},
    {"link", ORV_N("Link")},
    {"ok", ORV_N("Done")},
    {"skipped", ORV_N("Skipped")},
    {"failed", ORV_N("Failed")},
    {"replaced", ORV_N("replaced what was there")},
    {"recycled", ORV_N("moved to the Recycle Bin")},
};

// A stored word in the user's language; any other text (a stored message) as it is shown.
std::string shown_log_word(std::string_view word) {
  // Actions, results and details share this one table, so a stored word needs the same meaning in
  // all three places. A word that isn't listed loses nothing but its translation.
  for (const auto& [stored, shown] : kLogWords)
    if (stored == word) return translate("", shown);
  return sys::display_name(word);
}

}  // namespace

ui::LogLineData file_log_ui_row(const store::FileLogRow& row, int64_t now_ms) {
  ui::LogLineData line;
  line.action = q(shown_log_word(row.action));
  line.destination = q(sys::display_name(row.dest.value_or("")));
  line.path = q(sys::display_name(row.path));
  // A detail follows in brackets: "failed" with the detail "The file is in use" reads "Failed (The
  // file is in use)" in English, while "ok" without a detail is just "Done".
  std::string result = shown_log_word(row.result);
  if (row.detail && !row.detail->empty()) result += " (" + shown_log_word(*row.detail) + ")";
  line.result = q(result);
  line.when = q(list_date(row.created_at, now_ms));
  return line;
}

// Skipped entries don't count towards the limit. With the states done, undone, done, done and a
// limit of 2, the first and third entries come back.
std::vector<store::UndoEntry> undoable_entries(std::vector<store::UndoEntry> entries, size_t limit) {
  std::vector<store::UndoEntry> out;
  for (store::UndoEntry& e : entries) {
    if (out.size() >= limit) break;
    if (e.state == "done") out.push_back(std::move(e));
  }
  return out;
}

// The old marks and rows go before the store is read, so a failed read opens the dialog with an
// empty undo list and not with entries from last time. The dialog is opened last, once both pages
// are filled.
void load_undo_log(WindowState& w) {
  LogWindow& s = log_of(w);
  ui::LogState* log = ui_of(w);
  s.marks.clear();
  s.rows.clear();
  log->set_tab(0);
  // Must come before load_file_log_rows below, which reads the search text back from the dialog.
  log->set_filter_text({});
  const int64_t now = sys::now_ms();
  auto entries = store::store_list_undo_entries(store::ui_store(), kUndoLogEntries);
  if (entries) {
    for (const store::UndoEntry& e : *entries) {
      // One mark and one row per entry, pushed in the same pass, keep the two lists in step.
      s.marks.push_back({e.id, e.state == "done", false});
      ui::UndoRowData row;
      row.title = q(jobs::describe_undo_entry(e.action, e.items));
      row.when = q(list_date(e.created_at, now));
      // An expired entry that had nothing to take back in the first place says so; "Too old to
      // undo" would suggest that it could have been undone earlier.
      row.status = q(e.state == "expired" && jobs::undo_takes_nothing_back(e.action, e.items)
                         ? translate("", "Can't be undone")
                         : state_text(e.state));
      row.can_undo = e.state == "done";
      s.rows.push_back(row);
    }
  }
  show_log_rows(w);
  load_file_log_rows(w);
  log->set_open(true);
}

// Works on a copy of the rows, since s.rows is kept without ticks and the marks alone say what is
// ticked.
void show_log_rows(WindowState& w) {
  LogWindow& s = log_of(w);
  std::vector<ui::UndoRowData> rows = s.rows;
  int ticked = 0;
  for (size_t i = 0; i < rows.size() && i < s.marks.size(); ++i) {
    rows[i].ticked = s.marks[i].ticked;
    ticked += s.marks[i].ticked;
  }
  // The same list with other ticks changes only those rows, so the list
  // stays where it was scrolled to.
  if (int(rows.size()) == s.undo_model->rowCount()) {
    // An equal row count doesn't prove that it is the same list, so rows are compared one by one.
    // After a single tick one row differs and one is set; after a refill with other entries of the
    // same number, the changed ones are replaced here too.
    for (size_t i = 0; i < rows.size(); ++i)
      if (!(s.undo_model->rows()[i] == rows[i])) s.undo_model->set_row(int(i), rows[i]);
  } else {
    s.undo_model->set_rows(std::move(rows));
  }
  ui_of(w)->set_undo_ticked(ticked);
}

// Also runs when the dialog asks for a reload, so it takes the search text as it stands at that
// moment.
void load_file_log_rows(WindowState& w) {
  LogWindow& s = log_of(w);
  ui::LogState* log = ui_of(w);
  // The store escapes the text for its pattern: "%" and "_" are found as themselves.
  auto found = store::store_search_file_log(store::ui_store(), log->filter_text().toStdString(), kFileLogLines);
  std::vector<ui::LogLineData> lines;
  if (!found) {
    // Lines from an earlier search are removed, so they don't stand under a search text they may
    // not match; the error takes the place of the count.
    s.line_model->set_rows({});
    log->set_count_text(q(fill_placeholders(translate("", "Couldn't read the file log: {0}"), {found.error().text()})));
    return;
  }
  const int64_t now = sys::now_ms();
  lines.reserve(found->size());
  for (const store::FileLogRow& r : *found) lines.push_back(file_log_ui_row(r, now));
  s.line_model->set_rows(std::move(lines));
  log->set_count_text(q(file_log_count_text(found->size(), size_t(kFileLogLines))));
}

// Ignores a row outside the list and an entry that can't be undone, so undo_ticked_entries can
// collect ticked marks without checking them again.
void toggle_undo_mark(WindowState& w, int row) {
  LogWindow& s = log_of(w);
  if (row < 0 || size_t(row) >= s.marks.size() || !s.marks[size_t(row)].can_undo) return;
  s.marks[size_t(row)].ticked = !s.marks[size_t(row)].ticked;
  show_log_rows(w);
}

void close_undo_log(WindowState& w) {
  ui_of(w)->set_open(false);
  ui::request_list_focus(w.face);
}

// The ids keep the order of the list. With nothing ticked the dialog still closes, but no job is
// submitted.
void undo_ticked_entries(WindowState& w) {
  std::vector<int64_t> ids;
  for (const UndoMark& m : log_of(w).marks)
    if (m.ticked) ids.push_back(m.id);
  ui_of(w)->set_open(false);
  if (!ids.empty()) submit_job(w, jobs::spec::UndoEntries{std::move(ids)});
  ui::request_list_focus(w.face);
}

void save_file_log_csv(WindowState& w) {
  if (!w.native_window) return;
  auto path = shell::pick_save_path(w.native_window, translate("", "Save the file log"),
                                    translate("", "Orvanel file log.csv"), translate("", "CSV files"), "csv");
  // Without a chosen path nothing is written and no notice appears.
  if (!path) return;
  write_file_log_csv(w, *path);
}

bool write_file_log_csv(WindowState& w, const std::string& path) {
  const std::string failed = translate("", "Couldn't save the file log");
  // Every matching line, not only the ones shown.
  auto rows = store::store_search_file_log(store::ui_store(), ui_of(w)->filter_text().toStdString(), -1);
  if (!rows) {
    show_notice(w, NoticeKind::Error, failed,
                fill_placeholders(translate("", "Couldn't read the file log: {0}"), {rows.error().text()}));
    return false;
  }
  // The path is a Windows path and has to be turned into one of the host first. A failed
  // conversion is carried on as a write status, so both kinds of failure end in the same notice
  // below.
  auto host = sys::to_host(path);
  sys::Status written = host ? sys::write_file_atomically(*host, file_log_csv(*rows), 0644)
                             : sys::Status(std::unexpected(host.error()));
  if (!written) {
    show_notice(w, NoticeKind::Error, failed, written.error().message());
    return false;
  }
  // The count covers the whole export, so it can be higher than the 2000 lines the dialog shows at
  // most.
  show_notice(w, NoticeKind::Success, translate("", "File log saved"),
              fill_placeholders(translate("", "{0} lines in {1}"),
                                {std::to_string(rows->size()), core::path_leaf_name(path)}));
  return true;
}

// Reads the store itself and leaves LogWindow alone, so the menu works without the dialog having
// been opened. Of the newest 40 entries it offers at most 10 that can still be undone; a failed
// read counts as an empty list.
void show_undo_menu(WindowState& w, double x, double y) {
  auto listed = store::store_list_undo_entries(store::ui_store(), 40);
  std::vector<store::UndoEntry> kept =
      undoable_entries(listed ? std::move(*listed) : std::vector<store::UndoEntry>{}, 10);
  // Row i undoes ids 0 to i, so choosing the third row submits the three newest actions as one
  // job. The row holds its own copy of those ids, because both lists here are gone by the time it
  // is chosen.
  std::vector<int64_t> ids;
  for (const store::UndoEntry& e : kept) ids.push_back(e.id);
  std::vector<ActionRow> rows;
  for (size_t i = 0; i < kept.size(); ++i) {
    ActionRow r;
    r.row.label = q(jobs::describe_undo_entry(kept[i].action, kept[i].items));
    // This action and every newer one above it.
    r.action = [first = std::vector<int64_t>(ids.begin(), ids.begin() + std::ptrdiff_t(i) + 1)](WindowState& window) {
      submit_job(window, jobs::spec::UndoEntries{first});
    };
    rows.push_back(std::move(r));
  }
  if (kept.empty()) {
    // A disabled row without an action, so the menu has something above its separator.
    ActionRow none;
    none.row.label = q(translate("", "Nothing to undo"));
    none.row.disabled = true;
    rows.push_back(std::move(none));
  }
  ActionRow separator;
  separator.row.separator = true;
  rows.push_back(std::move(separator));
  ActionRow open;
  open.row.label = q(translate("", "Undo and file log…"));
  open.action = [](WindowState& window) { load_undo_log(window); };
  rows.push_back(std::move(open));
  show_action_menu(w, std::move(rows), x, y);
}

void wire_jobs_log(WindowState& w) {
  LogWindow& s = log_of(w);
  add_command(w, cmd::kLog, [](WindowState& window, const CommandCall&) { load_undo_log(window); });
  add_command(w, cmd::kUndoMenu, [](WindowState& window, const CommandCall& c) { show_undo_menu(window, c.x, c.y); });
  ui::LogState* log = ui_of(w);
  // The dialog state is passed as the owner of both models; LogWindow only borrows the pointers
  // and must not delete them.
  s.undo_model = new ui::RecordListModel<ui::UndoRowData>(log);
  s.line_model = new ui::RecordListModel<ui::LogLineData>(log);
  log->set_undo_rows(s.undo_model);
  log->set_rows(s.line_model);
  on(w, log, &ui::LogState::reload, [](WindowState& window) { load_file_log_rows(window); });
  on(w, log, &ui::LogState::toggle_mark, [](WindowState& window, int row) { toggle_undo_mark(window, row); });
  on(w, log, &ui::LogState::undo, [](WindowState& window) { undo_ticked_entries(window); });
  on(w, log, &ui::LogState::save_csv, [](WindowState& window) { save_file_log_csv(window); });
  on(w, log, &ui::LogState::close, [](WindowState& window) { close_undo_log(window); });
  // Commands and callbacks are connected for each window, but the demo scenes are registered once
  // for the whole program. A plain flag is enough because this runs on the UI thread only.
  static bool scene_added = false;
  if (!scene_added) {
    scene_added = true;
    add_demo_scene("log", [](WindowState& window) {
      seed_demo_log();
      load_undo_log(window);
      // Newest first, the seeded entries are create_folder, move, rename and copy. Rows 0 and 2
      // take a tick; row 1 is the move marked as undone, which would ignore it.
      toggle_undo_mark(window, 0);
      toggle_undo_mark(window, 2);
    });
    add_demo_scene("log-file", [](WindowState& window) {
      seed_demo_log();
      load_undo_log(window);
      // Has to follow load_undo_log, which switches back to the first page.
      ui_of(window)->set_tab(1);
    });
  }
}

}  // namespace orv::app
