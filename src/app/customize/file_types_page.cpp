/*
 * Edits the groups of file types and the menu commands tied to a group or a single type. Each edit
 * takes a copy of the stored customization, changes it, saves it whole and calls
 * show_file_types(), which also rebuilds the row keys that the next click is looked up in. The
 * chosen entry is kept per window as a key string and not as a row number, so it outlives a refill
 * or a search that hides its row. The two prompts answer through new_type_group() and
 * add_type_menu(), where a returned text refuses the input.
 */
#include "app/customize/file_types_page.h"

#include <QPointer>

#include "app/base/command_table.h"
#include "app/base/customization.h"
#include "app/base/customize_edits.h"
#include "app/base/qt_text.h"
#include "app/customize/customize_rows.h"
#include "app/window/command_menus.h"
#include "app/window/prompt.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/text_split.h"
#include "core/unicode.h"
#include "i18n/keys.h"
#include "i18n/translate.h"
#include "shell/typenames.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using i18n::tr;

// One per window, kept in its state slots. `keys` belongs to the rows of the last fill, so the two
// are only valid together.
struct TypesWindow {
  std::string chosen;             // "group:" + name, "." + extension, or empty
  std::vector<std::string> keys;  // the key of each row of `types`
  // A QPointer turns null once its model is deleted, which is why a refill tests it before
  // set_rows().
  QPointer<ui::RecordListModel<ui::CustomizeRow>> types;
  QPointer<ui::RecordListModel<ui::CustomizeRow>> menus;
};

TypesWindow& state_of(WindowState& w) { return w.state_slots.get<TypesWindow>(); }
ui::CustomizeState* ui_of(WindowState& w) { return w.globals->customize_state(); }

// The desktop's name of every known type, parallel to known_type_extensions().
const std::vector<std::string>& known_type_names() {
  // Built at the first call and kept for the run, so the name lookups for the whole list happen
  // once and not at each keystroke of a search. The order has to stay that of
  // known_type_extensions(), because type_rows() is given both lists.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const std::string& ext : shell::known_type_extensions()) out.push_back(shell::file_type_name(ext, false));
    return out;
  }();
  return names;
}

// False when the store refused it (the window says so).
bool save(WindowState& w, records::Config config) {
  auto saved = save_customization(std::move(config));
  if (!saved)
    show_notice(w, NoticeKind::Error,
                i18n::fill_placeholders(tr("Couldn't save your customization: {0}"), {saved.error()}), "");
  return saved.has_value();
}

std::optional<std::string> chosen_group(WindowState& w) {
  const std::string& key = state_of(w).chosen;
  // The prefix is six characters long: "group:Images" gives "Images", while a type's key such as
  // ".psd", or no choice, gives none.
  if (!key.starts_with("group:")) return std::nullopt;
  return key.substr(6);
}

void ask_new_group(WindowState& w) {
  WindowPrompt p;
  p.title = tr("New group of file types");
  p.label = tr("A name for the group. Then list its types, such as psd; ai; svg.");
  p.ok_text = tr("Make it");
  // The prompt hands its text to new_type_group(); a text coming back is the reason for refusing
  // the name.
  open_window_prompt(w, p, [](WindowState& window, const std::string& text, bool) {
    return new_type_group(window, text);
  });
}

void ask_menu_label(WindowState& w, const std::string& command) {
  WindowPrompt p;
  p.title = tr("Add to the right-click menu");
  p.label = tr("What the menu says.");
  p.ok_text = tr("Add it");
  // The box starts with the command's usual menu text, so accepting it unchanged is enough.
  p.text = command_menu_text(customize_config(), command);
  open_window_prompt(w, p, [command](WindowState& window, const std::string& text, bool) {
    return add_type_menu(window, command, text);
  });
}

void show_add_command_menu(WindowState& w, double x, double y) {
  // A menu entry needs a group or type to belong to, so there is no menu without a choice.
  if (state_of(w).chosen.empty()) return;
  std::vector<ActionRow> rows;
  for (const CommandDef& def : COMMANDS) {
    if (!command_offered(def.id)) continue;
    ActionRow r;
    r.row.label = q(std::string(tr(def.menu_text)));
    r.row.shortcut = q(i18n::shown_keys(def.shortcut));
    // The id is copied into the action, which runs later, when the loop's variables are gone.
    r.action = [id = std::string(def.id)](WindowState& window) { ask_menu_label(window, id); };
    rows.push_back(std::move(r));
  }
  for (const records::UserCommand& c : customize_config().commands) {
    ActionRow r;
    r.row.label = q(c.label);
    // The prefix keeps the user's commands apart from built-in ids in the same field: a command
    // with id "7" is stored as "user:7".
    r.action = [id = "user:" + c.id](WindowState& window) { ask_menu_label(window, id); };
    rows.push_back(std::move(r));
  }
  show_action_menu(w, std::move(rows), x, y);
}

}  // namespace

