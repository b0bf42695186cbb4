/*
 * Turns a window's arrangement into a named style and gives styles to windows. window_style reads
 * the window into a record, and apply_window_style goes the other way, comparing the record with
 * the window and switching what differs. The built-in styles are made anew on each call, while the
 * user's come from one stored list that is written back whole after a save or a delete. The view
 * and the toolbars are optional in a style, and when unset they leave the window's own as they
 * are.
 */
#include "app/styles/window_styles.h"

#include <algorithm>

#include "app/base/command_ids.h"
#include "app/base/customization.h"
#include "app/base/customize_edits.h"
#include "app/base/qt_text.h"
#include "app/base/settings.h"
#include "app/display/display_commands.h"
#include "app/display/display_format.h"
#include "app/window/commands.h"
#include "app/window/window_commands.h"
#include "app/window/popup_menu.h"
#include "app/window/prompt.h"
#include "app/window/snapshot.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

constexpr std::string_view kStylesKey = "styles";

// Doesn't set toolbars, so applying a built-in style leaves the user's toolbars alone. The name
// comes in as the untranslated text and is translated here, at the time of the call.
records::Style builtin(std::string_view name, bool dual, bool vertical, bool tree, bool preview,
                       std::optional<core::ViewMode> view) {
  records::Style s;
  s.name = std::string(i18n::tr(name));
  s.dual = dual;
  s.vertical = vertical;
  s.tree = tree;
  s.preview = preview;
  s.view = view;
  return s;
}

bool preview_shown(WindowState& w) { return w.globals->preview_state()->shown(); }

// Works on the list as stored when the row is picked, so a style saved while the menu was open
// isn't lost by writing back an older list.
void delete_style(WindowState& w, const std::string& name) {
  std::vector<records::Style> styles = stored_styles();
  remove_style_by_name(styles, name);
  if (auto saved = set_setting_styles(kStylesKey, styles); !saved)
    show_notice(w, NoticeKind::Error, i18n::fill_placeholders(i18n::tr("Couldn't save it: {0}"), {saved.error().text()}),
                {});
}

void show_delete_styles_menu(WindowState& w, double x, double y) {
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const records::Style& s : stored_styles()) {
    ui::MenuRow r = labelled_row(i18n::fill_placeholders(i18n::tr("Delete {0}"), {s.name}));
    r.danger = true;
    rows.push_back(std::move(r));
    actions.push_back([name = s.name](WindowState& win) { delete_style(win, name); });
  }
  if (!rows.empty())
    show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, 0);
}

}  // namespace

std::vector<records::Style> builtin_styles() {
  using core::ViewMode;
  // The flags stand for dual, vertical, tree and preview, in that order: true, true, true, false
  // is two stacked displays with the tree and no preview. A view of std::nullopt keeps the view
  // modes the window has.
  return {builtin(ORV_N("One display and the tree"), false, false, true, false, ViewMode::Details),
          builtin(ORV_N("Two side by side"), true, false, false, false, ViewMode::Details),
          builtin(ORV_N("Two stacked, with the tree"), true, true, true, false, ViewMode::Details),
          builtin(ORV_N("Just the files"), false, false, false, false, std::nullopt),
          builtin(ORV_N("Pictures and a preview"), false, false, true, true, ViewMode::Thumbnails),
          builtin(ORV_N("Reading with a preview"), false, false, true, true, ViewMode::Details)};
}

bool same_saved_name(std::string_view a, std::string_view b) {
  // " Work" and "work" are one name, but "École" and "école" are two, since letters outside ASCII
  // aren't folded.
  return core::equals_ignore_ascii_case(core::trim_white(a), core::trim_white(b));
}

std::vector<records::Style> stored_styles() { return get_setting_styles(kStylesKey).value_or(std::vector<records::Style>{}); }

std::optional<records::Style> find_style(std::string_view name) {
  // The user's own first: a style saved under a name that a built-in one has
  // in another language (or in this one, by an older copy) is what they meant.
  for (const records::Style& s : stored_styles())
    if (same_saved_name(s.name, name)) return s;
  for (const records::Style& s : builtin_styles())
    if (same_saved_name(s.name, name)) return s;
  return std::nullopt;
}

