/*
 * Changes the quick filter of a display's active tab and offers the menus for its file types,
 * recent patterns and options. The window's signals arrive through wire_quick_filter, which checks
 * the display number; the functions then change the tab's filter state, rebuild its view where
 * that is needed and refresh the display. Menu choices come back later through the same functions,
 * so picking a type or an old pattern behaves like typed text. Recent patterns and filter options
 * are kept in the settings and shared by all windows, while the text and the hide flags belong to
 * one tab.
 */
#include "app/display/quick_filter.h"
#include "app/base/qt_text.h"

#include <algorithm>
#include <map>

#include "app/base/settings.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/display/item_pictures.h"
#include "app/display/listing_state.h"
#include "app/window/popup_menu.h"
#include "app/tab/tab_view.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "core/filter.h"
#include "core/text_split.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "shell/typenames.h"
#include "sys/split.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {


// Needs at least one display, which is why callers return early on an empty list: size() - 1 would
// wrap round to the largest number and limit nothing. With two displays, 5 becomes 1.
size_t clamp_display(WindowState& w, size_t display) { return std::min(display, w.displays.size() - 1); }

// The "*.ext" patterns of a filter text, trimmed and lower-cased; the other
// parts are left out.
std::vector<std::string> kind_patterns(const std::string& text) { return core::quick_filter_type_patterns(text); }

// The filter changed: the view again, the panel's words, the display, and
// the pictures of the rows now visible.
void filter_changed(WindowState& w, size_t display, Tab& tab) {
  apply_tab_view(tab, false);
  update_filter_state(tab);
  refresh_display(w, display);
  schedule_visible_pictures(w);
}

// A setting that was never stored reads as an empty list.
std::vector<std::string> recent_patterns() { return get_setting_strings("filter.recent").value_or(std::vector<std::string>{}); }

}  // namespace

// Replaces the text alone; the hide flags and whether the bar is shown stay as they are.
void set_filter_text(WindowState& w, size_t display, const std::string& text) {
  if (w.displays.empty()) return;
  display = clamp_display(w, display);
  TabRef tab = display_active_tab(w, display);
  tab->quick_filter.text = text;
  filter_changed(w, display, *tab);
}

// The filter itself is unchanged here, so a refresh is enough and the view is not built again.
void show_filter_bar(WindowState& w, size_t display) {
  if (w.displays.empty()) return;
  display = clamp_display(w, display);
  display_active_tab(w, display)->quick_filter.shown = true;
  refresh_display(w, display);
}

void apply_start_filter(WindowState& w, const std::string& text) {
  show_filter_bar(w, w.active_display);
  set_filter_text(w, w.active_display, text);
}

// Rebuilds the whole text from its type patterns, so other words in it are dropped: "*.txt;
// report" toggled with "jpg" becomes "*.txt; *.jpg", and toggling "txt" after that leaves "*.jpg".
// The extension comes without its dot and must be lower case to match the patterns, which are
// lower-cased.
void toggle_filter_pattern(WindowState& w, size_t display, const std::string& extension) {
  if (w.displays.empty()) return;
  display = clamp_display(w, display);
  TabRef tab = display_active_tab(w, display);
  std::vector<std::string> patterns = kind_patterns(tab->quick_filter.text);
  const std::string pattern = "*." + extension;
  if (auto it = std::find(patterns.begin(), patterns.end(), pattern); it != patterns.end())
    patterns.erase(it);
  else
    patterns.push_back(pattern);
  // Set before set_filter_text, whose refresh then shows the bar and the new text together.
  tab->quick_filter.shown = true;
  std::string joined;
  for (const std::string& p : patterns) joined += (joined.empty() ? "" : "; ") + p;
  set_filter_text(w, display, joined);
}

void clear_filter(WindowState& w, size_t display) {
  if (w.displays.empty()) return;
  display = clamp_display(w, display);
  // Must come before the reset below, which wipes the text it reads.
  remember_filter_pattern(w, display);
  TabRef tab = display_active_tab(w, display);
  // Read while the old filter still stands. If nothing was being filtered, the rows are already
  // right and the view need not be built again.
  const bool hid_something = quick_filter_active(tab->quick_filter);
  tab->quick_filter = QuickFilter{};
  if (hid_something) {
    apply_tab_view(*tab, false);
    update_filter_state(*tab);
  }
  ++tab->status.focus_revision;
  refresh_display(w, display);
  schedule_visible_pictures(w);
}

// The two flags are independent, so files and folders can both be hidden at once.
void toggle_filter_kind(WindowState& w, size_t display, bool files) {
  if (w.displays.empty()) return;
  display = clamp_display(w, display);
  TabRef tab = display_active_tab(w, display);
  bool& flag = files ? tab->quick_filter.hide_files : tab->quick_filter.hide_folders;
  flag = !flag;
  filter_changed(w, display, *tab);
}

