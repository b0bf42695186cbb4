/*
 * Runs the dialog on a draft held per window: callbacks change the draft, show_preferences fills
 * the page from it, and save_preferences writes the changed rows to the store. No draft means a
 * closed dialog, and handlers that find none do nothing. Row numbers from the page are positions
 * in the draft's shown list, which each fill makes anew, and are turned into table indexes before
 * a value is staged. The theme is previewed in the windows straight from the draft, so closing has
 * to put the stored one back. A save reloads the preferences first, then the windows and other
 * open drafts follow.
 */
#include "app/preferences/prefs_dialog.h"

#include <QPointer>
#include <algorithm>

#include "app/base/choice_menu_rows.h"
#include "app/base/command_ids.h"
#include "app/base/pref_rows.h"
#include "app/base/prefs.h"
#include "app/base/qt_text.h"
#include "app/base/settings.h"
#include "app/preferences/folder_takeover.h"
#include "app/base/ui_thread.h"
#include "app/display/folder_read.h"
#include "app/display/item_pictures.h"
#include "app/display/pictures.h"
#include "app/preferences/prefs_suggestions.h"
#include "app/preferences/settings_backup.h"
#include "app/tab/rows.h"
#include "app/window/command_menus.h"
#include "app/window/commands.h"
#include "app/window/window_commands.h"
#include "app/window/display_rows.h"
#include "app/window/snapshot.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "i18n/language.h"
#include "i18n/translate.h"
#include "shell/everything.h"
#include "shell/shell_items.h"
#include "shell/takeover.h"
#include "store/settings.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

using i18n::tr;

// The working copy of an open dialog.
struct PrefsDraft {
  std::string search;
  std::vector<size_t> shown;  // the rows on the page, as indexes into the table
  std::string status;
  PrefValues values;  // the working value of every row
  PrefValues start;   // what the dialog started from: at opening or the last save
  // An index into pref_sections(). show_preferences uses it without a range check, so whatever
  // sets it must keep it in range.
  uint32_t section = 0;
  ToolStatus tools;       // what the suggestions go by; known once the look at the tools answers
  uint64_t opening = 0;   // which opening of the dialog this copy is, for that answer
  bool look_reset = false;  // "Reset everything" puts the standard look back on Apply or OK
};

struct PrefsWindow {
  std::optional<PrefsDraft> draft;
  std::optional<uint32_t> rows_section;  // the page the model's rows are on
  // The models are made in wire_preferences and handed to the window's face. A QPointer turns null
  // once its model is destroyed, which is why show_preferences tests each one before filling it.
  QPointer<ui::RecordListModel<ui::PrefRow>> rows;
  QPointer<ui::RecordListModel<ui::PrefSectionRow>> sections;
  QPointer<ui::RecordListModel<ui::PrefSuggestion>> suggestions;
};

PrefsWindow& prefs_of(WindowState& w) { return w.state_slots.get<PrefsWindow>(); }
// The pointer leads into the window's slot and dangles once close_dialog resets the draft. Fetch
// it again after a call that may have closed the dialog.
PrefsDraft* draft_of(WindowState& w) {
  PrefsWindow* p = w.state_slots.find<PrefsWindow>();
  return p && p->draft ? &*p->draft : nullptr;
}
ui::PrefsState* ui_of(WindowState& w) { return w.globals->prefs_state(); }

// Counts openings across all windows, so two openings never share a number, even in the same
// window.
uint64_t g_openings = 0;

// Null for a row outside the last fill or a table index out of range. Callers index d.shown with
// the same row only after this check has passed.
const PrefDef* shown_row(PrefsDraft& d, int row) {
  if (row < 0 || size_t(row) >= d.shown.size() || d.shown[size_t(row)] >= preferences().size()) return nullptr;
  return &preferences()[d.shown[size_t(row)]];
}