void apply_window_style(WindowState& w, const records::Style& style) {
  // The window's switches are toggles, so each is used just where window and style differ; an
  // unconditional call would undo a match. With two displays and a style for one, (2 > 1) != false
  // holds and the second pane is toggled.
  if ((w.displays.size() > 1) != style.dual) toggle_second_pane(w);
  // Applied for a style with one display too, so such a style also settles how a second display
  // would be arranged later.
  if (w.vertical != style.vertical) toggle_vertical(w);
  if (w.tree_shown != style.tree) toggle_tree(w);
  if (preview_shown(w) != style.preview) run_command(w, cmd::kPreview);
  // Comes after the second pane's switch, so the loop runs over the displays the window has by
  // then.
  if (style.view)
    for (size_t d = 0; d < w.displays.size(); ++d) set_display_view_mode(w, d, *style.view);
  // An unset list and an empty one differ: unset skips this block, while empty matches no bar and
  // hides them all. With bar A shown, bar B hidden and a style that names B, A is hidden, B is
  // shown and changed becomes true. An id that matches no bar has no effect.
  if (style.toolbars) {
    records::Config config = stored_customization();
    bool changed = false;
    for (records::Toolbar& bar : config.toolbars) {
      const bool shown = std::find(style.toolbars->begin(), style.toolbars->end(), bar.id) != style.toolbars->end();
      if (bar.shown != shown) bar.shown = shown, changed = true;
    }
    // Skips the write when the toolbars already match. A failed save shows a notice but leaves the
    // switches made above in place.
    if (changed)
      if (auto saved = save_customization(std::move(config)); !saved)
        show_notice(w, NoticeKind::Error,
                    i18n::fill_placeholders(i18n::tr("Couldn't save your customization: {0}"), {saved.error()}), "");
  }
  // Done last, once for all the switches above, so that command states and the saved session
  // follow the finished arrangement.
  command_states_changed(w);
  save_session(w);
}

records::Style window_style(WindowState& w, const std::string& name) {
  records::Style s;
  s.name = name;
  s.dual = w.displays.size() > 1;
  s.vertical = w.vertical;
  s.tree = w.tree_shown;
  s.preview = preview_shown(w);
  // One view stands for the whole window, that of the active display's active tab. With Details on
  // the left and Thumbnails in the active right display, the style stores Thumbnails, and applying
  // it sets both displays to Thumbnails.
  s.view = display_active_tab(w, w.active_display)->format.view;
  std::vector<std::string> bars;
  for (const records::Toolbar& bar : customize_config().toolbars)
    if (bar.shown) bars.push_back(bar.id);
  // Set even when no bar is shown, because the empty list records that all were hidden.
  s.toolbars = std::move(bars);
  return s;
}

std::optional<std::string> refuse_style_name(std::string_view typed) {
  const std::string_view name = core::trim_white(typed);
  if (name.empty()) return std::string(i18n::tr("Type a name for the style."));
  // Checks the built-in names in the UI's current language. The user's own names pass, since
  // saving under one of them replaces that style.
  for (const records::Style& s : builtin_styles())
    if (same_saved_name(s.name, name)) return std::string(i18n::tr("A style that comes with Orvanel has that name."));
  return std::nullopt;
}

void prompt_save_style(WindowState& w) {
  WindowPrompt p;
  p.title = i18n::tr("Save this window's style");
  p.label = i18n::tr("A name for it. It keeps the displays, the tree, the preview, the view and the toolbars, not the folders.");
  p.ok_text = i18n::tr("Save it");
  open_window_prompt(w, p, [](WindowState& win, const std::string& typed, bool) -> PromptResult {
    if (auto refused = refuse_style_name(typed)) return refused;
    const std::string name(core::trim_white(typed));
    std::vector<records::Style> styles = stored_styles();
    // Must come before the insert, or it would remove the new style as well. With Work and Home
    // stored, saving "home" gives home, Work: unlike a layout saved again, the style takes the new
    // spelling and moves to the front.
    std::erase_if(styles, [&](const records::Style& s) { return same_saved_name(s.name, name); });
    styles.insert(styles.begin(), window_style(win, name));
    if (auto saved = set_setting_styles(kStylesKey, styles); !saved)
      return i18n::fill_placeholders(i18n::tr("Couldn't save it: {0}"), {saved.error().text()});
    show_notice(win, NoticeKind::Success, i18n::fill_placeholders(i18n::tr("Saved the style {0}"), {name}),
                std::string(i18n::tr("It's at the top of the Styles menu.")));
    return std::nullopt;
  });
}

void show_styles_menu(WindowState& w, double x, double y) {
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  const std::vector<records::Style> stored = stored_styles();
  std::vector<records::Style> offered = builtin_styles();
  offered.insert(offered.end(), stored.begin(), stored.end());
  for (const records::Style& s : offered) {
    rows.push_back(labelled_row(s.name));
    // Copies the whole style, so the row applies what the menu offered without looking the name up
    // again.
    actions.push_back([s](WindowState& win) { apply_window_style(win, s); });
  }
  rows.push_back(separator_menu_row());
  actions.emplace_back();
  rows.push_back(labelled_row(i18n::tr("Save this window's style…")));
  actions.push_back([](WindowState& win) { prompt_save_style(win); });
  // Tests the stored styles, not the offered ones, because the built-in ones can't be deleted.
  if (!stored.empty()) {
    ui::MenuRow del = labelled_row(i18n::tr("Delete one of yours…"));
    del.submenu = true;
    rows.push_back(std::move(del));
    actions.push_back([x, y](WindowState& win) { show_delete_styles_menu(win, x, y); });
  }
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, 0);
}

void wire_window_styles(WindowState& w) {
  add_command(w, cmd::kStyles, [](WindowState& win, const CommandCall& call) { show_styles_menu(win, call.x, call.y); });
  add_demo_scene("styles-menu", [](WindowState& win) { show_styles_menu(win, 240, 120); });
}

}  // namespace orv::app
