/*
 * Builds the popup menus for tabs, tab groups, closed tabs, crumbs, recent folders and places, and
 * runs the folder alias panel, the path prompt and the lock that makes two displays move together.
 * Each menu is a pair of parallel lists, rows and actions, handed to show_popup_menu, so a
 * separator or a disabled row needs a slot in the actions too. An action runs when its row is
 * picked, by which time the window may have changed; that is why actions capture indices, ids and
 * text by value. Groups and aliases are read from the store again at each use, and wire_nav_menus
 * ties the UI's signals to the handlers.
 */
#include "app/navigation/nav_menus.h"
#include "app/base/command_ids.h"
#include "app/base/qt_text.h"

#include <algorithm>

#include "app/tab/location_kinds.h"
#include "app/display/pictures.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/tab/location_text.h"
#include "app/display/navigation.h"
#include "app/window/popup_menu.h"
#include "app/window/prompt.h"
#include "app/window/title.h"
#include "app/display/typed_location.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "app/window/commands.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/keys.h"
#include "i18n/translate.h"
#include "records/session.h"
#include "shell/clipboard.h"
#include "shell/places.h"
#include "store/places.h"
#include "store/saved.h"
#include "store/store.h"
#include "sys/files.h"
#include "sys/host_names.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

constexpr size_t kRecentClosedRows = 20;
constexpr int64_t kRecentFolderRows = 20;


// The side text goes in the shortcut column, which holds other text as well: show_tab_groups puts
// a group's number of tabs there.
ui::MenuRow row(std::string_view label, std::string_view side = {}) {
  ui::MenuRow r;
  r.label = q(label);
  r.shortcut = q(side);
  return r;
}

ui::MenuRow separator() {
  ui::MenuRow r;
  r.separator = true;
  return r;
}

// Both indices must be tested before use in a menu action, since tabs and displays can close
// between the menu's opening and the pick.
bool tab_exists(const WindowState& w, size_t display, size_t tab) {
  return display < w.displays.size() && tab < w.displays[display].tabs.size();
}

// Runs `act` only while the tab it was offered for is still at its place.
MenuAction for_tab(size_t display, size_t tab, uint64_t id, std::function<void(WindowState&)> act) {
  return [display, tab, id, act = std::move(act)](WindowState& w) {
    // The index alone isn't enough. If tab 2 closes while its menu is open, the former tab 3 sits
    // at index 2, and the id is what tells them apart. A tab that moved to another index isn't
    // searched for; the action then does nothing.
    if (tab_exists(w, display, tab) && w.displays[display].tabs[tab]->id == id) act(w);
  };
}

// Takes a tab out of its display as a move does: the active index keeps its
// tab, or the next one becomes active and is read again.
TabRef take_tab_out(WindowState& w, size_t display, size_t index) {
  // The display needs a second tab, because tabs[disp.active] is read again after the erase.
  // move_tab_to_new_window checks this before it calls.
  Display& disp = w.displays[display];
  TabRef tab = disp.tabs[index];
  // Noted before the erase, after which the same index stands for another tab.
  const bool was_active = disp.active == index;
  disp.tabs.erase(disp.tabs.begin() + ptrdiff_t(index));
  stop_tab_watch(*tab);
  // Takes the old active index, the removed index and the number of tabs left, so it has to come
  // after the erase and before disp.active is used again.
  disp.active = active_after_close(disp.active, index, disp.tabs.size());
  if (was_active) {
    TabRef now = disp.tabs[disp.active];
    start_folder_read(w, now, {}, !now->loaded);
    ++now->status.focus_revision;
  }
  return tab;
}

// Lists closed_tabs from its end, at most kRecentClosedRows of them: with 25 entries the rows
// stand for indices 24 down to 5. The first row alone shows the Ctrl+Shift+T keys. With nothing to
// list no menu opens.
void show_recently_closed(WindowState& w, size_t display, double x, double y) {
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  const size_t n = w.closed_tabs.size();
  for (size_t k = 0; k < std::min(n, kRecentClosedRows); ++k) {
    const size_t index = n - 1 - k;
    rows.push_back(row(path_title(w.closed_tabs[index].snapshot.path, w.places), k == 0 ? i18n::shown_keys("Ctrl+Shift+T") : ""));
    actions.push_back([index](WindowState& window) { reopen_closed_tab(window, index); });
  }
  if (!rows.empty()) show_popup_menu(w, MenuKind::Actions, display, std::move(rows), std::move(actions), x, y, true, 0);
}

// A store that can't be read gives an empty list, so callers treat a failure like having no
// groups.
std::vector<store::TabGroup> list_groups() {
  auto groups = store::store_list_tab_groups(store::ui_store());
  return groups ? std::move(*groups) : std::vector<store::TabGroup>{};
}

// Stored tabs that can't be read back count as none: such a group is listed with 0 tabs, and
// open_tab_group returns without a change.
std::vector<records::TabSnapshot> group_tabs(const store::TabGroup& group) {
  auto tabs = records::deserialize_tab_list(group.tabs);
  return tabs ? std::move(*tabs) : std::vector<records::TabSnapshot>{};
}