// A value without a choice index gives mode 0, and an index above 2 is held at 2: 5 gives 2.
int mode_of(const nlohmann::json& value) {
  return int(std::min<uint64_t>(pref_choice_index(value).value_or(0), 2));
}

void theme_every_window(int mode, uint64_t except = 0) {
  for (const WindowRef& other : all_windows())
    if (other->face && other->window_key != except) set_window_theme_mode(*other, mode);
}

// The working copy's theme mode, on every window at once.
// Whether Apply has something to keep: a row's value, or a look to put back.
bool draft_differs(const PrefsDraft& d, const PrefValues& in_force) {
  // The comparison is with the values in force, not with the draft's start. A look reset counts
  // only while the stored look differs from the standard one, so resetting an untouched look
  // doesn't light up Apply.
  return pref_values_differ(d.values, in_force) ||
         (d.look_reset && get_setting_look("look").value_or(records::Look{}) != records::Look{});
}

void preview_theme(PrefsDraft& d) {
  const PrefDef* theme = find_pref(kThemeMode.key);
  if (theme) theme_every_window(mode_of(pref_value(d.values, *theme)));
}

void stored_theme_everywhere(uint64_t except = 0) {
  theme_every_window(int(std::min<uint64_t>(pref(kThemeMode), 2)), except);
}

ui::PrefRow ui_row(const PrefRowData& r) {
  ui::PrefRow row;
  row.value_text = q(r.value_text);
  row.description = q(r.description);
  row.label = q(r.label);
  row.heading = q(r.heading);
  row.kind = r.kind;
  row.edited = r.edited;
  row.not_default = r.not_default;
  row.hit = r.hit;
  row.ticked = r.ticked;
  return row;
}

// A value in the form the row stores: a boolean, an index, a text.
nlohmann::json stored_form(const PrefDef& p, const nlohmann::json& v) {
  // A value of the wrong type becomes something storable instead of an error: false for a boolean
  // row, the row's default for a choice without an index, empty text for a text row.
  switch (p.kind) {
    case PrefKind::Bool: return v.is_boolean() && v.get<bool>();
    case PrefKind::Choice: return pref_choice_index(v).value_or(p.default_choice);
    case PrefKind::Text: return v.is_string() ? v.get<std::string>() : std::string();
  }
  return v;
}

// Takes an index into preferences(), not a row of the page, so it still hits the right preference
// after a search has changed the rows shown. It clears the status, so a message about the edit has
// to be set after this call.
void stage(WindowState& w, size_t index, nlohmann::json value) {
  PrefsDraft* d = draft_of(w);
  if (!d || index >= preferences().size()) return;
  const PrefDef& p = preferences()[index];
  d->values.insert_or_assign(std::string(p.key), std::move(value));
  d->status.clear();
  if (p.effect == PrefEffect::Theme) preview_theme(*d);
  show_preferences(w);
}

// What every window does after a save: the theme, the icon overlays, the
// bars and panels that read the preferences, and its displays read again.
void apply_saved_preferences() {
  // The overlay setting is shared by the windows, so it is set once before the loop. The answer
  // whether it changed decides if tab rows are rebuilt and pictures scheduled below.
  const bool overlays_changed = set_overlay_icons(pref(kIconsOverlays));
  for (const WindowRef& window : all_windows()) {
    WindowState& w = *window;
    if (!w.face) continue;
    set_window_theme_mode(w, int(std::min<uint64_t>(pref(kThemeMode), 2)));
    if (overlays_changed)
      for (Display& disp : w.displays)
        for (const TabRef& tab : disp.tabs) tab_rebuild_rows(*tab);
    w.globals->thumbs_state()->set_fill(pref(kThumbsFill));
    w.globals->info_tip_state()->set_enabled(pref(kTipsItems));
    tell(w, w.listeners.preferences_applied);
    for (size_t display = 0; display < w.displays.size(); ++display)
      start_folder_read(w, display_active_tab(w, display), {}, false);
    if (overlays_changed) schedule_visible_pictures(w);
  }
}

