/*
 * Keeps the user's custom properties: the menus and prompts that make, rename and delete them, and
 * the stored list behind these. A command opens a menu or a prompt, whose callback calls
 * add_custom_property, rename_custom_property or delete_custom_property, and these end in save,
 * which writes the list, publishes it to the core and refreshes the windows. Prompts and menus
 * outlive the call that opens them, so their callbacks hold copies and the list is read again
 * before a change. Functions that return an optional string give the problem to show, or nothing
 * when there is none.
 */
#include "app/viewer/custom_props.h"

#include "app/base/choice_menu_rows.h"
#include "app/base/command_ids.h"
#include "app/base/qt_text.h"
#include "app/viewer/viewer.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/popup_menu.h"
#include "app/window/prompt.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "i18n/translate.h"
#include "store/settings.h"
#include "store/store.h"
#include "sys/clock.h"
#include "sys/random_source.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

constexpr std::string_view kKey = "custom.fields";

// Removes spaces and tabs only. The result is a view into the caller's text, so copy it before
// storing it or capturing it in a callback.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Outer blanks and ASCII case don't count, so " Client" equals "client". Other characters are
// compared byte by byte, so "É" and "é" remain two different names.
bool same_name(std::string_view a, std::string_view b) {
  a = trimmed(a);
  b = trimmed(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Stores the list, then publishes what the store holds and refreshes every window.
std::optional<std::string> save(const std::vector<core::CustomField>& fields) {
  const store::StoreStatus saved = store::store_set_setting_custom_fields(store::ui_store(), kKey, fields);
  std::optional<std::string> problem;
  if (!saved)
    problem = fill_placeholders(translate("", "Couldn't save the custom properties: {0}"), {saved.error().text()});
  // Read back even after a failed save, so the windows show what is really stored and not the
  // change that was lost. A list that can't be read is published as empty.
  const auto stored = read_custom_fields();
  core::set_custom_fields(core::custom_field_slots(stored.value_or(std::vector<core::CustomField>{})));
  reload_details_in_every_window();
  for (const WindowRef& w : all_windows()) refresh_displays(*w);
  return problem;
}

std::string cant_read() { return translate("", "Couldn't read the custom properties"); }

void report(WindowState& w, const std::optional<std::string>& problem) {
  if (problem) show_notice(w, NoticeKind::Error, *problem, {});
}

// The menu shows the kinds in this order, and the chosen string itself is stored as the property's
// kind.
const char* const kKinds[] = {"text", "list", "number", "date", "rating"};

void show_kinds_menu(WindowState& w, std::string name, double x, double y) {
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const char* kind : kKinds) {
    ui::MenuRow r;
    r.label = q(custom_field_kind_text(kind));
    rows.push_back(r);
    // One action is added for each row, at the same index. The name and the kind are copied
    // because the action runs after this function has returned.
    actions.push_back([name, kind = std::string(kind)](WindowState& window) {
      if (auto problem = add_custom_property(name, kind)) return report(window, problem);
      show_notice(window, NoticeKind::Success, fill_placeholders(translate("", "Made the property {0}"), {name}),
                  translate("", "Fill it in on the Details tab of the preview pane (View > Preview pane, or Alt+P): "
                                "choose a file, then type it there."));
    });
  }
  assign_access_letters(rows);
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, -1);
}

void prompt_new(WindowState& w, double x, double y) {
  WindowPrompt p;
  p.title = "New property";
  p.label = translate("", "Its name, such as Client or Status.");
  p.ok_text = translate("", "Next");
  open_window_prompt(w, p, [x, y](WindowState& window, const std::string& text, bool) -> PromptResult {
    // An unreadable list counts as empty here, so only the name itself is checked.
    // add_custom_property repeats the check against the list it will extend, which also covers a
    // change made while the kinds menu was open.
    const auto fields = read_custom_fields();
    if (auto problem = custom_name_problem(fields.value_or(std::vector<core::CustomField>{}), text, {}, true))
      return problem;
    open_menu_later(
        window, [name = std::string(trimmed(text)), x, y](WindowState& again) { show_kinds_menu(again, name, x, y); },
        50);
    return std::nullopt;
  });
}

void prompt_rename(WindowState& w, const core::CustomField& field) {
  WindowPrompt p;
  p.title = "Rename the property";
  p.label = translate("", "A new name for it. What files hold for it stays.");
  p.ok_text = translate("", "Rename");
  p.text = field.name;
  open_window_prompt(w, p, [id = field.id](WindowState& window, const std::string& text, bool) -> PromptResult {
    const auto fields = read_custom_fields();
    if (!fields) return cant_read();
    // Passing the property's own id leaves it out of the comparison, so changing "client" to
    // "Client" isn't refused as a duplicate.
    if (auto problem = custom_name_problem(*fields, text, id, false)) return problem;
    report(window, rename_custom_property(id, text));
    return std::nullopt;
  });
}

void confirm_delete(WindowState& w, const core::CustomField& field) {
  WindowPrompt p;
  p.title = fill_placeholders(translate("", "Delete the property {0}?"), {field.name});
  p.label = translate("", "It goes from the preview pane's Details tab and from the columns. What files hold for it "
                          "stays with them.");
  p.ok_text = translate("", "Delete");
  p.confirm_only = true;
  // Only the id is captured; the property is looked up in a freshly read list once the user
  // confirms.
  open_window_prompt(w, p, [id = field.id](WindowState& window, const std::string&, bool) -> PromptResult {
    report(window, delete_custom_property(id));
    return std::nullopt;
  });
}

