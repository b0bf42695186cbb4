/*
 * Builds and drives the window's menu bar. One static table gives the six titles and their entry
 * ids; wiring turns the titles into text models with access letters, and opening a menu turns its
 * ids into action rows with the commands' current state. Keys don't open a menu directly: they put
 * an index and a raised serial on the face and set a flag in the per-window state, which
 * open_menubar_menu consumes to tell a keyboard opening from a click. Title focus lives on the
 * face as an index, with -1 for none.
 */
#include "app/toolbar/menu_bar.h"
#include "app/base/command_ids.h"
#include "app/base/qt_text.h"

#include <optional>

#include "app/base/command_table.h"
#include "app/base/prefs.h"
#include "app/window/command_menus.h"
#include "app/window/commands.h"
#include "app/toolbar/toolbars.h"
#include "app/window/window_notices.h"
#include "app/window/wiring.h"
#include "i18n/keys.h"
#include "i18n/language.h"
#include "i18n/translate.h"
#include "ui/keys.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {


struct MenuBarState {
  // Set by a request from the keys and cleared by the next opening, which then highlights the
  // first row and skips the check that would close a menu already open.
  bool from_keyboard = false;
  // Set when pointing at a title opened the menu, so that the click that follows on the same title
  // leaves it open instead of closing it.
  bool hover_opened = false;
  // True while the last key reported was Alt without Ctrl or Shift.
  bool alt_alone = false;
};

MenuBarState& state_of(WindowState& w) { return w.state_slots.get<MenuBarState>(); }

// Special keys are compared as single private-use characters. They pass a size-of-one test like
// typed text, but is_letter refuses them.
const QString kLeft(QChar(char16_t(0xF702))), kRight(QChar(char16_t(0xF703))), kDown(QChar(char16_t(0xF701)));
const QString kF10(QChar(char16_t(0xF70D))), kReturn(QStringLiteral("\n")), kEscape(QChar(char16_t(0x1B)));

// Judges one UTF-16 unit, so half of a surrogate pair is not a letter.
bool is_letter(QChar c) { return (c.unicode() < 0x80 && c.isLetter()) || (c.unicode() >= 0xAA && c.isLetter()); }

std::vector<QString> translated_titles() {
  std::vector<QString> titles;
  for (const MenuBarMenu& m : menu_bar_menus()) titles.push_back(q(i18n::tr(m.title)));
  return titles;
}

// Entries that open menus show no shortcut and an arrow.
bool opens_menu(std::string_view id) {
  // toolbar_entry in toolbars.cpp marks the same six ids as having a menu; the two lists have to
  // change together.
  return id == "view" || id == "admin" || id == "styles" || id == "layouts" || id == "custom.props" ||
         id == "copy.special";
}

// The text is the untranslated key, since the translation happens here.
ActionRow submenu_row(std::string_view text, int icon, std::function<void(WindowState&)> action) {
  ActionRow r;
  r.row.label = q(i18n::tr(text));
  r.row.glyph = icon;
  r.row.has_glyph = true;
  r.row.submenu = true;
  r.action = std::move(action);
  return r;
}

// The position of a choice is also the value stored for it. Without a definition of the preference
// no menu opens.
void show_language_menu(WindowState& w, double x, double y) {
  const PrefDef* row = find_pref(kUiLanguage.key);
  if (!row) return;
  std::vector<ActionRow> rows;
  const uint64_t current = pref(kUiLanguage);
  for (size_t i = 0; i < row->choices.size(); ++i) {
    ActionRow r;
    r.row.label = q(i18n::language_choice_label(int64_t(i)));
    r.row.checkable = true;
    r.row.checked = i == current;
    // The fonts are tied to positions in the choices, so inserting a choice before these would
    // give the fonts to the wrong languages.
    if (i == 6) r.row.font = QStringLiteral("Noto Sans CJK JP");
    if (i == 7) r.row.font = QStringLiteral("Noto Sans CJK SC");
    r.action = [i](WindowState& window) {
      // Read again when the row is chosen, because the preference may have changed since the menu
      // was built.
      if (pref(kUiLanguage) == i) return;
      set_pref(kUiLanguage, i);
      // The reload stands between storing the value and running the command, so that the command
      // runs with the preferences already reloaded.
      reload_preferences();
      run_command(window, cmd::kLanguageChanged);
    };
    rows.push_back(std::move(r));
  }
  show_action_menu(w, std::move(rows), x, y);
}

}  // namespace