// Another window's open dialog after a save: the rows it hasn't edited take
// the values now in force, so its own save never puts the old ones back.
void follow_save_elsewhere(uint64_t saved_in) {
  // For example, the theme goes from 0 to 2 in one window. Another dialog with 0 in both values
  // and start gets 2 in both. One already edited from 0 to 1 keeps its 1 and its start of 0, so
  // its own save still writes 1.
  const PrefValues in_force = pref_values_in_force();
  for (const WindowRef& window : all_windows()) {
    // The saving window has already set its own start to its values.
    if (window->window_key == saved_in) continue;
    PrefsDraft* d = draft_of(*window);
    if (!d) continue;
    for (const PrefDef& p : preferences()) {
      if (!same_pref_value(p, pref_value(d->values, p), pref_value(d->start, p))) continue;
      const nlohmann::json now = pref_value(in_force, p);
      d->values.insert_or_assign(std::string(p.key), now);
      d->start.insert_or_assign(std::string(p.key), now);
    }
    show_preferences(*window);
  }
}

// Shared by Cancel and OK. The theme comes from the stored preference, so Cancel undoes a preview,
// while OK must have saved and reloaded before this runs or the old theme would return. Pointers
// to the draft are invalid afterwards.
void close_dialog(WindowState& w) {
  prefs_of(w).draft.reset();
  stored_theme_everywhere();
  ui_of(w)->set_shown_flag(false);
  if (!w.displays.empty()) refresh_display(w, w.active_display);
  command_states_changed(w);
  ui::request_list_focus(w.face);
}

}  // namespace

void open_preferences(WindowState& w) {
  close_action_menu(w, false);
  // The folder-opening row starts from the real state; a store error is ignored.
  (void)store::store_set_setting_bool(store::ui_store(), kExplorerReplace.key,
                                      shell::folders_open_here(shell::registry_root()));
  // Has to come after the write above and before the values are read, so that the folder-opening
  // row starts from what was just stored.
  reload_preferences();
  PrefsDraft d;
  d.values = pref_values_in_force();
  // Equal copies mean no row counts as edited yet; saves and other windows' saves both compare
  // against start.
  d.start = d.values;
  d.opening = ++g_openings;
  // The hidden flags come from the store and are read here on the UI thread; the worker looks only
  // at the tools themselves.
  read_suggestion_dismissals(d.tools);
  prefs_of(w).draft = std::move(d);
  // Asking the search tool may wait for its answer: the dialog shows at once
  // and the suggestions follow.
  (void)start_worker([key = w.window_key, opening = g_openings] {
    // The worker carries the window's key and the opening's number rather than a reference, since
    // the window or its dialog may be gone when the answer comes.
    ToolStatus found = look_at_tools();
    (void)post_to_window(key, [found = std::move(found), opening](WindowState& window) {
      PrefsDraft* draft = draft_of(window);
      // An answer for a dialog that was closed, or closed and opened again, is dropped: if opening
      // 3 asked and the draft is now opening 4, the numbers differ.
      if (!draft || draft->opening != opening) return;
      const ToolStatus had = draft->tools;
      draft->tools = found;
      // look_at_tools leaves the hidden flags false, so the draft's own are put back over the
      // answer. Without this a dismissed suggestion would show again.
      draft->tools.everything_hidden = had.everything_hidden;
      draft->tools.powertoys_hidden = had.powertoys_hidden;
      draft->tools.everything_running = found.everything_running || had.everything_running;
      show_preferences(window);
    });
  });
  ui::PrefsState* ui = ui_of(w);
  // The search box and the message keep their text from the last opening, while the new draft has
  // both empty.
  ui->set_detail({});
  ui->set_message({});
  show_preferences(w);
  ui->set_shown_flag(true);
  command_states_changed(w);
}