void open_tab_group(WindowState& w, size_t display, const std::string& id) {
  if (display >= w.displays.size()) return;
  // The menu row kept the group's id alone, so the group is looked up afresh; one deleted since
  // the menu opened is then simply not found.
  const std::vector<store::TabGroup> groups = list_groups();
  auto it = std::find_if(groups.begin(), groups.end(), [&](const store::TabGroup& g) { return g.id == id; });
  if (it == groups.end()) return;
  const std::vector<records::TabSnapshot> tabs = group_tabs(*it);
  // Without this return the switch below would move to a neighbouring tab that has nothing to do
  // with the group.
  if (tabs.empty()) return;
  // Each goes right after the active tab, so the last is inserted first.
  for (auto t = tabs.rbegin(); t != tabs.rend(); ++t) {
    const std::string location = normalize_location(t->path);
    insert_tab(w, display, tab_from_snapshot(location, *t), false);
  }
  // The group's first tab now sits right behind the active one. With active index 2 and a group A,
  // B, C, the inserts run C, B, A and leave A at 3, B at 4 and C at 5, so 2 + 1 picks A.
  switch_tab(w, display, w.displays[display].active + 1);
  save_session(w);
}

// The display must exist on entry; the callback tests it again because it may close while the
// prompt is open. The number in the label is counted when the prompt opens, but the tabs saved are
// those the display holds when the name is confirmed.
void ask_group_name(WindowState& w, size_t display) {
  const size_t n = w.displays[display].tabs.size();
  const std::string what = n == 1 ? std::string(i18n::tr("the tab"))
                                  : i18n::fill_placeholders(i18n::tr("the {0} tabs"), {std::to_string(n)});
  WindowPrompt p;
  p.title = i18n::tr("Save tab group");
  p.label = i18n::fill_placeholders(
      i18n::tr("A name for {0} in this display. A group with the same name is replaced."), {what});
  p.ok_text = i18n::tr("Save");
  open_window_prompt(w, p, [display](WindowState& window, const std::string& typed, bool) -> PromptResult {
    const std::string name(core::trim_white(typed));
    // A name of white space alone is refused with a text for the prompt. The other ways out return
    // nullopt, a failed save among them, which is told in a notice instead.
    if (name.empty()) return std::string(i18n::tr("Type a name for the group."));
    if (display >= window.displays.size()) return std::nullopt;
    std::vector<records::TabSnapshot> tabs;
    for (const TabRef& tab : window.displays[display].tabs) tabs.push_back(tab_snapshot(*tab));
    auto saved = store::store_save_tab_group(store::ui_store(), name, tabs);
    if (saved)
      show_notice(window, NoticeKind::Success, std::string(i18n::tr("Tab group saved")),
                  i18n::fill_placeholders(i18n::tr("Open “{0}” again from a tab's menu, under Tab groups."), {name}));
    else
      show_notice(window, NoticeKind::Error, std::string(i18n::tr("Couldn't save the tab group")),
                  saved.error().message);
    TabRef active = display_active_tab(window, window.active_display);
    ++active->status.focus_revision;
    refresh_display(window, window.active_display);
    return std::nullopt;
  });
}

void show_delete_groups(WindowState& w, size_t display, double x, double y) {
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const store::TabGroup& g : list_groups()) {
    ui::MenuRow r = row(g.name);
    r.danger = true;
    rows.push_back(r);
    // The row captures the id, which still finds the right group if the list has changed since the
    // menu was built.
    actions.push_back([id = g.id](WindowState& window) {
      std::string name;
      // The name for the notice has to be read before the delete, as the list no longer holds the
      // group afterwards.
      for (const store::TabGroup& again : list_groups())
        if (again.id == id) name = again.name;
      if (auto done = store::store_delete_tab_group(store::ui_store(), id); done)
        show_notice(window, NoticeKind::Info, std::string(i18n::tr("Tab group deleted")),
                    i18n::quoted(name) + std::string(i18n::tr(" is gone. Its folders weren't touched.")));
      else
        show_notice(window, NoticeKind::Error, std::string(i18n::tr("Couldn't delete the tab group")),
                    done.error().message);
    });
  }
  if (!rows.empty()) show_popup_menu(w, MenuKind::Actions, display, std::move(rows), std::move(actions), x, y, true, 0);
}

