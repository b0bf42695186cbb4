/*
 * Builds a chain of popups for picking the columns a display shows, and carries out the pick. A
 * heading click opens the first popup, which leads to the categories and then to one category's
 * columns, with the same display index and position handed on at each step. Ticks come from the
 * format as it stands when a popup is built, while a row's action holds the index and the column
 * and looks the tab up again when it runs. Column picks end in toggle_display_column, which
 * chooses between the open format dialog and the plain change.
 */
#include "app/formats/columns_menu.h"

#include <string>

#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/display/navigation.h"
#include "app/display/display_format.h"
#include "app/formats/format_dialog.h"
#include "app/formats/grouping_menu.h"
#include "app/tab/column_lists.h"
#include "app/window/commands.h"
#include "app/window/popup_menu.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "i18n/translate.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// Nothing shown gives an empty text instead of a zero; a count of 3 reads "3 shown" in English.
std::string shown_text(size_t count) {
  if (count == 0) return {};
  return i18n::fill_placeholders(i18n::tr("{0} shown"), {std::to_string(count)});
}

}  // namespace

bool toggle_display_column(WindowState& w, size_t display, const core::Column& column) {
  if (display >= w.displays.size() || column == core::Column::Name) return false;
  const core::FolderFormat& now = display_active_tab(w, display)->format;
  // The cap matters just when a property column would be added. Hiding one, or toggling a standard
  // column, goes through even when the cap is reached.
  if (column.is_property() && !core::has_column(now, column) && !core::can_add_property_column(now)) {
    const std::string cap = std::to_string(core::kMaxPropertyColumns);
    show_notice(w, NoticeKind::Warning, i18n::fill_placeholders(i18n::tr("{0} extra columns already show"), {cap}),
                i18n::fill_placeholders(
                    i18n::tr("Hide one of them first (right-click a column heading). Orvanel shows up to {0} at a time."),
                    {cap}));
    return false;
  }
  // A copy, because now refers to the tab's own format, which the change below rewrites; the
  // comparison at the end needs the old value.
  const core::FolderFormat before = now;
  const auto toggle = [column](core::FolderFormat& f) { core::toggle_column(f, column); };
  // An open dialog takes the change only when it stands on this same display; otherwise the plain
  // path is used.
  if (const FormatDialog* d = format_dialog_of(w); d && d->display == display)
    format_dialog_change(w, toggle);
  else
    change_display_format(w, display, toggle);
  return !(display_active_tab(w, display)->format == before);
}

void open_columns_menu(WindowState& w, size_t display, double x, double y) {
  // This has to come before the clamp: with no displays, size() - 1 would wrap around to a huge
  // index.
  if (w.displays.empty()) return;
  if (display >= w.displays.size()) display = w.displays.size() - 1;
  activate_display(w, display);
  const core::FolderFormat f = display_active_tab(w, display)->format;
  MenuRows menu;
  for (const core::Column& c : basic_columns()) {
    ui::MenuRow row = menu_row_of(core::column_label(c), core::has_column(f, c));
    row.disabled = c == core::Column::Name;
    menu.add(std::move(row), [display, c](WindowState& window) { toggle_display_column(window, display, c); });
  }
  menu.separator();
  menu.add(menu_row_of(std::string(i18n::tr("More columns")), false, shown_text(core::property_column_indexes(f).size()), true),
           [display, x, y](WindowState& window) { open_column_categories_menu(window, display, x, y); });
  menu.add(menu_row_of(std::string(i18n::tr("Folder format…")), false),
           [display](WindowState& window) { open_format_dialog(window, display); });
  show_menu_rows(w, display, std::move(menu), x, y);
}

void open_column_categories_menu(WindowState& w, size_t display, double x, double y) {
  if (display >= w.displays.size()) return;
  MenuRows menu;
  for (const CategoryRow& c : column_category_rows(display_active_tab(w, display)->format))
    menu.add(menu_row_of(std::string(i18n::tr(c.category)), false, shown_text(c.shown), true),
             [display, category = c.category, x, y](WindowState& window) {
               open_category_columns_menu(window, display, category, x, y);
             });
  show_menu_rows(w, display, std::move(menu), x, y);
}

void open_category_columns_menu(WindowState& w, size_t display, std::string_view category, double x, double y) {
  if (display >= w.displays.size()) return;
  const core::FolderFormat& f = display_active_tab(w, display)->format;
  MenuRows menu;
  const std::vector<core::Column> columns = sorted_by_label(category_columns(category));
  // An empty custom category gets a row that creates a property, so its popup has something to
  // pick.
  if (columns.empty() && category == kCustomCategory) {
    // The custom properties make the new one, named in their prompt.
    CommandCall call;
    call.display = display;
    call.x = x;
    call.y = y;
    menu.add(menu_row_of(std::string(i18n::tr("New property…")), false),
             [call](WindowState& window) { run_command(window, cmd::kCustomNew, call); });
  }
  for (const core::Column& c : columns)
    menu.add(menu_row_of(core::column_label(c), core::has_column(f, c)),
             [display, c](WindowState& window) { toggle_display_column(window, display, c); });
  show_menu_rows(w, display, std::move(menu), x, y);
}

void wire_columns_menu(WindowState& w) {
  on(w, w.face, &ui::MainWindow::open_columns_menu, [](WindowState& window, int display, double x, double y) {
    // -1 becomes 0, the first display. Cast straight to size_t it would be a huge number, which
    // open_columns_menu would bring down to the last display instead.
    open_columns_menu(window, size_t(std::max(display, 0)), x, y);
  });
}

}  // namespace orv::app
