#include "app/naming/naming_window.h"

#include <QTimer>
#include <algorithm>

#include "app/base/command_ids.h"
#include "app/base/job_engine.h"
#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/base/ui_thread.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/naming/inline_rename_check.h"
#include "app/naming/naming_state.h"
#include "app/window/window_jobs.h"
#include "app/display/navigation.h"
#include "app/window/popup_menu.h"
#include "app/tab/rows.h"
#include "app/window/snapshot.h"
#include "app/naming/terminal_here.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/commands.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "jobs/undo.h"
#include "shell/local_time.h"
#include "shell/shell_new.h"
#include "store/store.h"
#include "sys/host_names.h"
#include "sys/clock.h"
#include "sys/environment.h"
#include "sys/file_copy.h"
#include "sys/fs_file.h"
#include "sys/utf8.h"
#include "sys/whole_items.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "vfs/free_name.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

ui::NewFolderState* new_folder_ui(WindowState& w) { return w.globals->new_folder_state(); }

const core::Location& tab_location(WindowState& w, size_t display) { return display_active_tab(w, display)->location; }

// "The other display": the second when two show, else the same one.
size_t other_display(WindowState& w, size_t display) {
  if (w.displays.size() < 2) return std::min(display, w.displays.empty() ? size_t(0) : w.displays.size() - 1);
  return display == 0 ? 1 : 0;
}

void open_in_new_tab(WindowState& w, size_t display, const std::string& folder) {
  if (display >= w.displays.size()) return;
  Display& disp = w.displays[display];
  TabRef tab = create_tab(folder);
  disp.tabs.push_back(tab);
  disp.active = disp.tabs.size() - 1;
  start_folder_read(w, tab, {}, true);
  refresh_display(w, display);
}

void run_after_making(WindowState& w, const AfterMaking& a) {
  switch (a.then) {
    case NewFolderThen::Stay: break;
    case NewFolderThen::Open: open_location(w, std::min(a.display, w.displays.size() - 1), a.first_folder, HistoryMode::New); break;
    case NewFolderThen::OpenOther: open_location(w, other_display(w, a.display), a.first_folder, HistoryMode::New); break;
    case NewFolderThen::OpenTab: open_in_new_tab(w, std::min(a.display, w.displays.size() - 1), a.first_folder); break;
    case NewFolderThen::OtherTab: open_in_new_tab(w, other_display(w, a.display), a.first_folder); break;
  }
}

void refresh_active(WindowState& w) {
  if (w.displays.empty()) return;
  tab_rebuild_rows(*display_active_tab(w, w.active_display));
  refresh_display(w, w.active_display);
}

// ---- the new-folder dialog ----

void preview_new_folders(WindowState& w) {
  NamingState& n = naming_of(w);
  if (!n.new_folder) return;
  ui::NewFolderState* s = new_folder_ui(w);
  const NewFolderCheck c =
      check_new_folders(n.new_folder->folder.text(), s->names_text().toStdString(), rename_path_exists);
  s->set_summary(qt_text(c.problem));
  s->set_warning(qt_text(c.warning));
  s->set_check_flag(c.too_long);
  QStringList folders;
  for (const std::string& f : c.folders) folders << qt_text(f);
  auto* model = new ui::TextListModel(std::move(folders), s);
  QAbstractItemModel* old = s->folders();
  s->set_folders(model);
  if (old) old->deleteLater();
}

void show_then_menu(WindowState& w, double x, double y) {
  NamingState& n = naming_of(w);
  const NewFolderThen current = n.new_folder ? n.new_folder->then : NewFolderThen::Stay;
  std::vector<NamingMenuRow> rows;
  for (int r = 0; r <= 4; ++r) {
    const auto then = NewFolderThen(r);
    NamingMenuRow row;
    row.label = new_folder_then_label(then);
    row.checked = then == current;
    row.disabled = (then == NewFolderThen::OpenOther || then == NewFolderThen::OtherTab) && w.displays.size() < 2;
    row.action = [then](WindowState& window) {
      // A choice after the dialog closed leaves the dialog alone; the setting is still kept.
      NamingState& ns = naming_of(window);
      if (ns.new_folder) {
        ns.new_folder->then = then;
        new_folder_ui(window)->set_then_label(qt_text(new_folder_then_label(then)));
      }
      note_incidental("new_folder.then", set_setting_i64("new_folder.then", int64_t(then)));
    };
    rows.push_back(std::move(row));
  }
  show_naming_menu(w, std::move(rows), x, y);
}