// Shows the saved groups, then the rows to save or delete one. With no groups a disabled row says
// so and the delete row is disabled too.
void show_tab_groups(WindowState& w, size_t display, double x, double y) {
  const std::vector<store::TabGroup> groups = list_groups();
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const store::TabGroup& g : groups) {
    const int64_t n = int64_t(group_tabs(g).size());
    rows.push_back(row(g.name, i18n::translate_plural("", "{n} tab", "{n} tabs", n)));
    // The plural lookup above picks the wording for n and leaves {n} in it; this second step puts
    // the number in, so a group of three reads 3 tabs.
    rows.back().shortcut = q(i18n::fill_placeholders(rows.back().shortcut.toStdString(), {}, n));
    actions.push_back([display, id = g.id](WindowState& window) { open_tab_group(window, display, id); });
  }
  if (groups.empty()) {
    rows.push_back(row(i18n::tr("No saved groups yet")));
    rows.back().disabled = true;
    // An empty action keeps the two lists in step; without it the save row below would run the
    // action of its neighbour.
    actions.emplace_back();
  }
  rows.push_back(separator());
  actions.emplace_back();
  rows.push_back(row(i18n::tr("Save these tabs as a group…")));
  actions.push_back([display](WindowState& window) {
    if (display < window.displays.size()) ask_group_name(window, display);
  });
  ui::MenuRow del = row(i18n::tr("Delete a group"));
  del.submenu = true;
  del.disabled = groups.empty();
  rows.push_back(del);
  // The delete list opens at the same x and y as this menu and reads the groups again.
  actions.push_back([display, x, y](WindowState& window) { show_delete_groups(window, display, x, y); });
  show_popup_menu(w, MenuKind::Actions, display, std::move(rows), std::move(actions), x, y, true, 0);
}

// The last parameter names what was copied, already translated, for the notice's title; the copied
// text itself becomes the notice's detail.
void set_clipboard(WindowState& w, const std::string& text, std::string_view what) {
  if (sys::Status copied = shell::copy_text_to_clipboard(text); copied)
    show_notice(w, NoticeKind::Success, i18n::fill_placeholders(i18n::tr("Copied {0}"), {std::string(what)}), text);
  else
    show_notice(w, NoticeKind::Error, std::string(i18n::tr("Couldn't copy")), copied.error().message());
}

std::vector<std::pair<std::string, std::string>> user_aliases() {
  auto aliases = store::store_list_aliases(store::ui_store());
  return aliases ? std::move(*aliases) : std::vector<std::pair<std::string, std::string>>{};
}

// The alias of a row as the panel shows it (the list last put there), which
// another window may have changed in the store since.
std::optional<ui::AliasEntry> shown_alias(WindowState& w, int row) {
  // The cast gives null until show_folder_aliases has put its model in place. That case and a row
  // outside the list both end in nullopt.
  auto* model = dynamic_cast<ui::RecordListModel<ui::AliasEntry>*>(w.globals->main_state()->aliases());
  if (!model || row < 0 || size_t(row) >= model->rows().size()) return std::nullopt;
  return model->rows()[size_t(row)];
}

// The stored target of the alias of that name; none when it is gone.
std::optional<std::string> stored_alias_target(const std::string& name) {
  // Names are compared byte for byte, with no folding of letter case. A store that can't be read
  // looks the same as an alias that is gone.
  for (auto& [stored, target] : user_aliases())
    if (stored == name) return target;
  return std::nullopt;
}

void close_folder_aliases(WindowState& w) {
  w.globals->main_state()->set_aliases_open(false);
  TabRef tab = display_active_tab(w, w.active_display);
  ++tab->status.focus_revision;
  refresh_display(w, w.active_display);
}

// Repeats a move of one display in the other while the lock is on. It gives up quietly when there
// aren't exactly two displays, the folder didn't really change, the other display's place has no
// system files, or follow_navigation finds no matching step.
void follow_locked_move(WindowState& w, size_t display, const std::string& old_folder,
                        const std::string& new_folder) {
  NavLock& lock = w.state_slots.get<NavLock>();
  if (!lock.on || lock.following || w.displays.size() != 2 || display > 1) return;
  if (core::path_key(old_folder) == core::path_key(new_folder)) return;
  // Turns 0 into 1 and 1 into 0, which holds because a display above 1 was turned away earlier.
  const size_t other = 1 - display;
  const core::Location& at = display_active_tab(w, other)->location;
  if (!vfs::can(at, vfs::Ability::SystemFiles)) return;
  const std::string there = at.text();
  const auto next = follow_navigation(old_folder, new_folder, there);
  if (!next || core::path_key(*next) == core::path_key(there)) return;
  // Set around open_location so that the other display's own move isn't followed back in turn,
  // which could send the two displays after each other.
  lock.following = true;
  open_location(w, other, *next, HistoryMode::New);
  // The slot is fetched again, so this doesn't depend on the earlier reference outliving
  // open_location. The flag must be cleared, or every later move would be ignored.
  w.state_slots.get<NavLock>().following = false;
}

}  // namespace

// A tab with a trail gets its crumbs from the trail, not from its location.
// show_crumb_context_menu indexes this same list, so a crumb number from the UI has to refer to
// it.
std::vector<core::Crumb> shown_crumbs(WindowState& w, size_t display) {
  const TabRef tab = display_active_tab(w, display);
  return tab->trail ? location_crumbs(*tab->trail) : location_crumbs(tab->location);
}

