/*
 * Gives the chosen command its keys and takes them away. A key press or typing fills the box;
 * assign_hotkey() reads the box back, turns it into the stored form, checks it for repeats and
 * conflicts, then saves and refills the page. The chosen command and the scope are kept per
 * window, while the box, the message and the selected row live in the markup's state.
 * show_hotkeys_editor() leaves the message alone, so a result can be said before the refill.
 */
#include "app/customize/hotkeys_page.h"

#include <QPointer>

#include "app/base/command_table.h"
#include "app/base/customization.h"
#include "app/base/customize_edits.h"
#include "app/base/key_combos.h"
#include "app/base/qt_text.h"
#include "app/customize/customize_rows.h"
#include "app/window/command_menus.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "i18n/keys.h"
#include "i18n/translate.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using i18n::tr;

// The command is kept by id and not by row, so it stays chosen when a search reorders or hides the
// rows. `ids` matches the rows of the last fill.
struct HotkeysWindow {
  std::vector<std::string> ids;  // the command of each row of hotkey_rows
  std::optional<std::string> command;  // the chosen command
  records::HotkeyScope scope = records::HotkeyScope::Window;
  QPointer<ui::RecordListModel<ui::CustomizeRow>> commands;
  QPointer<ui::RecordListModel<ui::CustomizeRow>> keys;
};

HotkeysWindow& state_of(WindowState& w) { return w.state_slots.get<HotkeysWindow>(); }
ui::CustomizeState* ui_of(WindowState& w) { return w.globals->customize_state(); }

// The flag is raised only with the conflict message of assign_hotkey(), the one refusal that a
// second call with `anyway` gets past. Every other message lowers it.
void say(WindowState& w, const std::string& message, bool flag) {
  ui_of(w)->set_hotkey_message(q(message));
  ui_of(w)->set_hotkey_message_flag(flag);
}

// Changes A to Z only, so "In the tree" becomes "in the tree"; an empty text or one that starts
// with any other byte comes back as it was.
std::string lower_first_letter(std::string text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = char(text[0] - 'A' + 'a');
  return text;
}

// The scope's text inside a sentence.
std::string scope_in_sentence(records::HotkeyScope scope) { return lower_first_letter(hotkey_scope_text(scope)); }

// Stores the edit; a failed write is said in this window and the change stays for the run.
void save(WindowState& w, records::Config config) {
  if (auto saved = save_customization(std::move(config)); !saved)
    show_notice(w, NoticeKind::Error,
                i18n::fill_placeholders(tr("Couldn't save your customization: {0}"), {saved.error()}), "");
}

void show_scope_menu(WindowState& w, double x, double y) {
  std::vector<ActionRow> rows;
  for (records::HotkeyScope scope : {records::HotkeyScope::Window, records::HotkeyScope::Tree,
                                     records::HotkeyScope::Viewer, records::HotkeyScope::Global}) {
    ActionRow r;
    r.row.label = q(hotkey_scope_text(scope));
    // Exactly the window's present scope is ticked.
    r.row.checked = scope == state_of(w).scope;
    r.action = [scope](WindowState& window) { choose_hotkey_scope(window, scope); };
    rows.push_back(std::move(r));
  }
  show_action_menu(w, std::move(rows), x, y);
}

}  // namespace

void show_hotkeys_editor(WindowState& w) {
  HotkeysWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  const records::Config config = customize_config();
  // The call also fills s.ids, one id for each row returned, which choose_hotkey_command()
  // indexes.
  const std::vector<ListRow> rows = hotkey_rows(config, ui->hotkeys_search().toStdString(), s.ids);
  // Stays -1 when nothing is chosen or the search hides the command; its keys are still listed
  // below in the second case.
  int chosen = -1;
  if (s.command)
    for (size_t i = 0; i < s.ids.size(); ++i)
      if (s.ids[i] == *s.command) chosen = int(i);
  if (s.commands) s.commands->set_rows(customize_rows(rows));
  ui->set_hotkeys_command(chosen);
  if (!s.command) {
    ui->set_hotkeys_title(q(std::string(tr("Choose a command"))));
    if (s.keys) s.keys->set_rows({});
  } else {
    ui->set_hotkeys_title(q(i18n::fill_placeholders(tr("Keys for {0}"), {command_menu_text(config, *s.command)})));
    const std::vector<ListRow> keys = hotkey_key_rows(config, *s.command);
    if (s.keys) s.keys->set_rows(customize_rows(keys));
    // After a removal the selected row may lie past the end; with one key left, row 1 is dropped
    // and row 0 kept.
    if (ui->hotkey_selected() >= int(keys.size())) ui->set_hotkey_selected(-1);
  }
  ui->set_hotkey_scope_text(q(hotkey_scope_text(s.scope)));
}

void choose_hotkey_command(WindowState& w, int row) {
  HotkeysWindow& s = state_of(w);
  // A row outside the last fill leaves the present command chosen, so the page never falls back to
  // having none.
  if (row < 0 || size_t(row) >= s.ids.size()) return;
  s.command = s.ids[size_t(row)];
  ui_of(w)->set_hotkey_selected(-1);
  say(w, {}, false);
  show_hotkeys_editor(w);
}

void capture_hotkey_keys(WindowState& w, const QString& key, bool ctrl, bool shift, bool alt, bool meta) {
  // A press that key_text() has no text for changes nothing, and the keys already in the box stay.
  const std::optional<std::string> text = key_text(key, ctrl, shift, alt, meta);
  if (!text) return;
  // The box holds the keys in the language's words, the same as typed ones, so assign_hotkey()
  // needs one way back for both.
  ui_of(w)->set_hotkey_keys_text(q(i18n::shown_keys(*text)));
  say(w, {}, false);
}

