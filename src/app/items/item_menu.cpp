/*
 * Builds the right-click menus of a list and shows them as popups. A menu is gathered in a
 * BuiltMenu, whose rows and actions are parallel lists that must grow together, and is then handed
 * to show_popup_menu. For a selection the rows depend on the place: an archive and the Recycle Bin
 * have short menus of their own, elsewhere the program's rows come first and the desktop's verbs
 * after them. Actions capture display numbers, paths and texts by value and get the window passed
 * in, since they run after the building functions have returned. A row that leads to another menu
 * defers it with open_menu_later, so that it opens once this one has closed. The wiring at the end
 * connects commands, signals and the demo scenes.
 */
#include "app/items/item_menu.h"

#include <QGuiApplication>
#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "app/base/command_ids.h"
#include "app/base/command_table.h"
#include "app/base/qt_text.h"
#include "app/base/customization.h"
#include "app/tab/selection.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/items/delete_by_name.h"
#include "app/items/item_clipboard.h"
#include "app/tab/location_text.h"
#include "app/display/navigation.h"
#include "app/items/opening.h"
#include "app/items/properties_card.h"
#include "app/items/recycle_bin.h"
#include "app/items/registry_preview.h"
#include "app/window/popup_menu.h"
#include "app/tab/rows.h"
#include "app/items/select_menu.h"
#include "app/tab/selection_lists.h"
#include "app/window/snapshot.h"
#include "app/tab/status.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "i18n/keys.h"
#include "i18n/translate.h"
#include "records/customize.h"
#include "shell/clipboard.h"
#include "shell/context_menu.h"
#include "shell/open_with.h"
#include "shell/shell_items.h"
#include "sys/files.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/archive_kind.h"
#include "vfs/listing.h"
#include "vfs/places.h"
#include "app/tab/location_kinds.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;
using Action = std::function<void(WindowState&)>;

// Adds one row together with its action, so both lists keep the same length and an action is found
// by the index of its row.
void add_row(BuiltMenu& m, const std::string& label, Action action, const std::string& shortcut = {},
             bool disabled = false) {
  ui::MenuRow row;
  row.label = QString::fromStdString(label);
  row.shortcut = QString::fromStdString(i18n::shown_keys(shortcut));
  row.disabled = disabled;
  m.rows.push_back(row);
  // A disabled row gets an empty action instead of none: leaving it out would shift the actions of
  // all later rows by one.
  m.actions.push_back(disabled ? Action{} : std::move(action));
}

void add_separator(BuiltMenu& m) {
  ui::MenuRow row;
  row.separator = true;
  m.rows.push_back(row);
  // The separator takes up an index as well, so it needs an empty action for the same reason.
  m.actions.emplace_back();
}

// A command's menu text and its key, as the command table has them.
std::pair<std::string, std::string> command_row(std::string_view id) {
  const CommandDef* def = find_command(id);
  // An id the table doesn't know is shown as its own label, without a key.
  if (!def) return {std::string(id), {}};
  return {translate("", def->menu_text), std::string(def->shortcut)};
}

// The export menu opens as a menu of its own where this one was, once this one has closed.
void export_list_later(WindowState& window, size_t display, double x, double y) {
  open_menu_later(window, [display, x, y](WindowState& opened) {
    run_command(opened, cmd::kListExport, CommandCall{.display = display, .x = x, .y = y});
  });
}

// The other display's folder when it is one of this computer's.
const core::Location* other_folder_on_disk(WindowState& w, size_t display) {
  // The bound on display keeps 1 - display within 0 and 1; for display 2 the unsigned subtraction
  // would wrap to a huge index.
  if (w.displays.size() < 2 || display > 1) return nullptr;
  const core::Location& there = display_active_tab(w, 1 - display)->location;
  // The pointer leads into the other tab's own location, so it serves only while the menu is
  // built. Actions that need the folder later copy its text.
  return vfs::can(there, vfs::Ability::SystemFiles) ? &there : nullptr;
}

// The entry the item menu's Open acts on: the one in focus, else the first selected.
std::optional<size_t> entry_to_open(const Tab& tab) {
  // The focus may be left over from a longer list, so it is checked against the entries. When
  // valid it wins even over the selected items: with item 4 in focus and item 2 selected, item 4
  // is opened.
  if (tab.selection.focus && *tab.selection.focus < tab.entries.size()) return tab.selection.focus;
  for (size_t i = 0; i < tab.entries.size() && i < tab.selection.selected.size(); ++i)
    if (tab.selection.selected[i]) return i;
  return std::nullopt;
}

