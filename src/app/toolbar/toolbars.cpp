/*
 * Turns the customization into the window's toolbars and answers presses and menus on them. A
 * rebuild copies the shown bars into per-window state and into models for the face; a refresh
 * keeps those items and only brings labels, checks and enabled flags up to date. The face names an
 * item by its index among the shown bars, which is looked up in the window's copy. Edits go the
 * other way: they change a fresh copy of the stored customization and save it, and its listener
 * rebuilds the toolbars of the windows that have a face.
 */
#include "app/toolbar/toolbars.h"
#include "app/base/command_ids.h"
#include "app/base/qt_text.h"

#include <QPointer>

#include "app/base/command_table.h"
#include "app/base/customization.h"
#include "app/base/prefs.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/window/command_menus.h"
#include "app/window/prompt.h"
#include "app/window/window_notices.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "core/unicode.h"
#include "core/view.h"
#include "i18n/keys.h"
#include "i18n/translate.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {


// One visible bar as the window last built it. The items and the model's rows have the same order
// and count, so one index serves both.
struct ShownToolbar {
  size_t position = 0;  // in the customization's list
  std::vector<records::Item> items;
  // Becomes null by itself when the model is destroyed, which refresh_toolbars checks before use.
  QPointer<ui::RecordListModel<ui::ToolbarEntry>> model;
};

struct Toolbars {
  std::vector<ShownToolbar> shown;
  QPointer<ui::RecordListModel<ui::ToolbarRowData>> rows;
  // The (toolbar, item) pairs that the face reported as hidden, counted among the shown bars. The
  // set's order, by toolbar and then item, is the order of the rows in show_toolbar_menu.
  std::set<std::pair<int, int>> overflow;
};

Toolbars& toolbars_of(WindowState& w) { return w.state_slots.get<Toolbars>(); }

// Null for an index out of range. The pointer leads into the window's copy and dangles after a
// rebuild, so callers copy what they need before running anything that may cause one.
const records::Item* item_at(WindowState& w, int toolbar, int item) {
  Toolbars& t = toolbars_of(w);
  if (toolbar < 0 || size_t(toolbar) >= t.shown.size()) return nullptr;
  const auto& items = t.shown[size_t(toolbar)].items;
  if (item < 0 || size_t(item) >= items.size()) return nullptr;
  return &items[size_t(item)];
}

// The entry with the command's current state applied.
ui::ToolbarEntry current_entry(WindowState& w, const records::Config& config, const records::Item& item) {
  ui::ToolbarEntry e = toolbar_entry(config, item);
  const auto* button = std::get_if<records::Button>(&item);
  // Menus, separators and spaces have no command state and stay as built.
  if (!button) return e;
  CommandState s;
  // The state starts from the entry's own values, so whatever command_state leaves untouched keeps
  // the text and icon of the customization.
  s.label = e.label.toStdString();
  s.tooltip = e.tooltip.toStdString();
  s.icon = e.icon;
  s.enabled = e.enabled;
  command_state(w, button->command, s);
  // Comes after command_state so that the view button names the current view mode, whatever label
  // was set before.
  if (button->command == "view") s.label = w.face->view_mode_name().toStdString();
  e.label = q(s.label);
  e.tooltip = q(s.tooltip);
  e.icon = s.icon;
  e.checkable = s.checkable;
  e.checked = s.checkable && s.checked;
  e.enabled = s.enabled;
  return e;
}

ui::MenuRow menu_row(const std::string& text) {
  ui::MenuRow r;
  r.label = q(text);
  return r;
}

ActionRow separator_row() {
  ActionRow r;
  r.row.separator = true;
  return r;
}

// Stores an edit of the stored customization; the windows' toolbars and
// open Customize bands follow through the customization's listeners.
void store_customization(WindowState& w, records::Config config) {
  if (auto saved = save_customization(std::move(config)); !saved)
    show_notice(w, NoticeKind::Error,
                i18n::fill_placeholders(i18n::tr("Couldn't save your customization: {0}"), {saved.error()}), "");
}

// The stored places (toolbar, item) of a window's toolbar item.
std::optional<std::pair<size_t, size_t>> stored_place(WindowState& w, const records::Config& stored, int toolbar,
                                                      int item) {
  // Translates what the window shows into places in the stored list. If the first stored bar is
  // hidden and the second shown, the window's toolbar 0 has position 1, so the edit goes to stored
  // bar 1. Both indexes are checked against the stored customization too, which may have shrunk
  // since the window was built.
  Toolbars& t = toolbars_of(w);
  if (toolbar < 0 || size_t(toolbar) >= t.shown.size()) return std::nullopt;
  const size_t bar = t.shown[size_t(toolbar)].position;
  if (bar >= stored.toolbars.size()) return std::nullopt;
  const std::vector<size_t> places = shown_item_positions(stored.toolbars[bar]);
  if (item < 0 || size_t(item) >= places.size()) return std::nullopt;
  return std::pair{bar, places[size_t(item)]};
}