// The one place that fills the page. Code that changes the draft calls it afterwards, except
// stage_preference_text, which updates only the Apply state.
void show_preferences(WindowState& w) {
  PrefsDraft* d = draft_of(w);
  if (!d) return;
  PrefsWindow& s = prefs_of(w);
  ui::PrefsState* ui = ui_of(w);
  const PrefValues in_force = pref_values_in_force();
  // Replaces the row-to-table mapping, so row numbers from before this fill may now mean other
  // preferences.
  d->shown = page_preferences(d->section, d->search);
  std::vector<ui::PrefRow> rows;
  for (const PrefRowData& r : pref_rows(d->shown, d->values, in_force, d->search, d->section))
    rows.push_back(ui_row(r));
  std::vector<ui::PrefSectionRow> sections;
  for (const PrefSectionData& r : pref_section_rows(d->search)) {
    ui::PrefSectionRow row;
    row.title = q(r.title);
    row.level = int(r.level);
    row.hit = r.hit;
    sections.push_back(std::move(row));
  }
  // Another page starts the list afresh; on the same page (a search typed,
  // an edit) the rows that stay keep their delegates, so a field keeps its
  // caret, and only the rows that come or go are made or dropped.
  if (s.rows && s.rows_section != d->section)
    s.rows->set_rows(std::move(rows));
  else if (s.rows)
    s.rows->update_rows(std::move(rows), [](const ui::PrefRow& a, const ui::PrefRow& b) { return a.label == b.label; });
  s.rows_section = d->section;
  // Any two section rows pass as the same row, so they are matched by position and not by title.
  if (s.sections) s.sections->update_rows(std::move(sections), [](const auto&, const auto&) { return true; });
  std::vector<ui::PrefSuggestion> suggestions;
  const PrefDef* use_everything = find_pref(kFindEverything.key);
  // A missing row or a value that isn't a boolean counts as on, so only a clear false in the draft
  // holds the index suggestion back. The working value is used, so unticking the row removes the
  // suggestion before any save.
  const nlohmann::json everything = use_everything ? pref_value(d->values, *use_everything) : nlohmann::json(true);
  for (const std::string& id :
       suggestion_ids(d->section, d->search, !everything.is_boolean() || everything.get<bool>(), d->tools)) {
    const SuggestionTexts t = suggestion_texts(id);
    ui::PrefSuggestion row;
    row.action = q(t.action);
    row.id = q(t.id);
    row.text = q(t.text);
    row.title = q(t.title);
    suggestions.push_back(std::move(row));
  }
  if (s.suggestions)
    s.suggestions->update_rows(std::move(suggestions),
                               [](const ui::PrefSuggestion& a, const ui::PrefSuggestion& b) { return a.id == b.id; });
  ui->set_section(int(d->section));
  ui->set_section_title(q(std::string(tr(pref_sections()[d->section].name))));
  ui->set_saved_flag(draft_differs(*d, in_force));
  ui->set_message(q(d->status));
}

void choose_preferences_section(WindowState& w, int section) {
  PrefsDraft* d = draft_of(w);
  if (!d || section < 0 || size_t(section) >= pref_sections().size()) return;
  d->section = uint32_t(section);
  show_preferences(w);
}

void preferences_search_changed(WindowState& w, const std::string& text) {
  PrefsDraft* d = draft_of(w);
  if (!d) return;
  d->search = text;
  // A search may move the dialog to another page, so the section is settled before the fill, which
  // reads both.
  d->section = page_for_search(d->section, text);
  show_preferences(w);
}

void set_preferences_search(WindowState& w, const std::string& text) {
  if (!draft_of(w)) return;
  ui_of(w)->set_detail(q(text));
  preferences_search_changed(w, text);
}

void stage_preference(WindowState& w, int row, const nlohmann::json& value) {
  PrefsDraft* d = draft_of(w);
  if (!d || !shown_row(*d, row)) return;
  stage(w, d->shown[size_t(row)], value);
}

