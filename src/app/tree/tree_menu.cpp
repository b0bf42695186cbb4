/*
 * Turns a right click on a tree row into a menu: the row's path is sorted into a kind by
 * tree_menu_target, and the kind picks the rows to show or the command to run. The sorting works
 * on lists handed to it, which show_tree_context_menu fills from the store beforehand. Each row
 * carries its action as a closure owning copies of the path or id it needs, so an open menu
 * doesn't depend on the tree's nodes. Last, the popup is told which tree gets the keyboard back.
 */
#include "app/tree/tree_menu.h"

#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/display/navigation.h"
#include "app/tree/tree.h"
#include "app/window/commands.h"
#include "app/window/popup_menu.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "core/location.h"
#include "i18n/translate.h"
#include "store/store.h"
#include "ui/records_gen.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// What follows the prefix is the stored folder's id: "group:ftp:7" is the row of the folder whose
// id is "7".
constexpr std::string_view kFolderPrefix = "group:ftp:";

struct Row {
  const char* label;  // none: a separator
  bool danger = false;
  MenuAction action;
};

// The display is looked up when the row is chosen, not when the menu is built. `id` is kept as a
// view, so its text must outlive the menu; `path` is owned by the action. The site commands get a
// stored id in `path`, not a folder.
MenuAction command(std::string_view id, std::string path = {}) {
  return [id, path = std::move(path)](WindowState& w) {
    CommandCall call;
    call.display = w.active_display;
    call.path = path;
    run_command(w, id, call);
  };
}

// The display is fixed when the menu is built, so each action checks that it still exists before
// using it.
std::vector<Row> open_rows(const std::string& path, size_t display) {
  return {{ORV_N("Open"), false,
           [path, display](WindowState& w) {
             if (display < w.displays.size()) open_location(w, display, path, HistoryMode::New);
           }},
          {ORV_N("Open in a new tab"), false, [path, display](WindowState& w) {
             if (display < w.displays.size()) open_tab_at(w, display, path, true);
           }}};
}

// Splits the rows into two lists of equal length: a separator adds an empty action, so a shown row
// and its action have the same index.
void show_rows(WindowState& w, std::vector<Row> rows, double x, double y) {
  std::vector<ui::MenuRow> shown;
  std::vector<MenuAction> actions;
  for (Row& r : rows) {
    ui::MenuRow m;
    if (r.label)
      m.label = q(i18n::tr(r.label));
    else
      m.separator = true;
    m.danger = r.danger;
    shown.push_back(std::move(m));
    actions.push_back(std::move(r.action));
  }
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(shown), std::move(actions), x, y, true, -1);
}

}  // namespace

TreeMenuTarget tree_menu_target(std::string_view path, const std::vector<store::FtpFolder>& folders,
                                const std::vector<store::FtpSite>& sites) {
  if (path == kFtpGroup) return {TreeMenuKind::FtpSection, {}, {}};
  if (path.starts_with(kFolderPrefix)) {
    const std::string_view id = path.substr(kFolderPrefix.size());
    for (const store::FtpFolder& f : folders)
      if (f.id == id) return {TreeMenuKind::SiteFolder, f.id, f.name};
    // A folder id that isn't in the list, as after a failed read of the store, gets the tree's
    // options rather than rename and delete.
    return {TreeMenuKind::Section, {}, {}};
  }
  if (is_group_path(path)) return {TreeMenuKind::Section, {}, {}};
  if (core::Location::parse(std::string(path)).server()) {
    // The whole address must be equal, so a folder below a site's address is a ServerAddress and
    // has no edit or delete row.
    for (const store::FtpSite& s : sites)
      if (site_tree_address(s) == path) return {TreeMenuKind::Site, s.id, s.name};
    return {TreeMenuKind::ServerAddress, {}, {}};
  }
  return {TreeMenuKind::Folder, {}, {}};
}