void show_file_types(WindowState& w) {
  TypesWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  const records::Config config = customize_config();
  const std::vector<records::TypeGroup> groups = records::default_type_groups(config);
  const std::vector<std::string>& extensions = shell::known_type_extensions();
  TypeList list = type_rows(groups, extensions, known_type_names(), ui->types_search().toStdString());
  // Replaced together with the rows below, since choose_type_row() uses a row number as an index
  // into these keys.
  s.keys = std::move(list.keys);
  if (s.types) s.types->set_rows(customize_rows(list.rows));
  // The row is looked up again by key, as a search moves the rows. If the search hides the chosen
  // entry this stays -1, but the title, types and menu entries below still show that entry.
  int chosen = -1;
  for (size_t i = 0; i < s.keys.size(); ++i)
    if (!s.chosen.empty() && s.keys[i] == s.chosen) chosen = int(i);
  ui->set_group_selected(chosen);
  // With 1200 known types and 900 matches this reads "400 of 900 types"; with 30 matches it reads
  // "1200 types the desktop knows", the full count and not the matches.
  ui->set_types_count_text(q(list.matching > 400 ? i18n::fill_placeholders(tr("{0} of {1} types; search for the rest"),
                                                                           {"400", std::to_string(list.matching)})
                                                 : i18n::fill_placeholders(tr("{0} types the desktop knows"),
                                                                           {std::to_string(extensions.size())})));
  const std::optional<std::string> group = chosen_group(w);
  ui->set_types_flag(group.has_value());
  // Tells whether the customization holds groups of its own, the case where reset_type_groups()
  // has something to take away.
  ui->set_types_groups_own(config.groups.has_value());
  if (s.chosen.empty()) {
    ui->set_types_title(q(std::string(tr("Choose a group or a type"))));
    ui->set_group_types_text({});
  } else if (group) {
    ui->set_types_title(q(i18n::fill_placeholders(tr("The {0} group"), {*group})));
    std::string text;
    // Joins the types with "; ", so psd and ai become "psd; ai". save_type_group() splits the
    // edited text again.
    for (const records::TypeGroup& g : groups)
      if (g.name == *group)
        for (const std::string& e : g.exts) text += (text.empty() ? "" : "; ") + e;
    ui->set_group_types_text(q(text));
  } else {
    // Only a type's key is left here; dropping its dot turns ".psd" into "psd", the form
    // file_type_name() is given throughout.
    const std::string ext = s.chosen.substr(1);
    ui->set_types_title(q(s.chosen + ": " + shell::file_type_name(ext, false)));
    ui->set_group_types_text({});
  }
  const std::vector<ListRow> menus = s.chosen.empty() ? std::vector<ListRow>{} : type_menu_rows(config, s.chosen);
  if (s.menus) s.menus->set_rows(customize_rows(menus));
  // A selection past the end is dropped: with two entries left, row 2 becomes -1, while rows 0 and
  // 1 stay selected.
  if (ui->type_menu_selected() >= int(menus.size())) ui->set_type_menu_selected(-1);
}

void choose_type_row(WindowState& w, int row) {
  TypesWindow& s = state_of(w);
  // A row of -1 or one past the last fill's keys clears the choice, and the page then asks for
  // one.
  s.chosen = row >= 0 && size_t(row) < s.keys.size() ? s.keys[size_t(row)] : std::string();
  // The selected menu entry and the message belonged to the previous choice, so both go before the
  // refill.
  ui_of(w)->set_type_menu_selected(-1);
  ui_of(w)->set_type_menu_text({});
  show_file_types(w);
}

void save_type_group(WindowState& w) {
  const std::optional<std::string> group = chosen_group(w);
  if (!group) return;
  records::Config config = stored_customization();
  std::vector<records::TypeGroup> groups = records::default_type_groups(config);
  // Groups are matched by exact name. The typed list replaces the group's types as a whole, so a
  // type left out of the text leaves the group.
  for (records::TypeGroup& g : groups)
    if (g.name == *group) g.exts = core::split_extension_list(ui_of(w)->group_types_text().toStdString());
  // The complete list is stored even when one group changed, and from then on the customization
  // has its own groups.
  config.groups = std::move(groups);
  // "Saved." only for what the store kept.
  ui_of(w)->set_type_menu_text(save(w, std::move(config)) ? q(std::string(tr("Saved."))) : QString());
  show_file_types(w);
}

