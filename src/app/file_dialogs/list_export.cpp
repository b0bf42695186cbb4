/*
 * Turns the active tab of a display into a table of text and sends it to the clipboard, a file or
 * a printer. Every output starts from listing_export_table, which reads the row model once and
 * settles which rows count, so the outputs agree on columns and selection. The menu and the two
 * commands only carry a display index; the tab is looked up when the action runs. Failures of the
 * clipboard, the disk or the print call end in an error notice in the window. The one state kept
 * between calls is the path of the folder for print files.
 */
#include "app/file_dialogs/list_export.h"

#include <algorithm>

#include "app/base/command_ids.h"
#include "app/launch/locations.h"
#include "app/tab/list_builders.h"
#include "app/tab/rows.h"
#include "app/window/commands.h"
#include "app/window/popup_menu.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "core/format.h"
#include "core/path.h"
#include "core/unicode.h"
#include "core/view.h"
#include "i18n/translate.h"
#include "shell/clipboard.h"
#include "shell/dialogs.h"
#include "shell/shell_items.h"
#include "sys/clock.h"
#include "sys/desktop_apps.h"
#include "sys/fs_file.h"
#include "sys/paths.h"
#include "sys/private_folder.h"
#include "ui/display_models.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

std::string export_text(const QString& s) { return s.toStdString(); }

// Gives "1 item" for 1 and the plural for the rest, zero included ("0 items").
std::string export_items_text(size_t n) { return n == 1 ? std::string("1 item") : std::to_string(n) + " items"; }

// Without the dot, as both the save dialog and the suggested name take it; the last return covers
// a value outside the three formats.
std::string export_extension(core::ListFormat format) {
  switch (format) {
    case core::ListFormat::Csv: return "csv";
    case core::ListFormat::Tsv: return "tsv";
    case core::ListFormat::Text: return "txt";
  }
  return "txt";
}

// The program's own folder for lists waiting for the spooler: made once a
// run, private to the user, made again when it is no longer that.
sys::Result<std::string> list_print_folder() {
  // Kept for the whole run and shared by all windows; empty until the first print.
  static std::string folder;
  // The check is repeated on each print, since the folder can be removed or changed while the
  // program runs.
  if (!folder.empty() && sys::is_private_folder(folder)) return folder;
  auto made = sys::make_private_folder(temp_folder(), "orvanel-print-");
  if (!made) return std::unexpected(made.error());
  folder = *made;
  return folder;
}

// A new file in the folder under a free name, readable by its owner only.
sys::Result<std::string> write_private_list_file(const std::string& folder, const std::string& stem,
                                                std::string_view bytes) {
  // Tries "stem.txt", then "stem (2).txt" up to "stem (99).txt"; when all 99 names are taken the
  // call fails with ERROR_FILE_EXISTS.
  for (int n = 1; n < 100; ++n) {
    const std::string name = n == 1 ? stem + ".txt" : stem + " (" + std::to_string(n) + ").txt";
    const std::string path = core::join_path(folder, name);
    // CreateNew makes the test for a free name and the creation one step, so a file that appears
    // in between is never written over.
    auto file = sys::create_file(path, sys::CreateMode::CreateNew);
    if (!file) {
      // Only a taken name moves on to the next number; another error would most likely repeat, so
      // it ends the search.
      if (file.error().code == sys::ERROR_FILE_EXISTS || file.error().code == sys::ERROR_ALREADY_EXISTS) continue;
      return std::unexpected(file.error());
    }
    // The rights are narrowed while the file is still empty, so the list's text is never in a file
    // that others may open.
    sys::Status w = file->restrict_to_owner();
    if (w) w = file->write_all(bytes.data(), bytes.size());
    // Either failed step lands here; the half-made file is closed and deleted, and the first error
    // is the one returned.
    if (!w) {
      (void)file->close();
      (void)sys::delete_file(path);
      return std::unexpected(w.error());
    }
    // A failing close counts as a failed write, because a delayed write error can first show up
    // there.
    if (auto c = file->close(); !c) return std::unexpected(c.error());
    return path;
  }
  return sys::fail(sys::ERROR_FILE_EXISTS, folder);
}

}  // namespace

