#include "app/display/window_keys.h"

#include <algorithm>
#include <iterator>

#include "app/base/command_ids.h"
#include "app/base/customization.h"
#include "app/base/key_combos.h"
#include "app/base/prefs.h"
#include "app/window/command_menus.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/display/navigation.h"
#include "app/display/display_format.h"
#include "app/display/quick_filter.h"
#include "app/display/row_actions.h"
#include "app/display/type_ahead.h"
#include "app/tab/rows.h"
#include "app/tab/selection.h"
#include "app/tab/selection_lists.h"
#include "app/window/title.h"
#include "app/window/window.h"
#include "app/window/wiring.h"
#include "shell/shell_items.h"
#include "sys/clock.h"
#include "ui/keys.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

QString ch(char16_t c) { return QString(QChar(c)); }
const QString kUp = ch(0xF700), kDown = ch(0xF701), kLeft = ch(0xF702), kRight = ch(0xF703);
const QString kHome = ch(0xF729), kEnd = ch(0xF72B), kPageUp = ch(0xF72C), kPageDown = ch(0xF72D);
const QString kInsert = ch(0xF727), kEnter = ch(u'\n'), kEscape = ch(0x1B), kBackspace = ch(0x08);
const QString kTab = ch(u'\t'), kBacktab = ch(0x19), kSpace = ch(u' ');
const QString kF4 = ch(0xF707), kF5 = ch(0xF708), kF6 = ch(0xF709), kF8 = ch(0xF70B);

// "a" for the control character 1 (Ctrl+A as some systems send it) ... "z"
// for 26; other texts in lower case.
QString key_letter(const QString& key) {
  if (key.size() == 1 && key[0].unicode() >= 1 && key[0].unicode() <= 26)
    return QString(QChar(char16_t(u'a' + key[0].unicode() - 1)));
  return key.toLower();
}

// Ctrl+Shift+1 to 6 whether the keyboard reports the digit or its US symbol.
std::optional<int> view_key_index(const QString& key) {
  static const QString kDigits = QStringLiteral("123456"), kSymbols = QStringLiteral("!@#$%^");
  if (key.size() != 1) return std::nullopt;
  if (qsizetype i = kDigits.indexOf(key[0]); i >= 0) return int(i);
  if (qsizetype i = kSymbols.indexOf(key[0]); i >= 0) return int(i);
  return std::nullopt;
}

struct Steps {
  long line = 1, column = 0, page = 1;
};

// The steps of the keys in the tab's view: Details by entries, List by
// entries with columns of n, the icon views by lines of n.
Steps list_steps(WindowState& w, size_t display) {
  const Display& disp = w.displays[display];
  const TabRef tab = disp.tabs[disp.active];
  const long n = std::max<long>(disp.items_per_row, 1);
  const long r = std::max<long>(long(disp.page_rows) - 1, 1);
  switch (tab->format.view) {
    case core::ViewMode::Details: return {1, 0, r};
    case core::ViewMode::List: return {1, n, r * n};
    default: return {n, 1, r};
  }
}

bool icon_view(const Tab& tab) { return tab.format.view >= core::ViewMode::SmallIcons; }

// The entry `lines` lines away from the cursor (from entry 0 without one).
size_t lines_away(WindowState& w, size_t display, long lines) {
  TabRef tab = display_active_tab(w, display);
  const Steps s = list_steps(w, display);
  const size_t last = tab->entries.size() - 1;
  const size_t from = std::min(tab->selection.focus.value_or(0), last);
  if (icon_view(*tab) && !tab->groups.empty()) return std::min(item_rows_away(*tab, from, lines), last);
  const long target = long(from) + lines * s.line;
  return size_t(std::clamp<long>(target, 0, long(last)));
}