void show_tab_menu(WindowState& w, int display_in, int tab_in, double x, double y) {
  // Negative numbers are turned away before the casts, since -1 as a size_t would be a huge index.
  if (display_in < 0 || tab_in < 0 || !tab_exists(w, size_t(display_in), size_t(tab_in))) return;
  const size_t d = size_t(display_in), t = size_t(tab_in);
  const Display& disp = w.displays[d];
  const size_t n = disp.tabs.size();
  const bool two = w.displays.size() > 1;
  const TabRef tab = disp.tabs[t];
  const uint64_t id = tab->id;
  // With a single display this is 1, an index that doesn't exist. The rows that use it are
  // disabled then, and their actions test the number of displays again.
  const size_t other = d == 0 ? 1 : 0;

  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  // Adds a row and its action together, so the two lists can't drift apart. A disabled row gets an
  // empty action in place of the one passed in.
  auto add = [&](ui::MenuRow r, bool disabled, MenuAction act) {
    r.disabled = disabled;
    rows.push_back(std::move(r));
    actions.push_back(disabled ? MenuAction{} : std::move(act));
  };
  add(row(i18n::tr("New tab"), i18n::shown_keys("Ctrl+T")), false, for_tab(d, t, id, [d, t](WindowState& win) {
        // The new tab starts at the clicked tab's location, which needn't be the active tab's.
        open_tab_at(win, d, win.displays[d].tabs[t]->location.text(), true);
      }));
  add(row(i18n::tr("Duplicate tab")), false, for_tab(d, t, id, [d, t](WindowState& win) { duplicate_tab(win, d, t, d); }));
  add(row(i18n::tr("Duplicate in the other display")), !two, for_tab(d, t, id, [d, t, other](WindowState& win) {
        // for_tab vouches for the clicked tab alone; the other display may have closed since the
        // menu opened.
        if (win.displays.size() > 1) duplicate_tab(win, d, t, other);
      }));
  // The only tab of a display can't be moved away, here or to a new window, as that would leave
  // the display without a tab.
  add(row(i18n::tr("Move to the other display")), !two || n == 1, for_tab(d, t, id, [d, t, other](WindowState& win) {
        if (win.displays.size() > 1) move_tab(win, d, t, other, win.displays[other].tabs.size());
      }));
  add(row(i18n::tr("Move to a new window")), n == 1,
      for_tab(d, t, id, [d, t](WindowState& win) { move_tab_to_new_window(win, d, t); }));
  add(separator(), false, {});
  ui::MenuRow lock = row(i18n::tr("Lock tab"));
  lock.checked = tab->locked;
  add(lock, false, for_tab(d, t, id, [d, t](WindowState& win) {
        TabRef it = win.displays[d].tabs[t];
        it->locked = !it->locked;
        refresh_display(win, d);
        save_session(win);
      }));
  add(row(i18n::tr("Add to Favorites…")), false, for_tab(d, t, id, [d, t](WindowState& win) {
        CommandCall call;
        call.display = d;
        call.path = win.displays[d].tabs[t]->location.text();
        run_command(win, cmd::kFavoriteAdd, call);
      }));
  add(separator(), false, {});
  // A locked tab can't be closed from this row, nor can the display's last tab.
  add(row(i18n::tr("Close tab"), i18n::shown_keys("Ctrl+W")), n == 1 || tab->locked,
      for_tab(d, t, id, [d, t](WindowState& win) { close_tab(win, d, t); }));
  add(row(i18n::tr("Close other tabs")), n == 1,
      for_tab(d, t, id, [d, t](WindowState& win) { close_other_tabs(win, d, t, CloseMode::Others); }));
  add(row(i18n::tr("Close tabs to the left")), t == 0,
      for_tab(d, t, id, [d, t](WindowState& win) { close_other_tabs(win, d, t, CloseMode::Left); }));
  // The clicked tab is the last one when t + 1 equals n: with four tabs that is index 3.
  add(row(i18n::tr("Close tabs to the right")), t + 1 == n,
      for_tab(d, t, id, [d, t](WindowState& win) { close_other_tabs(win, d, t, CloseMode::Right); }));
  add(separator(), false, {});
  ui::MenuRow groups = row(i18n::tr("Tab groups"));
  groups.submenu = true;
  // This row concerns the display and not the clicked tab, so it tests the display itself instead
  // of going through for_tab.
  add(groups, false, [d, x, y](WindowState& win) {
    if (d < win.displays.size()) show_tab_groups(win, d, x, y);
  });
  ui::MenuRow closed = row(i18n::tr("Recently closed"));
  closed.submenu = true;
  add(closed, w.closed_tabs.empty(), [d, x, y](WindowState& win) { show_recently_closed(win, d, x, y); });
  show_popup_menu(w, MenuKind::Actions, d, std::move(rows), std::move(actions), x, y, true, 0);
}

void duplicate_tab(WindowState& w, size_t display, size_t index, size_t target) {
  if (!tab_exists(w, display, index) || target >= w.displays.size()) return;
  const TabRef source = w.displays[display].tabs[index];
  // The history is copied before the insert and given to the new tab after it, because create_tab
  // is passed the location alone.
  const TabHistory history = source->history;
  TabRef copy = insert_tab(w, target, create_tab(source->location), true);
  copy->history = history;
  // A copy placed in the other display makes that display the active one, so the title and the
  // active_shown listeners have to follow. A copy within the active display skips this.
  if (target != w.active_display) {
    w.active_display = target;
    refresh_displays(w);
    update_title(w);
    tell(w, w.listeners.active_shown);
  }
  refresh_displays(w);
}

