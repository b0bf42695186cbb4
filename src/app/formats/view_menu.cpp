/*
 * Fills the View menu and its two submenus from a display's active tab and shows them as popups.
 * Each row carries an action that runs later, when the row is picked, so the actions capture the
 * display's index and plain values rather than the tab. A pick goes to a display-level setter, a
 * command or the format dialog, or opens a submenu in the menu's place. The check marks and side
 * texts show the state at the opening, while the actions work on the state at the pick.
 */
#include "app/formats/view_menu.h"

#include <string>

#include "app/base/choice_menu_rows.h"
#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/display/folder_sizes.h"
#include "app/display/display_format.h"
#include "app/formats/columns_menu.h"
#include "app/formats/format_dialog.h"
#include "app/formats/grouping_menu.h"
#include "app/window/commands.h"
#include "app/window/popup_menu.h"
#include "app/window/wiring.h"
#include "core/group.h"
#include "i18n/keys.h"
#include "i18n/translate.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

std::string view_text(const char* text) { return std::string(i18n::tr(text)); }

std::string flat_view_label(FlatView v) {
  switch (v) {
    case FlatView::Off: return view_text(ORV_N("Off"));
    case FlatView::FoldersAndFiles: return view_text(ORV_N("Folders and files"));
    case FlatView::FilesOnly: return view_text(ORV_N("Files only"));
    case FlatView::GroupedByFolder: return view_text(ORV_N("Grouped by folder"));
  }
  // Reached only by a value outside the four enumerators; the row then gets an empty label.
  return {};
}

}  // namespace

void open_grouping_menu(WindowState& w, size_t display, double x, double y) {
  // An index past the last display shows no menu; a submenu can be asked for after its display has
  // gone.
  if (display >= w.displays.size()) return;
  MenuRows menu = grouping_menu_rows(
      display_active_tab(w, display)->format,
      [display](WindowState& window, std::optional<core::GroupBy> by) { set_display_grouping(window, display, by); },
      [display](WindowState& window, core::GroupOrder o) { set_display_group_order(window, display, o); });
  show_popup_menu(w, MenuKind::Actions, display, std::move(menu.rows), std::move(menu.actions), x, y, true, -1);
}

void open_flat_view_menu(WindowState& w, size_t display, double x, double y) {
  if (display >= w.displays.size()) return;
  const FlatView now = display_active_tab(w, display)->flat_view;
  MenuRows menu;
  for (FlatView v : {FlatView::Off, FlatView::FoldersAndFiles, FlatView::FilesOnly, FlatView::GroupedByFolder})
    menu.add(menu_row_of(flat_view_label(v), v == now), [display, v](WindowState& window) { set_flat_view(window, display, v); });
  show_popup_menu(w, MenuKind::Actions, display, std::move(menu.rows), std::move(menu.actions), x, y, true, -1);
}

void open_view_menu(WindowState& w, double x, double y) {
  // The index is fixed here, so a pick reaches the display the menu was opened for even if another
  // one has become active since.
  const size_t d = w.active_display;
  if (d >= w.displays.size()) return;
  const TabRef tab = display_active_tab(w, d);
  const core::FolderFormat f = tab->format;
  MenuRows menu;
  std::vector<ui::MenuRow> modes = view_mode_rows(f.view);
  // A row's position is its mode: row 0 stands for ViewMode(0), row 1 for ViewMode(1). The rows
  // must therefore come in the order of the enum's values.
  for (size_t m = 0; m < modes.size(); ++m) {
    const auto mode = core::ViewMode(m);
    menu.add(std::move(modes[m]), [d, mode](WindowState& window) { set_display_view_mode(window, d, mode); });
  }
  menu.separator();
  // The table holds the untranslated labels; view_text translates each one as its row is made.
  const std::pair<const char*, core::FolderPlacement> placements[] = {
      {ORV_N("Folders before files"), core::FolderPlacement::First},
      {ORV_N("Folders after files"), core::FolderPlacement::Last},
      {ORV_N("Folders mixed with files"), core::FolderPlacement::Mixed}};
  for (const auto& [label, p] : placements)
    menu.add(menu_row_of(view_text(label), f.sort.folders == p),
             [d, p](WindowState& window) { set_display_folder_placement(window, d, p); });
  menu.separator();
  // The side text names the present grouping. The point is captured too, so the submenu opens
  // where this menu did.
  menu.add(menu_row_of(view_text(ORV_N("Group by")), false,
                  f.group_by ? core::group_by_label(*f.group_by) : view_text(ORV_N("Not grouped")), true),
           [d, x, y](WindowState& window) { open_grouping_menu(window, d, x, y); });
  menu.separator();
  menu.add(menu_row_of(view_text(ORV_N("Show hidden items")), f.show_hidden), [d](WindowState& window) {
    // Flips the value the format has at the pick, not the copy f taken at the opening, so a change
    // made in between is not undone.
    change_display_format(window, d, [](core::FolderFormat& g) { g.show_hidden = !g.show_hidden; });
  });
  menu.add(menu_row_of(view_text(ORV_N("Calculate folder sizes"))),
           [d](WindowState& window) { run_command(window, cmd::kFolderSizes, CommandCall{.display = d}); });
  // The side text stays empty while the flat view is off, and otherwise names its mode.
  menu.add(menu_row_of(view_text(ORV_N("Flat view")), false, tab->flat_view == FlatView::Off ? std::string() : flat_view_label(tab->flat_view),
                  true),
           [d, x, y](WindowState& window) { open_flat_view_menu(window, d, x, y); });
  menu.separator();
  menu.add(menu_row_of(view_text(ORV_N("Folder format…"))), [d](WindowState& window) { open_format_dialog(window, d); });
  menu.add(menu_row_of(view_text(ORV_N("Save as default format"))), [d](WindowState& window) {
    // The display is checked and its format read again here, because both may have changed since
    // the menu opened.
    if (d < window.displays.size()) save_default_format(window, d, display_active_tab(window, d)->format);
  });
  show_popup_menu(w, MenuKind::Actions, d, std::move(menu.rows), std::move(menu.actions), x, y, true, -1);
}

// The window's callback and the command both end in open_view_menu, so the two routes show the
// same rows for the active display.
void wire_view_menu(WindowState& w) {
  on(w, w.face, &ui::MainWindow::open_view_menu, [](WindowState& window, double x, double y) { open_view_menu(window, x, y); });
  add_command(w, cmd::kView, [](WindowState& window, const CommandCall& c) { open_view_menu(window, c.x, c.y); });
  wire_columns_menu(w);
}

}  // namespace orv::app