// The list keys of a display; true when taken.
bool list_key(WindowState& w, size_t d, const QString& key, bool ctrl, bool shift) {
  TabRef tab = display_active_tab(w, d);
  const bool empty = tab->entries.empty();
  const Steps s = list_steps(w, d);
  const std::optional<size_t> cursor = tab->selection.focus;
  const bool moves = key == kUp || key == kDown || key == kLeft || key == kRight || key == kHome || key == kEnd ||
                     key == kPageUp || key == kPageDown;
  // Details: Right and Left open and close folders in place.
  if ((key == kLeft || key == kRight) && s.column == 0 && !ctrl && !shift)
    return cursor && *cursor < tab->entries.size() && expand_or_leave_folder(w, d, *cursor, key == kRight);
  if (moves) {
    if (empty) return true;
    const size_t last = tab->entries.size() - 1;
    size_t target = 0;
    if (key == kDown)
      target = cursor ? lines_away(w, d, 1) : 0;
    else if (key == kUp)
      target = lines_away(w, d, -1);
    else if (key == kRight)
      target = cursor ? std::min(last, *cursor + size_t(std::max<long>(s.column, 1))) : 0;
    else if (key == kLeft)
      target = cursor ? size_t(std::max<long>(long(*cursor) - std::max<long>(s.column, 1), 0)) : 0;
    else if (key == kPageDown)
      target = lines_away(w, d, s.page);
    else if (key == kPageUp)
      target = lines_away(w, d, -s.page);
    else if (key == kEnd)
      target = last;
    move_cursor(w, d, target, shift, ctrl);
    return true;
  }
  if (key == kSpace && !ctrl) {
    run_command(w, cmd::kPeek);
    return true;
  }
  if ((key == kSpace && ctrl) || key == kInsert) {
    if (cursor && *cursor < tab->entries.size()) {
      tab_toggle_item(*tab, *cursor);
      if (key == kInsert) move_cursor(w, d, std::min(*cursor + 1, tab->entries.size() - 1), false, true);
      refresh_display(w, d);
      command_states_changed(w);
    }
    return true;
  }
  if (ctrl) return false;
  if (key == QStringLiteral("*")) {
    run_command(w, cmd::kFilter);
    return true;
  }
  if (key == kEnter) {
    open_selection(w, d);
    return true;
  }
  if (key == kBackspace) {
    run_command(w, pref(kKeysBackspace) == 1 ? cmd::kUp : cmd::kBack);
    return true;
  }
  if (key == kF5 && !shift) {
    run_command(w, cmd::kRefresh);
    return true;
  }
  if (key == kF5 && shift) {
    const Display& disp = w.displays[d];
    open_types_menu(w, d, disp.anchor_x, disp.anchor_y);
    return true;
  }
  if (key == kEscape) {
    if (tab->quick_filter.shown) {
      clear_filter(w, d);
      return true;
    }
    tab_select_none(*tab);
    refresh_display(w, d);
    command_states_changed(w);
    return true;
  }
  if (types_a_character(key)) {
    type_ahead_add(w, d, key, sys::steady_ms());
    return true;
  }
  return false;
}

// The keys of a text typed into the display; true when taken.
bool typed_text_key(WindowState& w, size_t d, const QString& key, bool ctrl) {
  if (!typed_text_in(w, d)) return false;
  if (key == kEscape) {
    finish_typed_text(w);
    return true;
  }
  if (key == kBackspace) {
    type_ahead_backspace(w, d);
    return true;
  }
  if (key == kEnter) {
    const TypedText& typed = w.state_slots.get<TypedText>();
    const std::string text = typed.text;
    const bool path = typed.path_like();
    finish_typed_text(w);
    if (path)
      go_to_typed_path(w, d, text);
    else
      open_selection(w, d);
    (void)ctrl;  // a selection opens in the display: tabs for each item aren't in this program yet
    return true;
  }
  // Characters go on with the text before any key of the list takes them:
  // a space is part of a name, not the quick peek.
  const int64_t now = sys::steady_ms();
  if (!ctrl && types_a_character(key) && type_ahead_goes_on(w, d, now)) {
    type_ahead_add(w, d, key, now);
    return true;
  }
  return false;
}