// An edit of one item of a toolbar, at its stored place; nothing when the
// item is no longer what the window showed.
void edit_item(WindowState& w, int toolbar, int item, const records::Item& shown,
               const std::function<void(std::vector<records::Item>&, size_t)>& edit) {
  // Starts from the stored customization rather than the window's copy, so that changes made
  // elsewhere since the last build are kept.
  records::Config c = stored_customization();
  const auto place = stored_place(w, c, toolbar, item);
  if (!place) return;
  auto& items = c.toolbars[place->first].items;
  // Compared by value. The menu or prompt may have stayed open while the toolbars changed, and the
  // same index may now mean another item. It also lets the edit callbacks rely on the item's type
  // and on indexes into its commands.
  if (items[place->second] != shown) return;
  edit(items, place->second);
  store_customization(w, std::move(c));
}

// The edit rows of a toolbar item while Customize is open.
void show_item_edit_menu(WindowState& w, int toolbar, int item, double x, double y) {
  // A place without an item, such as an index below zero, gets the general Toolbars menu instead.
  const records::Item* found = item_at(w, toolbar, item);
  if (!found) {
    show_toolbars_menu(w, x, y);
    return;
  }
  // Copied because the rows' actions run later, when the item that the pointer leads to may be
  // gone.
  const records::Item shown = *found;
  const records::Config config = customize_config();
  std::vector<ActionRow> rows;
  if (const auto* button = std::get_if<records::Button>(&shown)) {
    // The prompt adds a second delay, so the shown item travels through both callbacks and is
    // compared only when the text is accepted.
    rows.push_back({menu_row(std::string(i18n::tr("Change what it says…"))),
                    [toolbar, item, shown, label = button->label.value_or(std::string())](WindowState& window) {
                      WindowPrompt p;
                      p.title = i18n::tr("What the button says");
                      p.label = i18n::tr("Leave it empty for an icon only.");
                      p.ok_text = i18n::tr("Change");
                      p.text = label;
                      open_window_prompt(window, p,
                                         [toolbar, item, shown](WindowState& win, const std::string& text, bool) {
                                           edit_item(win, toolbar, item, shown,
                                                     [&](std::vector<records::Item>& items, size_t at) {
                                                       // An empty text is stored as an empty label, which
                                                       // differs from no label: toolbar_entry then replaces
                                                       // the command's own label with nothing, where no
                                                       // label would keep it.
                                                       std::get<records::Button>(items[at]).label =
                                                           std::string(core::trim_white(text));
                                                     });
                                           return PromptResult{};
                                         });
                    }});
  } else if (const auto* menu = std::get_if<records::Menu>(&shown)) {
    for (size_t i = 0; i < menu->commands.size(); ++i)
      rows.push_back({menu_row(i18n::fill_placeholders(i18n::tr("Take “{0}” out of the menu"),
                                                       {command_menu_text(config, menu->commands[i])})),
                      [toolbar, item, shown, i](WindowState& window) {
                        edit_item(window, toolbar, item, shown, [i](std::vector<records::Item>& items, size_t at) {
                          auto& commands = std::get<records::Menu>(items[at]).commands;
                          // The index is still valid, since edit_item found the menu equal to the
                          // one from which these rows were made.
                          commands.erase(commands.begin() + long(i));
                        });
                      }});
  }
  // Separators and spaces have no rows of their own above, so they get no line here either.
  if (!rows.empty()) rows.push_back(separator_row());
  rows.push_back({menu_row(std::string(i18n::tr("Separator before it"))), [toolbar, item, shown](WindowState& window) {
                    edit_item(window, toolbar, item, shown, [](std::vector<records::Item>& items, size_t at) {
                      // Inserting at the item's own place moves the item one to the right.
                      items.insert(items.begin() + long(at), records::Separator{});
                    });
                  }});
  rows.push_back({menu_row(std::string(i18n::tr("Room before it"))), [toolbar, item, shown](WindowState& window) {
                    edit_item(window, toolbar, item, shown, [](std::vector<records::Item>& items, size_t at) {
                      items.insert(items.begin() + long(at), records::Space{});
                    });
                  }});
  rows.push_back({menu_row(std::string(i18n::tr("Remove"))), [toolbar, item, shown](WindowState& window) {
                    edit_item(window, toolbar, item, shown, [](std::vector<records::Item>& items, size_t at) {
                      items.erase(items.begin() + long(at));
                    });
                  }});
  show_action_menu(w, std::move(rows), x, y);
}

