/*
 * Lets the user rearrange the toolbars and edit commands of their own from a band inside the
 * window. Each edit takes a copy of the stored customization, changes the copy and writes it back
 * whole through save; a listener then refills the bands that are open, in this window and the
 * others. What the band shows sits in CustomizeState, while CustomizeWindow keeps the ids, the
 * drag and the editor's choices that turn a row number back into a record. wire_customize has to
 * run before the band is opened, since it makes the list models the fills write to. A drag is
 * recorded when it starts and taken out once when dropped, against the customization as it is at
 * that moment.
 */
#include "app/customize/customize.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickView>

#include "app/base/command_ids.h"
#include "app/base/command_table.h"
#include "app/base/customization.h"
#include "app/base/customize_edits.h"
#include "app/base/qt_text.h"
#include "app/customize/customize_rows.h"
#include "app/customize/file_types_page.h"
#include "app/customize/hotkeys_page.h"
#include "app/customize/look_page.h"
#include "app/window/command_menus.h"
#include "app/window/commands.h"
#include "app/window/prompt.h"
#include "app/window/snapshot.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/unicode.h"
#include "i18n/keys.h"
#include "i18n/translate.h"
#include "shell/dialogs.h"
#include "store/ids.h"
#include "sys/paths.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using i18n::tr;

// What a window keeps of its band besides CustomizeState.
struct CustomizeWindow {
  std::string toolbar_id;  // the chosen toolbar, by id
  // The place to fall back on when no toolbar has the kept id any more; chosen_toolbar brings the
  // two back in step.
  size_t toolbar_index = 0;
  // Filled together with the rows by show_customize_commands, in the same order, so a row number
  // from the list is valid only against the latest fill.
  std::vector<std::string> command_ids;  // the command of each row of list_rows
  std::optional<DragSource> drag;
  std::optional<std::string> editing;  // none: no command in the editor; empty: a new one
  // The icon and built-in command that Save will store. CustomizeState gets only what is shown of
  // them, for the built-in command its translated label, from which the id couldn't be read back.
  std::string editing_icon;
  std::string editing_builtin = "refresh";
  // The models are made with the window's face as their parent, so these pointers own nothing and
  // turn null when the models are destroyed.
  QPointer<ui::RecordListModel<ui::CustomizeToolbarEntry>> toolbars;
  QPointer<ui::RecordListModel<ui::CustomizeRow>> items;
  QPointer<ui::RecordListModel<ui::CustomizeRow>> commands;
  QPointer<ui::RecordListModel<ui::CustomizeRow>> user_commands;
  QPointer<QObject> release_filter;
};

CustomizeWindow& state_of(WindowState& w) { return w.state_slots.get<CustomizeWindow>(); }
ui::CustomizeState* ui_of(WindowState& w) { return w.globals->customize_state(); }

// The chosen toolbar's position in `config`: the one of the kept id, else
// the kept index clamped (a toolbar deleted elsewhere leaves its place).
size_t chosen_toolbar(WindowState& w, const records::Config& config) {
  CustomizeWindow& s = state_of(w);
  // The id goes first because positions shift when another window adds or removes a toolbar. The
  // match also refreshes the kept index, so that a later fallback starts from the latest place.
  for (size_t i = 0; i < config.toolbars.size(); ++i)
    if (config.toolbars[i].id == s.toolbar_id) return s.toolbar_index = i;
  // With index 2 kept and two toolbars left, min(2, 1) picks the last one. With no toolbars the
  // result is 0, which is not a valid position: callers check for an empty list before they index
  // with it.
  s.toolbar_index = config.toolbars.empty() ? 0 : std::min(s.toolbar_index, config.toolbars.size() - 1);
  s.toolbar_id = config.toolbars.empty() ? std::string() : config.toolbars[s.toolbar_index].id;
  return s.toolbar_index;
}

// Changes this window's choice only and stores nothing. Id and index are set together, for
// chosen_toolbar trusts the id over the index: an index set alone would be overruled at the next
// fill.
void choose_toolbar_at(WindowState& w, const records::Config& config, size_t index) {
  CustomizeWindow& s = state_of(w);
  s.toolbar_index = index;
  s.toolbar_id = index < config.toolbars.size() ? config.toolbars[index].id : std::string();
}