// The order is part of the contract: requests, title focus and access letters all use the position
// here as the menu's index. The count of six is also written into the range check of
// show_menubar_menu and the wrap-around of the arrow keys.
const std::array<MenuBarMenu, 6>& menu_bar_menus() {
  static const std::array<MenuBarMenu, 6> kMenus{{
      {ORV_N("File"),
       {"@new", cmd::kWindowNew, cmd::kTabNew, cmd::kTabClose, "-", cmd::kFolderNew, cmd::kRename, cmd::kAttributes,
        cmd::kProperties, cmd::kMetadata, "-", cmd::kZip, cmd::kConvert, "-", cmd::kDelete, cmd::kWipe}},
      {ORV_N("Edit"),
       {cmd::kUndo, cmd::kLog, "-", cmd::kCut, cmd::kCopy, cmd::kCopySpecial, cmd::kPaste, "-", cmd::kCopyOther,
        cmd::kMoveOther, "-", cmd::kSelectAll, cmd::kSelectPattern, cmd::kSelectInvert}},
      {ORV_N("View"),
       {cmd::kView, "-", cmd::kTree, cmd::kDual, cmd::kLayoutFlip, cmd::kPreview, cmd::kPreviewBottom, cmd::kPeek, "-",
        cmd::kFilter, cmd::kHidden, cmd::kShowEverything, "-", cmd::kStyles, cmd::kLayouts, cmd::kTheme, "@toolbars",
        cmd::kFtpLog, "-", cmd::kRefresh}},
      {ORV_N("Go"),
       {cmd::kBack, cmd::kForward, cmd::kUp, cmd::kGoto, "-", cmd::kNavLock, cmd::kSearchBox, cmd::kCollections,
        cmd::kFtp}},
      {ORV_N("Tools"),
       {cmd::kFind, cmd::kSync, cmd::kDuplicates, cmd::kPalette, "-", cmd::kTerminalCmd, cmd::kTerminalPs,
        cmd::kTerminalCmdAdmin, cmd::kTerminalPsAdmin, "-", cmd::kAdmin, "-", cmd::kCustomProps, cmd::kCustomize,
        "@language", cmd::kPrefs}},
      {ORV_N("Help"), {cmd::kWelcome, cmd::kTip, cmd::kUpdates, "-", cmd::kAbout}},
  }};
  return kMenus;
}

// Picks one letter per title, in order, avoiding letters already taken: "File", "Find" give "f",
// "i".
std::vector<QString> access_letters(const std::vector<QString>& titles) {
  std::vector<QString> letters;
  for (const QString& title : titles) {
    QString letter;
    // Only the first "(" counts: "(F)" there names the letter.
    const qsizetype i = title.indexOf(u'(');
    // A letter in parentheses must be ASCII and is taken even when an earlier title has it
    // already.
    if (i >= 0 && i + 2 < title.size() && title[i + 1].unicode() < 0x80 && title[i + 1].isLetter() &&
        title[i + 2] == u')')
      letter = title[i + 1];
    if (letter.isEmpty())
      for (QChar c : title)
        if (is_letter(c) && std::find(letters.begin(), letters.end(), QString(c).toLower().left(1)) == letters.end()) {
          letter = c;
          break;
        }
    // With no free letter the first character is used again; a key press then finds the earlier
    // title with it. An empty title gets a space, so each title has an entry.
    if (letter.isEmpty()) letter = title.isEmpty() ? QStringLiteral(" ") : title.left(1);
    // Lower-casing can yield more than one character, hence the cut afterwards.
    letters.push_back(letter.toLower().left(1));
  }
  return letters;
}