// ---- keys ----

bool naming_key(WindowState& w, int display, const QString& key, bool ctrl, bool shift, bool alt) {
  if (display < 0 || size_t(display) >= w.displays.size() || alt) return false;
  const QString f2(QChar(char16_t(0xF705)));
  if (key == f2 && !ctrl) {
    if (shift)
      open_rename_dialog(w, size_t(display));
    else
      start_inline_rename(w, size_t(display));
    return true;
  }
  if (ctrl && shift && key.compare(QStringLiteral("n"), Qt::CaseInsensitive) == 0) {
    open_new_folder_dialog(w, size_t(display));
    return true;
  }
  return false;
}

void choose_menu_row(WindowState& w, int row) {
  NamingState& n = naming_of(w);
  if (!popup_menu_shows(w, n.menu_model)) return;
  if (row < 0 || size_t(row) >= n.menu.size()) return;
  auto action = n.menu[size_t(row)].action;
  n.menu.clear();
  n.menu_model.clear();
  w.face->set_popup_menu_open(false);
  run_chosen_row(w, action, [](WindowState& window) { ui::request_list_focus(window.face); });
}

void add_naming_demo_scenes() {
  static bool added = false;
  if (added) return;
  added = true;
  add_demo_scene("new-folder", [](WindowState& w) {
    open_new_folder_dialog(w, w.active_display);
    if (!naming_of(w).new_folder) return;
    ui::NewFolderState* s = new_folder_ui(w);
    s->set_flag(true);
    s->set_names_text(QStringLiteral("2026\\Q<1-4>|Archive"));
    preview_new_folders(w);
  });
  add_rename_demo_scenes();
}

void observe_job_event(const jobs::JobEvent& event) {
  const auto* finished = std::get_if<jobs::event::Finished>(&event);
  if (!finished) return;
  const std::optional<uint64_t> key = job_window_key(finished->id);
  if (!key) return;
  if (WindowRef w = window_by_key(*key)) naming_job_finished(*w, *finished);
}

}  // namespace

NamingState& naming_of(WindowState& window) { return window.state_slots.get<NamingState>(); }

QString qt_text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

void show_naming_menu(WindowState& w, std::vector<NamingMenuRow> rows, double x, double y) {
  NamingState& n = naming_of(w);
  std::vector<ui::MenuRow> shown;
  for (const NamingMenuRow& r : rows) {
    ui::MenuRow m;
    m.label = qt_text(r.label);
    m.shortcut = qt_text(r.shortcut);
    m.checked = r.checked;
    m.separator = r.separator;
    m.disabled = r.disabled || (!r.separator && !r.action);
    shown.push_back(m);
  }
  n.menu = std::move(rows);
  n.menu_model = new_menu_rows(*w.face, std::move(shown));
  PopupOwner owner{choose_menu_row, [](WindowState& window, bool restore_focus) {
                     NamingState& ns = naming_of(window);
                     ns.menu.clear();
                     ns.menu_model.clear();
                     window.face->set_popup_menu_open(false);
                     if (restore_focus) ui::request_list_focus(window.face);
                   }};
  open_popup_menu(w, n.menu_model, std::move(owner), x, y);
}

bool naming_dialog_open(WindowState& window) {
  NamingState& n = naming_of(window);
  return n.new_folder.has_value() || n.rename.has_value();
}

void open_new_folder_dialog(WindowState& w, size_t display) {
  if (w.displays.empty()) return;
  display = std::min(display, w.displays.size() - 1);
  const std::string folder = tab_location(w, display).text();
  if (!vfs::place_of(tab_location(w, display)).writable()) {
    show_notice(w, NoticeKind::Info, translate("", "You can't make a folder here"),
                translate("", "Open a folder on a drive first."));
    return;
  }
  const NewFolderThen then = new_folder_then_of(get_setting_i64("new_folder.then"));
  ui::NewFolderState* s = new_folder_ui(w);
  s->set_title(qt_text(sys::display_name(folder)));
  s->set_names_text(qt_text(suggested_folder_name(folder)));
  s->set_flag(false);
  s->set_then_label(qt_text(new_folder_then_label(then)));
  naming_of(w).new_folder = NewFolderDialog{tab_location(w, display), display, then};
  preview_new_folders(w);
  s->set_open(true);
}