// Stores the edit; every window's toolbars and open bands follow through
// the customization's listeners. A failed write is said in this window.
void save(WindowState& w, records::Config config) {
  if (auto saved = save_customization(std::move(config)); !saved)
    show_notice(w, NoticeKind::Error,
                i18n::fill_placeholders(tr("Couldn't save your customization: {0}"), {saved.error()}), "");
}

// Runs after the customization changed, for every window whose band is open. A closed band is left
// alone, since open_customize fills it again anyway; the File types page is refilled only while it
// is the one shown.
void refill_open_bands() {
  for (const WindowRef& w : all_windows())
    if (w->face && ui_of(*w)->open()) {
      show_customize_commands(*w);
      show_hotkeys_editor(*w);
      if (ui_of(*w)->page() == 3) show_file_types(*w);
    }
}

// Inserts after the selected item of the chosen toolbar and selects it.
void insert_item(WindowState& w, records::Item item) {
  // This is the caller's own copy: nothing changes in the store until save, so leaving early drops
  // the edit.
  records::Config config = stored_customization();
  if (config.toolbars.empty()) return;
  const size_t bar = chosen_toolbar(w, config);
  const size_t at = insert_toolbar_item(config.toolbars[bar], ui_of(w)->toolbar_position(), std::move(item));
  // Selected before the save, so the refill that follows it finds the new item as the chosen one,
  // and a further insert lands after it.
  ui_of(w)->set_toolbar_position(int(at));
  save(w, std::move(config));
}

// Ends a drag in the window: the release wherever it happens (the row that
// started the drag may be gone by then), and the pointer's place meanwhile.
class DragEnd : public QObject {
 public:
  // Holds the window weakly, so the filter doesn't keep a closed window alive. The window must
  // already be owned by a shared pointer here, or weak_from_this gives an empty reference and the
  // filter does nothing.
  DragEnd(WindowState& w, QObject* parent) : QObject(parent), weak_(w.weak_from_this()) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseMove) return QObject::eventFilter(watched, event);
    // Events can still reach the view while its window is going away; without a window or its face
    // they pass through untouched.
    WindowRef w = open_window_of(weak_);
    if (!w || !w->face) return false;
    ui::CustomizeState* ui = ui_of(*w);
    if (!ui->dragging()) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPointF at = mouse->scenePosition();
    ui->set_drag_x(at.x());
    ui->set_drag_y(at.y());
    // The modifiers come from the release event itself, so Ctrl counts as it was at the release.
    // The band's own drop signal may end the same drag; whichever comes second finds no drag left.
    if (type == QEvent::MouseButtonRelease) drop_dragged(*w, mouse->modifiers().testFlag(Qt::ControlModifier));
    // False on every path of a drag, so the items below still get the move and the release;
    // swallowing the release would leave a pressed item pressed.
    return false;
  }

 private:
  WindowWeak weak_;
};

std::string program_path_from_host(const std::string& path) {
  // Only paths starting with a slash are converted. One that has no Windows form is kept as picked
  // rather than lost.
  if (path.starts_with("/"))
    if (auto windows = sys::to_windows(path)) return *windows;
  return path;
}

void pick_program(WindowState& w) {
  auto path = shell::pick_open_path(w.native_window, tr("Choose a program"), tr("Programs"), "*");
  if (!path) return;
  // Fills the editor's field only; the program reaches the customization with Save. A cancelled
  // dialog leaves the field as it was.
  ui_of(w)->set_command_program(q(program_path_from_host(*path)));
}

void show_icon_menu(WindowState& w, double x, double y) {
  std::vector<ActionRow> rows;
  const std::string chosen = state_of(w).editing_icon;
  for (std::string_view name : icon_names()) {
    ActionRow r;
    r.row.label = q(std::string(name));
    r.row.glyph = icon_by_name(name);
    r.row.has_glyph = true;
    r.row.checked = name == chosen;
    // The action owns a copy of the name, so it doesn't depend on the loop's variable when a row
    // is chosen later.
    r.action = [n = std::string(name)](WindowState& window) { choose_command_icon(window, n); };
    rows.push_back(std::move(r));
  }
  show_action_menu(w, std::move(rows), x, y);
}