// Builds the rows anew at each call, so that checks and disabled rows match the state at opening.
// An index outside 0 to 5 does nothing.
void show_menubar_menu(WindowState& w, int index, double x, double y) {
  if (index < 0 || index > 5) return;
  std::vector<ActionRow> rows;
  for (std::string_view id : menu_bar_menus()[size_t(index)].entries) {
    if (id == "-") {
      ActionRow r;
      r.row.separator = true;
      rows.push_back(std::move(r));
    } else if (id == "@new") {
      rows.push_back(
          submenu_row(ORV_N("New"), 40, [x, y](WindowState& window) { run_command(window, cmd::kNewMenu, x, y); }));
    } else if (id == "@toolbars") {
      rows.push_back(submenu_row(ORV_N("Toolbars"), 39, [x, y](WindowState& window) { show_toolbars_menu(window, x, y); }));
    } else if (id == "@language") {
      rows.push_back(submenu_row(ORV_N("Language"), 64, [x, y](WindowState& window) { show_language_menu(window, x, y); }));
    } else if (const CommandDef* def = find_command(id); def && command_offered(id)) {
      // An id that the command table lacks, or that isn't offered, gets no row, while the
      // separators around it are still added.
      CommandState s;
      command_state(w, id, s);
      ActionRow r;
      r.row.label = q(menu_entry_text(id));
      if (opens_menu(id))
        r.row.submenu = true;
      else
        r.row.shortcut = q(i18n::shown_keys(def->shortcut));
      if (auto icon = menu_icon(id)) {
        r.row.glyph = *icon;
        r.row.has_glyph = true;
      }
      r.row.admin = id == "terminal.cmd.admin" || id == "terminal.ps.admin";
      r.row.checkable = s.checkable;
      r.row.checked = s.checkable && s.checked;
      r.row.disabled = !s.enabled;
      r.action = [id = std::string(id), x, y](WindowState& window) { run_command(window, id, x, y); };
      rows.push_back(std::move(r));
    }
  }
  // open_menubar_menu and menubar_title_hovered set this row just before they call: 0 highlights
  // the first row, -1 none.
  const int highlight = w.face->completion_row();
  show_action_menu(w, std::move(rows), x, y, index, highlight);
}

// Only asks the face to open the menu. The serial rises after the index is set, so that asking
// twice for the same menu still counts as a change.
void request_menubar_menu(WindowState& w, int index) {
  state_of(w).from_keyboard = true;
  w.face->set_menu_open_request(index);
  w.face->set_menu_open_request_serial(w.face->menu_open_request_serial() + 1);
}

void open_menubar_menu(WindowState& w, int index, double x, double y) {
  MenuBarState& s = state_of(w);
  // Cleared at every opening, so it spares the menu one click only: after pointing, the first
  // click on the title keeps the menu and the second closes it.
  const bool hover_opened = std::exchange(s.hover_opened, false);
  if (w.face->open_menu() == index && w.face->popup_menu_open() && !s.from_keyboard) {
    if (!hover_opened) close_action_menu(w, true);
    return;
  }
  const bool keyboard = std::exchange(s.from_keyboard, false);
  w.face->set_completion_row(keyboard ? 0 : -1);
  show_menubar_menu(w, index, x, y);
  // The keys now belong to the open menu, so the title gives up its focus.
  if (keyboard) w.face->set_menu_bar_focus(-1);
}

void menubar_title_hovered(WindowState& w, int index, double x, double y) {
  w.face->set_completion_row(-1);
  show_menubar_menu(w, index, x, y);
  state_of(w).hover_opened = true;
}

// With the English titles, Alt+V matches "v", the third letter, and requests menu 2.
bool menubar_key_press(WindowState& w, const QString& key, bool ctrl, bool shift, bool alt) {
  if (ctrl || shift) return false;
  if (!alt) {
    if (key != kF10) return false;
    request_menubar_menu(w, 0);
    return true;
  }
  if (key.size() != 1 || !is_letter(key[0])) return false;
  const QString lower = key.toLower().left(1);
  const std::vector<QString> letters = access_letters(translated_titles());
  for (size_t i = 0; i < letters.size(); ++i)
    if (letters[i] == lower) {
      request_menubar_menu(w, int(i));
      return true;
    }
  return false;
}