// "Rename…" and "Delete…" of one definition.
void show_field_menu(WindowState& w, const core::CustomField& f, double x, double y) {
  std::vector<ui::MenuRow> rows = custom_field_menu_rows();
  // The actions are matched to the rows by position, so they must keep the order in which
  // custom_field_menu_rows gives its rows: rename, then delete.
  std::vector<MenuAction> actions = {[f](WindowState& window) { prompt_rename(window, f); },
                                     [f](WindowState& window) { confirm_delete(window, f); }};
  assign_access_letters(rows);
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, -1);
}

void show_menu(WindowState& w, double x, double y) {
  // When the list can't be read the menu still opens, with "New property…" alone.
  const std::vector<core::CustomField> fields = read_custom_fields().value_or(std::vector<core::CustomField>{});
  std::vector<ui::MenuRow> rows = custom_field_rows(fields);
  std::vector<MenuAction> actions;
  // Must yield the same properties in the same order as the rows above, or a click would open the
  // menu of another property.
  for (const core::CustomField& f : live_custom_fields(fields))
    actions.push_back([f, x, y](WindowState& window) { show_field_menu(window, f, x, y); });
  if (!rows.empty()) {
    ui::MenuRow sep;
    sep.separator = true;
    rows.push_back(sep);
    // An empty action stands for the separator and keeps the indexes in step. With two properties
    // the rows are 0 and 1, the separator 2 and "New property…" 3, and the actions count the same
    // way.
    actions.emplace_back();
  }
  ui::MenuRow add;
  add.label = q(translate("", "New property…"));
  rows.push_back(add);
  actions.push_back([x, y](WindowState& window) { prompt_new(window, x, y); });
  assign_access_letters(rows);
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, -1);
}

}  // namespace

// Deleted properties don't block a name, so it can be used again, but they stay in the list and
// count towards kMaxCustomFields. The limit matters only when adding; a rename passes with a full
// list.
std::optional<std::string> custom_name_problem(const std::vector<core::CustomField>& fields, std::string_view name,
                                               std::string_view except_id, bool adding) {
  if (trimmed(name).empty()) return translate("", "Type a name.");
  for (const core::CustomField& f : fields)
    if (!f.deleted && f.id != except_id && same_name(f.name, name))
      return translate("", "There's one with that name already.");
  if (adding && fields.size() >= kMaxCustomFields) return translate("", "There's no room for another property.");
  return std::nullopt;
}

std::optional<std::vector<core::CustomField>> read_custom_fields() {
  // Three results are told apart: a failed read gives none, a list is returned as it is, and a
  // read without a list needs the second look below to tell an absent row from one that can't be
  // understood.
  const auto read = store::store_get_setting_custom_fields(store::ui_store(), kKey);
  if (!read) return std::nullopt;
  if (*read) return **read;
  // No row reads as an empty list; a row that doesn't read is none.
  const auto text = store::store_get_setting_json(store::ui_store(), kKey);
  if (!text || *text) return std::nullopt;
  return std::vector<core::CustomField>{};
}

std::optional<std::string> add_custom_property(std::string_view name, std::string_view kind) {
  // Asked before the list is fetched for appending, because that call may already have set the
  // unreadable text aside, and the answer decides whether the row must be cleared first.
  const bool unreadable = !read_custom_fields();
  auto fields = store::store_custom_fields_for_append(store::ui_store());
  if (!fields) return fields.error();
  if (auto problem = custom_name_problem(*fields, name, {}, true)) return problem;
  // The id is made once and never changes; renaming and deleting find the property by it, so the
  // name is free to change.
  fields->push_back(core::CustomField{sys::uuid_v7(sys::now_ms()), std::string(trimmed(name)), std::string(kind), false});
  if (unreadable) {
    // The text is kept aside by now: the save mustn't keep a second copy.
    const store::StoreStatus cleared =
        store::store_set_setting_value(store::ui_store(), kKey, nlohmann::json::array());
    if (!cleared)
      return fill_placeholders(translate("", "Couldn't save the custom properties: {0}"), {cleared.error().text()});
  }
  return save(*fields);
}

// Doesn't check the name itself: the caller must run custom_name_problem first, as prompt_rename
// does. An id that is no longer in the list saves nothing and reports no problem.
std::optional<std::string> rename_custom_property(std::string_view id, std::string_view name) {
  auto fields = read_custom_fields();
  if (!fields) return cant_read();
  for (core::CustomField& f : *fields)
    if (f.id == id) {
      f.name = std::string(trimmed(name));
      return save(*fields);
    }
  return std::nullopt;
}

std::optional<std::string> delete_custom_property(std::string_view id) {
  auto fields = read_custom_fields();
  if (!fields) return cant_read();
  for (core::CustomField& f : *fields)
    if (f.id == id) {
      // Only marked, not erased: the entry keeps its id and its place in the list, while the menu
      // and the check for duplicate names pass over it.
      f.deleted = true;
      return save(*fields);
    }
  return std::nullopt;
}

// Both commands hand on the position they were called with, and the menus and prompts pass it
// along, so each following menu opens at the same point.
void wire_custom_props(WindowState& w) {
  add_command(w, cmd::kCustomProps, [](WindowState& window, const CommandCall& call) { show_menu(window, call.x, call.y); });
  // A new property named at (x, y), for the menus of other features.
  add_command(w, cmd::kCustomNew, [](WindowState& window, const CommandCall& call) { prompt_new(window, call.x, call.y); });
}

}  // namespace orv::app