// An item inside an archive (the archive file itself is none).

// The item is on this computer (not on a server).
bool nearby(const std::string& path) { return vfs::place_at(path).can(vfs::Ability::Nearby); }

// Runs the desktop's verb chosen in the item menu.
void run_verb(WindowState& w, size_t display, const shell::MenuEntry& entry,
              const std::vector<shell::MenuEntry>& entries, const std::vector<std::string>& paths) {
  // Three verbs are handled by the program itself and never reach the shell. This one opens a
  // single entry even when several are selected.
  if (entry.verb == "open") {
    TabRef tab = display_active_tab(w, display);
    if (auto e = entry_to_open(*tab)) open_item(w, display, *e, false);
    return;
  }
  // What follows the prefix names the application and is passed on as it stands.
  if (entry.verb.starts_with(shell::kOpenWithVerb)) {
    open_files_with(w, entry.verb.substr(shell::kOpenWithVerb.size()), paths);
    return;
  }
  if (entry.verb == "properties") {
    open_properties_card(w, paths);
    return;
  }
  // The remaining verbs go to the shell. It can hand back a choice that the program has to carry
  // out, so that rename, delete, cut and copy behave as they do from the keyboard.
  auto choice = shell::context_menu_choice(entry.id, entries, paths);
  if (!choice) {
    show_notice(w, NoticeKind::Error, translate("", "The menu couldn't run that command"), choice.error().message());
    return;
  }
  switch (choice->kind) {
    case shell::ContextMenuChoice::Rename: run_command(w, cmd::kRenameInline, CommandCall{.display = display}); break;
    case shell::ContextMenuChoice::Delete:
      // The Shift key is read at the moment the verb runs, not when the menu was opened; held
      // down, it turns the delete into a permanent one.
      run_command(w, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier) ? cmd::kDeletePermanent : cmd::kDelete,
                  CommandCall{.display = display});
      break;
    case shell::ContextMenuChoice::Cut:
    case shell::ContextMenuChoice::Copy:
      copy_to_clipboard(w, display, choice->kind == shell::ContextMenuChoice::Cut);
      break;
    // For any other answer nothing is left to do here.
    default: break;
  }
}