ExportTable listing_export_table(WindowState& w, size_t display, bool selected_only) {
  ExportTable out;
  // A display that isn't there gives an empty table with an empty description.
  if (display >= w.displays.size()) return out;
  TabRef tab = display_active_tab(w, display);
  const core::FolderFormat format = core::normalize_folder_format(tab->format);
  const bool with_location = tab_shows_location_column(*tab);
  const std::vector<ui::HeaderColumn> headers = header_columns(format, with_location);
  std::vector<core::Column> kinds;
  for (const core::ColumnSpec& spec : format.columns) kinds.push_back(spec.column);
  // The location column goes second, or first when there are no others: Name, Size becomes Name,
  // Location, Size. This order has to match that of `headers`, since cells and headings are paired
  // by position only.
  if (with_location) kinds.insert(kinds.begin() + (kinds.empty() ? 0 : 1), core::Column::Location);
  for (const ui::HeaderColumn& h : headers) out.table.header.push_back(export_text(h.label));

  // Each row with its item's folder: this machine's folders in the host's form,
  // as the programs the list goes to read them. Each row becomes its line as
  // it is read; which lines stay is known once every row's selection is.
  const std::vector<uint8_t> properties = core::property_column_indexes(format);
  // `lines` and `selected` grow together, one element a row, so the same index means the same row
  // in both.
  std::vector<std::vector<std::string>> lines;
  std::vector<bool> selected;
  if (ui::ListRowModel* model = tab->rows_model)
    visit_model_rows(
        [model] { return model->rowCount(); },
        [model, &tab](int i) {
          ui::ListRow row = model->row(i);
          // The row's number in the list isn't its index in `entries`, so it is translated first;
          // a row without an entry keeps the location it came with.
          if (auto entry = row_item_index(*tab, size_t(i)); entry && *entry < tab->entries.size()) {
            const std::string folder(tab->entries[*entry].folder_text());
            // Both tests must hold: the folder has a host form and its place is one with system
            // files. Otherwise the location stays as the list shows it.
            if (auto host = sys::to_host(folder); host && vfs::place_at(folder).can(vfs::Ability::SystemFiles))
              row.location = QString::fromStdString(*host);
          }
          return std::optional<ui::ListRow>(std::move(row));
        },
        [&](ui::ListRow&& row) {
          lines.push_back(listing_line(row, kinds, properties));
          selected.push_back(row.selected);
        });
  const auto chosen = std::count(selected.begin(), selected.end(), true);
  // A single selected row is often just where the cursor rests, so it doesn't narrow the export by
  // itself: 1 of 12 selected exports 12 rows, 2 of 12 export 2. With `selected_only` even none
  // selected narrows it, to an empty table.
  const bool only_selected = selected_only || chosen >= 2;
  if (only_selected) {
    size_t kept = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!selected[i]) continue;
      if (kept != i) lines[kept] = std::move(lines[i]);
      ++kept;
    }
    lines.resize(kept);
  }
  out.table.rows = std::move(lines);
  // Counted after the narrowing, so the number in the notices is that of the rows really exported.
  out.description = (only_selected ? "the selected " : "all ") + export_items_text(out.table.rows.size());
  return out;
}

void copy_list(WindowState& w, size_t display) {
  const ExportTable t = listing_export_table(w, display);
  const std::string text = core::render_list_table(t.table, core::ListFormat::Tsv);
  if (sys::Status copied = shell::copy_text_to_clipboard(text); !copied) {
    show_notice(w, NoticeKind::Error, translate("", "Couldn't copy the list"), copied.error().message());
    return;
  }
  show_notice(w, NoticeKind::Success, translate("", "List copied"),
              fill_placeholders(translate("", "{0}, with tabs between the columns, ready to paste into a spreadsheet"),
                                {core::capitalize_first(t.description)}));
}

bool write_list_file(WindowState& w, size_t display, core::ListFormat format, const std::string& path) {
  const ExportTable t = listing_export_table(w, display);
  const std::string text = core::render_list_table(t.table, format);
  // The path comes in the program's own form and the file is written under its host form; a failed
  // conversion is put in `written`, so one branch reports both kinds of failure.
  auto host = sys::to_host(path);
  sys::Status written =
      host ? sys::write_file_atomically(*host, text, 0644) : sys::Status(std::unexpected(host.error()));
  if (!written) {
    show_notice(w, NoticeKind::Error, translate("", "Couldn't save the list"), written.error().message());
    return false;
  }
  show_notice(w, NoticeKind::Success, translate("", "List saved"),
              fill_placeholders(translate("", "{0} in {1}"), {core::capitalize_first(t.description), core::path_leaf_name(path)}));
  return true;
}