bool menubar_navigate_key(WindowState& w, const QString& key, bool alt) {
  const int f = w.face->menu_bar_focus();
  if (f < 0) return false;
  if (key == kLeft) {
    // Adding 5 steps back by one without going negative: from 0 to 5, from 3 to 2.
    w.face->set_menu_bar_focus((f + 5) % 6);
    return true;
  }
  if (key == kRight) {
    w.face->set_menu_bar_focus((f + 1) % 6);
    return true;
  }
  if (key == kReturn || key == kDown || key == QStringLiteral(" ")) {
    request_menubar_menu(w, f);
    return true;
  }
  // Another key ends the focus first. A plain letter is then tried as if Alt were held, and a key
  // that did come with Alt counts as taken even when no title matches.
  w.face->set_menu_bar_focus(-1);
  if (key == kEscape) return true;
  return menubar_key_press(w, key, false, false, true) || alt;
}

void note_key_for_menubar(WindowState& w, bool alt_alone) { state_of(w).alt_alone = alt_alone; }

void toggle_menubar_after_alt(WindowState& w) {
  MenuBarState& s = state_of(w);
  if (!s.alt_alone) return;
  // Cleared so that a second release without a new press doesn't toggle again.
  s.alt_alone = false;
  w.face->set_menu_bar_focus(w.face->menu_bar_focus() < 0 ? 0 : -1);
}

void wire_menu_bar(WindowState& w) {
  ui::MainWindow* face = w.face;
  MenuBarKeys& keys = w.state_slots.get<MenuBarKeys>();
  keys.first = [](WindowState& window, const QString& key, bool ctrl, bool shift, bool alt) {
    if (key.isEmpty()) {
      // A modifier alone: Alt by itself may toggle the menu bar when released.
      note_key_for_menubar(window, alt && !ctrl && !shift);
      return false;
    }
    // A real key after Alt cancels the toggle, so releasing Alt after Alt+V doesn't move the focus
    // to the titles.
    note_key_for_menubar(window, false);
    return menubar_navigate_key(window, key, alt);
  };
  keys.press = menubar_key_press;
  answer(w, w.globals->key_input(), &ui::KeyInput::set_key_pressed_handler, [](WindowState& window, const QString& key) {
    // A field passes keys pressed with Alt (and F10): the menu bar's keys.
    return menubar_key_press(window, key, false, false, key != QString(QChar(char16_t(0xF70D))));
  });
  const std::vector<QString> titles = translated_titles();
  const std::vector<QString> letters = access_letters(titles);
  QStringList shown, prefixes, letter_texts;
  for (size_t i = 0; i < titles.size(); ++i) {
    shown << titles[i];
    // The letter as the title writes it, and the text before it.
    qsizetype at = -1;
    // For a title such as "Datei (F)" the letter inside the parentheses is marked, not an earlier
    // "f" in the word: the prefix is "Datei (" and the letter "F".
    const qsizetype paren = titles[i].indexOf(u'(' + letters[i].toUpper() + u')');
    if (paren >= 0)
      at = paren + 1;
    else
      at = titles[i].indexOf(letters[i], 0, Qt::CaseInsensitive);
    // Both lists get an entry even when the letter isn't found, so that the three models stay in
    // step.
    prefixes << (at >= 0 ? titles[i].left(at) : QString());
    letter_texts << (at >= 0 ? titles[i].mid(at, 1) : QString());
  }
  face->set_menu_titles(new ui::TextListModel(shown, face));
  face->set_menu_title_prefixes(new ui::TextListModel(prefixes, face));
  face->set_menu_access_letters(new ui::TextListModel(letter_texts, face));
  on(w, face, &ui::MainWindow::open_menubar_menu, open_menubar_menu);
  on(w, face, &ui::MainWindow::show_menubar_menu, menubar_title_hovered);
  on(w, face, &ui::MainWindow::step_menubar_menu, [](WindowState& window, int places) {
    const int open = window.face->open_menu();
    if (open < 0) return;
    // The second modulo keeps the result in range for steps to the left: from 0 by -1 gives -1,
    // then 5.
    const int next = ((open + places) % 6 + 6) % 6;
    // Counts as a keyboard opening, so the next menu starts with its first row highlighted.
    state_of(window).from_keyboard = true;
    window.face->set_menu_open_request(next);
    window.face->set_menu_open_request_serial(window.face->menu_open_request_serial() + 1);
  });
  on(w, face, &ui::MainWindow::toggle_menubar_after_alt, toggle_menubar_after_alt);
}

}  // namespace orv::app