// The Ctrl table after key_letter.
bool ctrl_key(WindowState& w, size_t d, const QString& letter, bool shift) {
  const char c = letter.size() == 1 && letter[0].unicode() < 0x80 ? char(letter[0].unicode()) : 0;
  std::string_view id;
  switch (c) {
    case 'a': id = cmd::kSelectAll; break;
    case 'c': id = shift ? cmd::kCopyOther : cmd::kCopy; break;
    case 'd': id = shift ? std::string_view() : cmd::kFavoriteAdd; break;
    case 'e': id = shift ? std::string_view() : cmd::kSearchBox; break;
    case 'f': id = shift ? cmd::kFilter : cmd::kFind; break;
    case 'g': id = shift ? std::string_view() : cmd::kGoto; break;
    case 'i': id = shift ? std::string_view() : cmd::kSelectInvert; break;
    case 'l': id = shift ? std::string_view() : cmd::kPathEdit; break;
    case 'm': id = shift ? cmd::kMoveOther : std::string_view(); break;
    case 'n': id = shift ? cmd::kFolderNew : cmd::kWindowNew; break;
    case 'p': id = shift ? cmd::kPalette : std::string_view(); break;
    case 's': id = shift ? cmd::kSync : std::string_view(); break;
    case 't':
      if (!shift) {
        id = cmd::kTabNew;
      } else {
        if (!w.closed_tabs.empty()) reopen_closed_tab(w, w.closed_tabs.size() - 1);
        return true;
      }
      break;
    case 'v': id = cmd::kPaste; break;
    case 'w': id = cmd::kTabClose; break;
    case 'x': id = cmd::kCut; break;
    case 'z': id = cmd::kUndo; break;
    default: break;
  }
  if (id.empty()) return false;
  if ((std::string_view(id) == cmd::kFind || std::string_view(id) == cmd::kSync)) {
    // Shows the tool; never closes the panel. Shown already, its first field
    // takes the keyboard (the band's markup knows this request as region 4).
    const ui::ToolsState* tools = w.globals->tools_state();
    const int kind = std::string_view(id) == cmd::kFind ? 0 : 1;
    if (tools->panel_open() && tools->panel_kind() == kind) {
      constexpr int kToolBandField = 4;
      w.face->set_bar_focus_target(kToolBandField);
      w.face->set_bar_focus_last(false);
      w.face->set_bar_focus_serial(w.face->bar_focus_serial() + 1);
      return true;
    }
  }
  run_command(w, id, CommandCall{.display = d});
  return true;
}

}  // namespace

bool run_hotkey(WindowState& w, records::HotkeyScope scope, const QString& key, bool ctrl, bool shift, bool alt) {
  const auto keys = key_text(key, ctrl, shift, alt);
  if (!keys) return false;
  const records::Config config = customize_config();
  const auto command = hotkey_command(config, *keys, scope);
  if (!command) return false;
  run_command(w, *command);
  return true;
}

void move_cursor(WindowState& w, size_t display, size_t entry, bool shift, bool ctrl) {
  if (display >= w.displays.size()) return;
  TabRef tab = display_active_tab(w, display);
  if (tab->entries.empty()) return;
  tab_move_focus(*tab, entry, shift, ctrl);
  refresh_display(w, display);
  command_states_changed(w);
}

void open_selection(WindowState& w, size_t display) {
  TabRef tab = display_active_tab(w, display);
  std::vector<const ListedEntry*> chosen;
  for (size_t i = 0; i < tab->entries.size() && i < tab->selection.selected.size(); ++i)
    if (tab->selection.selected[i]) chosen.push_back(&tab->entries[i]);
  // As a double click opens them: folders, and archives while they browse as folders.
  const std::vector<std::string> folders = folders_to_open(chosen);
  if (!folders.empty()) {
    open_location(w, display, normalize_location(folders.front()), HistoryMode::New);
    return;
  }
  std::vector<std::string> files = files_to_start(chosen, 16);
  if (!files.empty()) run_command(w, cmd::kOpenFiles, CommandCall{.display = display, .paths = std::move(files)});
}