// The program's rows of the item menu outside archives.
void add_program_rows(WindowState& w, size_t display, const std::vector<std::string>& paths, BuiltMenu& m) {
  TabRef tab = display_active_tab(w, display);
  const core::Location& here = tab->location;
  const core::Location* other = other_folder_on_disk(w, display);

  const records::Config config = customize_config();
  for (const records::TypeMenu& entry : config.type_menus)
    if (records::type_menu_applies(entry.applies, paths, config))
      add_row(m, entry.label, [command = entry.command](WindowState& window) { run_command(window, command); });

  const std::vector<std::string> folders = folder_paths_among(tab->entries, paths);
  if (!folders.empty())
    add_row(m, translate("", "Open in new tab"), [display, folders](WindowState& window) {
      // At most ten tabs are opened: of 25 selected folders the first 10 get one and the rest are
      // passed over without a notice.
      for (size_t i = 0; i < folders.size() && i < 10; ++i) open_tab_at(window, display, folders[i], false);
    });

  // Extracting needs exactly one selected item, on this computer, that counts as an archive file.
  // The order matters: paths[0] is read only after the size is known.
  if (paths.size() == 1 && nearby(paths[0]) && !archive_file_paths_among(paths).empty()) {
    const std::string archive = paths[0];
    add_row(m, translate("", "Extract here"),
            [archive](WindowState& window) { run_command(window, cmd::kExtractArchive, CommandCall{.path = archive}); });
    // Without a second display, or with one that shows a place outside this computer's folders,
    // the row is left out, not disabled.
    if (other)
      add_row(m, fill_placeholders(translate("", "Extract to {0}"), {path_title(*other, w.places)}),
              [archive, to = other->text()](WindowState& window) {
                run_command(window, cmd::kExtractArchive, CommandCall{.path = archive, .target = to});
              });
  }
  // This row depends on the folder alone; the selection is read later, by the command.
  if (vfs::can(here, vfs::Ability::SystemFiles))
    add_row(m, translate("", "Add to an archive…"),
            [display](WindowState& window) { run_command(window, cmd::kArchiveAdd, CommandCall{.display = display}); });

  std::vector<std::string> real;
  std::copy_if(paths.begin(), paths.end(), std::back_inserter(real),
               [](const std::string& p) { return is_real_item(p); });
  // all_of is true for an empty list, which is why the wipe row below also asks that there is at
  // least one real item.
  const bool all_nearby = std::all_of(real.begin(), real.end(), nearby);
  if (!real.empty() && other)
    add_row(m, translate("", "Copy to the other display with options…"),
            [display](WindowState& window) { run_command(window, cmd::kCopyOptions, CommandCall{.display = display}); });
  if (!picture_paths_among(real).empty())
    add_row(m, translate("", "Convert pictures…"),
            [display](WindowState& window) { run_command(window, cmd::kConvert, CommandCall{.display = display}); });
  // Collections, labels and links.
  if (!real.empty()) {
    add_row(m, translate("", "Add to a collection…"),
            [real](WindowState& window) { run_command(window, cmd::kCollectionAdd, CommandCall{.paths = real}); });
    add_row(m, translate("", "Label…"), [real](WindowState& window) {
      // The position is read when the row is chosen and carried along, so the next menu opens
      // where this one stood.
      const double x = window.face->popup_x(), y = window.face->popup_y();
      open_menu_later(window, [real, x, y](WindowState& opened) {
        run_command(opened, cmd::kLabelMenu, CommandCall{.x = x, .y = y, .paths = real});
      });
    });
    // The flag goes to the row added last, so this line has to follow its add_row directly.
    m.rows.back().submenu = true;
    add_row(m, translate("", "Make a link…"), [display, real](WindowState& window) {
      const double x = window.face->popup_x(), y = window.face->popup_y();
      open_menu_later(window, [display, real, x, y](WindowState& opened) {
        run_command(opened, cmd::kLinkMenu, CommandCall{.display = display, .x = x, .y = y, .paths = real});
      });
    });
    m.rows.back().submenu = true;
  }
  // Cloud files: kept on this device or their space freed.
  if (std::any_of(real.begin(), real.end(), [](const std::string& p) {
        // nearby is asked first, so the cloud state is looked up only for items on this computer.
        // One cloud file among the selected items is enough for both rows, and both then pass on
        // all real items.
        return nearby(p) && vfs::cloud_state(p) != core::CloudState::NotCloud;
      })) {
    // The row value tells the one command what to do: 1 keeps the files here, 0 frees their space.
    add_row(m, translate("", "Always keep on this device"),
            [real](WindowState& window) { run_command(window, cmd::kCloudKeep, CommandCall{.paths = real, .row = 1}); });
    add_row(m, translate("", "Free up space"),
            [real](WindowState& window) { run_command(window, cmd::kCloudKeep, CommandCall{.paths = real, .row = 0}); });
  }
  if (const std::vector<std::string> real_folders = real_folder_paths_among(real); !real_folders.empty()) {
    // The folders' own locations, as the list gave them.
    const std::unordered_set<std::string> wanted(real_folders.begin(), real_folders.end());
    std::vector<core::Location> folder_items;
    // Both bounds are checked, as the flags may be fewer or more than the entries.
    for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i)
      if (tab->selection.selected[i] && wanted.contains(tab->entries[i].location.text()))
        folder_items.push_back(job_item_location(tab->entries[i].location));
    // The folders are fixed when the menu is built, so a selection that changes while the prompt
    // is open doesn't change what the job searches.
    add_row(m, translate("", "Delete files by name…"),
            [folder_items](WindowState& window) { ask_delete_by_name(window, folder_items); });
  }
  // A place of references to files elsewhere: the files themselves can be deleted too.
  if (!real.empty() && vfs::can(here, vfs::Ability::References))
    add_row(m, translate("", "Delete the files (to the Recycle Bin)"),
            [display](WindowState& window) { run_command(window, cmd::kDeleteFiles, CommandCall{.display = display}); });
  // The label is that of kWipe, but the action runs kWipeItems with the paths as they were when
  // the menu opened. A single item that isn't nearby removes the row for all.
  if (!real.empty() && all_nearby)
    add_row(m, command_row(cmd::kWipe).first, [real](WindowState& window) { run_command(window, cmd::kWipeItems, CommandCall{.paths = real}); });
  // Two or more selected rows are what the export takes; one takes the whole list.
  if (paths.size() >= 2) {
    add_row(m, translate("", "Export the list of these…"), [display](WindowState& window) {
      export_list_later(window, display, window.face->popup_x(), window.face->popup_y());
    });
    m.rows.back().submenu = true;
  }
  if (auto viewer = registry_preview_program(real))
    add_row(m, translate("", "Open in Registry Preview"), [viewer = *viewer, file = real.front()](WindowState& window) {
      open_in_registry_preview(window, viewer, file);
    });
}