void toggle_show_all(WindowState& w, size_t display) {
  if (w.displays.empty()) return;
  display = clamp_display(w, display);
  TabRef tab = display_active_tab(w, display);
  tab->show_all = !tab->show_all;
  // The folder is read again instead of only the view being rebuilt, and the flag is flipped first
  // so that the read starts with the new value.
  start_folder_read(w, tab, {}, false);
  refresh_display(w, display);
  if (tab->show_all)
    show_notice(w, NoticeKind::Info, std::string(i18n::tr("Showing all items")),
                std::string(i18n::tr("Hidden items and every filter are set aside here until you turn Show all off.")));
}

void remember_filter_pattern(WindowState& w, size_t display) {
  if (w.displays.empty()) return;
  display = clamp_display(w, display);
  const std::string text(core::trim_white(display_active_tab(w, display)->quick_filter.text));
  // Only text with a wildcard is worth keeping as a pattern: "*.txt" is stored, "report" is not.
  if (text.find_first_of("*?") == std::string::npos) return;
  std::vector<std::string> list = recent_patterns();
  // Already the newest entry in exactly this spelling, so the setting need not be written.
  if (!list.empty() && list.front() == text) return;
  // Older copies go whatever their ASCII case, and the new spelling takes the front: {"*.jpg",
  // "*.TXT"} with "*.txt" becomes {"*.txt", "*.jpg"}. The size limit below therefore drops the
  // oldest pattern.
  std::erase_if(list, [&](const std::string& p) { return core::equals_ignore_ascii_case(p, text); });
  list.insert(list.begin(), text);
  if (list.size() > kRecentFilterPatterns) list.resize(kRecentFilterPatterns);
  (void)set_setting_strings("filter.recent", list);
}

void open_types_menu(WindowState& w, size_t display, double x, double y) {
  if (w.displays.empty()) return;
  display = clamp_display(w, display);
  TabRef tab = display_active_tab(w, display);
  std::map<std::string, size_t> counts;
  // Items the filter or a collapsed group keeps out of view are counted too; otherwise a kind
  // would vanish from the menu as soon as the filter hid it, and could not be switched back on.
  for (const auto* list : {&tab->entries, &tab->filtered_out, &tab->collapsed_entries})
    for (const ListedEntry& e : *list)
      if (!e.is_dir()) ++counts[core::entry_extension(e.facts)];
  counts.erase("");  // files without an extension are no kind
  if (counts.empty()) {
    show_notice(w, NoticeKind::Info, std::string(i18n::tr("No files here")),
                std::string(i18n::tr("The Types menu lists the kinds of file a folder has.")));
    return;
  }
  std::vector<std::pair<std::string, size_t>> kinds(counts.begin(), counts.end());
  // The map yields extensions in alphabetical order and the stable sort keeps that order among
  // equal counts: bmp 5, jpg 9, txt 5 becomes jpg, bmp, txt. Sorting before the cut keeps the most
  // frequent kinds.
  std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  if (kinds.size() > kTypesMenuKinds) kinds.resize(kTypesMenuKinds);

  const std::vector<std::string> active = core::quick_filter_extensions(tab->quick_filter.text);

  // Rows and actions run in parallel, one action for each row at the same position; anything added
  // to one needs its counterpart in the other.
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const auto& [extension, count] : kinds) {
    ui::MenuRow row;
    row.label = q(shell::file_type_name(extension, false) + " (" + std::to_string(count) + ")");
    row.shortcut = q("." + extension);
    row.checked = std::find(active.begin(), active.end(), extension) != active.end();
    rows.push_back(row);
    // Captures the display number and the extension by value, because the action runs after this
    // function has returned.
    actions.push_back([display, ext = extension](WindowState& window) { toggle_filter_pattern(window, display, ext); });
  }
  // Offered only while the text names at least one kind. Choosing it empties the whole text,
  // including any other words.
  if (!active.empty()) {
    ui::MenuRow separator;
    separator.separator = true;
    rows.push_back(separator);
    // An empty action holds the separator's place, so the actions after it stay in step with their
    // rows.
    actions.push_back({});
    ui::MenuRow every;
    every.label = q(std::string(i18n::tr("Every kind")));
    rows.push_back(every);
    actions.push_back([display](WindowState& window) { set_filter_text(window, display, ""); });
  }
  show_popup_menu(w, MenuKind::Actions, display, std::move(rows), std::move(actions), x, y, true, -1);
}

void open_filter_history_menu(WindowState& w, size_t display, double x, double y) {
  if (w.displays.empty()) return;
  display = clamp_display(w, display);
  const std::vector<std::string> patterns = recent_patterns();
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (const std::string& pattern : patterns) {
    ui::MenuRow row;
    row.label = q(pattern);
    rows.push_back(row);
    actions.push_back([display, pattern](WindowState& window) {
      set_filter_text(window, display, pattern);
      // Using an old pattern again moves it to the front of the list.
      remember_filter_pattern(window, display);
    });
  }
  if (!patterns.empty()) {
    ui::MenuRow separator;
    separator.separator = true;
    rows.push_back(separator);
    actions.push_back({});
    ui::MenuRow forget;
    forget.label = q(std::string(i18n::tr("Forget these patterns")));
    rows.push_back(forget);
    actions.push_back([](WindowState& window) {
      (void)set_setting_strings("filter.recent", {});
      show_notice(window, NoticeKind::Success, std::string(i18n::tr("Patterns forgotten")),
                  std::string(i18n::tr("The filter's list of patterns used before is empty.")));
    });
  } else {
    ui::MenuRow none;
    none.label = q(std::string(i18n::tr("Patterns with * or ? you use show here")));
    // With no patterns stored, a disabled line explains the empty menu instead of offering a
    // choice.
    none.disabled = true;
    rows.push_back(none);
    actions.push_back({});
  }
  show_popup_menu(w, MenuKind::Actions, display, std::move(rows), std::move(actions), x, y, true, -1);
}

