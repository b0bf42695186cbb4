#include "app/window/commands.h"

#include <algorithm>

#include "app/base/command_table.h"
#include "app/base/customization.h"
#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/jobs/jobs_log.h"
#include "app/items/item_clipboard.h"
#include "app/jobs/jobs_window.h"
#include "app/tab/location_text.h"
#include "app/naming/naming_window.h"
#include "app/navigation/nav_menus.h"
#include "app/display/navigation.h"
#include "app/display/quick_filter.h"
#include "app/tab/rows.h"
#include "app/items/select_menu.h"
#include "app/tab/selection.h"
#include "app/sites/sites.h"
#include "app/items/item_menu.h"
#include "app/tab/status.h"
#include "app/window/title.h"
#include "app/toolbar/toolbars.h"
#include "app/tools/tools_window.h"
#include "app/tree/tree.h"
#include "app/viewer/viewer.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/shell_new.h"
#include "sys/paths.h"
#include "sys/process.h"
#include "ui/color_scheme.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// The commands whose operations this program has so far.
constexpr std::string_view kAvailable[] = {
    "tree",        "dual",        "layout.flip", "window.new",  "theme",       "delete",     "wipe",
    "undo",        "copy.other",  "move.other",  "folder.new",  "rename",      "terminal.cmd", "terminal.ps",
    "preview",     "preview.bottom", "find",     "sync",        "duplicates",  "zip",        "refresh",
    "up",          "collections", "select.all",  "select.invert", "hidden",    "show.everything", "back",
    "forward",     "tab.new",     "tab.close",   "ftp",         "log",       "nav.lock",  "goto",
    "copy",        "cut",         "paste",       "filter",    "properties", "select.pattern"};

TabRef active_tab(WindowState& w) { return pane_active_tab(w, w.active_display); }

bool tools_panel_shows(WindowState& w, int kind) {
  const ui::ToolsState* tools = w.globals->tools_state();
  return tools->panel_open() && tools->panel_kind() == kind;
}

void select_all(WindowState& w, bool invert) {
  TabRef tab = active_tab(w);
  if (invert)
    tab_invert_selection(*tab);
  else
    tab_select_all(*tab);
  refresh_pane(w, w.active_display);
}

// Reads the tab's folder again, keeping the selected names selected.
void read_again(WindowState& w, const TabRef& tab) {
  std::vector<std::string> names;
  for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i)
    if (tab->selection.selected[i]) names.push_back(tab->entries[i].name());
  start_folder_read(w, tab, std::move(names), false);
}

void set_window_theme_mode(WindowState& w, int mode) {
  const bool dark = ui::dark_for_theme_mode(mode);
  w.face->set_theme_mode(mode);
  w.face->set_dark(dark);
  w.globals->theme()->set_dark(dark);
  apply_backdrop(w, dark, false);
}

// Light when dark now, else dark; every window follows and the mode is stored.
void switch_theme(WindowState& w) {
  const int mode = w.globals->theme()->dark() ? 1 : 2;
  const SettingStatus saved = save_theme_mode(uint64_t(mode));
  reload_preferences();
  for (const WindowRef& other : all_windows())
    if (other->face) set_window_theme_mode(*other, mode);
  if (!saved)
    show_notice(w, NoticeKind::Error, std::string(i18n::tr("Couldn't keep the light or dark choice")),
                saved.error().text());
}

void run_user_command(WindowState& w, std::string_view id) {
  const records::Config config = customize_config();
  const auto command = records::find_user_command(config, id);
  if (!command) return;
  if (const auto* builtin = std::get_if<records::Builtin>(&command->action)) {
    // User commands never chain.
    if (!builtin->command.starts_with("user:")) run_command(w, builtin->command, 0, 0);
    return;
  }
  const UserLaunch launch = user_command_launch(w, std::get<records::Run>(command->action));
  sys::SpawnOptions options;
  options.working_folder = launch.working_folder;
  options.search_path = launch.program.find('/') == std::string::npos;
  auto started = launch.program.empty()
                     ? sys::Result<int>(sys::fail(sys::from_errno(ENOENT)))
                     : sys::spawn_detached(launch.program, launch.args, options);
  if (!started)
    show_notice(w, NoticeKind::Error, i18n::fill_placeholders(i18n::tr("Couldn't start {0}"), {command->label}),
                started.error().message());
}

}  // namespace

bool command_available(std::string_view id) {
  return std::find(std::begin(kAvailable), std::end(kAvailable), id) != std::end(kAvailable);
}