void create_new_folders(WindowState& w, bool create) {
  NamingState& n = naming_of(w);
  ui::NewFolderState* s = new_folder_ui(w);
  if (!create) {
    n.new_folder.reset();
    s->set_open(false);
    refresh_active(w);
    return;
  }
  if (!n.new_folder) return;
  const NewFolderCheck c =
      check_new_folders(n.new_folder->folder.text(), s->names_text().toStdString(), rename_path_exists);
  if (!c.problem.empty() || c.paths.empty() || !s->summary().isEmpty()) return;
  const NewFolderDialog dialog = *std::exchange(n.new_folder, std::nullopt);
  s->set_open(false);
  // What follows the folders' making waits for the job's id: at once, or
  // once the user chose to run it without undo (the question is the window's).
  const AfterMaking after{core::join_path(dialog.folder.text(), c.paths.front()), dialog.display, dialog.then};
  submit_window_job(w, jobs::spec::NewFolders{dialog.folder, c.paths}, [&w, after](const std::string& id) {
    if (after.then != NewFolderThen::Stay) naming_of(w).after_making[id] = after;
  });
  refresh_active(w);
}

void naming_job_finished(WindowState& w, const jobs::event::Finished& finished) {
  NamingState& n = naming_of(w);
  if (auto it = n.after_making.find(finished.id); it != n.after_making.end()) {
    const AfterMaking a = it->second;
    n.after_making.erase(it);
    if (!finished.failed && !w.displays.empty()) run_after_making(w, a);
  }
  rename_job_finished(w, finished);
}

// ---- the New menu ----

void show_new_menu(WindowState& w, double x, double y) {
  if (w.displays.empty()) return;
  const size_t display = w.active_display;
  const NamingPlace place = naming_place_of(tab_location(w, display));
  std::vector<NamingMenuRow> rows;
  NamingMenuRow folder_row;
  folder_row.label = translate("", "Folder");
  folder_row.disabled = !vfs::place_of(tab_location(w, display)).writable();
  folder_row.action = [display](WindowState& window) { make_new_folder(window, display); };
  rows.push_back(std::move(folder_row));
  // The desktop's templates as the folders hold them now; each row keeps its own.
  for (shell::ShellNewEntry& kind : shell::list_shell_new_entries()) {
    NamingMenuRow row;
    row.label = kind.label;
    row.disabled = place != NamingPlace::Folder;
    row.action = [display, entry = std::move(kind)](WindowState& window) { make_new_file(window, display, entry); };
    rows.push_back(std::move(row));
  }
  // The companion tool's templates, read again each time the menu opens.
  std::optional<shell::NewPlusTemplates> templates;
  if (pref(kPowertoysNewplus)) templates = shell::newplus_templates();
  if (templates && !templates->templates.empty()) {
    NamingMenuRow separator;
    separator.separator = true;
    rows.push_back(std::move(separator));
    for (const shell::NewPlusTemplate& t : templates->templates) {
      NamingMenuRow row;
      row.label = t.is_folder ? fill_placeholders(translate("", "{0} (folder)"), {t.display_name}) : t.display_name;
      row.disabled = place != NamingPlace::Folder;
      row.action = [display, t, settings = templates->settings](WindowState& window) {
        make_from_template(window, display, t, settings);
      };
      rows.push_back(std::move(row));
    }
  }
  show_naming_menu(w, std::move(rows), x, y);
}

// Remembers the new item to rename in place once the folder is read again.
void reload_selecting_new_item(WindowState& w, size_t display, const std::string& name) {
  TabRef tab = display_active_tab(w, display);
  tab->pending_rename = name;
  start_folder_read(w, tab, {name}, false);
}

void make_new_folder(WindowState& w, size_t display) {
  if (w.displays.empty()) return;
  display = std::min(display, w.displays.size() - 1);
  const std::string folder = tab_location(w, display).text();
  const NamingPlace place = naming_place_of(tab_location(w, display));
  if (place == NamingPlace::Server) {
    open_new_folder_dialog(w, display);
    return;
  }
  if (place == NamingPlace::Special) return;
  auto made = vfs::make_with_free_name(folder, translate("", "New folder"), true,
                                        [](const std::string& path) { return sys::create_directory(path); });
  if (!made) {
    show_notice(w, NoticeKind::Error, translate("", "Couldn't make the folder"), made.error().message());
    return;
  }
  // Ctrl+Z takes it back as it takes back a job.
  jobs::record_new_item(store::ui_store(), core::join_path(folder, *made));
  reload_selecting_new_item(w, display, *made);
}