// The options apply to the whole program, so the change is set, stored and then shown in every
// window. An unknown number returns before anything is changed or saved.
void flip_filter_option(int option) {
  core::FilterOptions o = quick_filter_options();
  switch (option) {
    case 0: o.regex = !o.regex; break;
    case 1: o.any_word = !o.any_word; break;
    case 2: o.whole_name = !o.whole_name; break;
    case 3: o.ignore_accents = !o.ignore_accents; break;
    default: return;
  }
  set_quick_filter_options(o);
  (void)set_setting_filter_options("filter.options", o);
  for (const WindowRef& window : all_windows()) {
    for (size_t d = 0; d < window->displays.size(); ++d) {
      TabRef tab = display_active_tab(*window, d);
      // The options affect how text is matched, so a tab whose filter is blank keeps its view and
      // its display is merely refreshed.
      if (!core::trim_white(tab->quick_filter.text).empty()) {
        apply_tab_view(*tab, false);
        update_filter_state(*tab);
      }
      refresh_display(*window, d);
    }
  }
}

void open_filter_options_menu(WindowState& w, double x, double y) {
  if (w.displays.empty()) return;
  const core::FilterOptions o = quick_filter_options();
  // The order must match the case numbers in flip_filter_option, since a row's index is passed
  // there as the option: row 1 flips any_word.
  const std::pair<const char*, bool> rows_of[] = {
      {ORV_N("Regular expression"), o.regex},
      {ORV_N("Any of the words"), o.any_word},
      {ORV_N("The whole name"), o.whole_name},
      {ORV_N("Ignore accents (cafe finds Café)"), o.ignore_accents},
  };
  std::vector<ui::MenuRow> rows;
  std::vector<MenuAction> actions;
  for (int i = 0; i < 4; ++i) {
    ui::MenuRow row;
    row.label = q(std::string(i18n::tr(rows_of[i].first)));
    row.checked = rows_of[i].second;
    rows.push_back(row);
    actions.push_back([i](WindowState&) { flip_filter_option(i); });
  }
  show_popup_menu(w, MenuKind::Actions, w.active_display, std::move(rows), std::move(actions), x, y, true, -1);
}

void wire_quick_filter(WindowState& w) {
  ui::MainWindow* face = w.face;
  // Tests the sign before the cast: -1 as size_t would be a huge number, which clamp_display would
  // turn into the last display.
  auto valid = [](WindowState& window, int display) { return display >= 0 && size_t(display) < window.displays.size(); };
  on(w, face, &ui::MainWindow::set_filter_text, [valid](WindowState& window, int display, const QString& text) {
    if (valid(window, display)) set_filter_text(window, size_t(display), text.toStdString());
  });
  // Both signals lead to the same handler.
  for (auto signal : {&ui::MainWindow::clear_filter, &ui::MainWindow::clear_filter_b})
    on(w, face, signal, [valid](WindowState& window, int display) {
      if (valid(window, display)) clear_filter(window, size_t(display));
    });
  // Carries no display number, so it acts on the active display. Hiding the bar goes through
  // clear_filter, so the filter does not stay in force unseen.
  on(w, face, &ui::MainWindow::quick_filter_toggled, [](WindowState& window) {
    if (display_active_tab(window, window.active_display)->quick_filter.shown)
      clear_filter(window, window.active_display);
    else
      show_filter_bar(window, window.active_display);
  });
  on(w, face, &ui::MainWindow::toggle_filter_kind, [valid](WindowState& window, int display, bool files) {
    if (valid(window, display)) toggle_filter_kind(window, size_t(display), files);
  });
  on(w, face, &ui::MainWindow::toggle_show_all, [valid](WindowState& window, int display) {
    if (valid(window, display)) toggle_show_all(window, size_t(display));
  });
  on(w, face, &ui::MainWindow::open_types_menu, [valid](WindowState& window, int display, double x, double y) {
    if (valid(window, display)) open_types_menu(window, size_t(display), x, y);
  });
  on(w, face, &ui::MainWindow::open_filter_history_menu,
     [valid](WindowState& window, int display, double x, double y) {
       if (valid(window, display)) open_filter_history_menu(window, size_t(display), x, y);
     });
  on(w, face, &ui::MainWindow::open_filter_options_menu,
     [](WindowState& window, double x, double y) { open_filter_options_menu(window, x, y); });
  on(w, face, &ui::MainWindow::remember_filter_pattern, [valid](WindowState& window, int display) {
    if (valid(window, display)) remember_filter_pattern(window, size_t(display));
  });
}

}  // namespace orv::app
