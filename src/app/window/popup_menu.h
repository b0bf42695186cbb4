// The window's one popup menu: who opened it, so that its choice and its
// closing reach that owner alone; and the menu as the navigation code uses
// it: rows with their access letters, an action per row, what the menu is
// for (history, completions, crumb subfolders...), showing, choosing and
// closing, and the keyboard focus given back after it.
#pragma once
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"

namespace orv::app {

// What a menu is for; the completion menu is looked up by its key handler.
enum class MenuKind : int { None = 0, Locations = 1, History = 2, Completion = 3, Actions = 38 };

using MenuAction = std::function<void(WindowState&)>;

// Who opened the menu on screen: it alone hears the row chosen there and the
// menu closed without a choice (Escape, a press outside). A menu opened
// later takes the place of the one before, whose owner hears nothing more.
struct PopupOwner {
  std::function<void(WindowState&, int row)> choose;
  std::function<void(WindowState&, bool restore_focus)> closed;  // none: the menu is only hidden
};

// A menu as it was on screen when a row of it opened a submenu: Escape in
// the submenu shows it again, its row lit.
struct PopupLevel {
  QPointer<QAbstractItemModel> rows;
  PopupOwner owner;
  double x = 0, y = 0;
  bool takes_focus = true;
  int row = -1;
  int menu_bar_menu = -1;
  // The navigation code's own state of it.
  MenuKind kind = MenuKind::None;
  size_t display = 0;
  std::vector<std::string> paths;
  std::vector<MenuAction> actions;
  QPointer<QObject> model;
  bool restore_focus = true;
  MenuAction give_back;
};

struct PopupMenuState {
  QPointer<QAbstractItemModel> owned_rows;  // the rows of the menu on screen
  PopupOwner owner;                         // who opened them
  std::vector<PopupLevel> parents;          // the menus the one on screen is a submenu of, outermost first
  std::optional<PopupLevel> opening_from;   // the menu whose submenu row was chosen, until the submenu opens

  // The navigation code's menu.
  MenuKind kind = MenuKind::None;
  size_t display = 0;
  std::vector<std::string> paths;  // the completion menu's folders, row by row
  std::vector<MenuAction> actions;  // one per row (empty for separators)
  QPointer<QObject> model;          // the rows model this menu set (told apart from other menus')
  bool restore_focus = true;
  MenuAction give_back;             // hands the keyboard back after the menu; none: the active file list
};

// Gives each row that is neither a separator nor disabled an access letter:
// the first unused letter or digit that starts a word, else the first unused
// one anywhere; `before_letter` holds the label's part before it.
void assign_access_letters(std::vector<ui::MenuRow>& rows);

// A row that only shows its label, and a separator row.
ui::MenuRow labelled_row(std::string_view label);
ui::MenuRow separator_menu_row();

// Shows the menu at (x, y) in window coordinates, replacing any menu shown.
// `takes_focus` false leaves the keyboard where it is (the path box's
// completions); `highlighted` is the row highlighted at first (-1 none).
void show_popup_menu(WindowState& window, MenuKind kind, size_t display, std::vector<ui::MenuRow> rows,
                     std::vector<MenuAction> actions, double x, double y, bool takes_focus, int highlighted);
// The menu this code shows, when it is the one on screen.
PopupMenuState* shown_popup(WindowState& window);
// Hides this code's menu (nothing while another feature's menu shows); with
// `restore_focus` the file list of the active display takes the keyboard.
void close_nav_popup(WindowState& window, bool restore_focus);
// Runs the action of a chosen row (its menu closed before): `give_back` hands
// the keyboard back first, unless another menu or a prompt is open, and once
// more after the action when what had it went with the row.
void run_chosen_row(WindowState& window, const MenuAction& action, const MenuAction& give_back);
// Runs `open` on a later turn (`delay_ms` on), once the menu on screen has
// gone, while the window is open. A menu it opens then is asked for from the
// keyboard when the choice that called this was (a row chosen by Return,
// Right or its letter): it opens with its first row lit, as at once.
void open_menu_later(WindowState& window, MenuAction open, int delay_ms = 0);
// The row whose letter is the typed key, of whatever menu shows; -1 for none.
int row_for_letter(const std::vector<ui::MenuRow>& rows, const QString& key);

void wire_popup_menus(WindowState& window);

// The window's popup menu, for every feature that shows one: a rows model
// owned by the window's face, and the menu put on screen with those rows for
// `owner`, its corner at (x, y) in window coordinates and as high as the rows
// allow in the window. The rows of the menu it replaces are let go.
// `highlighted` is the row lit at first; with -1 none is, or the first row
// when the menu was asked for from the keyboard: never the row another menu
// left lit. `takes_focus` false leaves the keyboard where it is.
ui::RecordListModel<ui::MenuRow>* new_menu_rows(ui::MainWindow& face, std::vector<ui::MenuRow> rows);
void open_popup_menu(WindowState& window, QAbstractItemModel* rows, PopupOwner owner, double x, double y,
                     bool takes_focus = true, int highlighted = -1);
// Shows the rows for `owner` as open_popup_menu does, keeping the menus to go back to.
void put_popup_on_screen(WindowState& window, QAbstractItemModel* rows, PopupOwner owner, double x, double y,
                         bool takes_focus, int highlighted);
// Whether the menu on screen is the one of these rows.
bool popup_menu_shows(const WindowState& window, const QAbstractItemModel* rows);

}  // namespace orv::app