// The desktop's verbs for local items; on a server only what works there.
void add_verb_rows(WindowState& w, size_t display, const std::vector<std::string>& paths, BuiltMenu& m) {
  // One item on a server makes the whole selection count as not local: no applications are asked
  // for, and the properties verb is left out.
  const bool local = std::all_of(paths.begin(), paths.end(), [](const std::string& p) {
    return vfs::place_at(p).can(vfs::Ability::LocalFiles);
  });
  // The actions share one list through the pointer. It has to live on after this function, because
  // run_verb hands the full list back to the shell with the chosen id.
  auto entries = std::make_shared<std::vector<shell::MenuEntry>>(shell::context_menu_entries(
      paths.size(), false, {}, local ? shell::open_with_apps(paths) : std::vector<shell::OpenWithApp>{}));
  // The applications open as a menu of their own at the same place.
  auto open_with_row = [&] {
    ui::MenuRow row;
    row.label = q(i18n::tr("Open with"));
    row.submenu = true;
    m.rows.push_back(row);
    m.actions.push_back([display, paths](WindowState& window) {
      const double x = window.face->popup_x(), y = window.face->popup_y();
      open_menu_later(window, [display, paths, x, y](WindowState& opened) {
        // The list of applications opens 24 to the right of where this menu stood: 324 for a menu
        // at 300.
        show_open_with_menu(opened, display, paths, x + 24, y);
      });
    });
  };
  // Tells whether the shell supplied a submenu of its own, so the row for opening with another
  // program isn't added a second time after Open.
  const bool listed = std::any_of(entries->begin(), entries->end(), [](const shell::MenuEntry& e) {
    return !e.submenu.empty();
  });
  for (const shell::MenuEntry& e : *entries) {
    // An entry with a submenu isn't copied row by row; the program's own row, which opens a
    // separate menu, stands in its place.
    if (!e.submenu.empty()) {
      open_with_row();
      continue;
    }
    // An entry with id 0 gets no row, so the separators of this menu are those the program adds
    // itself.
    if (e.id == 0) continue;
    if (!local && (e.verb == "properties")) continue;
    add_row(m, e.text, [display, e, entries, paths](WindowState& window) { run_verb(window, display, e, *entries, paths); });
    // Without associated applications the menu of files still offers the chooser.
    if (e.verb == "open" && local && !listed && folder_paths_among(display_active_tab(w, display)->entries, paths).empty())
      open_with_row();
  }
}

}  // namespace

// Does nothing without a selection, so the command is harmless when it is run with nothing marked.
void show_selection_properties(WindowState& w, size_t display) {
  TabRef tab = display_active_tab(w, display);
  if (!tab) return;
  auto paths = tab_selected_paths(*tab);
  if (paths.empty()) return;
  open_properties_card(w, std::move(paths));
}