// The bars of the Toolbars menu: text and preference.
constexpr std::pair<const char*, BoolPref> kBars[] = {
    {ORV_N("Favorites bar"), kBarFavorites},
    {ORV_N("Drives on the favorites bar"), kBarDrives},
    {ORV_N("Tab bar"), kBarTabs},
    {ORV_N("Address bar"), kBarAddress},
};

// The favorites bar is a property of the window's face; the other three flags are set on the main
// state of the window's globals.
void apply_bars(WindowState& w) {
  w.face->set_favorites_bar_shown(pref(kBarFavorites));
  ui::MainState* main = w.globals->main_state();
  main->set_tab_bar_shown(pref(kBarTabs));
  main->set_address_bar_shown(pref(kBarAddress));
  main->set_drives_bar_shown(pref(kBarDrives));
}

}  // namespace

// Describes an item from the customization alone; current_entry adds the state of the command. The
// kind is 1 for a menu, 2 for a separator and 3 for a space, and a button leaves it at its
// default.
ui::ToolbarEntry toolbar_entry(const records::Config& config, const records::Item& item) {
  ui::ToolbarEntry e;
  e.enabled = true;
  if (std::holds_alternative<records::Separator>(item)) {
    e.kind = 2;
  } else if (std::holds_alternative<records::Space>(item)) {
    e.kind = 3;
  } else if (const auto* menu = std::get_if<records::Menu>(&item)) {
    e.kind = 1;
    // The menu's label comes from the customization, so it is shown without translation.
    e.label = q(menu->label);
    e.tooltip = q(i18n::fill_placeholders(i18n::tr("{0}: a menu"), {menu->label}));
    e.icon = icon_by_name(menu->icon);
    e.has_menu = true;
    e.always_labelled = true;
  } else if (const auto* button = std::get_if<records::Button>(&item)) {
    const std::string& id = button->command;
    // The command table is asked first, so a user command with the same id as a built-in one would
    // not be reached.
    if (const CommandDef* def = find_command(id)) {
      e.label = def->toolbar_label.empty() ? QString() : q(i18n::tr(def->toolbar_label));
      e.tooltip = q(command_tooltip(*def));
      e.icon = def->icon;
      e.always_labelled = id == "view" || id == "find" || id == "rename" || id == "copy.other" ||
                          id == "move.other" || id == "folder.new";
      e.has_menu = id == "view" || id == "admin" || id == "styles" || id == "layouts" || id == "custom.props" ||
                   id == "copy.special";
    } else if (auto user = records::find_user_command(config, id)) {
      e.label = q(user->label);
      e.icon = icon_by_name(user->icon);
      e.tooltip = q(user->tooltip.empty() ? user->label : user->tooltip);
    } else {
      // A button whose command is gone keeps its place, so the indexes of the items after it don't
      // shift, and the tooltip names the missing id.
      e.label = QStringLiteral("?");
      e.tooltip = q(i18n::fill_placeholders(i18n::tr("{0} isn't a command any more"), {id}));
    }
    // Comes after the three cases so that the button's own label wins over each of them, even the
    // "?".
    if (button->label) {
      e.label = q(*button->label);
      e.always_labelled = true;
    }
    // Of the plain buttons with a label, these keep it one stage longer: their
    // icons say least on their own.
    e.labelled_when_compact = !e.label.isEmpty() && (id == "filter" || id == "sync");
  }
  return e;
}

// Replaces the window's copy of the toolbars and both levels of models. Pointers from item_at are
// invalid afterwards.
void rebuild_window_toolbars(WindowState& w) {
  Toolbars& t = toolbars_of(w);
  const records::Config config = customize_config();
  // The pairs refer to the old indexes and would point at other items after the rebuild.
  t.overflow.clear();
  t.shown.clear();
  std::vector<ui::ToolbarRowData> rows;
  for (size_t i = 0; i < config.toolbars.size(); ++i) {
    const records::Toolbar& bar = config.toolbars[i];
    if (!bar.shown) continue;
    // Keeps the stored position, because hidden bars are skipped: with bars 0 and 2 shown and 1
    // hidden, the window's toolbars 0 and 1 have the positions 0 and 2.
    ShownToolbar shown{i, bar.items, new ui::RecordListModel<ui::ToolbarEntry>(w.face)};
    std::vector<ui::ToolbarEntry> entries;
    for (const records::Item& item : bar.items) entries.push_back(current_entry(w, config, item));
    shown.model->set_rows(std::move(entries));
    ui::ToolbarRowData row;
    row.name = q(bar.name);
    row.items = shown.model;
    rows.push_back(row);
    t.shown.push_back(std::move(shown));
  }
  // The old model is held until the face has the new one, and is then deleted from the event loop
  // rather than at once, in case something up the call stack still uses it.
  auto* old = t.rows.data();
  t.rows = new ui::RecordListModel<ui::ToolbarRowData>(w.face);
  t.rows->set_rows(std::move(rows));
  w.face->set_command_rows(t.rows);
  if (old) old->deleteLater();
}