void close_other_tabs(WindowState& w, size_t display, size_t clicked, CloseMode mode) {
  if (!tab_exists(w, display, clicked)) return;
  Display& disp = w.displays[display];
  // Ids are noted first because the indices shift once tabs are taken out.
  const uint64_t clicked_id = disp.tabs[clicked]->id;
  const uint64_t active_id = disp.tabs[disp.active]->id;
  // take_closing_tabs removes the tabs from the display and hands back their snapshots, which are
  // remembered so that Recently closed can offer them.
  for (records::TabSnapshot& closed : take_closing_tabs(disp.tabs, mode, clicked))
    remember_closed_tab(w, display, std::move(closed));
  // The active tab stays active if it is still there, otherwise the clicked one takes over. With
  // tabs A, B, C, D, D active and B clicked, closing to the left removes A and D goes from index 3
  // to 2; closing to the right removes D, so B at index 1 becomes active.
  size_t active = 0;
  bool found = false;
  for (size_t i = 0; i < disp.tabs.size(); ++i)
    if (disp.tabs[i]->id == active_id) active = i, found = true;
  if (!found)
    for (size_t i = 0; i < disp.tabs.size(); ++i)
      if (disp.tabs[i]->id == clicked_id) active = i;
  disp.active = active;
  TabRef now = disp.tabs[disp.active];
  start_folder_read(w, now, {}, !now->loaded);
  refresh_display(w, display);
  update_title(w);
  save_session(w);
}

// Opens the new window first and takes the tab out of the old one afterwards, so a window that
// fails to open leaves the tab where it was. A display's only tab is never moved.
void move_tab_to_new_window(WindowState& w, size_t display, size_t index) {
  if (!tab_exists(w, display, index) || w.displays[display].tabs.size() < 2) return;
  const TabRef tab = w.displays[display].tabs[index];
  auto opened = open_window(std::nullopt, tab->location.text(), std::nullopt, std::nullopt);
  if (!opened) {
    show_notice(w, NoticeKind::Error, std::string(i18n::tr("Couldn't open a new window")), opened.error());
    return;
  }
  WindowState& fresh = **opened;
  TabRef there = display_active_tab(fresh, 0);
  // The new window made a tab of its own from the location text; the history and the lock are what
  // is carried over to it.
  there->history = tab->history;
  there->locked = tab->locked;
  refresh_displays(fresh);
  // The window may have changed while the new one opened: find the tab again.
  Display& disp = w.displays[display];
  // The search goes by the tab itself, since its old index may belong to another tab by now. The
  // number of tabs is tested again too, because take_tab_out needs one to remain.
  auto it = std::find(disp.tabs.begin(), disp.tabs.end(), tab);
  if (it == disp.tabs.end() || disp.tabs.size() < 2) return;
  take_tab_out(w, display, size_t(it - disp.tabs.begin()));
  refresh_displays(w);
  update_title(w);
  save_session(w);
  bring_to_front(fresh);
}

void show_crumb_context_menu(WindowState& w, int display, int crumb, double x, double y) {
  if (display < 0 || size_t(display) >= w.displays.size() || crumb < 0) return;
  const size_t d = size_t(display);
  const std::vector<core::Crumb> crumbs = shown_crumbs(w, d);
  if (size_t(crumb) >= crumbs.size()) return;
  // Copied out of the local list so that the actions keep the crumb as it was clicked, even if the
  // tab has gone elsewhere by the time one runs.
  const core::Crumb c = crumbs[size_t(crumb)];
  std::vector<ui::MenuRow> rows{row(i18n::tr("Copy path")), row(i18n::tr("Copy folder name")),
                                row(i18n::tr("Go to path…")), row(i18n::tr("Open in a new tab"))};
  // The order must match the rows above. Copying the path gives its display form, while the go and
  // open actions use the crumb's path as it is.
  std::vector<MenuAction> actions{
      [c](WindowState& win) { set_clipboard(win, sys::display_name(c.path), i18n::tr("the path")); },
      [c](WindowState& win) { set_clipboard(win, c.label, i18n::tr("the folder's name")); },
      [d, c](WindowState& win) {
        if (d < win.displays.size()) prompt_go_to_path(win, d, c.path);
      },
      [d, c](WindowState& win) {
        if (d < win.displays.size()) open_tab_at(win, d, c.path, false);
      }};
  show_popup_menu(w, MenuKind::Actions, d, std::move(rows), std::move(actions), x, y, true, 0);
}