// An empty result means that there is no menu to show: the display doesn't exist or nothing is
// selected. Callers test the rows before they open a popup.
BuiltMenu item_menu_rows(WindowState& w, size_t display) {
  BuiltMenu m;
  if (display >= w.displays.size()) return m;
  TabRef tab = display_active_tab(w, display);
  const std::vector<std::string> paths = tab_selected_paths(*tab);
  if (paths.empty()) return m;
  // Inside an archive the menu ends with the extract rows; neither the program's other rows nor
  // the desktop's verbs are added.
  if (!tab->location.archive_file().empty()) {
    add_row(m, translate("", "Open"), [display](WindowState& window) {
      TabRef t = display_active_tab(window, display);
      if (auto e = entry_to_open(*t)) open_item(window, display, *e, false);
    });
    // Named for the archive's own kind.
    const auto kind = vfs::archive_kind(tab->location.archive_file());
    // A kind that can't be told gets the zip wording, and testing for it first keeps *kind from
    // being read when it is empty.
    const std::string extract_beside =
        !kind || *kind == core::ArchiveKind::Zip
            ? std::string(translate("", "Extract next to the zip"))
            : fill_placeholders(translate("", "Extract next to the {0} file"), {std::string(vfs::archive_kind_label(*kind))});
    add_row(m, extract_beside, [display](WindowState& window) {
      // The location is read anew when the row is chosen, as the tab may show something else by
      // then; outside an archive the action does nothing.
      const core::Location& here = display_active_tab(window, display)->location;
      const std::string archive(here.archive_file());
      if (archive.empty()) return;
      const std::string leaf = core::path_leaf_name(archive);
      const auto dot = leaf.rfind('.');
      // The folder is named after the archive without its last extension: photos.zip gives photos,
      // a.tar.gz gives a.tar. A name whose only dot comes first, such as .zip, is kept whole,
      // since nothing would be left of it.
      const std::string stem = dot == std::string::npos || dot == 0 ? leaf : leaf.substr(0, dot);
      const std::string folder = core::parent_path(archive).value_or(std::string());
      run_command(window, cmd::kExtractTo,
                  CommandCall{.display = display, .target = vfs::unused_path(core::join_path(folder, stem))});
    });
    if (const core::Location* other = other_folder_on_disk(w, display))
      add_row(m, fill_placeholders(translate("", "Extract to {0}"), {path_title(*other, w.places)}),
              [display, to = other->text()](WindowState& window) {
                run_command(window, cmd::kExtractTo, CommandCall{.display = display, .target = to});
              });
    return m;
  }
  if (is_recycle_bin_location(tab->location.text())) {
    // Restore and delete act on the paths taken when the menu was built, while cut and copy below
    // read the selection when they run.
    add_row(m, translate("", "Restore"), [paths](WindowState& window) { restore_from_bin(window, paths); });
    add_row(m, translate("", "Delete for good"), [paths](WindowState& window) { delete_from_bin(window, paths); },
            "Shift+Del");
    add_separator(m);
    auto [cut, cut_key] = command_row(cmd::kCut);
    add_row(m, cut, [display](WindowState& window) { copy_to_clipboard(window, display, true); }, cut_key);
    auto [copy, copy_key] = command_row(cmd::kCopy);
    add_row(m, copy, [display](WindowState& window) { copy_to_clipboard(window, display, false); }, copy_key);
    add_separator(m);
    auto [properties, properties_key] = command_row(cmd::kProperties);
    add_row(m, properties, [display](WindowState& window) { show_selection_properties(window, display); },
            properties_key.empty() ? "Alt+Enter" : properties_key);
    return m;
  }
  add_program_rows(w, display, paths, m);
  // The separator is added only between two groups, so a menu without program rows doesn't begin
  // with a line.
  if (!m.rows.empty()) add_separator(m);
  add_verb_rows(w, display, paths, m);
  return m;
}