void stage_preference_text(WindowState& w, int row, const std::string& text) {
  PrefsDraft* d = draft_of(w);
  if (!d) return;
  const PrefDef* p = shown_row(*d, row);
  if (!p || p->kind != PrefKind::Text) return;
  d->values.insert_or_assign(std::string(p->key), text);
  // The page isn't filled again, so the field keeps its caret; only Apply follows.
  ui_of(w)->set_saved_flag(draft_differs(*d, pref_values_in_force()));
}

void show_preference_choices(WindowState& w, int row, double x, double y) {
  PrefsDraft* d = draft_of(w);
  if (!d) return;
  const PrefDef* p = shown_row(*d, row);
  if (!p || p->kind != PrefKind::Choice) return;
  // The mark in the menu follows the working value, so a choice staged but not yet saved is the
  // one shown as current.
  const int current = int(pref_choice_index(pref_value(d->values, *p)).value_or(0));
  // The menu's actions capture this table index and not the row, because the rows may be filled
  // again between opening the menu and picking from it.
  const size_t index = d->shown[size_t(row)];
  std::vector<ActionRow> rows;
  std::vector<ui::MenuRow> menu = translated_choice_rows(p->choices, current);
  if (p->key == kUiLanguage.key) {
    for (size_t i = 0; i < menu.size(); ++i) menu[i].label = q(i18n::language_choice_label(int64_t(i)));
    // The Japanese and Chinese names in their own letters, as in the Language menu.
    if (menu.size() > 7) {
      menu[6].font = QStringLiteral("Noto Sans CJK JP");
      menu[7].font = QStringLiteral("Noto Sans CJK SC");
    }
  }
  for (size_t i = 0; i < menu.size(); ++i)
    rows.push_back({menu[i], [index, i](WindowState& window) { stage(window, index, uint64_t(i)); }});
  show_action_menu(w, std::move(rows), x, y);
}

void reset_preference(WindowState& w, int row) {
  PrefsDraft* d = draft_of(w);
  if (!d) return;
  const PrefDef* p = shown_row(*d, row);
  if (!p) return;
  const std::string label(tr(p->label));
  stage(w, d->shown[size_t(row)], pref_default_value(*p));
  // stage clears the status, so the message is set after it and the page filled a second time to
  // show it.
  if ((d = draft_of(w))) {
    d->status = i18n::fill_placeholders(tr("{0} is back to how it came. Apply or OK keeps it."), {label});
    show_preferences(w);
  }
}

void reset_preferences_page(WindowState& w) {
  PrefsDraft* d = draft_of(w);
  if (!d) return;
  // Only the page is passed, not the search, so rows the search hides are reset too. The values go
  // straight into the draft, with one preview and one fill at the end instead of one for each row.
  for (size_t i : page_reset_rows(d->section)) {
    const PrefDef& p = preferences()[i];
    d->values.insert_or_assign(std::string(p.key), pref_default_value(p));
  }
  d->status = i18n::fill_placeholders(tr("{0} is back to how it came. Apply or OK keeps it."),
                                      {std::string(tr(pref_sections()[d->section].name))});
  preview_theme(*d);
  show_preferences(w);
}

void reset_all_preferences(WindowState& w) {
  PrefsDraft* d = draft_of(w);
  if (!d) return;
  d->values = pref_default_values();
  // The look isn't among the preference rows, so replacing the values doesn't touch it. The flag
  // carries the request to the save, and Cancel drops it with the draft.
  d->look_reset = true;
  d->status = std::string(tr("Every option is back to how it came. Apply or OK keeps it."));
  preview_theme(*d);
  show_preferences(w);
}