void show_builtin_menu(WindowState& w, double x, double y) {
  std::vector<ActionRow> rows;
  const std::string chosen = state_of(w).editing_builtin;
  for (const CommandDef& def : COMMANDS) {
    // Commands not offered get no row, though a user command stored earlier may still name one of
    // them; then no row is checked.
    if (!command_offered(def.id)) continue;
    ActionRow r;
    r.row.label = q(std::string(tr(def.menu_text)));
    r.row.shortcut = q(i18n::shown_keys(def.shortcut));
    r.row.checked = def.id == chosen;
    r.action = [id = std::string(def.id)](WindowState& window) { choose_command_builtin(window, id); };
    rows.push_back(std::move(r));
  }
  show_action_menu(w, std::move(rows), x, y);
}

void ask_new_toolbar(WindowState& w) {
  WindowPrompt p;
  p.title = tr("New toolbar");
  p.label = tr("A name for the new toolbar. It shows under the others; drag commands onto it.");
  p.ok_text = tr("Make it");
  open_window_prompt(w, p, [](WindowState& window, const std::string& text, bool) {
    return customize_new_toolbar(window, text);
  });
}

void ask_rename_toolbar(WindowState& w) {
  const records::Config config = stored_customization();
  if (config.toolbars.empty()) return;
  WindowPrompt p;
  p.title = tr("Rename the toolbar");
  p.label = tr("A new name for it.");
  p.ok_text = tr("Rename");
  p.text = shown_toolbar_name(config.toolbars[chosen_toolbar(w, config)]);
  // The toolbar is looked up again when the answer comes, not remembered from the asking: the name
  // goes to the toolbar chosen at that time.
  open_window_prompt(w, p, [](WindowState& window, const std::string& text, bool) {
    return customize_rename_toolbar(window, text);
  });
}

void ask_menu_button(WindowState& w) {
  WindowPrompt p;
  p.title = tr("New menu button");
  p.label = tr("What the button says. Drop commands onto it to fill its menu.");
  p.ok_text = tr("Add it");
  open_window_prompt(w, p, [](WindowState& window, const std::string& text, bool) {
    return customize_new_menu_button(window, text);
  });
}

void add_customize_demo_scenes() {
  // wire_customize runs for each window, but the scenes are registered once for the whole program.
  static bool added = false;
  if (added) return;
  added = true;
  add_demo_scene("customize", [](WindowState& w) { open_customize(w); });
  add_demo_scene("customize.commands", [](WindowState& w) {
    open_customize(w);
    ui_of(w)->set_page(1);
    show_command_details(w, std::nullopt);
  });
  // Page numbers start at 2 here and the names at 0: page 2 takes kNames[0], the hotkeys, and page
  // 4 takes kNames[2], the look.
  for (int page = 2; page <= 4; ++page) {
    static constexpr std::string_view kNames[] = {"customize.hotkeys", "customize.types", "customize.look"};
    add_demo_scene(std::string(kNames[page - 2]), [page](WindowState& w) {
      open_customize(w);
      ui_of(w)->set_page(page);
      // The handler connected to page_set fills the page, and open_customize has filled neither
      // File types nor Look, so the signal is sent by hand.
      emit ui_of(w)->page_set();
    });
  }
}

}  // namespace

void open_customize(WindowState& w) {
  ui::CustomizeState* ui = ui_of(w);
  if (ui::ToolsState* tools = w.globals->tools_state(); tools->panel_open()) emit tools->close();
  CustomizeWindow& s = state_of(w);
  // A drag left from before must not be dropped into the newly opened band. The command in the
  // editor is not reset, so it is still there when the band opens again.
  s.drag.reset();
  ui->set_dragging(false);
  ui->set_page(0);
  ui->set_toolbar_position(-1);
  ui->set_list_selected(-1);
  // Cleared before the fill below, which filters the command list by this text.
  ui->set_list_search({});
  show_customize_commands(w);
  show_hotkeys_editor(w);
  ui->set_open(true);  // the pages filled first, the shown flag last
  command_states_changed(w);
}