void make_new_file(WindowState& w, size_t display, const shell::ShellNewEntry& entry) {
  if (w.displays.empty()) return;
  display = std::min(display, w.displays.size() - 1);
  const std::string folder = tab_location(w, display).text();
  if (naming_place_of(tab_location(w, display)) != NamingPlace::Folder) return;
  auto made = shell::create_shell_new_item(folder, entry);
  if (!made) {
    show_notice(w, NoticeKind::Error,
                fill_placeholders(translate("", "Couldn't make a new {0}"), {core::to_lower_ascii(entry.label)}),
                made.error().message());
    return;
  }
  jobs::record_new_item(store::ui_store(), *made);
  const std::string name = core::path_leaf_name(*made);
  // A command works on the file it was given: the file is only selected.
  if (std::holds_alternative<shell::ShellNewCommand>(entry.kind))
    start_folder_read(w, display_active_tab(w, display), {name}, false);
  else
    reload_selecting_new_item(w, display, name);
}

void make_from_template(WindowState& w, size_t display, const shell::NewPlusTemplate& item,
                        const shell::NewPlusSettings& settings) {
  if (w.displays.empty()) return;
  display = std::min(display, w.displays.size() - 1);
  const std::string folder = tab_location(w, display).text();
  if (naming_place_of(tab_location(w, display)) != NamingPlace::Folder) return;
  const int64_t now = sys::now_ms();
  const shell::LocalDateTime local = shell::local_date_time(now);
  const shell::TemplateTime time{local.year, local.month, local.day, local.hour, local.minute,
                                 uint32_t(now / 1000 % 60)};
  const auto variable = [](std::string_view name) -> std::optional<std::string> {
    auto value = sys::env_value(name);
    if (!value || !sys::is_valid_utf8(*value)) return std::nullopt;
    return value;
  };
  const std::string name = shell::template_item_name(core::path_leaf_name(item.path), item.is_folder, settings,
                                                     core::path_leaf_name(folder), time, variable);
  // Made under a name nothing has: a folder is made empty first and filled,
  // a file copied with no replacing.
  auto made = vfs::make_with_free_name(folder, name, item.is_folder, [&item](const std::string& path) -> sys::Status {
    if (!item.is_folder) return sys::copy_file(item.path, path, sys::CopyFileFlags{}, {});
    if (auto created = sys::create_directory(path); !created) return created;
    return sys::copy_tree(item.path, path);
  });
  if (!made) {
    show_notice(w, NoticeKind::Error, fill_placeholders(translate("", "Couldn't make {0}"), {item.display_name}),
                made.error().message());
    return;
  }
  jobs::record_new_item(store::ui_store(), core::join_path(folder, *made));
  reload_selecting_new_item(w, display, *made);
}

void select_pending_new_item(WindowState& w, Tab& tab) {
  if (!tab.pending_rename) return;
  const std::string wanted = core::to_lower_ascii(*std::exchange(tab.pending_rename, std::nullopt));
  std::optional<size_t> display;
  for (size_t d = 0; d < w.displays.size(); ++d)
    if (display_active_tab(w, d).get() == &tab) display = d;
  if (!display) return;
  for (size_t i = 0; i < tab.entries.size(); ++i) {
    if (core::to_lower_ascii(tab.entries[i].name()) != wanted) continue;
    TabSelection& sel = tab.selection;
    sel.selected.assign(tab.entries.size(), false);
    sel.selected[i] = true;
    sel.focus = sel.anchor = i;
    tab_put_selection(tab);
    start_inline_rename(w, *display);
    return;
  }
}

// ---- terminals ----

void open_terminal_here(WindowState& w, bool powershell, bool as_admin) {
  if (w.displays.empty()) return;
  TabRef tab = display_active_tab(w, w.active_display);
  std::string folder = tab->location.text();
  std::optional<size_t> only;
  for (size_t i = 0; i < tab->selection.selected.size() && i < tab->entries.size(); ++i) {
    if (!tab->selection.selected[i]) continue;
    if (only) {
      only.reset();
      break;
    }
    only = i;
  }
  if (only && tab->entries[*only].is_dir()) folder = tab->entries[*only].location.text();
  if (naming_place_of(folder) != NamingPlace::Folder) {
    show_notice(w, NoticeKind::Info, translate("", "A terminal opens in a folder on a drive"),
                translate("", "Open one first, or select one."));
    return;
  }
  auto launch = terminal_launch(folder, powershell);
  if (launch && as_admin) {
    // A cancelled consent prompt ends quietly.
    const sys::AdminStart elevated = start_terminal_as_admin(*launch);
    if (elevated.kind == sys::AdminStartKind::Failed)
      show_notice(w, NoticeKind::Error,
                  fill_placeholders(translate("", "Couldn't open {0}"), {terminal_name(powershell)}), elevated.error);
    return;
  }
  auto tell = [powershell](WindowState& window, const std::string& why) {
    show_notice(window, NoticeKind::Error,
                fill_placeholders(translate("", "Couldn't open {0}"), {terminal_name(powershell)}), why);
  };
  // A terminal that ends badly at once is told in the window that started it, if it is still open.
  auto failed = [key = w.window_key, tell](sys::Error e) {
    post_to_ui([key, tell, why = e.message()] {
      if (WindowRef window = window_by_key(key)) tell(*window, why);
    });
  };
  sys::Status started = launch ? start_terminal(*launch, failed) : sys::Status(std::unexpected(launch.error()));
  if (!started) tell(w, started.error().message());
}