void save_preferences(WindowState& w, int mode) {
  PrefsDraft* d = draft_of(w);
  if (!d) return;
  // Any mode other than 1 or 2 is a Cancel, not just 0.
  if (mode != 1 && mode != 2) {
    close_dialog(w);
    return;
  }
  // Rows are compared with start, so one edited and then set back isn't written: 1 to 2 is stored,
  // 1 to 2 to 1 is not.
  std::vector<std::pair<std::string, nlohmann::json>> changed;
  for (const PrefDef& p : preferences()) {
    const nlohmann::json v = pref_value(d->values, p);
    if (!same_pref_value(p, v, pref_value(d->start, p))) changed.emplace_back(std::string(p.key), stored_form(p, v));
  }
  if (!changed.empty()) {
    // On failure the dialog stays open with its draft whole. The return comes before the look
    // reset and the folder takeover, so neither happens without the stored values.
    if (auto saved = store::store_set_setting_values(store::ui_store(), changed); !saved) {
      d->status = i18n::fill_placeholders(tr("Couldn't save your preferences: {0}"), {saved.error().text()});
      show_preferences(w);
      return;
    }
  }
  // The stored forms go back into the draft, so a value that stored_form changed doesn't look
  // edited afterwards.
  for (auto& [key, value] : changed) d->values.insert_or_assign(key, value);
  // The look (accent, type size, rows, colours, font) goes back with the rest.
  if (std::exchange(d->look_reset, false)) run_command(w, cmd::kLookReset);
  // Folder opening follows a changed row; a takeover that fails leaves the
  // row at the real state and says why.
  for (auto& [key, value] : changed) {
    if (const PrefDef* p = find_pref(key); !p || p->effect != PrefEffect::FolderTakeover) continue;
    if (auto failed = shell::set_own_folder_takeover(value.is_boolean() && value.get<bool>())) {
      // The state is read again instead of assuming the opposite of what was asked, then put into
      // both the store and the draft, so the two agree.
      const bool real = shell::folders_open_here(shell::registry_root());
      (void)store::store_set_setting_bool(store::ui_store(), key, real);
      d->values.insert_or_assign(key, real);
      show_notice(w, NoticeKind::Error, std::string(tr("Folders still open in the other file manager")), *failed);
    }
  }
  // Comes after the takeover loop so that start includes any value corrected there; otherwise that
  // row would count as edited in the next save.
  d->start = d->values;
  // Needed before the next two calls: one reads single preferences, the other the values in force,
  // and both would otherwise pass on the old ones.
  reload_preferences();
  apply_saved_preferences();
  follow_save_elsewhere(w.window_key);
  // Another interface language offers its restart.
  if (std::ranges::any_of(changed, [](const auto& c) {
        const PrefDef* p = find_pref(c.first);
        return p && p->effect == PrefEffect::Language;
      }))
    run_command(w, cmd::kLanguageChanged);
  if (mode == 1) {
    close_dialog(w);
    return;
  }
  // The draft is looked up again because commands have run since it was last fetched; "Saved." is
  // shown only if the dialog is still open.
  if ((d = draft_of(w))) {
    d->status = std::string(tr("Saved."));
    show_preferences(w);
  }
}

void set_preferences_status(WindowState& w, const std::string& text) {
  if (PrefsDraft* d = draft_of(w)) d->status = text;
  show_preferences(w);
}

void run_preferences_suggestion(WindowState& w, const std::string& id) {
  PrefsDraft* d = draft_of(w);
  if (!d) return;
  if (id == "everything.start") {
    // The path comes from the worker's look at the tools, so there is nothing to start before that
    // has answered.
    if (!d->tools.everything_exe) return;
    if (auto started = shell::start_everything(*d->tools.everything_exe); !started) {
      set_preferences_status(w, i18n::fill_placeholders(tr("Couldn't use the index: {0}"),
                                                        {started.error().message()}));
      return;
    }
    // Set by hand, as the tools aren't looked at again in this opening. It makes suggestion_ids
    // leave the suggestion out of the next fill.
    d->tools.everything_running = true;
    set_preferences_status(w, std::string(tr("Find uses the index from the next search.")));
  }
}