void close_customize(WindowState& w) {
  ui::CustomizeState* ui = ui_of(w);
  state_of(w).drag.reset();
  ui->set_dragging(false);
  // No toolbar stays marked as the place of a drop once the drag is gone.
  ui->set_drop_toolbar(-1);
  ui->set_open(false);
  command_states_changed(w);
  ui::request_list_focus(w.face);
}

// Rebuilds the lists from the store and then repairs the selections that no longer fit. It serves
// the Toolbars and the Commands page alike, and is called after changes of the choice or the
// search too, not only after edits.
void show_customize_commands(WindowState& w) {
  CustomizeWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  const records::Config config = stored_customization();
  const size_t chosen = chosen_toolbar(w, config);
  ui->set_toolbar_selected(int(chosen));
  std::vector<ui::CustomizeToolbarEntry> bars;
  // One row for each toolbar, hidden ones included, so a row number of this list is directly a
  // position in config.toolbars, unlike the rows of the window itself.
  for (const records::Toolbar& bar : config.toolbars) {
    ui::CustomizeToolbarEntry e;
    e.name = q(shown_toolbar_name(bar));
    e.shown = bar.shown;
    bars.push_back(e);
  }
  s.toolbars->set_rows(std::move(bars));
  std::vector<ListRow> items;
  if (chosen < config.toolbars.size())
    for (const records::Item& item : config.toolbars[chosen].items) items.push_back(toolbar_item_row(config, item));
  // A selection past the end moves to the last item: position 4 with three items left becomes 2,
  // and an empty toolbar gives -1, nothing selected.
  if (ui->toolbar_position() >= int(items.size())) ui->set_toolbar_position(items.empty() ? -1 : int(items.size()) - 1);
  s.items->set_rows(customize_rows(items));
  // Writes the ids of the rows that pass the search into command_ids, which inserting and dragging
  // later index by row.
  const std::vector<ListRow> commands = command_list_rows(config, ui->list_search().toStdString(), s.command_ids);
  if (ui->list_selected() >= int(commands.size())) ui->set_list_selected(-1);
  s.commands->set_rows(customize_rows(commands));
  std::vector<ListRow> users;
  int selected = -1;
  for (size_t i = 0; i < config.commands.size(); ++i) {
    users.push_back(user_command_row(config, config.commands[i]));
    // A new command has an empty id in the editor, which is not the id of a stored one, so no row
    // is selected for it.
    if (s.editing && config.commands[i].id == *s.editing) selected = int(i);
  }
  s.user_commands->set_rows(customize_rows(users));
  ui->set_user_command_selected(selected);
  // Tells a new command from no command, as both have row -1: nothing edited is -1 and false, a
  // new one is -1 and true, the third stored one is 2 and true.
  ui->set_user_command_chosen(s.editing.has_value());
}

void choose_customize_toolbar(WindowState& w, int index) {
  const records::Config config = stored_customization();
  if (index < 0 || size_t(index) >= config.toolbars.size()) return;
  choose_toolbar_at(w, config, size_t(index));
  // The old position counted items of the toolbar left behind. The choice belongs to this window
  // alone, so the lists are refilled directly and nothing is saved.
  ui_of(w)->set_toolbar_position(-1);
  show_customize_commands(w);
}

void toggle_customize_toolbar_shown(WindowState& w, int index) {
  records::Config config = stored_customization();
  if (index < 0 || size_t(index) >= config.toolbars.size()) return;
  config.toolbars[size_t(index)].shown = !config.toolbars[size_t(index)].shown;
  save(w, std::move(config));
}

void customize_insert_separator(WindowState& w) { insert_item(w, records::Separator{}); }
void customize_insert_room(WindowState& w) { insert_item(w, records::Space{}); }

void customize_insert_command(WindowState& w) {
  const CustomizeWindow& s = state_of(w);
  const int row = ui_of(w)->list_selected();
  // The row can be -1 with nothing selected; both bounds are tested before the cast to size_t is
  // used as an index.
  if (row < 0 || size_t(row) >= s.command_ids.size()) return;
  insert_item(w, records::Button{s.command_ids[size_t(row)], std::nullopt});
}