namespace {

// The regions of the window's Tab cycle after the displays and the tree, in
// its order (the numbers the markup knows them by): the tool band under the
// displays, the Customize band below it, the toolbars, the favourites bar;
// then the first display again.
constexpr int kToolbars = 0, kFavoritesBar = 1, kToolBand = 2, kCustomizeBand = 3;
constexpr int kBarOrder[] = {kToolBand, kCustomizeBand, kToolbars, kFavoritesBar};
constexpr int kBars = int(std::size(kBarOrder));

bool bar_there(const WindowState& w, int bar) {
  switch (bar) {
    case kToolBand: return w.globals->tools_state()->panel_open();
    case kCustomizeBand: return w.globals->customize_state()->open();
    case kFavoritesBar: return w.face->favorites_bar_shown();
    default: return w.face->command_rows() && w.face->command_rows()->rowCount() > 0;
  }
}

void focus_tree(WindowState& w, size_t display) {
  const bool per_display = w.face->tree_per_display();
  activate_display(w, per_display ? display : 0);
  if (per_display && display != 0)
    w.face->set_tree2_serial(w.face->tree2_serial() + 1);
  else
    w.face->set_tree_serial(w.face->tree_serial() + 1);
}

// On from the bar at `place` in the order (-1 before the first, kBars past
// the last): the next bar shown takes the keyboard (at its last stop going
// backwards); past the bars Tab comes to the first display and Shift+Tab to
// the tree, or the last display without it.
void focus_from_bars(WindowState& w, int place, bool backwards) {
  for (int p = backwards ? place - 1 : place + 1; p >= 0 && p < kBars; p += backwards ? -1 : 1) {
    if (!bar_there(w, kBarOrder[p])) continue;
    w.face->set_bar_focus_target(kBarOrder[p]);
    w.face->set_bar_focus_last(backwards);
    w.face->set_bar_focus_serial(w.face->bar_focus_serial() + 1);
    return;
  }
  const size_t last = w.displays.size() - 1;
  if (!backwards)
    focus_display_list(w, 0);
  else if (w.tree_shown)
    focus_tree(w, last);
  else
    focus_display_list(w, last);
}

}  // namespace

void move_focus(WindowState& w, bool from_tree, bool backwards) {
  const size_t n = w.displays.size();
  const size_t a = w.active_display;
  const size_t c = std::min(a, n - 1);
  // The cycle: the displays, the tree, the bars, the first display again.
  if (from_tree) {
    if (backwards)
      focus_display_list(w, n - 1);
    else
      focus_from_bars(w, -1, false);
  } else if (backwards) {
    if (c > 0)
      focus_display_list(w, c - 1);
    else
      focus_from_bars(w, kBars, true);
  } else if (a < n - 1) {
    focus_display_list(w, c + 1);
  } else if (w.tree_shown) {
    focus_tree(w, c);
  } else {
    focus_from_bars(w, -1, false);
  }
}

void bar_tab_out(WindowState& w, int bar, bool backwards) {
  const auto* at = std::find(std::begin(kBarOrder), std::end(kBarOrder), bar);
  if (at == std::end(kBarOrder) || w.displays.empty()) return;
  focus_from_bars(w, int(at - std::begin(kBarOrder)), backwards);
}

void focus_display_list(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return;
  if (display != w.active_display) activate_display(w, display);
  ++display_active_tab(w, display)->status.focus_revision;
  refresh_displays(w);
  update_title(w);
}

namespace {

// A key a band with the keyboard left: the window's own go on as from the
// tree (the menus', Tab, the tools', Alt+Left, F6, ...); the file list's (its
// hotkeys, the keys of the selected items, undo) end at the band, as at a card.
bool band_key(WindowState& w, const QString& key, bool ctrl, bool shift, bool alt) {
  if (menu_keys_first(w, key, ctrl, shift, alt)) return true;
  if (key.isEmpty()) return false;
  if (menu_keys_press(w, key, ctrl, shift, alt)) return true;
  if (!(ctrl && !alt && key_letter(key) == QStringLiteral("z"))) window_wide_key(w, key, ctrl, shift, alt);
  return true;
}

}  // namespace

bool window_key_first(WindowState& w, int display, const QString& key, bool ctrl, bool shift, bool alt) {
  if (display == kKeyOfABand) return band_key(w, key, ctrl, shift, alt);
  if (menu_keys_first(w, key, ctrl, shift, alt)) return true;
  if (key.isEmpty()) return false;
  if (display >= 0 && size_t(display) < w.displays.size() && size_t(display) != w.active_display)
    activate_display(w, size_t(display));
  // While a text is typed in the display its letters reach the text, not the hotkeys.
  const size_t d = display >= 0 && size_t(display) < w.displays.size() ? size_t(display) : w.active_display;
  const bool typing = display >= 0 && typed_text_in(w, d);
  if (!typing && run_hotkey(w, records::HotkeyScope::Window, key, ctrl, shift, alt)) return true;
  if (menu_keys_press(w, key, ctrl, shift, alt)) return true;
  return typing && !alt && typed_text_key(w, d, key, ctrl);
}