// Builds the menu of the empty list area, which concerns the folder and not the selection. Rows
// that don't fit the place are mostly shown disabled instead of left out. The position is needed
// because some rows open a further menu at the same point.
BuiltMenu background_menu_rows(WindowState& w, size_t display, double x, double y) {
  BuiltMenu m;
  if (display >= w.displays.size()) return m;
  const core::Location& here = display_active_tab(w, display)->location;
  const std::string& location = here.text();
  const bool writable = is_writable_location(here);
  // Find and Properties work on folders of this PC only.
  const bool plain = vfs::can(here, vfs::Ability::SystemFiles);
  auto [paste, paste_key] = command_row(cmd::kPaste);
  add_row(m, paste, [display](WindowState& window) { paste_into_display(window, display); }, paste_key,
          !writable || !shell::clipboard_has_files());
  auto [refresh, refresh_key] = command_row(cmd::kRefresh);
  add_row(m, refresh, [display](WindowState& window) {
    // The tab is looked up when the row is chosen, so the folder shown at that time is the one
    // read again.
    start_folder_read(window, display_active_tab(window, display), {}, false);
  }, refresh_key.empty() ? "F5" : refresh_key);
  auto [all, all_key] = command_row(cmd::kSelectAll);
  add_row(m, all, [](WindowState& window) { run_command(window, cmd::kSelectAll); }, all_key);
  // The Select menu opens as a menu of its own where this one was.
  add_row(m, translate("", "Select"), [display, x, y](WindowState& window) {
    open_menu_later(window, [display, x, y](WindowState& opened) { show_select_menu(opened, display, x, y); });
  });
  m.rows.back().submenu = true;
  add_separator(m);
  add_row(m, translate("", "New folder…"),
          [display](WindowState& window) { run_command(window, cmd::kFolderNew, CommandCall{.display = display}); },
          "Ctrl+Shift+N", !writable);
  add_row(m, translate("", "Find in this folder…"), [](WindowState& window) {
    const ui::ToolsState* tools = window.globals->tools_state();
    // The command is left alone when the tools panel is already open with kind 0.
    if (!(tools->panel_open() && tools->panel_kind() == 0)) run_command(window, cmd::kFind);
  }, "Ctrl+F", !plain);
  add_separator(m);
  add_row(m, translate("", "Open in new tab"), [display](WindowState& window) {
    open_tab_at(window, display, display_active_tab(window, display)->location.text(), true);
  }, "Ctrl+T");
  add_row(m, translate("", "Open in new window"),
          [](WindowState& window) { open_window_on_current_folder(window); }, "Ctrl+N");
  add_separator(m);
  // The bin gets one row more, disabled while its list is empty.
  if (is_recycle_bin_location(location)) {
    add_row(m, translate("", "Empty the Recycle Bin"), [](WindowState& window) { empty_recycle_bin(window); }, {},
            display_active_tab(w, display)->entries.empty());
    add_separator(m);
  }
  auto [properties, properties_key] = command_row(cmd::kProperties);
  // Capturing the reference by value copies the text, so the card shows the folder this menu was
  // opened on even if the tab has moved on.
  add_row(m, properties, [location](WindowState& window) { open_properties_card(window, {location}); },
          properties_key.empty() ? "Alt+Enter" : properties_key, !plain);
  add_separator(m);
  // The undo list opens as a menu of its own where this one was.
  add_row(m, translate("", "Undo list"), [x, y](WindowState& window) {
    open_menu_later(window, [x, y](WindowState& opened) { run_command(opened, cmd::kUndoMenu, x, y); });
  });
  m.rows.back().submenu = true;
  add_row(m, translate("", "Undo and file log…"), [](WindowState& window) { run_command(window, cmd::kLog); });
  add_row(m, translate("", "Export the list"),
          [display, x, y](WindowState& window) { export_list_later(window, display, x, y); });
  m.rows.back().submenu = true;
  return m;
}

void open_item_menu(WindowState& w, size_t display, double x, double y) {
  // Without a native window there is nothing to open the popup on, so no rows are built either.
  if (display >= w.displays.size() || !w.native_window) return;
  BuiltMenu m = item_menu_rows(w, display);
  if (m.rows.empty()) return;
  show_popup_menu(w, MenuKind::Actions, display, std::move(m.rows), std::move(m.actions), x, y, true, -1);
}

void list_background_click(WindowState& w, size_t display, bool right, bool ctrl, double x, double y) {
  // Edits still open are settled first, before the active display and the selection change under
  // them.
  commit_pending_edits(w);
  if (display < w.displays.size() && display != w.active_display) activate_display(w, display);
  // A display number that is too high falls back to the last one: with one display, 1 becomes 0.
  // The window must have at least one display, or the subtraction would wrap.
  const size_t d = std::min(display, w.displays.size() - 1);
  TabRef tab = display_active_tab(w, d);
  // This runs for both buttons and before the menu is built, so the menu's rows are made from the
  // state the click leaves behind.
  tab_start_rectangle(*tab, ctrl, right);
  refresh_display(w, d);
  if (!right) return;
  BuiltMenu m = background_menu_rows(w, d, x, y);
  show_popup_menu(w, MenuKind::Actions, d, std::move(m.rows), std::move(m.actions), x, y, true, -1);
}

namespace {

// True when at least one item of the active display is selected; the command states below share
// it.
bool active_selection(WindowState& w) {
  const TabRef tab = display_active_tab(w, w.active_display);
  return std::find(tab->selection.selected.begin(), tab->selection.selected.end(), true) !=
         tab->selection.selected.end();
}

}  // namespace

