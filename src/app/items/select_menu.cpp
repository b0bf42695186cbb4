/*
 * Builds the menu of ways to select entries in a display and carries out its choices. Most rows
 * change the active tab's selection and then call finish_pattern_selection, which brings the
 * status, the rows and the command states in line with it. The pattern row takes a detour through
 * a prompt, whose text select_pattern_answer turns into filters. Actions hold the display's index,
 * not its tab, and look the tab up when they run.
 */
#include "app/items/select_menu.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "app/base/command_ids.h"
#include "app/window/display_rows.h"
#include "app/window/popup_menu.h"
#include "app/window/prompt.h"
#include "app/tab/selection.h"
#include "app/tab/status.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "core/filter.h"
#include "core/path.h"
#include "core/text_split.h"
#include "i18n/translate.h"
#include "ui/records_gen.h"

namespace orv::app {
namespace {

using i18n::translate;

// Rows 4 to 6: the display's names against the other display's.
void select_by_other(WindowState& w, size_t display, int mode) {
  // The other display is found as 1 - display, which works for 0 and 1 alone; a larger index would
  // wrap around. Modes 0, 1 and 2 stand for also there, not there and newer than there.
  if (w.displays.size() < 2 || display > 1) return;
  const NameDates other = tab_name_dates(*display_active_tab(w, 1 - display));
  tab_select_by_other_folder(*display_active_tab(w, display), other, mode);
  finish_pattern_selection(w, display);
}

}  // namespace

// To be called after the selection has changed, since all it refreshes is derived from it. The
// notice depends on what is selected now, so it also appears when a pattern has unselected the
// last entry.
void finish_pattern_selection(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  tab_update_status(*tab);
  refresh_display(w, display);
  command_states_changed(w);
  const auto& s = tab->selection.selected;
  if (std::find(s.begin(), s.end(), true) == s.end())
    show_notice(w, NoticeKind::Info, translate("", "Nothing matched"), translate("", "Nothing is selected."));
}

std::optional<std::string> select_pattern_answer(WindowState& w, size_t display, const std::string& text) {
  std::string select, unselect;
  const auto [unselecting, selecting] = core::split_select_patterns(text);
  for (const std::string& pattern : unselecting) {
    // The leading dashes are the mark for unselecting, not part of the name: "-*.tmp" and "--old"
    // become "*.tmp;old". A pattern of nothing but dashes becomes empty.
    const size_t start = pattern.find_first_not_of('-');
    unselect += (unselect.empty() ? "" : ";") + (start == std::string::npos ? std::string() : pattern.substr(start));
  }
  for (const std::string& pattern : selecting) select += (select.empty() ? "" : ";") + pattern;
  const std::optional<core::NameFilter> include = core::plain_name_filter(select);
  const std::optional<core::NameFilter> exclude = core::plain_name_filter(unselect);
  // One filter is enough, so a text that only unselects is accepted. The returned text tells the
  // user what is missing; nullopt means the answer was taken.
  if (!include && !exclude) return translate("", "Type a pattern, such as *.jpg.");
  // The display may have gone while the prompt was open.
  if (display >= w.displays.size()) return std::nullopt;
  tab_select_by_pattern(*display_active_tab(w, display), include, exclude);
  finish_pattern_selection(w, display);
  return std::nullopt;
}

void prompt_select_pattern(WindowState& w, size_t display) {
  WindowPrompt p;
  p.title = translate("", "Select by pattern");
  p.label = translate("",
                      "Names to select, such as *.jpg; IMG_2026*. Text without * or ? matches anywhere in a name. "
                      "Put - in front of a pattern to unselect what it matches.");
  p.ok_text = translate("", "Select");
  open_window_prompt(w, p, [display](WindowState& window, const std::string& text, bool) -> PromptResult {
    return select_pattern_answer(window, display, text);
  });
}

void show_select_menu(WindowState& w, size_t display, double x, double y) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  const bool any_selected =
      std::find(tab->selection.selected.begin(), tab->selection.selected.end(), true) != tab->selection.selected.end();
  const bool two = w.displays.size() > 1;
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  // Adds to both lists at once, because a row and its action belong together by index. A disabled
  // row gets an empty action, so it has nothing to run.
  auto add = [&](const std::string& label, bool enabled, MenuAction action) {
    ui::MenuRow r;
    r.label = QString::fromStdString(label);
    r.disabled = !enabled;
    rows.push_back(r);
    actions.push_back(enabled ? std::move(action) : MenuAction{});
  };
  auto separator = [&] {
    ui::MenuRow r;
    r.separator = true;
    rows.push_back(r);
    // Separators take up a place among the actions as well; without it every action after one
    // would belong to the wrong row.
    actions.emplace_back();
  };
  add(translate("", "With a pattern…"), true, [display](WindowState& window) { prompt_select_pattern(window, display); });
  add(translate("", "With a filter…"), true, [](WindowState& window) { run_command(window, cmd::kSelectFilter); });
  separator();
  // The three comparisons need a second display and are greyed out without one; select_by_other
  // checks again when chosen.
  add(translate("", "What's also in the other display"), two,
      [display](WindowState& window) { select_by_other(window, display, 0); });
  add(translate("", "What isn't in the other display"), two,
      [display](WindowState& window) { select_by_other(window, display, 1); });
  add(translate("", "What's newer than in the other display"), two,
      [display](WindowState& window) { select_by_other(window, display, 2); });
  separator();
  add(translate("", "Same type as what's selected"), any_selected, [display](WindowState& window) {
    if (display >= window.displays.size()) return;
    tab_select_same_type(*display_active_tab(window, display));
    finish_pattern_selection(window, display);
  });
  add(translate("", "Empty folders"), true, [display](WindowState& window) {
    if (display >= window.displays.size()) return;
    tab_select_empty_folders(*display_active_tab(window, display));
    finish_pattern_selection(window, display);
  });
  // Whether the row is enabled is settled as the menu opens, but the names are read when it is
  // chosen. They are copied into a set first, so the selection can change without disturbing them.
  add(translate("", "What was selected before"), !tab->selection.previous.empty(), [display](WindowState& window) {
    if (display >= window.displays.size()) return;
    TabRef t = display_active_tab(window, display);
    const std::set<std::string> names(t->selection.previous.begin(), t->selection.previous.end());
    tab_select_names(*t, names);
    finish_pattern_selection(window, display);
  });
  show_popup_menu(w, MenuKind::Actions, display, std::move(rows), std::move(actions), x, y, true, -1);
}

}  // namespace orv::app