void refresh_toolbars_everywhere() {
  for (const WindowRef& w : all_windows())
    if (w->face) rebuild_window_toolbars(*w);
}

// Runs when command states change. It updates the entries in place and never adds or removes an
// item; that takes a rebuild.
void refresh_toolbars(WindowState& w) {
  Toolbars& t = toolbars_of(w);
  // Without a display there is no active tab to ask.
  if (w.displays.empty()) return;
  TabRef tab = display_active_tab(w, w.active_display);
  bool any = false;
  for (bool s : tab->selection.selected) any = any || s;
  w.face->set_has_selection(any);
  w.face->set_tab_locked(tab->locked);
  w.face->set_plain_folder(vfs::place_of(tab->location).writable());
  // Must precede the loop, since current_entry reads this name back from the face for the view
  // button.
  w.face->set_view_mode_name(QString::fromStdString(core::view_mode_label(tab->format.view)));
  const records::Config config = customize_config();
  for (ShownToolbar& shown : t.shown) {
    if (!shown.model) continue;
    for (size_t i = 0; i < shown.items.size(); ++i) {
      ui::ToolbarEntry e = current_entry(w, config, shown.items[i]);
      // Only rows that differ are written, so an unchanged button causes no update in the face.
      if (!(shown.model->rows()[i] == e)) shown.model->set_row(int(i), e);
    }
  }
}

void press_toolbar_item(WindowState& w, int toolbar, int item, double x, double y) {
  // Comes before the lookup, so that the item is found and its command runs after pending edits
  // are settled.
  commit_pending_edits(w);
  const records::Item* found = item_at(w, toolbar, item);
  if (!found) return;
  if (const auto* button = std::get_if<records::Button>(found)) {
    // The id is copied because the command may change the toolbars, and a rebuild frees the item
    // while the command is still running. A press on a separator or space does nothing.
    const std::string id = button->command;
    run_command(w, id, x, y);
  } else if (const auto* menu = std::get_if<records::Menu>(found)) {
    const records::Config config = customize_config();
    std::vector<ActionRow> rows;
    for (const std::string& id : menu->commands)
      rows.push_back({menu_row(command_menu_text(config, id)),
                      [id, x, y](WindowState& window) { run_command(window, id, x, y); }});
    show_action_menu(w, std::move(rows), x, y);
  }
}

// Lists the items of one toolbar that the face has hidden. Separators and spaces among them get no
// row, and if nothing is left no menu opens.
void show_toolbar_menu(WindowState& w, int toolbar, double x, double y) {
  Toolbars& t = toolbars_of(w);
  if (toolbar < 0 || size_t(toolbar) >= t.shown.size()) return;
  const records::Config config = customize_config();
  std::vector<ActionRow> rows;
  for (const auto& [bar, index] : t.overflow) {
    if (bar != toolbar) continue;
    const records::Item* item = item_at(w, bar, index);
    // A pair reported for an item that no longer exists is passed over.
    if (!item) continue;
    // Goes through press_toolbar_item, so that choosing the row acts like pressing the button,
    // down to opening a hidden menu item's own menu.
    auto press = [bar, index, x, y](WindowState& window) { press_toolbar_item(window, bar, index, x, y); };
    if (const auto* button = std::get_if<records::Button>(item)) {
      ui::MenuRow r = menu_row(command_menu_text(config, button->command));
      if (const CommandDef* def = find_command(button->command)) r.shortcut = q(i18n::shown_keys(def->shortcut));
      const ui::ToolbarEntry e = current_entry(w, config, *item);
      r.checked = e.checkable && e.checked;
      r.disabled = !e.enabled;
      rows.push_back({r, press});
    } else if (const auto* menu = std::get_if<records::Menu>(item)) {
      ui::MenuRow r = menu_row(menu->label);
      r.submenu = true;
      rows.push_back({r, press});
    }
  }
  if (!rows.empty()) show_action_menu(w, std::move(rows), x, y);
}