void customize_move_item(WindowState& w, int step) {
  records::Config config = stored_customization();
  if (config.toolbars.empty()) return;
  const size_t bar = chosen_toolbar(w, config);
  const int from = ui_of(w)->toolbar_position();
  const int to = move_toolbar_item(config.toolbars[bar], from, step);
  // A negative result leaves the selection alone and stores nothing. An item that stays where it
  // was is still selected, but costs no write and no refill of the windows.
  if (to < 0) return;
  ui_of(w)->set_toolbar_position(to);
  if (to != from) save(w, std::move(config));
}

void customize_remove_item(WindowState& w) {
  records::Config config = stored_customization();
  if (config.toolbars.empty()) return;
  auto& items = config.toolbars[chosen_toolbar(w, config)].items;
  const int at = ui_of(w)->toolbar_position();
  if (at < 0 || size_t(at) >= items.size()) return;
  items.erase(items.begin() + at);
  // With nothing selected, a second Remove does nothing until another item is chosen, rather than
  // taking the neighbour that moved into the place.
  ui_of(w)->set_toolbar_position(-1);
  save(w, std::move(config));
}

void customize_reset_main(WindowState& w) {
  records::Config config = stored_customization();
  records::Toolbar main = default_main_toolbar();
  // Found by id, not by place or name, so a renamed Main toolbar is still recognised.
  auto it = std::find_if(config.toolbars.begin(), config.toolbars.end(),
                         [](const records::Toolbar& t) { return t.id == "main"; });
  if (it == config.toolbars.end()) {
    // Put first because customize_delete_toolbar protects position 0. The other toolbars move up
    // by one, but the chosen one is found again by its id.
    config.toolbars.insert(config.toolbars.begin(), std::move(main));
  } else {
    // Only the items and the shown flag are reset; the toolbar keeps its name and its place in the
    // order.
    it->items = std::move(main.items);
    it->shown = true;
  }
  ui_of(w)->set_toolbar_position(-1);
  save(w, std::move(config));
}

void customize_delete_toolbar(WindowState& w) {
  records::Config config = stored_customization();
  const size_t bar = chosen_toolbar(w, config);
  // The first toolbar, the Main one, stays.
  if (bar == 0 || bar >= config.toolbars.size()) return;
  config.toolbars.erase(config.toolbars.begin() + long(bar));
  // One toolbar is sure to remain, as position 0 is never erased here. Without the new choice the
  // deleted id would stay kept, and the clamped index would pick a neighbour.
  choose_toolbar_at(w, config, 0);
  ui_of(w)->set_toolbar_position(-1);
  save(w, std::move(config));
}

std::optional<std::string> customize_new_toolbar(WindowState& w, const std::string& name) {
  const std::string text = std::string(core::trim_white(name));
  if (text.empty()) return std::string(tr("Type a name for the toolbar."));
  records::Config config = stored_customization();
  // Starts shown and empty, under a fresh id. Two toolbars may bear the same name, since they are
  // told apart by id.
  config.toolbars.push_back({store::new_id(), text, true, {}});
  choose_toolbar_at(w, config, config.toolbars.size() - 1);
  ui_of(w)->set_toolbar_position(-1);
  save(w, std::move(config));
  return std::nullopt;
}

std::optional<std::string> customize_rename_toolbar(WindowState& w, const std::string& name) {
  const std::string text = std::string(core::trim_white(name));
  if (text.empty()) return std::string(tr("Type a name for the toolbar."));
  records::Config config = stored_customization();
  // Nothing to rename counts as accepted, so the prompt gets no refusal to show.
  if (config.toolbars.empty()) return std::nullopt;
  config.toolbars[chosen_toolbar(w, config)].name = text;
  save(w, std::move(config));
  return std::nullopt;
}

std::optional<std::string> customize_new_menu_button(WindowState& w, const std::string& label) {
  const std::string text = std::string(core::trim_white(label));
  if (text.empty()) return std::string(tr("Type what the button says."));
  // Placed after the selected item like any other insert, with an empty menu that later drops
  // fill.
  insert_item(w, records::Menu{text, "chevron-down", {}});
  return std::nullopt;
}

void start_command_drag(WindowState& w, int row) {
  CustomizeWindow& s = state_of(w);
  if (row < 0 || size_t(row) >= s.command_ids.size()) {
    // A bad row also clears an earlier drag; otherwise the next drop would place the command of
    // that one.
    s.drag.reset();
    return;
  }
  DragSource source;
  source.command = s.command_ids[size_t(row)];
  s.drag = std::move(source);
}

