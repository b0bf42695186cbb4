/*
 * Edits the look (colours, font, scale, density), the theme mode and the saved themes. A change to
 * the look alters a copy of stored_look() and goes through store_look(), which saves it, applies
 * it to the open windows and refills the open Look pages; the mode has its own path in
 * set_theme_mode_everywhere(). If a look or theme list can't be written, it is held in memory for
 * the whole program and read before the store until a later write succeeds. The status text
 * doubles as a result: callers take an empty one after storing to mean that it worked.
 */
#include "app/customize/look_page.h"

#include "app/base/command_ids.h"
#include "app/tab/column_fit.h"

#include <QFont>
#include <QPointer>

#include "app/base/looks.h"
#include "app/base/prefs.h"
#include "app/base/qt_text.h"
#include "app/base/settings.h"
#include "app/window/command_menus.h"
#include "app/window/commands.h"
#include "app/window/prompt.h"
#include "app/window/title.h"
#include "app/window/window_list.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/dialogs.h"
#include "sys/desktop_apps.h"
#include "sys/fs_file.h"
#include "sys/paths.h"
#include "ui/color_scheme.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "ui/theme.h"

namespace orv::app {
namespace {

using i18n::tr;

// The largest file read as a theme.
constexpr size_t kMaxThemeFileBytes = size_t(1) << 20;

// The themes are filled at every refill, the accents once at wiring.
struct LookWindow {
  QPointer<ui::RecordListModel<ui::CustomizeRow>> themes;
  QPointer<ui::RecordListModel<ui::AccentChoice>> accents;
};

LookWindow& state_of(WindowState& w) { return w.state_slots.get<LookWindow>(); }
ui::CustomizeState* ui_of(WindowState& w) { return w.globals->customize_state(); }

// The empty name stands for the desktop's own font and is the standard choice.
constexpr std::string_view kFonts[] = {"", "Segoe UI", "Arial", "Calibri", "Verdana", "Tahoma", "Bahnschrift",
                                       "Cascadia Code"};

// What a failed write left for the run, in place of the store's.
std::optional<records::Look>& run_look() {
  static std::optional<records::Look> look;
  return look;
}
std::optional<std::vector<records::NamedTheme>>& run_themes() {
  static std::optional<std::vector<records::NamedTheme>> themes;
  return themes;
}

records::Look stored_look() {
  // The unsaved look comes first, as the store still has the one before it. Without either, a
  // default Look is the standard.
  if (run_look()) return *run_look();
  return get_setting_look("look").value_or(records::Look{});
}
std::vector<records::NamedTheme> saved_themes() {
  if (run_themes()) return *run_themes();
  return get_setting_themes("themes").value_or(std::vector<records::NamedTheme>{});
}
// Limited to 2 before the value is narrowed to int, so a stored 7 reads as 2 and a huge number
// can't turn negative.
int stored_mode() { return int(std::min<uint64_t>(pref(kThemeMode), 2)); }

void say(WindowState& w, const std::string& text) { ui_of(w)->set_look_status(q(text)); }

// Leaves the status alone on success, so whoever wants to tell success from an old message has to
// clear it first.
bool stored_or_said(WindowState& w, const SettingStatus& status) {
  if (status) return true;
  say(w, i18n::fill_placeholders(tr("Couldn't save the look: {0}"), {status.error().text()}));
  return false;
}

// Every window whose band shows the Look page shows it anew.
void refill_open_pages() {
  for (const WindowRef& w : all_windows())
    if (w->face && ui_of(*w)->open() && ui_of(*w)->page() == 4) show_look_editor(*w);
}

// The theme takes the look first, because the font and size that the columns are fitted to are
// then read from it.
void apply_look_to(WindowState& w, const records::Look& look) {
  ui::Theme* theme = w.globals->theme();
  ui::apply_look(*theme, ui_look(look), QString::fromUtf8(std::string(i18n::current_language())));
  // Columns added from now on fit the look's font.
  fit_columns_to_list_font(theme->text_font(), theme->scaled_14());
}

// Stores the look (a failed write is said; the look still applies for the run),
// applies it everywhere, clears the status and refills the pages.
void store_look(WindowState& w, const records::Look& look) {
  // Cleared before anything is saved, so that apply_selected_theme() can read an empty status as
  // success.
  ui_of(w)->set_look_status({});
  const SettingStatus saved = save_look(look);
  // Has to come before the refill, which reads stored_look(). A successful write also empties the
  // copy, and the store counts again.
  run_look() = saved ? std::nullopt : std::optional<records::Look>(look);
  for (const WindowRef& other : all_windows())
    if (other->face) apply_look_to(*other, look);
  refill_open_pages();
  (void)stored_or_said(w, saved);
}

// The mode is the user's choice and `dark` what it comes to now. The face and the theme each keep
// the dark flag, so both are set here together, and the backdrop follows.
void set_window_mode(WindowState& w, int mode) {
  const bool dark = ui::dark_for_theme_mode(mode);
  w.face->set_theme_mode(mode);
  w.face->set_dark(dark);
  w.globals->theme()->set_dark(dark);
  apply_backdrop(w, dark, false);
}

void store_themes(WindowState& w, const std::vector<records::NamedTheme>& themes) {
  const SettingStatus saved = set_setting_themes("themes", themes);
  // The same rule as for the look: a failed write keeps the list for the run. Unlike store_look(),
  // this doesn't clear the status.
  run_themes() = saved ? std::nullopt : std::optional<std::vector<records::NamedTheme>>(themes);
  refill_open_pages();
  (void)stored_or_said(w, saved);
}

void ask_theme_name(WindowState& w) {
  WindowPrompt p;
  p.title = tr("Save as a theme");
  p.label = tr("A name for the look as it is now (light or dark too).");
  p.ok_text = tr("Save");
  open_window_prompt(w, p, [](WindowState& window, const std::string& text, bool) {
    return save_theme_as(window, text);
  });
}

void show_font_menu(WindowState& w, double x, double y) {
  const std::string chosen = stored_look().font;
  std::vector<ActionRow> rows;
  for (std::string_view font : kFonts) {
    ActionRow r;
    r.row.label = q(font.empty() ? std::string(tr("The desktop's font (the standard)")) : std::string(font));
    // A font outside the list, such as one taken from an imported theme, leaves every row
    // unticked.
    r.row.checked = font == chosen;
    r.action = [f = std::string(font)](WindowState& window) { set_look_font(window, f); };
    rows.push_back(std::move(r));
  }
  show_action_menu(w, std::move(rows), x, y);
}

std::optional<records::NamedTheme> selected_theme(WindowState& w) {
  // Saved themes come first in the rows and built-in ones after them, so the row is only right
  // against the list last shown.
  return theme_of_row(saved_themes(), ui_of(w)->theme_selected());
}

void export_theme(WindowState& w) {
  const auto theme = selected_theme(w);
  if (!theme) return;
  // Without a path from the dialog nothing is written and no message is shown.
  auto path = shell::pick_save_path(w.native_window, tr("Export a theme"), theme_file_name(theme->name), tr("Themes"),
                                    "json");
  if (path) export_selected_theme_to(w, *path);
}

void import_theme(WindowState& w) {
  auto path = shell::pick_open_path(w.native_window, tr("Import a theme"), tr("Themes"), "json");
  if (path) import_theme_from(w, *path);
}

// The fallback families of Japanese and Simplified Chinese are the desktop's
// CJK faces of those languages, so Han characters take their regional forms.
void add_language_font_substitutions() {
  // QFont's substitution table is shared by the whole program, so the first window wired fills it
  // and later ones return at once.
  static bool added = false;
  if (added) return;
  added = true;
  QFont::insertSubstitution(QStringLiteral("Yu Gothic UI"), QStringLiteral("Noto Sans CJK JP"));
  QFont::insertSubstitution(QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Noto Sans CJK SC"));
}

}  // namespace

// Leaves the status text alone, so a message survives the refill that follows a change.
void show_look_editor(WindowState& w) {
  ui::CustomizeState* ui = ui_of(w);
  std::vector<ui::CustomizeRow> rows;
  for (const ListRow& r : theme_rows(saved_themes())) {
    ui::CustomizeRow row;
    row.label = q(r.label);
    row.detail = q(r.detail);
    row.kind = r.kind;
    row.icon = r.icon;
    rows.push_back(std::move(row));
  }
  if (LookWindow& s = state_of(w); s.themes) s.themes->set_rows(std::move(rows));
  const records::Look look = stored_look();
  ui->set_look_theme_mode(stored_mode());
  ui->set_look_accent_text(q(look.accent));
  ui->set_look_background_text(q(look.bg));
  ui->set_look_surface_text(q(look.surface));
  ui->set_look_font(q(look.font));
  ui->set_look_scale(look.scale);
  ui->set_look_density(look.density);
}

void apply_selected_theme(WindowState& w) {
  ui::CustomizeState* ui = ui_of(w);
  const auto theme = selected_theme(w);
  if (!theme) return;
  // Starts from the present look, so whatever isn't taken stays. With only the colours ticked, the
  // theme's accent, background and surface come over and the font, scale and density remain.
  records::Look look = stored_look();
  if (ui->look_take_colours()) {
    look.accent = theme->look.accent;
    look.bg = theme->look.bg;
    look.surface = theme->look.surface;
  }
  if (ui->look_take_type()) {
    look.font = theme->look.font;
    look.scale = theme->look.scale;
    look.density = theme->look.density;
  }
  store_look(w, look);
  // Read before the mode is set, while the status can only hold what store_look() left.
  const bool stored = ui->look_status().isEmpty();
  if (ui->look_take_mode()) set_theme_mode_everywhere(w, int(theme->mode));
  // "Applied" is said only if neither the look nor the mode reported a failed write; otherwise it
  // would cover the error.
  if (stored && ui->look_status().isEmpty())
    say(w, i18n::fill_placeholders(tr("{0} applied."), {theme->name}));
}

// The standard look is the standard mode too: the look's colours, type and the theme mode as a new start has them.
void reset_look(WindowState& w) {
  store_look(w, records::Look{});
  // The standard mode comes from the preference table, so it follows a change there; 0 is used if
  // the table has no such entry.
  const PrefDef* theme = find_pref(kThemeMode.key);
  set_theme_mode_everywhere(w, theme ? int(theme->default_choice) : 0);
}

void set_theme_mode_everywhere(WindowState& w, int mode) {
  mode = std::clamp(mode, 0, 2);
  const SettingStatus saved = save_theme_mode(uint64_t(mode));
  // The cached preferences are read anew before the pages are refilled, since stored_mode() takes
  // the mode from them.
  reload_preferences();
  for (const WindowRef& other : all_windows())
    if (other->face) set_window_mode(*other, mode);
  refill_open_pages();
  // The mode applies for the run even when it couldn't be stored.
  if (!saved) {
    // The reload above couldn't pick up a mode that was never written, and the refill showed what
    // it found. So the mode is put into the preferences by hand, and the open pages are given it
    // directly.
    set_pref(kThemeMode, uint64_t(mode));
    for (const WindowRef& other : all_windows())
      if (other->face && ui_of(*other)->open()) ui_of(*other)->set_look_theme_mode(mode);
    (void)stored_or_said(w, saved);
  }
}

void check_look_colours(WindowState& w) {
  ui::CustomizeState* ui = ui_of(w);
  const auto accent = normalize_colour(ui->look_accent_text().toStdString());
  const auto bg = normalize_colour(ui->look_background_text().toStdString());
  const auto surface = normalize_colour(ui->look_surface_text().toStdString());
  // One bad colour stops all three, so the look never takes half of an edit.
  if (!accent || !bg || !surface) {
    say(w, std::string(tr("A colour is six hex digits, such as #9a4f00.")));
    return;
  }
  records::Look look = stored_look();
  look.accent = *accent;
  look.bg = *bg;
  look.surface = *surface;
  store_look(w, look);
}

void set_look_accent(WindowState& w, const std::string& hex) {
  records::Look look = stored_look();
  // Stored as given, without normalize_colour(), so the caller has to pass a finished colour such
  // as those of accent_choices().
  look.accent = hex;
  store_look(w, look);
}

void set_look_scale(WindowState& w, int percent) {
  records::Look look = stored_look();
  // Limited before it is narrowed to 16 bits: 300 becomes 140, and -5 becomes 80 instead of
  // wrapping to a large number.
  look.scale = uint16_t(std::clamp(percent, 80, 140));
  store_look(w, look);
}

void set_look_density(WindowState& w, int density) {
  records::Look look = stored_look();
  // Densities run from 0 to 2; a number outside goes to the nearer end.
  look.density = uint8_t(std::clamp(density, 0, 2));
  store_look(w, look);
}

void set_look_font(WindowState& w, const std::string& font) {
  records::Look look = stored_look();
  look.font = font;
  store_look(w, look);
}

void delete_selected_theme(WindowState& w) {
  ui::CustomizeState* ui = ui_of(w);
  std::vector<records::NamedTheme> themes = saved_themes();
  const int row = ui->theme_selected();
  if (row < 0) return;
  // Built-in themes are listed after the saved ones and can't be deleted. With three saved themes,
  // rows 0 to 2 can go and row 3 is the first built-in.
  if (size_t(row) >= themes.size()) {
    say(w, std::string(tr("Themes that come with Orvanel stay.")));
    return;
  }
  themes.erase(themes.begin() + row);
  // The next theme moves up into the erased row, so keeping the number would select a theme nobody
  // chose.
  ui->set_theme_selected(-1);
  store_themes(w, themes);
}

std::optional<std::string> save_theme_as(WindowState& w, const std::string& name) {
  const std::string text = std::string(core::trim_white(name));
  if (text.empty()) return std::string(tr("Type a name for the theme."));
  // A saved theme may not share a built-in's name, as the list would show two alike.
  if (is_builtin_theme_name(text)) return std::string(tr("That's the name of a theme that comes with Orvanel."));
  std::vector<records::NamedTheme> themes = saved_themes();
  // Saving under a name already in use replaces that theme, whatever its case: "Dusk" takes the
  // place of "dusk" and goes to the end of the list.
  drop_theme_any_case(themes, text);
  themes.push_back({text, uint64_t(stored_mode()), stored_look()});
  store_themes(w, themes);
  return std::nullopt;
}

void export_selected_theme_to(WindowState& w, const std::string& path) {
  const auto theme = selected_theme(w);
  if (!theme) return;
  auto host = sys::to_host(path);
  // A path that can't be converted becomes a failed status of the same type, so one message below
  // covers it and a failed write.
  const auto written = host ? sys::write_file_atomically(*host, theme_file_text(*theme), 0644)
                            : sys::Status(std::unexpected(host.error()));
  if (!written) {
    say(w, i18n::fill_placeholders(tr("Couldn't export: {0}"), {written.error().message()}));
    return;
  }
  say(w, i18n::fill_placeholders(tr("Exported {0} to {1}"), {theme->name, core::path_leaf_name(path)}));
}

void import_theme_from(WindowState& w, const std::string& path) {
  const std::string leaf = core::path_leaf_name(path);
  // Read without waiting on it: a FIFO or a device is no theme file.
  const std::string bytes = sys::read_chosen_file(path, kMaxThemeFileBytes).value_or(std::string());
  // A failed read arrives here as empty text and goes through the same check as a file's content;
  // it has no message of its own.
  auto theme = read_theme_file(bytes);
  if (!theme) {
    say(w, i18n::fill_placeholders(tr("{0} isn't a theme file"), {leaf}));
    return;
  }
  // Renamed before the lookup for an equal name, so importing the same file again replaces the
  // earlier import.
  if (is_builtin_theme_name(theme->name)) theme->name += std::string(tr(" (imported)"));
  std::vector<records::NamedTheme> themes = saved_themes();
  drop_theme_any_case(themes, theme->name);
  themes.push_back(*theme);
  // store_themes() doesn't clear the status, and an old message left here would pass for a failure
  // and hide the success text below.
  ui_of(w)->set_look_status({});
  store_themes(w, themes);
  if (ui_of(w)->look_status().isEmpty())
    say(w, i18n::fill_placeholders(tr("Imported {0}: choose it and Apply"), {theme->name}));
}

void wire_look_page(WindowState& w) {
  LookWindow& s = state_of(w);
  ui::CustomizeState* ui = ui_of(w);
  s.themes = new ui::RecordListModel<ui::CustomizeRow>(w.face);
  s.accents = new ui::RecordListModel<ui::AccentChoice>(w.face);
  std::vector<ui::AccentChoice> accents;
  for (const Accent& a : accent_choices()) {
    ui::AccentChoice c;
    c.hex = q(a.hex);
    c.name = q(a.name);
    // Made from c.hex, so that has to be filled first.
    c.colour = QColor(c.hex);
    accents.push_back(std::move(c));
  }
  s.accents->set_rows(std::move(accents));
  ui->set_themes(s.themes);
  ui->set_accent_choices(s.accents);
  add_language_font_substitutions();
  // store_look() reaches only the windows that exist at that moment, so a new window has to take
  // the present look here.
  apply_look_to(w, stored_look());
  on(w, ui, &ui::CustomizeState::look_apply, apply_selected_theme);
  on(w, ui, &ui::CustomizeState::look_reset, reset_look);
  on(w, ui, &ui::CustomizeState::theme_mode_set, set_theme_mode_everywhere);
  on(w, ui, &ui::CustomizeState::look_colours_edited, check_look_colours);
  // The markup passes a QString and set_look_accent() takes a std::string, hence the small
  // wrapper.
  on(w, ui, &ui::CustomizeState::look_accent_chosen,
     [](WindowState& window, const QString& hex) { set_look_accent(window, hex.toStdString()); });
  on(w, ui, &ui::CustomizeState::look_scale_chosen, set_look_scale);
  on(w, ui, &ui::CustomizeState::look_density_chosen, set_look_density);
  on(w, ui, &ui::CustomizeState::menu_look_font, show_font_menu);
  // Action 0 asks for a name to save the look under and 1 deletes the selected theme; other
  // numbers do nothing.
  on(w, ui, &ui::CustomizeState::themes_changed, [](WindowState& window, int action) {
    if (action == 0)
      ask_theme_name(window);
    else if (action == 1)
      delete_selected_theme(window);
  });
  on(w, ui, &ui::CustomizeState::theme_export, export_theme);
  on(w, ui, &ui::CustomizeState::theme_import, import_theme);
  // Preferences' "Reset everything", once kept, puts the standard look back.
  add_command(w, cmd::kLookReset, [](WindowState& window, const CommandCall&) { reset_look(window); });
}

}  // namespace orv::app