bool command_exists(const records::Config& config, std::string_view id) {
  return find_command(id) || records::find_user_command(config, id).has_value();
}

void toggle_tree(WindowState& w) {
  w.tree_shown = !w.tree_shown;
  w.face->set_tree_shown(w.tree_shown);
  save_session(w);
}

void toggle_vertical(WindowState& w) {
  w.vertical = !w.vertical;
  w.face->set_vertical(w.vertical);
  save_session(w);
}

void toggle_second_pane(WindowState& w) {
  if (w.displays.size() > 1) {
    for (const TabRef& tab : w.displays[1].tabs) stop_tab_watch(*tab);
    w.hidden_second_display = std::move(w.displays[1]);
    w.displays.resize(1);
    w.active_display = 0;
  } else {
    if (w.hidden_second_display) {
      w.displays.push_back(std::move(*w.hidden_second_display));
      w.hidden_second_display.reset();
    } else {
      Pane pane;
      pane.tabs.push_back(create_tab(active_tab(w)->location));
      w.displays.push_back(std::move(pane));
    }
    start_folder_read(w, pane_active_tab(w, 1), {}, true);
  }
  w.face->set_dual(w.displays.size() > 1);
  refresh_panes(w);
  update_title(w);
  sync_tree_to_pane(w);
  save_session(w);
}

UserLaunch user_command_launch(WindowState& w, const records::Run& run) {
  TabRef tab = active_tab(w);
  std::vector<std::string> items = tab_selected_paths(*tab);
  if (items.empty() && tab->selection.focus && *tab->selection.focus < tab->entries.size())
    items.push_back(tab->entries[*tab->selection.focus].path);
  auto host = [](const std::string& path) {
    auto converted = sys::to_host(path);
    return converted ? *converted : path;
  };
  std::vector<std::string> host_items;
  for (const std::string& item : items) host_items.push_back(host(item));
  const std::string folder = tab->location;
  const bool plain = is_plain_folder(folder);
  std::optional<std::string> other;
  if (w.displays.size() > 1) {
    const std::string other_folder = pane_active_tab(w, w.active_display == 0 ? 1 : 0)->location;
    other = is_plain_folder(other_folder) ? host(other_folder) : other_folder;
  }
  const std::string shown_folder = plain ? host(folder) : folder;

  UserLaunch launch;
  std::string program(core::trim_white(run.program));
  program = shell::expand_env_vars(program);
  if (program.find('\\') != std::string::npos || (program.size() > 1 && program[1] == ':')) program = host(program);
  launch.program = program;
  launch.args = records::fill_command_args(run.args, host_items, shown_folder,
                                           other ? std::optional<std::string_view>(*other) : std::nullopt);
  if (plain) launch.working_folder = host(folder);
  return launch;
}