void show_recent_folders_menu(WindowState& w, int display, double x, double y) {
  if (display < 0 || size_t(display) >= w.displays.size()) return;
  const size_t d = size_t(display);
  const std::string here = core::path_key(display_active_tab(w, d)->location.text());
  // Visits still being recorded are waited for, so that the list read next includes them.
  wait_for_folder_visits();
  // Asks for one more than is shown because the current folder is left out below. If it is among
  // the 21 read, 20 rows remain; if it isn't, the size test in the loop stops at 20.
  auto stored = store::store_recent_folders(store::ui_store(), kRecentFolderRows + 1);
  std::vector<std::string> folders;
  if (stored)
    for (std::string& f : *stored)
      if (core::path_key(f) != here && folders.size() < size_t(kRecentFolderRows)) folders.push_back(std::move(f));
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const std::string& f : folders) {
    rows.push_back(row(path_title(f, w.places)));
    actions.push_back([d, f](WindowState& win) {
      if (d < win.displays.size()) open_location(win, d, f, HistoryMode::New);
    });
  }
  if (folders.empty()) {
    rows.push_back(row(i18n::tr("No other folders yet")));
    rows.back().disabled = true;
    actions.emplace_back();
  }
  rows.push_back(separator());
  actions.emplace_back();
  rows.push_back(row(i18n::tr("Clear the list")));
  rows.back().disabled = folders.empty();
  actions.push_back([](WindowState& win) {
    // A visit recorded after the clearing would put its folder back in the list, so pending ones
    // are waited for first.
    wait_for_folder_visits();
    if (auto hidden = store::store_hide_recent_folders(store::ui_store()); !hidden) {
      show_notice(win, NoticeKind::Error,
                  i18n::fill_placeholders(i18n::tr("Couldn't save it: {0}"), {hidden.error().text()}), {});
      return;
    }
    show_notice(win, NoticeKind::Info, std::string(i18n::tr("Recent list cleared")),
                std::string(i18n::tr("Folders you open from now on are listed again.")));
    run_command(win, cmd::kTreePerDisplay);
  });
  rows.push_back(row(i18n::tr("Folder aliases…")));
  actions.push_back([d](WindowState& win) { open_folder_aliases(win, d); });
  show_popup_menu(w, MenuKind::Actions, d, std::move(rows), std::move(actions), x, y, true, 0);
}

// Offers the shell's places without the drives, then Computer, Recycle Bin, Network and
// Collections. The place opens in the display that is active when the row is picked, not the one
// active when the menu opened.
void show_places_menu(WindowState& w, double x, double y) {
  std::vector<std::pair<std::string, std::string>> places;  // label, path
  for (const shell::Place& p : shell::list_places())
    if (!p.is_drive) places.emplace_back(p.label, p.path);
  places.emplace_back(i18n::tr("Computer"), std::string(kThisPcPath));
  places.emplace_back(i18n::tr("Recycle Bin"), std::string(kRecycleBinPath));
  places.emplace_back(i18n::tr("Network"), std::string(kNetworkPath));
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const auto& [label, path] : places) {
    ui::MenuRow r = row(label);
    // A path without an icon still gets its row, just with no picture.
    if (auto icon = small_icon_for_path(path)) r.icon = *icon;
    rows.push_back(std::move(r));
    actions.push_back([path](WindowState& win) { open_location(win, win.active_display, path, HistoryMode::New); });
  }
  rows.push_back(row(i18n::tr("Collections")));
  actions.push_back([](WindowState& win) {
    open_location(win, win.active_display, core::Location::collections().text(), HistoryMode::New);
  });
  show_popup_menu(w, MenuKind::Locations, w.active_display, std::move(rows), std::move(actions), x, y, true, 0);
}

// Starts from the given path, or from the tab's location when none is given. The callback tests
// the display again, since it may close while the prompt is open.
void prompt_go_to_path(WindowState& w, size_t display, std::optional<std::string> initial) {
  if (display >= w.displays.size()) return;
  std::string text = initial ? *initial : display_active_tab(w, display)->location.text();
  // A place whose folders don't nest by path (This PC, a collection) gives nothing to type over.
  if (!vfs::place_of(core::Location::parse(text)).can(vfs::Ability::Nested)) text.clear();
  WindowPrompt p;
  p.title = i18n::tr("Go to path");
  p.field = p.title;
  p.label = i18n::tr("A folder to open, or a file to show selected in its folder. Aliases such as /downloads work too.");
  p.ok_text = i18n::tr("Go");
  p.text = sys::display_name(text);
  open_window_prompt(w, p, [display](WindowState& win, const std::string& typed, bool) -> PromptResult {
    std::string_view t = core::trim_white(typed);
    // The trimmed text without its quotes serves the empty test alone: a pair of quotes with
    // nothing but spaces between them is refused. resolve_typed_location gets the text as it was
    // typed, quotes included.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = core::trim_white(t.substr(1, t.size() - 2));
    if (t.empty() || t == "\"") return std::string(i18n::tr("Type a folder or a file."));
    if (display >= win.displays.size()) return std::nullopt;
    TypedTarget target = resolve_typed_location(win, display, typed);
    if (!target.ok) return target.title + ". " + target.detail;
    // The names that came with the resolved target go along, so that a typed file ends up selected
    // in its folder.
    open_location(win, display, target.location, HistoryMode::New, std::move(target.names));
    return std::nullopt;
  });
}