void save_list(WindowState& w, size_t display, core::ListFormat format) {
  // The save dialog needs a native window to belong to, and the display is checked here because
  // its tab is read before the table is built.
  if (!w.native_window || display >= w.displays.size()) return;
  const std::string folder_name = core::path_leaf_name(display_active_tab(w, display)->location.text());
  const std::string ext = export_extension(format);
  // For a folder C:\Photos and CSV the English suggestion is "Photos listing.csv"; a location
  // without a leaf name gives "Folder listing.csv".
  const std::string name =
      (folder_name.empty() ? translate("", "Folder listing")
                           : fill_placeholders(translate("", "{0} listing"), {folder_name})) + "." + ext;
  const std::string type = format == core::ListFormat::Csv   ? translate("", "CSV files")
                           : format == core::ListFormat::Tsv ? translate("", "Tab-separated text")
                                                             : translate("", "Text files");
  auto path = shell::pick_save_path(w.native_window, translate("", "Save the list"), name, type, ext);
  // No path means no file was chosen, which ends the save without a notice.
  if (!path) return;
  (void)write_list_file(w, display, format, *path);
}

void print_list(WindowState& w, size_t display) {
  const std::string failed = translate("", "Couldn't print the list");
  // The table is taken before the folder is looked for, so what is printed is the list as it was
  // when the command ran.
  const ExportTable t = listing_export_table(w, display);
  const std::string text = core::render_list_table(t.table, core::ListFormat::Text);
  auto folder = list_print_folder();
  if (!folder) {
    show_notice(w, NoticeKind::Error, failed, folder.error().message());
    return;
  }
  // The time in milliseconds keeps the names of successive prints apart; two in the same
  // millisecond are told apart by the numbered names.
  auto file = write_private_list_file(*folder, "Orvanel listing " + std::to_string(sys::now_ms()), text);
  if (!file) {
    show_notice(w, NoticeKind::Error, failed, file.error().message());
    return;
  }
  // The file is left in place after the call, since the program that prints it may still have to
  // read it.
  if (sys::Status printed = shell::shell_execute_verb(w.native_window, *file, "print"); !printed)
    show_notice(w, NoticeKind::Error, failed, printed.error().message());
}

// `rows` and `actions` are matched by index, so each row pushed must come with an action. The
// actions run after this function has returned, which is why they hold the display by value and
// are given the window anew.
void show_export_menu(WindowState& w, size_t display, double x, double y) {
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  auto add = [&](std::string label, MenuAction action) {
    ui::MenuRow row;
    row.label = QString::fromStdString(label);
    rows.push_back(row);
    actions.push_back(std::move(action));
  };
  auto separator = [&] {
    ui::MenuRow row;
    row.separator = true;
    rows.push_back(row);
    // An empty action keeps the lists in step: the separator is row 1, so "Save as CSV…" is 2 in
    // both.
    actions.emplace_back();
  };
  add(translate("", "Copy the list"), [display](WindowState& window) { copy_list(window, display); });
  separator();
  add(translate("", "Save as CSV…"),
      [display](WindowState& window) { save_list(window, display, core::ListFormat::Csv); });
  add(translate("", "Save as tab-separated text…"),
      [display](WindowState& window) { save_list(window, display, core::ListFormat::Tsv); });
  add(translate("", "Save as text…"),
      [display](WindowState& window) { save_list(window, display, core::ListFormat::Text); });
  separator();
  add(translate("", "Print on the default printer"), [display](WindowState& window) { print_list(window, display); });
  show_popup_menu(w, MenuKind::Actions, display, std::move(rows), std::move(actions), x, y, true, -1);
}

void copy_selected_as_csv(WindowState& w, size_t display) {
  const ExportTable t = listing_export_table(w, display, true);
  // With nothing selected the clipboard keeps what it had, and no notice appears.
  if (t.table.rows.empty()) return;
  if (sys::Status copied = shell::copy_text_to_clipboard(core::render_list_table(t.table, core::ListFormat::Csv));
      !copied) {
    show_notice(w, NoticeKind::Error, translate("", "Couldn't copy"), copied.error().message());
    return;
  }
  const size_t n = t.table.rows.size();
  show_notice(w, NoticeKind::Success,
              fill_placeholders(translate("", "Copied {0}"), {translate("", "the columns shown, as CSV")}),
              fill_placeholders(translate("", "Of {0}."),
                                {core::count_text(i18n::translate_plural("", "{n} item", "{n} items", int64_t(n)), n)}));
}

// Both commands take the display from the call and not from the window's active one, so a command
// can act on either list.
void wire_list_export(WindowState& w) {
  add_command(w, cmd::kListExport,
              [](WindowState& window, const CommandCall& c) { show_export_menu(window, c.display, c.x, c.y); });
  add_command(w, cmd::kListCopyCsv, [](WindowState& window, const CommandCall& c) { copy_selected_as_csv(window, c.display); });
}

}  // namespace orv::app