void run_command(WindowState& w, std::string_view id, double x, double y) {
  if (w.displays.empty()) return;
  const size_t d = w.active_display;
  if (id.starts_with("user:")) {
    run_user_command(w, id);
  } else if (!command_available(id)) {
    // Not in this program yet, or unknown: nothing.
  } else if (id == "tree") {
    toggle_tree(w);
  } else if (id == "dual") {
    toggle_second_pane(w);
  } else if (id == "layout.flip") {
    toggle_vertical(w);
  } else if (id == "window.new") {
    open_window_on_current_folder(w);
  } else if (id == "theme") {
    switch_theme(w);
  } else if (id == "delete") {
    check_can_delete_here(w, d, false);
  } else if (id == "wipe") {
    wipe_selection(w, d);
  } else if (id == "undo") {
    undo_last(w);
  } else if (id == "log") {
    load_undo_log(w);
  } else if (id == "copy.other" || id == "move.other") {
    if (w.displays.size() > 1) copy_to_other(w, id == "move.other");
  } else if (id == "copy" || id == "cut") {
    copy_to_clipboard(w, d, id == "cut");
  } else if (id == "paste") {
    paste_into_display(w, d);
  } else if (id == "properties") {
    show_selection_properties(w, d);
  } else if (id == "folder.new") {
    open_new_folder_dialog(w, d);
  } else if (id == "rename") {
    open_rename_dialog(w, d);
  } else if (id == "terminal.cmd" || id == "terminal.ps") {
    open_terminal_here(w, id == "terminal.ps");
  } else if (id == "preview") {
    if (w.viewer) w.viewer->toggle_preview_pane();
  } else if (id == "preview.bottom") {
    if (w.viewer) w.viewer->toggle_preview_bottom(w.globals->preview_state()->docked_bottom() ? 0 : 1);
  } else if (id == "find" || id == "sync" || id == "duplicates") {
    open_find_tool(w, id == "find" ? 0 : id == "sync" ? 1 : 2);
  } else if (id == "zip") {
    open_archive_dialog(w, d);
  } else if (id == "refresh") {
    start_folder_read(w, active_tab(w), {}, false);
  } else if (id == "up") {
    go_up(w, d);
  } else if (id == "back" || id == "forward") {
    step_history(w, d, id == "forward", 1);
  } else if (id == "tab.new") {
    open_tab_at(w, d, active_tab(w)->location, true);
  } else if (id == "tab.close") {
    close_tab(w, d, w.displays[d].active);
  } else if (id == "ftp") {
    open_ftp_window(w);
  } else if (id == "nav.lock") {
    w.nav_lock = !w.nav_lock;
  } else if (id == "goto") {
    prompt_go_to_path(w, d, std::nullopt);
  } else if (id == "collections") {
    open_location(w, d, "coll://", HistoryMode::New);
  } else if (id == "filter") {
    if (active_tab(w)->quick_filter.shown)
      clear_filter(w, d);
    else
      show_filter_bar(w, d);
  } else if (id == "select.pattern") {
    prompt_select_pattern(w, d);
  } else if (id == "select.all" || id == "select.invert") {
    select_all(w, id == "select.invert");
  } else if (id == "hidden") {
    TabRef tab = active_tab(w);
    tab->format.show_hidden = !tab->format.show_hidden;
    tab->format_set_in_tab = true;
    tab->format_changed = true;
    read_again(w, tab);
  } else if (id == "show.everything") {
    TabRef tab = active_tab(w);
    tab->show_all = !tab->show_all;
    read_again(w, tab);
  }
  (void)x;
  (void)y;
  refresh_toolbars(w);
}

void command_state(WindowState& w, std::string_view id, CommandState& s) {
  if (!id.starts_with("user:") && !command_available(id)) s.enabled = false;
  if (w.displays.empty()) return;
  const bool two = w.displays.size() > 1;
  TabRef tab = active_tab(w);
  const bool any_selected = std::find(tab->selection.selected.begin(), tab->selection.selected.end(), true) !=
                            tab->selection.selected.end();
  if (id == "tree") {
    s.checkable = true;
    s.checked = w.tree_shown;
  } else if (id == "dual") {
    s.checkable = true;
    s.checked = two;
  } else if (id == "find" || id == "sync" || id == "duplicates") {
    s.checkable = true;
    s.checked = tools_panel_shows(w, id == "find" ? 0 : id == "sync" ? 1 : 2);
  } else if (id == "rename" || id == "copy" || id == "cut" || id == "properties") {
    s.enabled = s.enabled && any_selected;
  } else if (id == "filter") {
    s.checkable = true;
    s.checked = tab->quick_filter.shown;
  } else if (id == "hidden") {
    s.checkable = true;
    s.checked = tab->format.show_hidden;
  } else if (id == "preview") {
    s.checkable = true;
    s.checked = w.globals->preview_state()->shown();
  } else if (id == "preview.bottom") {
    s.checkable = true;
    s.checked = w.globals->preview_state()->docked_bottom();
  } else if (id == "ftp.log") {
    s.checkable = true;
    s.checked = w.globals->ftp_log_state()->shown();
  } else if (id == "nav.lock") {
    s.checkable = true;
    s.checked = w.nav_lock;
    s.enabled = s.enabled && two;
  } else if (id == "copy.other" || id == "move.other") {
    s.enabled = s.enabled && two;
  } else if (id == "folder.new") {
    s.enabled = s.enabled && is_plain_folder(tab->location);
  } else if (id == "attributes") {
    s.enabled = s.enabled && any_selected && is_plain_folder(tab->location);
  } else if (id == "layout.flip") {
    s.icon = w.vertical ? 26 : 25;
    s.tooltip = std::string(w.vertical ? i18n::tr("Stacked; put the displays side by side (Ctrl+F6)")
                                       : i18n::tr("Side by side; stack the displays (Ctrl+F6)"));
    s.enabled = s.enabled && two;
  } else if (id == "show.everything") {
    s.checkable = true;
    s.checked = tab->show_all;
  }
}

}  // namespace orv::app