// Offers the display's current folder as the target of a new alias, and clears the name and error
// left from last time. The rows are filled before the panel is shown.
void open_folder_aliases(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return;
  ui::MainState* m = w.globals->main_state();
  m->set_alias_name({});
  m->set_alias_error({});
  m->set_alias_target(q(sys::display_name(display_active_tab(w, display)->location.text())));
  show_folder_aliases(w);
  m->set_aliases_open(true);
}

void show_folder_aliases(WindowState& w) {
  ui::MainState* m = w.globals->main_state();
  auto* model = dynamic_cast<ui::RecordListModel<ui::AliasEntry>*>(m->aliases());
  // The model is made at the first call and reused afterwards, with its rows replaced as a whole.
  // shown_alias casts to this same type, so the two must agree.
  if (!model) {
    model = new ui::RecordListModel<ui::AliasEntry>(m);
    m->set_aliases(model);
  }
  std::vector<ui::AliasEntry> rows;
  for (const auto& [name, target] : user_aliases()) {
    ui::AliasEntry e;
    e.name = q(name);
    // The row holds the display form of the target. Code that needs the stored one asks
    // stored_alias_target by name instead of reading it back from here.
    e.target = q(sys::display_name(target));
    rows.push_back(e);
  }
  model->set_rows(std::move(rows));
}

namespace {

// The folder an alias goes to as typed: a location of a place whose texts
// aren't this computer's paths (a shell place) and a path of the program's
// form as they are, a path in the host's form ("/tmp/x", "~/x", "file:///x")
// in the program's.
std::string alias_target(std::string_view typed_target) {
  const std::string_view target = core::trim_white(typed_target);
  if (vfs::can(core::Location::parse(std::string(target)), vfs::Ability::SystemPath))
    if (auto windows = typed_host_location(target)) return *windows;
  return std::string(target);
}

// Whether an alias's target is looked for on the disk: it is, unless its place
// holds neither folders that nest by path nor this computer's files (a shell
// place, which is always there).
bool looked_for_on_disk(const core::Location& target) {
  return vfs::can(target, vfs::Ability::Nested) || vfs::can(target, vfs::Ability::LocalFiles);
}

}  // namespace

// Returns an empty text when the alias can be saved, otherwise the message to show. The name is
// judged before the target, and the disk is looked at last, once everything cheaper has passed.
std::string check_folder_alias(std::string_view typed_name, std::string_view typed_target) {
  // Leading slashes are dropped, so /work and work are the same name. A text of slashes alone ends
  // up empty and is refused below.
  std::string_view name = core::trim_white(typed_name);
  while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
  if (name.empty()) return std::string(i18n::tr("Type a name for the alias."));
  // Tests single bytes against ASCII, so a letter such as é fails on its UTF-8 bytes. A name that
  // passes has one byte per character, which makes the limit of 64 a count of characters.
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
  if (name.size() > 64 || !plain) return std::string(i18n::tr("Use letters, digits, - and _ only, up to 64 of them."));
  // Not translated: it reads the same in every language.
  if (is_builtin_alias_word(name)) return "/" + std::string(name) + " is built in. Pick another name.";
  if (core::trim_white(typed_target).empty()) return std::string(i18n::tr("Type the folder it goes to."));
  const std::string target = alias_target(typed_target);
  if (looked_for_on_disk(core::Location::parse(target))) {
    // The converted target is what gets looked up, while the message quotes the text as the user
    // typed it.
    auto info = sys::file_info(target, true);
    if (!info || !info->is_dir)
      return i18n::fill_placeholders(i18n::tr("There's no folder at “{0}”."),
                                     {std::string(core::trim_white(typed_target))});
  }
  return {};
}

void save_folder_alias(WindowState& w) {
  ui::MainState* m = w.globals->main_state();
  const std::string typed_name = m->alias_name().toStdString(), typed_target = m->alias_target().toStdString();
  // A refusal leaves both fields as they are, so that the user can correct them.
  if (std::string refused = check_folder_alias(typed_name, typed_target); !refused.empty()) {
    m->set_alias_error(q(refused));
    return;
  }
  // The name is cut down again in the same way as in check_folder_alias. The loop needs no empty
  // test, because that check has already made sure something follows the slashes.
  std::string_view name = core::trim_white(typed_name);
  while (name.front() == '/' || name.front() == '\\') name.remove_prefix(1);
  if (auto saved = store::store_save_alias(store::ui_store(), name, alias_target(typed_target)); !saved) {
    m->set_alias_error(q(saved.error().message));
    return;
  }
  m->set_alias_error({});
  // The name is cleared for the next alias; the target field keeps its text.
  m->set_alias_name({});
  show_folder_aliases(w);
}

void delete_folder_alias(WindowState& w, int row) {
  const auto alias = shown_alias(w, row);
  if (!alias) return;
  ui::MainState* m = w.globals->main_state();
  const std::string name = alias->name.toStdString();
  // An alias that is already gone from the store isn't an error: the delete is skipped and the
  // list is simply read again.
  if (stored_alias_target(name))
    if (auto done = store::store_delete_alias(store::ui_store(), name); !done) {
      m->set_alias_error(q(done.error().text()));
      return;
    }
  m->set_alias_error({});
  show_folder_aliases(w);
}