void start_item_drag(WindowState& w, int toolbar, int position) {
  CustomizeWindow& s = state_of(w);
  // Cleared first, so that each early return below leaves no drag and a following drop does
  // nothing.
  s.drag.reset();
  const records::Config config = stored_customization();
  DragSource source;
  // The editor lists every item of the chosen toolbar, so the position is used as it is. The
  // window's toolbars show only some, and their numbers go through the lists of shown positions:
  // with bars of {0, 2}, row 1 means config.toolbars[2].
  if (toolbar < 0) {
    if (config.toolbars.empty()) return;
    source.toolbar = chosen_toolbar(w, config);
    source.from_editor = true;
    if (position < 0 || size_t(position) >= config.toolbars[source.toolbar].items.size()) return;
    source.position = size_t(position);
  } else {
    const std::vector<size_t> bars = shown_toolbar_positions(config);
    if (size_t(toolbar) >= bars.size()) return;
    source.toolbar = bars[size_t(toolbar)];
    const std::vector<size_t> places = shown_item_positions(config.toolbars[source.toolbar]);
    if (position < 0 || size_t(position) >= places.size()) return;
    source.position = places[size_t(position)];
  }
  // The id and a copy of the item travel with the positions, because another window can change the
  // customization before the drop, and a position alone could then name something else.
  source.toolbar_id = config.toolbars[source.toolbar].id;
  source.item = config.toolbars[source.toolbar].items[source.position];
  s.drag = std::move(source);
}

void drop_dragged(WindowState& w, bool ctrl) {
  CustomizeWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  // The target is read before the state is reset just below, which overwrites the row.
  const int row = ui->drop_toolbar();
  const int slot = ui->drag_target();
  const bool into_menu = ui->drag_into_menu();
  ui->set_drop_toolbar(-1);
  ui->set_dragging(false);
  // Takes the drag out of the window's state in one step. The event filter and the band's drop
  // signal can both report one release, and the second call stops at the next line instead of
  // inserting twice.
  std::optional<DragSource> drag = std::exchange(s.drag, std::nullopt);
  if (!drag) return;
  records::Config config = stored_customization();
  DropPlace place;
  const std::vector<size_t> bars = shown_toolbar_positions(config);
  // A negative row means the release was off the toolbars: the place then names no toolbar, and
  // drop_on_toolbar decides what becomes of the dragged item.
  if (row >= 0) {
    // A row the window doesn't show (its toolbars not rebuilt yet) takes nothing.
    if (size_t(row) >= bars.size()) return;
    place.toolbar = bars[size_t(row)];
    const std::vector<size_t> places = shown_item_positions(config.toolbars[*place.toolbar]);
    // A slot past the shown items leaves the position unset. With places of {0, 1, 3}, slot 2 is
    // item 3 of the toolbar, while slot 3 names the toolbar only.
    if (slot >= 0 && size_t(slot) < places.size()) place.position = places[size_t(slot)];
    place.into_menu = into_menu;
  }
  // Stored only when the drop reports a change, so a drop without effect writes nothing.
  if (drop_on_toolbar(config, *drag, place, ctrl)) save(w, std::move(config));
}