// The typed keys and the message taken away.
void clear_hotkey_keys(WindowState& w) {
  ui_of(w)->set_hotkey_keys_text({});
  say(w, {}, false);
}

void choose_hotkey_scope(WindowState& w, records::HotkeyScope scope) {
  state_of(w).scope = scope;
  ui_of(w)->set_hotkey_scope_text(q(hotkey_scope_text(scope)));
  // A conflict is found for one scope, so a message about the old scope, and its flag, no longer
  // hold.
  say(w, {}, false);
}

void assign_hotkey(WindowState& w, bool anyway) {
  HotkeysWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  if (!s.command) return;
  // Typed or pressed in the language's words, kept in the stored ones.
  const std::optional<std::string> keys = normalize_keys(i18n::stored_keys(ui->hotkey_keys_text().toStdString()));
  // Nothing is stored for a text that isn't keys, and the box keeps it for correction.
  if (!keys) {
    say(w, std::string(tr("Those aren't keys: press them in the box, or type them like Ctrl+Alt+K.")), false);
    return;
  }
  records::Config config = stored_customization();
  // Only the same keys, command and scope together count as a repeat. The same keys for this
  // command in another scope go on to the checks below.
  for (const records::Hotkey& h : config.hotkeys)
    if (h.keys == *keys && h.command == *s.command && h.scope == s.scope) {
      say(w, i18n::fill_placeholders(tr("{0} already runs it."), {i18n::shown_keys(*keys)}), false);
      return;
    }
  // The first try stops at a conflict with nothing stored and names the other command. A call with
  // `anyway` skips the question and takes the keys over.
  if (!anyway)
    if (auto other = key_conflict(config, *keys, s.scope, *s.command)) {
      say(w,
          i18n::fill_placeholders(tr("{0} already does “{1}” {2}."),
                                  {i18n::shown_keys(*keys), *other, scope_in_sentence(s.scope)}),
          true);
      return;
    }
  // The earlier holder goes before the new entry is added, so these keys don't run two commands in
  // one scope: if Ctrl+K ran A in this window and is assigned to B anyway, only B's entry is left.
  drop_hotkey(config, *keys, s.scope);
  config.hotkeys.push_back({*keys, *s.command, s.scope});
  save(w, std::move(config));
  ui->set_hotkey_keys_text({});
  const std::string shown = i18n::shown_keys(*keys);
  std::string message = i18n::fill_placeholders(tr("{0} runs it {1}."), {shown, scope_in_sentence(s.scope)});
  // Looked up after the save, so the keys just stored can be among the refused ones. A refusal
  // changes the message only; the hotkey stays stored.
  if (s.scope == records::HotkeyScope::Global)
    for (const RefusedHotkey& r : refused_global_hotkeys())
      if (r.keys == *keys) {
        message = r.unavailable
                      ? i18n::fill_placeholders(
                            tr("This desktop doesn't let programs take global hotkeys, so {0} does nothing for now."),
                            {shown})
                      : i18n::fill_placeholders(tr("{0} belongs to another program, so the desktop won't pass it on."),
                                                {shown});
        break;
      }
  say(w, message, false);
  show_hotkeys_editor(w);
}

void remove_hotkey(WindowState& w) {
  HotkeysWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  const int row = ui->hotkey_selected();
  if (!s.command || row < 0) return;
  records::Config config = stored_customization();
  int seen = -1;
  // The row counts this command's own hotkeys, not the whole list. If the list belongs to A, B, A
  // and row 1 of A is selected, `seen` is 0 at the first entry, isn't raised at B, and reaches 1
  // at the third, which is erased.
  for (auto it = config.hotkeys.begin(); it != config.hotkeys.end(); ++it)
    if (it->command == *s.command && ++seen == row) {
      // Erasing invalidates the iterator and the save moves the list away, so the loop has to end
      // with this entry.
      config.hotkeys.erase(it);
      ui->set_hotkey_selected(-1);
      save(w, std::move(config));
      show_hotkeys_editor(w);
      return;
    }
}

void wire_hotkeys_page(WindowState& w) {
  HotkeysWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  s.commands = new ui::RecordListModel<ui::CustomizeRow>(w.face);
  s.keys = new ui::RecordListModel<ui::CustomizeRow>(w.face);
  ui->set_hotkey_rows(s.commands);
  ui->set_hotkeys(s.keys);
  // Set here too, so the scope is already named before the first refill.
  ui->set_hotkey_scope_text(q(hotkey_scope_text(s.scope)));
  on(w, ui, &ui::CustomizeState::hotkeys_refresh, show_hotkeys_editor);
  on(w, ui, &ui::CustomizeState::hotkeys_refresh_command, choose_hotkey_command);
  on(w, ui, &ui::CustomizeState::hotkey_keys_captured, capture_hotkey_keys);
  on(w, ui, &ui::CustomizeState::hotkey_clear, clear_hotkey_keys);
  on(w, ui, &ui::CustomizeState::hotkey_assign, assign_hotkey);
  on(w, ui, &ui::CustomizeState::hotkeys_changed, remove_hotkey);
  on(w, ui, &ui::CustomizeState::menu_hotkey_scope, show_scope_menu);
}

}  // namespace orv::app