// Puts a listed alias in the edit fields without saving or opening anything. The target comes from
// the store, as it may have changed since the list was filled.
void pick_folder_alias(WindowState& w, int row) {
  const auto alias = shown_alias(w, row);
  if (!alias) return;
  const std::string name = alias->name.toStdString();
  const auto target = stored_alias_target(name);
  if (!target) {
    show_folder_aliases(w);
    return;
  }
  ui::MainState* m = w.globals->main_state();
  m->set_alias_name(q(name));
  m->set_alias_target(q(sys::display_name(*target)));
}

void go_to_folder_alias(WindowState& w, int row) {
  const auto alias = shown_alias(w, row);
  if (!alias) return;
  const auto target = stored_alias_target(alias->name.toStdString());
  // The row is out of date, so the list is refreshed and the panel stays open.
  if (!target) {
    show_folder_aliases(w);
    return;
  }
  // Closed first, so the panel is gone before the active display moves to the target.
  close_folder_aliases(w);
  open_location(w, w.active_display, *target, HistoryMode::New);
}

// Gives the part of a path below a folder, ignoring letter case. C:\Work\a under c:\work gives a,
// while C:\Workshop gives nothing, because an s stands where the separator should be. The folder
// must come without a trailing backslash.
std::optional<std::string> strip_folder_prefix(std::string_view path, std::string_view folder) {
  // At least a separator and one more character must follow the folder, so equal paths give
  // nothing. This also keeps the index folder.size() inside the path in the tests below.
  if (path.size() < folder.size() + 2) return std::nullopt;
  // The folder's length must end on a character of the path.
  if ((static_cast<unsigned char>(path[folder.size()]) & 0xC0) == 0x80) return std::nullopt;
  if (core::to_lower_full(path.substr(0, folder.size())) != core::to_lower_full(folder)) return std::nullopt;
  if (path[folder.size()] != '\\') return std::nullopt;
  return std::string(path.substr(folder.size() + 1));
}

// Works out where the other display goes when one display moves from the old folder to the new
// one: down by the same names, or up by the same number of levels. It asks the disk whether
// folders exist, and gives nothing when the step can't be repeated.
std::optional<std::string> follow_navigation(std::string_view old_folder, std::string_view new_folder,
                                             std::string_view other_folder) {
  auto is_folder = [](const std::string& p) {
    auto info = sys::file_info(p, true);
    return info && info->is_dir;
  };
  if (!is_folder(std::string(other_folder))) return std::nullopt;
  auto trim = [](std::string_view s) {
    while (!s.empty() && s.back() == '\\') s.remove_suffix(1);
    return s;
  };
  old_folder = trim(old_folder);
  new_folder = trim(new_folder);
  // A move from C:\a to C:\a\b, with the other display at D:\x, tries D:\x\b. If there is no such
  // folder the other display stays where it is.
  if (auto down = strip_folder_prefix(new_folder, old_folder)) {
    const std::string candidate = core::join_path(other_folder, *down);
    if (is_folder(candidate)) return candidate;
    return std::nullopt;
  }
  // Going up counts levels and ignores names. From C:\a\b\c to C:\a the remainder is b\c, two
  // levels, so D:\x\y\z becomes D:\x.
  if (auto up = strip_folder_prefix(old_folder, new_folder)) {
    size_t levels = 0;
    for (std::string_view rest = *up; !rest.empty();) {
      const size_t cut = rest.find('\\');
      // A separator at the very start of the remainder marks an empty piece, as a doubled
      // backslash leaves, and isn't counted as a level.
      if (cut != 0) ++levels;
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
    std::optional<std::string> at = std::string(other_folder);
    // When the parents run out before the levels do, the result is nothing, and the other display
    // stays instead of stopping partway.
    for (size_t i = 0; i < levels && at; ++i) at = core::parent_path(*at);
    return at;
  }
  // A move to a folder neither below nor above the old one has no counterpart on the other side.
  return std::nullopt;
}

void nav_lock_follow(WindowState& w, size_t display, const std::string& old_folder, const std::string& new_folder) {
  follow_locked_move(w, display, old_folder, new_folder);
}

// Needs the window's globals and face to be in place. Display, tab, crumb and row numbers reach
// the handlers as int, which is why those test for negative values before casting.
void wire_nav_menus(WindowState& w) {
  ui::MainState* s = w.globals->main_state();
  on(w, s, &ui::MainState::tab_menu, show_tab_menu);
  on(w, s, &ui::MainState::recent_menu, show_recent_folders_menu);
  on(w, s, &ui::MainState::places_menu, show_places_menu);
  on(w, w.face, &ui::MainWindow::show_crumb_context_menu, show_crumb_context_menu);
  on(w, s, &ui::MainState::alias_save, save_folder_alias);
  on(w, s, &ui::MainState::alias_delete, delete_folder_alias);
  on(w, s, &ui::MainState::aliases_closed, close_folder_aliases);
  on(w, s, &ui::MainState::alias_pick, pick_folder_alias);
  on(w, s, &ui::MainState::alias_go, go_to_folder_alias);
}

}  // namespace orv::app