void dismiss_preferences_suggestion(WindowState& w, const std::string& id) {
  PrefsDraft* d = draft_of(w);
  if (!d) return;
  // A failed write is dropped: the suggestion stays away for this opening.
  (void)store::store_set_setting_bool(store::ui_store(), suggestion_setting(id), true);
  // "everything.start" gives the name "everything" and the setting "suggest.everything.hidden".
  // The draft's flag is set as well, because the stored one is read only when the dialog opens.
  if (suggestion_name(id) == "everything")
    d->tools.everything_hidden = true;
  else
    d->tools.powertoys_hidden = true;
  set_preferences_status(w, std::string(tr("Orvanel won't suggest it again.")));
}

// Runs for each window and needs its face to exist, since the models and the signal connections
// hang on it.
void wire_preferences(WindowState& w) {
  PrefsWindow& s = prefs_of(w);
  ui::PrefsState* ui = ui_of(w);
  s.rows = new ui::RecordListModel<ui::PrefRow>(w.face);
  s.sections = new ui::RecordListModel<ui::PrefSectionRow>(w.face);
  s.suggestions = new ui::RecordListModel<ui::PrefSuggestion>(w.face);
  ui->set_rows(s.rows);
  ui->set_sections(s.sections);
  ui->set_suggestions(s.suggestions);
  // A window that closes with its dialog open drops the working copy, and
  // the others show the stored theme again.
  w.listeners.closing.push_back([](WindowState& window) {
    PrefsWindow& p = prefs_of(window);
    // A window without an open dialog has no preview to undo, so the other windows' themes are
    // left alone.
    if (!p.draft) return;
    p.draft.reset();
    stored_theme_everywhere(window.window_key);
  });

  add_command(w, cmd::kPrefs, [](WindowState& window, const CommandCall&) { open_preferences(window); });
  on(w, ui, &ui::PrefsState::save, save_preferences);
  on(w, w.face, &ui::MainWindow::explorer_replace_toggled, toggle_folder_takeover);
  on(w, ui, &ui::PrefsState::refresh, choose_preferences_section);
  on(w, ui, &ui::PrefsState::search_changed,
     [](WindowState& window, const QString& text) { preferences_search_changed(window, text.toStdString()); });
  on(w, ui, &ui::PrefsState::edit, [](WindowState& window, int row, const QString& text) {
    stage_preference_text(window, row, text.toStdString());
  });
  on(w, ui, &ui::PrefsState::toggle,
     [](WindowState& window, int row, bool on) { stage_preference(window, row, nlohmann::json(on)); });
  on(w, ui, &ui::PrefsState::choices_menu, show_preference_choices);
  on(w, ui, &ui::PrefsState::reset_one, reset_preference);
  on(w, ui, &ui::PrefsState::reset_page, reset_preferences_page);
  on(w, ui, &ui::PrefsState::reset_all, reset_all_preferences);
  // back_up_settings and restore_settings are handed set_preferences_status as their way to put a
  // message on the page; it drops the text when the dialog is closed.
  on(w, ui, &ui::PrefsState::backup, [](WindowState& window) { back_up_settings(window, set_preferences_status); });
  on(w, ui, &ui::PrefsState::restore, [](WindowState& window) { restore_settings(window, set_preferences_status); });
  on(w, ui, &ui::PrefsState::suggestion_action,
     [](WindowState& window, const QString& id) { run_preferences_suggestion(window, id.toStdString()); });
  on(w, ui, &ui::PrefsState::suggestion_dismiss,
     [](WindowState& window, const QString& id) { dismiss_preferences_suggestion(window, id.toStdString()); });

  // Wiring runs for each window, but the demo scene is added once for the whole process.
  static bool scenes = false;
  if (!scenes) {
    scenes = true;
    // --demo prefs: Preferences with "zip" in its search.
    add_demo_scene("prefs", [](WindowState& window) {
      open_preferences(window);
      set_preferences_search(window, "zip");
    });
  }
}

}  // namespace orv::app