void delete_type_group(WindowState& w) {
  // This is a copy of the name, so it stays valid when the choice is cleared below.
  const std::optional<std::string> group = chosen_group(w);
  if (!group) return;
  records::Config config = stored_customization();
  drop_type_group(config, *group);
  // Cleared before the refill, as the key would otherwise name a group that has just been taken
  // out.
  state_of(w).chosen.clear();
  ui_of(w)->set_type_menu_selected(-1);
  save(w, std::move(config));
  show_file_types(w);
}

// The built-in groups back (the user's own and their edits gone); the
// menu entries stay.
void reset_type_groups(WindowState& w) {
  records::Config config = stored_customization();
  // Without groups of its own there is nothing to undo, so nothing is written.
  if (!config.groups) return;
  config.groups.reset();
  // A chosen type such as ".psd" stays chosen, since types don't depend on the groups.
  if (state_of(w).chosen.starts_with("group:")) state_of(w).chosen.clear();
  ui_of(w)->set_type_menu_selected(-1);
  save(w, std::move(config));
  show_file_types(w);
}

void remove_type_menu(WindowState& w) {
  TypesWindow& s = state_of(w);
  const int row = ui_of(w)->type_menu_selected();
  if (s.chosen.empty() || row < 0) return;
  records::Config config = stored_customization();
  // The entries of all groups and types share one list, so the page's row has to be turned into a
  // position there. With positions 1 and 4 for the chosen key, row 1 erases element 4. This relies
  // on type_menu_rows() listing them in the same order.
  const std::vector<size_t> at = type_menu_positions(config, s.chosen);
  // The row comes from the last fill and the positions from the store just read, so the row may no
  // longer exist.
  if (size_t(row) >= at.size()) return;
  config.type_menus.erase(config.type_menus.begin() + long(at[size_t(row)]));
  ui_of(w)->set_type_menu_selected(-1);
  save(w, std::move(config));
  show_file_types(w);
}

std::optional<std::string> new_type_group(WindowState& w, const std::string& name) {
  const std::string text = std::string(core::trim_white(name));
  if (text.empty()) return std::string(tr("Type a name for the group."));
  records::Config config = stored_customization();
  std::vector<records::TypeGroup> groups = records::default_type_groups(config);
  // The name is the group's key, so it has to be unique. ASCII case is ignored: "images" is
  // refused while "Images" exists.
  for (const records::TypeGroup& g : groups)
    if (core::equals_ignore_ascii_case(g.name, text))
      return i18n::fill_placeholders(tr("There's a group called {0} already."), {text});
  groups.push_back({text, {}});
  config.groups = std::move(groups);
  // The new, still empty group becomes the choice, so its types can be typed next and saved by
  // save_type_group().
  state_of(w).chosen = "group:" + text;
  ui_of(w)->set_type_menu_selected(-1);
  save(w, std::move(config));
  show_file_types(w);
  return std::nullopt;
}

std::optional<std::string> add_type_menu(WindowState& w, const std::string& command, const std::string& label) {
  const std::string text = std::string(core::trim_white(label));
  if (text.empty()) return std::string(tr("Type what the menu says."));
  TypesWindow& s = state_of(w);
  // The choice is read when the prompt is answered, not when it opened. With none left, the prompt
  // counts as accepted and nothing is added.
  if (s.chosen.empty()) return std::nullopt;
  records::Config config = stored_customization();
  config.type_menus.push_back({s.chosen, text, command});
  save(w, std::move(config));
  show_file_types(w);
  return std::nullopt;
}

void wire_file_types_page(WindowState& w) {
  TypesWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  // The models must exist before the callbacks can fill them; until then show_file_types() skips
  // their rows.
  s.types = new ui::RecordListModel<ui::CustomizeRow>(w.face);
  s.menus = new ui::RecordListModel<ui::CustomizeRow>(w.face);
  ui->set_types(s.types);
  ui->set_type_menus(s.menus);
  // The message is cleared here and not in show_file_types(), which runs after every save and
  // would wipe the "Saved." just set.
  on(w, ui, &ui::CustomizeState::types_refresh, [](WindowState& window) {
    ui_of(window)->set_type_menu_text({});
    show_file_types(window);
  });
  on(w, ui, &ui::CustomizeState::types_refresh_row, choose_type_row);
  on(w, ui, &ui::CustomizeState::types_changed_save_group, save_type_group);
  on(w, ui, &ui::CustomizeState::types_changed_delete_group, delete_type_group);
  on(w, ui, &ui::CustomizeState::types_changed_reset_groups, reset_type_groups);
  on(w, ui, &ui::CustomizeState::types_changed_remove_menu, remove_type_menu);
  on(w, ui, &ui::CustomizeState::type_group_new, ask_new_group);
  on(w, ui, &ui::CustomizeState::menu_type_add_command, show_add_command_menu);
}

}  // namespace orv::app