void show_command_details(WindowState& w, std::optional<int> row) {
  CustomizeWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  const records::Config config = stored_customization();
  // What the editor shows for a new command, and also for a row that is out of range: no label,
  // and a program still to be chosen that gets {files} as its arguments.
  records::UserCommand command{"", "", "more", "", records::Run{"", "{files}"}};
  bool existing = false;
  if (row && *row >= 0 && size_t(*row) < config.commands.size()) {
    command = config.commands[size_t(*row)];
    existing = true;
  }
  ui->set_command_label(q(command.label));
  ui->set_command_tooltip(q(command.tooltip));
  ui->set_command_icon(q(command.icon));
  ui->set_command_message({});
  // Set for a command that runs a program too, so that switching it to a built-in one starts from
  // a valid choice.
  std::string builtin = "refresh";
  if (const auto* b = std::get_if<records::Builtin>(&command.action)) {
    ui->set_command_action_kind(0);
    builtin = b->command;
    // Emptied so that the fields don't show the program of the command edited before.
    ui->set_command_program({});
    ui->set_command_arguments({});
  } else {
    // An action that is not a Builtin must be a Run, or std::get throws. A new kind of action
    // needs its own branch here and in save_user_command.
    const auto& run = std::get<records::Run>(command.action);
    ui->set_command_action_kind(1);
    ui->set_command_program(q(run.program));
    ui->set_command_arguments(q(run.args));
  }
  const CommandDef* def = find_command(builtin);
  // A command id not found shows an empty label, yet the id itself is kept below, so saving
  // without a new choice doesn't change it.
  ui->set_command_builtin_label(def ? q(std::string(tr(def->menu_text))) : QString());
  s.editing = existing ? command.id : std::string();
  s.editing_icon = command.icon;
  s.editing_builtin = builtin;
  // Comes last, as the refill reads the id being edited to select its row.
  show_customize_commands(w);
}

void save_user_command(WindowState& w) {
  CustomizeWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  const std::string label = std::string(core::trim_white(ui->command_label().toStdString()));
  if (label.empty()) {
    ui->set_command_message(q(std::string(tr("Type a label for the command."))));
    return;
  }
  // Replaced below when the editor is set to a program. With kind 0 the texts of the program and
  // its arguments are ignored.
  records::Action action = records::Builtin{s.editing_builtin};
  if (ui->command_action_kind() != 0) {
    const std::string program = std::string(core::trim_white(ui->command_program().toStdString()));
    if (program.empty()) {
      ui->set_command_message(q(std::string(tr("Choose the program it runs."))));
      return;
    }
    action = records::Run{program, std::string(core::trim_white(ui->command_arguments().toStdString()))};
  }
  // An existing command keeps its id, and with it the toolbar buttons that refer to it; only a new
  // one gets a fresh id.
  const std::string id = s.editing && !s.editing->empty() ? *s.editing : store::new_id();
  records::UserCommand command{id, label, s.editing_icon, std::string(core::trim_white(ui->command_tooltip().toStdString())),
                               std::move(action)};
  records::Config config = stored_customization();
  auto it = std::find_if(config.commands.begin(), config.commands.end(),
                         [&](const records::UserCommand& c) { return c.id == id; });
  // A command deleted from another window while it was being edited isn't found, and is added
  // again at the end under its old id.
  if (it == config.commands.end())
    config.commands.push_back(std::move(command));
  else
    *it = std::move(command);
  // From here on the editor holds a stored command, so pressing Save again updates it instead of
  // adding a second one.
  s.editing = id;
  ui->set_command_message({});
  save(w, std::move(config));
  show_customize_commands(w);
}

void delete_user_command(WindowState& w) {
  CustomizeWindow& s = state_of(w);
  // A new command that was never saved has nothing in the store: Delete only empties the editor.
  if (!s.editing || s.editing->empty()) {
    s.editing.reset();
    show_customize_commands(w);
    return;
  }
  records::Config config = stored_customization();
  drop_user_command(config, *s.editing);
  // Reset only after drop_user_command has used the id, and before the save, so that the refill
  // shows no command in the editor.
  s.editing.reset();
  save(w, std::move(config));
  show_customize_commands(w);
}

void choose_command_icon(WindowState& w, const std::string& name) {
  // Kept for Save and shown in the editor; the customization itself is not touched yet.
  state_of(w).editing_icon = name;
  ui_of(w)->set_command_icon(q(name));
}

void choose_command_builtin(WindowState& w, const std::string& id) {
  const CommandDef* def = find_command(id);
  // An unknown id changes neither the kept choice nor its label, so the two stay in agreement.
  if (!def) return;
  state_of(w).editing_builtin = id;
  ui_of(w)->set_command_builtin_label(q(std::string(tr(def->menu_text))));
}