void wire_item_menus(WindowState& w) {
  wire_properties_card(w);
  // The desktop's menu of one folder (the tree's) at (x, y).
  add_command(w, cmd::kItemMenuPath, [](WindowState& window, const CommandCall& c) {
    if (c.path.empty() || !window.native_window) return;
    BuiltMenu m;
    add_verb_rows(window, c.display, {c.path}, m);
    if (m.rows.empty()) return;
    show_popup_menu(window, MenuKind::Actions, c.display, std::move(m.rows), std::move(m.actions), c.x, c.y, true, -1);
  });
  // The action uses the display named in the call, while the enabled state looks at the active
  // one.
  add_command(
      w, cmd::kProperties, [](WindowState& window, const CommandCall& c) { show_selection_properties(window, c.display); },
      [](WindowState& window, CommandState& s) { s.enabled = s.enabled && active_selection(window); });
  add_command(w, cmd::kSelectPattern,
              [](WindowState& window, const CommandCall& c) { prompt_select_pattern(window, c.display); });
  // Not in this program yet: its state follows the selection all the same.
  add_command(w, cmd::kAttributes, {}, [](WindowState& window, CommandState& s) {
    s.enabled = s.enabled && active_selection(window) &&
                vfs::can(display_active_tab(window, window.active_display)->location, vfs::Ability::SystemFiles);
  });
  on(w, w.face, &ui::MainWindow::open_item_menu, [](WindowState& window, int display, int row, double x, double y) {
    // Numbers come from the markup as int: the negative ones are turned away before the
    // conversions to size_t, which would make them huge.
    if (display < 0 || row < 0 || size_t(display) >= window.displays.size()) return;
    // A row that stands for no item opens no item menu.
    if (!row_item_index(*display_active_tab(window, size_t(display)), size_t(row))) return;
    open_item_menu(window, size_t(display), x, y);
  });
  // Shift+F10 or the Menu key in a list: the item menu of the selection, else
  // the list's own menu, where the list's focused row is.
  on(w, w.face, &ui::MainWindow::list_menu_key, [](WindowState& window, int display, double x, double y) {
    // The same check as for a click, made before the tab is looked up with this number.
    if (display < 0 || size_t(display) >= window.displays.size()) return;
    const TabRef tab = display_active_tab(window, size_t(display));
    // With nothing selected the call goes on as a right click on the empty area, so it also
    // settles edits and activates the display.
    if (std::find(tab->selection.selected.begin(), tab->selection.selected.end(), true) != tab->selection.selected.end())
      open_item_menu(window, size_t(display), x, y);
    else
      list_background_click(window, size_t(display), true, false, x, y);
  });
  on(w, w.face, &ui::MainWindow::list_background_clicked,
     [](WindowState& window, int display, bool right, bool ctrl, double x, double y) {
       // Only the lower bound is checked here, since list_background_click brings a number that is
       // too high into range itself.
       if (display < 0) return;
       list_background_click(window, size_t(display), right, ctrl, x, y);
     });

  // --demo item-menu: the first file selected with its menu open; --demo
  // background-menu: the menu of the empty list area.
  add_demo_scene("item-menu", [](WindowState& window) {
    TabRef tab = display_active_tab(window, window.active_display);
    // All flags are set anew to the length of the list, so exactly one item ends up selected,
    // whatever was marked before.
    tab->selection.selected.assign(tab->entries.size(), false);
    for (size_t i = 0; i < tab->entries.size(); ++i)
      if (!tab->entries[i].is_dir()) {
        tab->selection.selected[i] = true;
        tab->selection.focus = i;
        // The loop stops at the first entry that isn't a folder. In a list of folders alone
        // nothing gets selected, and then no menu opens.
        break;
      }
    tab_put_selection(*tab);
    refresh_display(window, window.active_display);
    const Display& disp = window.displays[window.active_display];
    // The horizontal place is counted from the display's own anchor, so the menu lies over the
    // active display also when that is the second one.
    open_item_menu(window, window.active_display, disp.anchor_x + 160, 150);
  });
  add_demo_scene("background-menu", [](WindowState& window) {
    // The scene takes the way of a real right click, so it shows the same menu the user would get.
    list_background_click(window, window.active_display, true, false, 360, 260);
  });
}

}  // namespace orv::app