void wire_naming(WindowState& w) {
  naming_of(w);
  static bool observing = false;
  if (!observing) {
    observing = true;
    add_job_event_observer(observe_job_event);
  }
  ui::NewFolderState* nf = new_folder_ui(w);
  on(w, nf, &ui::NewFolderState::names_changed, [](WindowState& window, const QString&) { preview_new_folders(window); });
  on(w, nf, &ui::NewFolderState::accept, [](WindowState& window, bool ok) { create_new_folders(window, ok); });
  on(w, nf, &ui::NewFolderState::then_menu, show_then_menu);
  on(w, w.face, &ui::MainWindow::open_new_folder_dialog,
     [](WindowState& window) { open_new_folder_dialog(window, window.active_display); });
  on(w, w.face, &ui::MainWindow::open_rename_dialog,
     [](WindowState& window) { open_rename_dialog(window, window.active_display); });
  add_display_key_handler(w, naming_key);
  add_command(
      w, cmd::kFolderNew, [](WindowState& window, const CommandCall& c) { open_new_folder_dialog(window, c.display); },
      [](WindowState& window, CommandState& s) {
        s.enabled = s.enabled && vfs::can(display_active_tab(window, window.active_display)->location, vfs::Ability::SystemFiles);
      });
  add_command(
      w, cmd::kRename, [](WindowState& window, const CommandCall& c) { open_rename_dialog(window, c.display); },
      [](WindowState& window, CommandState& s) {
        const TabRef tab = display_active_tab(window, window.active_display);
        s.enabled = s.enabled && std::find(tab->selection.selected.begin(), tab->selection.selected.end(), true) !=
                                     tab->selection.selected.end();
      });
  add_command(w, cmd::kTerminalCmd, [](WindowState& window, const CommandCall&) { open_terminal_here(window, false, false); });
  add_command(w, cmd::kTerminalPs, [](WindowState& window, const CommandCall&) { open_terminal_here(window, true, false); });
  add_command(w, cmd::kTerminalCmdAdmin,
              [](WindowState& window, const CommandCall&) { open_terminal_here(window, false, true); });
  add_command(w, cmd::kTerminalPsAdmin,
              [](WindowState& window, const CommandCall&) { open_terminal_here(window, true, true); });
  add_command(w, cmd::kRenameInline,
              [](WindowState& window, const CommandCall& c) { start_inline_rename(window, c.display); });
  add_command(w, cmd::kRenameFolder, [](WindowState& window, const CommandCall& c) {
    start_folder_rename(window, c.row, c.path, c.display);
  });
  add_command(w, cmd::kNewMenu, [](WindowState& window, const CommandCall& c) { show_new_menu(window, c.x, c.y); });
  w.listeners.listing_applied.push_back([](WindowState& window, Tab& tab, bool) { select_pending_new_item(window, tab); });
  w.listeners.commit_edits.push_back(commit_inline_renames);
  w.listeners.item_pointer.push_back([](WindowState& window, const ItemPointer& p) {
    switch (p.kind) {
      case ItemPointer::Kind::Press: note_rename_press(window, p.display, p.entry); break;
      case ItemPointer::Kind::PressWithKeys: naming_of(window).pending_click.reset(); break;
      case ItemPointer::Kind::Release: rename_click_completed(window, p.display, p.entry); break;
      case ItemPointer::Kind::DragStart: note_drag_started(window); break;
    }
  });
  wire_rename_dialog(w);
  wire_inline_rename(w);
  add_naming_demo_scenes();
}

}  // namespace orv::app