void wire_customize(WindowState& w) {
  CustomizeWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  // Made before anything can open the band: show_customize_commands uses these models without
  // testing them.
  s.toolbars = new ui::RecordListModel<ui::CustomizeToolbarEntry>(w.face);
  s.items = new ui::RecordListModel<ui::CustomizeRow>(w.face);
  s.commands = new ui::RecordListModel<ui::CustomizeRow>(w.face);
  s.user_commands = new ui::RecordListModel<ui::CustomizeRow>(w.face);
  ui->set_toolbars(s.toolbars);
  ui->set_toolbar_items(s.items);
  ui->set_list_rows(s.commands);
  ui->set_user_commands(s.user_commands);
  if (w.view) {
    // Set on the view rather than on an item, so it sees the release even when the row that began
    // the drag has been rebuilt. The view is its parent and deletes it.
    auto* filter = new DragEnd(w, w.view.get());
    w.view->installEventFilter(filter);
    s.release_filter = filter;
  }
  // The listener already goes through all the windows, so one is enough for the program. Added by
  // each of three windows with open bands, it would fill nine bands for each change instead of
  // three.
  static bool listening = false;
  if (!listening) {
    listening = true;
    add_customization_listener(refill_open_bands);
  }

  add_command(w, cmd::kCustomize, [](WindowState& window, const CommandCall&) { open_customize(window); });
  on(w, ui, &ui::CustomizeState::close, close_customize);
  on(w, ui, &ui::CustomizeState::page_set, [](WindowState& window) {
    // The Toolbars, Commands and Hotkeys pages show what their lists hold;
    // File types and Look are filled anew on every entry.
    const int page = ui_of(window)->page();
    if (page <= 1) show_customize_commands(window);
    if (page == 2) show_hotkeys_editor(window);
    if (page == 3) show_file_types(window);
    if (page == 4) show_look_editor(window);
  });
  on(w, ui, &ui::CustomizeState::commands_refresh, show_customize_commands);
  on(w, ui, &ui::CustomizeState::commands_refresh_search, show_customize_commands);
  on(w, ui, &ui::CustomizeState::commands_refresh_toolbar, choose_customize_toolbar);
  on(w, ui, &ui::CustomizeState::toolbar_insert_command, customize_insert_command);
  on(w, ui, &ui::CustomizeState::toolbar_insert_separator, customize_insert_separator);
  on(w, ui, &ui::CustomizeState::toolbar_insert_room, customize_insert_room);
  on(w, ui, &ui::CustomizeState::menu_button_new, ask_menu_button);
  on(w, ui, &ui::CustomizeState::toolbar_reset, customize_reset_main);
  on(w, ui, &ui::CustomizeState::toolbar_new, ask_new_toolbar);
  on(w, ui, &ui::CustomizeState::toolbar_rename, ask_rename_toolbar);
  on(w, ui, &ui::CustomizeState::toolbar_delete, customize_delete_toolbar);
  on(w, ui, &ui::CustomizeState::toolbar_item_remove, customize_remove_item);
  on(w, ui, &ui::CustomizeState::toolbar_shown_toggle, toggle_customize_toolbar_shown);
  on(w, ui, &ui::CustomizeState::toolbar_item_move, customize_move_item);
  on(w, ui, &ui::CustomizeState::command_drag_started, start_command_drag);
  on(w, ui, &ui::CustomizeState::toolbar_item_drag_started, start_item_drag);
  on(w, ui, &ui::CustomizeState::drop, [](WindowState& window) {
    // This signal carries no mouse event, so the state of Ctrl is asked from the system at the
    // moment of the drop.
    drop_dragged(window, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
  });
  on(w, ui, &ui::CustomizeState::command_details,
     [](WindowState& window, int row) { show_command_details(window, row); });
  on(w, ui, &ui::CustomizeState::command_details_new,
     [](WindowState& window) { show_command_details(window, std::nullopt); });
  on(w, ui, &ui::CustomizeState::command_save, save_user_command);
  on(w, ui, &ui::CustomizeState::user_command_delete, delete_user_command);
  on(w, ui, &ui::CustomizeState::pick_program, pick_program);
  on(w, ui, &ui::CustomizeState::menu_command_icon, show_icon_menu);
  on(w, ui, &ui::CustomizeState::menu_command_builtin, show_builtin_menu);
  wire_hotkeys_page(w);
  wire_file_types_page(w);
  wire_look_page(w);
  // Called for each window like the rest, but its own flag makes the later calls do nothing.
  add_customize_demo_scenes();
}

}  // namespace orv::app