// Hidden toolbars are listed too, unlike in the window's copy, since this is where they are turned
// on again. The index here is therefore the one in the customization.
void show_toolbars_menu(WindowState& w, double x, double y) {
  const records::Config config = customize_config();
  std::vector<ActionRow> rows;
  for (size_t i = 0; i < config.toolbars.size(); ++i) {
    ui::MenuRow r = menu_row(shown_toolbar_name(config.toolbars[i]));
    r.checkable = true;
    r.checked = config.toolbars[i].shown;
    rows.push_back({r, [i](WindowState& window) {
                      // Read again when the row is chosen, with the index checked, as bars may
                      // have been removed while the menu was open.
                      records::Config c = stored_customization();
                      if (i >= c.toolbars.size()) return;
                      c.toolbars[i].shown = !c.toolbars[i].shown;
                      store_customization(window, std::move(c));
                    }});
  }
  for (const auto& [text, key] : kBars) {
    ui::MenuRow r = menu_row(std::string(i18n::tr(text)));
    r.checkable = true;
    r.checked = pref(key);
    rows.push_back({r, [key](WindowState& window) {
                      // A flag the store didn't take is said, and the bars stay as they are.
                      if (auto saved = save_pref(key, !pref(key)); !saved) {
                        show_notice(window, NoticeKind::Error,
                                    i18n::fill_placeholders(i18n::tr("Couldn't save it: {0}"), {saved.error().text()}), {});
                        return;
                      }
                      // apply_bars reads the preferences, so they are reloaded before the windows
                      // are updated.
                      reload_preferences();
                      // The flags are shared by the windows, so each one with a face follows, not
                      // only the one whose menu was used.
                      for (const WindowRef& other : all_windows())
                        if (other->face) apply_bars(*other);
                    }});
  }
  rows.push_back(separator_row());
  ui::MenuRow customize = menu_row(std::string(i18n::tr("Customize…")));
  customize.disabled = !command_available(cmd::kCustomize);
  rows.push_back({customize, [](WindowState& window) { run_command(window, cmd::kCustomize, 0, 0); }});
  show_action_menu(w, std::move(rows), x, y);
}

void show_toolbar_item_menu(WindowState& w, int toolbar, int item, double x, double y) {
  // While Customize is open this menu edits the item; otherwise the two commands that work on the
  // other display open their options, and the rest falls through to the Toolbars menu.
  if (w.globals->customize_state()->open()) {
    show_item_edit_menu(w, toolbar, item, x, y);
    return;
  }
  if (const records::Item* found = item_at(w, toolbar, item)) {
    const auto* button = std::get_if<records::Button>(found);
    if (button && (button->command == cmd::kCopyOther || button->command == cmd::kMoveOther)) {
      // With one display the dialog's controller says that it needs two.
      emit w.face->open_copy_options(button->command == cmd::kMoveOther);
      return;
    }
  }
  show_toolbars_menu(w, x, y);
}

// The reference is to the live set, which changes with the face's reports and is emptied by a
// rebuild.
const std::set<std::pair<int, int>>& overflow_items(WindowState& w) { return toolbars_of(w).overflow; }

void wire_toolbars(WindowState& w) {
  ui::MainWindow* face = w.face;
  on(w, face, &ui::MainWindow::press_toolbar_item, press_toolbar_item);
  on(w, face, &ui::MainWindow::show_toolbar_menu, show_toolbar_menu);
  on(w, face, &ui::MainWindow::show_toolbar_item_menu, show_toolbar_item_menu);
  w.listeners.preferences_applied.push_back(apply_bars);
  on(w, face, &ui::MainWindow::toolbar_event, [](WindowState& window, int toolbar, int item, bool hidden) {
    // A set makes repeated reports harmless: inserting a known pair or erasing an absent one
    // changes nothing.
    auto& set = toolbars_of(window).overflow;
    if (hidden)
      set.insert({toolbar, item});
    else
      set.erase({toolbar, item});
  });
  add_command_states_listener(w, refresh_toolbars);
  // The customization's listener already rebuilds the windows' toolbars together, so it is added
  // once for the process. Adding it per window would repeat the whole rebuild for each window
  // opened.
  static bool listening = false;
  if (!listening) {
    listening = true;
    add_customization_listener(refresh_toolbars_everywhere);
  }
  // The first build comes after the handlers are connected, so that the face's reports of hidden
  // items are recorded from the start.
  rebuild_window_toolbars(w);
  // The bars the user hid stay hidden in every new window.
  apply_bars(w);
}

}  // namespace orv::app