namespace {

// The menu shown for a tree row gives the keyboard back to that tree.
void back_to_the_tree(WindowState& w, size_t display) {
  if (PopupMenuState* menu = shown_popup(w))
    menu->give_back = [display](WindowState& window) {
      // Asked when the keyboard is given back, not when the menu opens. For display 1 the second
      // tree's serial goes up only while each display has its own tree; otherwise it is the
      // first's.
      if (display == 0 || !trees_per_display(window))
        window.face->set_tree_serial(window.face->tree_serial() + 1);
      else
        window.face->set_tree2_serial(window.face->tree2_serial() + 1);
    };
}

void show_tree_context_menu(WindowState& w, size_t display, size_t row, double x, double y);

}  // namespace

void open_tree_context_menu(WindowState& w, size_t display, size_t row, double x, double y) {
  show_tree_context_menu(w, display, row, x, y);
  // Comes after the menu is shown, because the handler is put on the popup that is up at this
  // moment.
  back_to_the_tree(w, display);
}

namespace {

void show_tree_context_menu(WindowState& w, size_t display, size_t row, double x, double y) {
  // A window not shown yet has no menu.
  if (!w.native_window || display >= 2 || w.displays.empty()) return;
  // Must come before `d` is read below. When one tree serves the displays, the active one stays as
  // it is and the menu's actions go to it, whatever `display` says.
  if (trees_per_display(w) && display < w.displays.size() && display != w.active_display) activate_display(w, display);
  const auto& nodes = tree_of_display(w, display).tree.nodes;
  if (row >= nodes.size()) return;
  const std::string path = nodes[row].path;
  const size_t d = w.active_display;
  std::vector<store::FtpFolder> folders;
  std::vector<store::FtpSite> sites;
  // Other folders need neither list, so their right click doesn't read the store. A failed read
  // leaves its list empty, and the row then gets the menu of an unknown folder or address.
  if (is_ftp_section_path(path) || core::Location::parse(path).server()) {
    if (auto read = store::store_list_ftp_folders(store::ui_store())) folders = std::move(*read);
    if (auto read = store::store_list_ftp_sites(store::ui_store())) sites = std::move(*read);
  }
  const TreeMenuTarget target = tree_menu_target(path, folders, sites);
  switch (target.kind) {
    case TreeMenuKind::FtpSection:
      show_rows(w,
                {{ORV_N("Add an FTP site…"), false, command(cmd::kSiteAdd)},
                 {ORV_N("Connect to a server…"), false, command(cmd::kFtp)},
                 {ORV_N("New folder for sites…"), false, command(cmd::kSiteFolderNew)}},
                x, y);
      return;
    case TreeMenuKind::SiteFolder:
      show_rows(w,
                {{ORV_N("Add an FTP site here…"), false, command(cmd::kSiteAdd, target.id)},
                 {nullptr, false, {}},
                 {ORV_N("Rename…"), false, command(cmd::kSiteFolderRename, target.id)},
                 {ORV_N("Delete…"), true, command(cmd::kSiteFolderDelete, target.id)}},
                x, y);
      return;
    case TreeMenuKind::Site: {
      std::vector<Row> rows = open_rows(path, d);
      rows.push_back({nullptr, false, {}});
      rows.push_back({ORV_N("Edit the site…"), false, command(cmd::kSiteEdit, target.id)});
      rows.push_back({ORV_N("Delete the site…"), true, command(cmd::kSiteDelete, target.id)});
      show_rows(w, std::move(rows), x, y);
      return;
    }
    case TreeMenuKind::ServerAddress:
      show_rows(w, open_rows(path, d), x, y);
      return;
    case TreeMenuKind::Section:
      show_tree_options_menu(w, x, y);
      return;
    case TreeMenuKind::Folder: {
      CommandCall call;
      call.display = d;
      call.path = path;
      call.x = x;
      call.y = y;
      run_command(w, cmd::kItemMenuPath, call);
      return;
    }
  }
}

}  // namespace

void wire_tree_menu(WindowState& w) {
  on(w, w.face, &ui::MainWindow::tree_menu_requested, [](WindowState& window, int display, int row, double x, double y) {
    // Dropped before the casts, which would turn -1 into the largest size_t.
    if (display < 0 || row < 0) return;
    open_tree_context_menu(window, size_t(display), size_t(row), x, y);
  });
}

}  // namespace orv::app