bool window_key_last(WindowState& w, int display, const QString& key, bool ctrl, bool shift, bool alt) {
  if (key.isEmpty() || w.displays.empty()) return false;
  const bool in_list = display >= 0 && size_t(display) < w.displays.size();
  const size_t d = in_list ? size_t(display) : w.active_display;
  if (in_list && ui::is_menu_key(key, ctrl, shift, alt)) {
    // The list opens the menu at its focused row and answers list_menu_key.
    ++w.displays[d].menu_serial;
    refresh_display(w, d);
    return true;
  }
  if (alt) {
    // Alt+F4 closes this window, as where the desktop closes it by itself.
    if (key == kF4 && !ctrl && !shift) {
      close_window(w);
      return true;
    }
    std::string_view id;
    if (key == kEnter) id = shift ? cmd::kAttributes : cmd::kProperties;
    else if (key == kLeft) id = cmd::kBack;
    else if (key == kRight) id = cmd::kForward;
    else if (key == kUp) id = cmd::kUp;
    else if (key.compare(QStringLiteral("p"), Qt::CaseInsensitive) == 0) id = cmd::kPreview;
    if (id.empty()) return false;
    run_command(w, id);
    return true;
  }
  if ((key == kTab || key == kBacktab) && !ctrl) {
    move_focus(w, false, shift || key == kBacktab);
    return true;
  }
  if (key == kF6) {
    run_command(w, ctrl ? cmd::kLayoutFlip : cmd::kDual);
    return true;
  }
  if (key == kF8) {
    run_command(w, cmd::kTree);
    return true;
  }
  if (!ctrl) return in_list && list_key(w, d, key, false, shift);
  if (key == kTab || key == kBacktab) {
    run_command(w, shift || key == kBacktab ? cmd::kTabSwitcherBack : cmd::kTabSwitcher);
    return true;
  }
  if (key == kLeft || key == kRight) return false;
  if (key == kEnter) {
    open_selection(w, d);
    return true;
  }
  if (key == kUp || key == kDown || key == kHome || key == kEnd || key == kSpace)
    return in_list && list_key(w, d, key, true, shift);
  if (shift)
    if (auto mode = view_key_index(key)) {
      set_display_view_mode(w, d, core::ViewMode(*mode));
      return true;
    }
  const QString letter = key_letter(key);
  if (letter.size() != 1) return false;
  return ctrl_key(w, d, letter, shift);
}

bool window_wide_key(WindowState& w, const QString& key, bool ctrl, bool shift, bool alt) {
  if (alt && key == kEnter) return false;  // the selected items' properties
  if (ctrl && !alt) {
    if (key == kEnter) return false;  // opens the selected items
    // The keys of the selected items: select all or invert, copy, cut, paste, move, favourite.
    const QString letter = key_letter(key).toLower();
    if (letter.size() == 1 && QStringLiteral("acdimvx").contains(letter)) return false;
  }
  return window_key_last(w, -1, key, ctrl, shift, alt);
}

void wire_window_keys(WindowState& w) {
  add_display_key_handler(w, window_key_first);
}

void wire_late_keys(WindowState& w) { add_display_key_handler(w, window_key_last); }

bool expand_or_leave_folder(WindowState& w, size_t display, size_t entry, bool expand) {
  if (display >= w.displays.size()) return false;
  const TabRef tab = display_active_tab(w, display);
  if (!tab_allows_folder_tree(*tab)) return false;
  if (set_folder_expanded(w, display, entry, expand ? ExpandMode::Expand : ExpandMode::Collapse) || expand) return true;
  if (entry >= tab->entries.size() || tab->entries[entry].depth == 0) return true;
  // The folder this entry was opened in: its place (relative) and its name.
  const std::string_view folder = tab->entries[entry].folder_text();
  const size_t cut = folder.rfind('\\');
  const std::string_view parent_folder = cut == std::string::npos ? std::string_view() : folder.substr(0, cut);
  const std::string_view parent_name = cut == std::string::npos ? folder : folder.substr(cut + 1);
  for (size_t i = entry; i-- > 0;) {
    const ListedEntry& e = tab->entries[i];
    if (e.is_dir() && e.name() == parent_name && e.folder_text() == parent_folder) {
      move_cursor(w, display, i, false, false);
      break;
    }
  }
  return true;
}

}  // namespace orv::app
