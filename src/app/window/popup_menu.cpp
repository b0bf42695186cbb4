#include "app/window/popup_menu.h"

#include <QQuickView>
#include <QTimer>
#include <algorithm>

#include "app/window/window.h"
#include "app/window/wiring.h"
#include "ui/keys.h"
#include "ui/placement.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

PopupMenuState& state_of(WindowState& w) {
  if (!w.popup) w.popup = std::make_shared<PopupMenuState>();
  return *w.popup;
}

// The keyboard goes back to the top-most overlay that takes it (the dialog
// the menu was opened from), else to the active display's list.
void give_list_focus_back(WindowState& w) { ui::request_list_focus(w.face); }

// Where the keyboard goes after the menu: where its opener asked, else the list.
MenuAction focus_giver(const PopupMenuState& s) {
  if (!s.restore_focus) return {};
  return s.give_back ? s.give_back : MenuAction(give_list_focus_back);
}

void choose(WindowState& w, int row) {
  PopupMenuState* s = shown_popup(w);
  if (!s || row < 0 || size_t(row) >= s->actions.size()) return;
  MenuAction action = s->actions[size_t(row)];
  const MenuAction back = focus_giver(*s);
  s->actions.clear();
  s->paths.clear();
  s->kind = MenuKind::None;
  w.face->set_popup_menu_open(false);
  run_chosen_row(w, action, back);
}

// The owner of the menu on screen, when there is one.
PopupOwner* owner_on_screen(WindowState& w) {
  if (!w.popup || !w.popup->owned_rows || !popup_menu_shows(w, w.popup->owned_rows)) return nullptr;
  return &w.popup->owner;
}

// Whether the row of the menu on screen opens a submenu.
bool submenu_row(WindowState& w, int row) {
  auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows());
  return rows && row >= 0 && size_t(row) < rows->rows().size() && rows->rows()[size_t(row)].submenu;
}

// The menu on screen as it is, to show again after its submenu.
PopupLevel level_on_screen(WindowState& w, int row) {
  PopupMenuState& s = *w.popup;
  PopupLevel l;
  l.rows = s.owned_rows;
  l.owner = s.owner;
  l.x = w.face->popup_x();
  l.y = w.face->popup_y();
  l.takes_focus = w.face->popup_is_menu();
  l.row = row;
  l.menu_bar_menu = w.face->open_menu();
  l.kind = s.kind;
  l.display = s.display;
  l.paths = s.paths;
  l.actions = s.actions;
  l.model = s.model;
  l.restore_focus = s.restore_focus;
  l.give_back = s.give_back;
  return l;
}

// The menus kept for going back are let go (all but the rows on screen).
void drop_parents(WindowState& w) {
  PopupMenuState& s = state_of(w);
  s.opening_from.reset();
  for (PopupLevel& l : std::exchange(s.parents, {}))
    if (l.rows && l.rows != s.owned_rows) l.rows->deleteLater();
}

// The choice goes to the menu's owner only. The owner may open another menu
// while it runs, which replaces it: it runs from a copy. A row that opens a
// submenu keeps the menu to go back to, for the submenu it opens now or on
// a later turn (open_menu_later).
void hand_choice(WindowState& w, int row) {
  PopupOwner* owner = owner_on_screen(w);
  if (!owner || !owner->choose) return;
  auto chosen = owner->choose;
  if (submenu_row(w, row)) w.popup->opening_from = level_on_screen(w, row);
  chosen(w, row);
  if (w.popup) w.popup->opening_from.reset();
}

// Escape in a submenu: the menu it came from again, its row lit.
bool go_back_a_menu(WindowState& w) {
  if (!w.popup || w.popup->parents.empty() || !owner_on_screen(w)) return false;
  PopupMenuState& s = *w.popup;
  PopupLevel l = std::move(s.parents.back());
  s.parents.pop_back();
  if (!l.rows) {
    drop_parents(w);
    return false;
  }
  s.kind = l.kind;
  s.display = l.display;
  s.paths = std::move(l.paths);
  s.actions = std::move(l.actions);
  s.model = l.model;
  s.restore_focus = l.restore_focus;
  s.give_back = std::move(l.give_back);
  put_popup_on_screen(w, l.rows, std::move(l.owner), l.x, l.y, l.takes_focus, l.row);
  w.face->set_open_menu(l.menu_bar_menu);
  return true;
}

void hand_close(WindowState& w, bool restore_focus) {
  if (w.popup) drop_parents(w);
  PopupOwner* owner = owner_on_screen(w);
  auto closed = owner ? std::exchange(owner->closed, {}) : nullptr;
  if (owner) w.popup->owner = {};
  if (closed) closed(w, restore_focus);
  if (!closed || popup_menu_shows(w, w.popup ? w.popup->owned_rows : nullptr)) {
    w.face->set_popup_menu_open(false);
    w.face->set_open_menu(-1);
  }
  // An owner with nothing to do at the close: the keyboard goes back all the same.
  if (!closed && restore_focus) give_list_focus_back(w);
}

}  // namespace

void assign_access_letters(std::vector<ui::MenuRow>& rows) {
  std::vector<QChar> used;
  auto usable = [&](QChar c) {
    if (!c.isLetterOrNumber()) return false;
    const QChar lower = c.toLower();
    for (QChar u : used)
      if (u == lower) return false;
    return true;
  };
  for (ui::MenuRow& row : rows) {
    row.letter.clear();
    row.before_letter.clear();
    if (row.separator || row.disabled) continue;
    const QString& label = row.label;
    qsizetype found = -1;
    for (qsizetype i = 0; i < label.size() && found < 0; ++i)
      if ((i == 0 || !label[i - 1].isLetterOrNumber()) && usable(label[i])) found = i;
    for (qsizetype i = 0; i < label.size() && found < 0; ++i)
      if (usable(label[i])) found = i;
    if (found < 0) continue;
    used.push_back(label[found].toLower());
    row.letter = label.mid(found, 1);
    row.before_letter = label.left(found);
  }
}

int row_for_letter(const std::vector<ui::MenuRow>& rows, const QString& key) {
  if (key.size() != 1 || !key[0].isLetterOrNumber()) return -1;
  const QString lower = key.toLower();
  for (size_t i = 0; i < rows.size(); ++i) {
    const ui::MenuRow& r = rows[i];
    if (!r.separator && !r.disabled && !r.letter.isEmpty() && r.letter.toLower() == lower) return int(i);
  }
  return -1;
}

void run_chosen_row(WindowState& w, const MenuAction& action, const MenuAction& give_back) {
  // The keyboard goes back as the menu goes, before the row runs: a dialog
  // the row opens then gives it back there when it closes.
  auto can_give_back = [&] {
    return give_back && w.face && !w.face->popup_menu_open() && !w.globals->main_state()->prompt_open();
  };
  if (can_give_back()) give_back(w);
  const QQuickItem* before = w.view ? w.view->activeFocusItem() : nullptr;
  if (action) action(w);
  if (!can_give_back() || !w.view) return;
  // Once more only when what had it went with the row (nothing has it now).
  const QQuickItem* now = w.view->activeFocusItem();
  if (now == before || (now && now != w.view->contentItem() && now != w.view->rootObject())) return;
  give_back(w);
}

void open_menu_later(WindowState& w, MenuAction open, int delay_ms) {
  if (!w.face || !open) return;
  // A submenu opened later still goes back to the menu its row was chosen in.
  std::optional<PopupLevel> from = w.popup ? std::exchange(w.popup->opening_from, std::nullopt) : std::nullopt;
  std::vector<PopupLevel> parents = from && w.popup ? w.popup->parents : std::vector<PopupLevel>{};
  QTimer::singleShot(delay_ms, w.face,
                     [weak = w.weak_from_this(), open = std::move(open), by_key = ui::menu_asked_by_key(),
                      from = std::move(from), parents = std::move(parents)]() mutable {
                       WindowRef window = open_window_of(weak);
                       if (!window) return;
                       const ui::MenuAskedByKey asked(by_key);
                       if (from) {
                         PopupMenuState& s = state_of(*window);
                         s.parents = std::move(parents);
                         s.opening_from = std::move(from);
                       }
                       open(*window);
                       if (window->popup) window->popup->opening_from.reset();
                     });
}

void show_popup_menu(WindowState& w, MenuKind kind, size_t display, std::vector<ui::MenuRow> rows,
                     std::vector<MenuAction> actions, double x, double y, bool takes_focus, int highlighted) {
  if (!w.face) return;
  PopupMenuState& s = state_of(w);
  assign_access_letters(rows);
  actions.resize(rows.size());
  auto* model = new_menu_rows(*w.face, std::move(rows));
  s.kind = kind;
  s.display = display;
  s.actions = std::move(actions);
  s.model = model;
  s.restore_focus = takes_focus;
  s.give_back = {};
  w.face->set_menu_bar_focus(-1);
  w.face->set_popup_menu_open(false);
  open_popup_menu(w, model, PopupOwner{choose, [](WindowState& window, bool restore) { close_nav_popup(window, restore); }},
                  x, y, takes_focus, highlighted);
}

PopupMenuState* shown_popup(WindowState& w) {
  if (!w.popup || !w.face || !w.face->popup_menu_open() || !w.popup->model || w.popup->kind == MenuKind::None)
    return nullptr;
  if (w.face->popup_rows() != w.popup->model) return nullptr;
  return w.popup.get();
}

void close_nav_popup(WindowState& w, bool restore_focus) {
  PopupMenuState* s = shown_popup(w);
  if (!s) return;
  s->actions.clear();
  s->paths.clear();
  const MenuAction back = s->give_back ? s->give_back : MenuAction(give_list_focus_back);
  s->kind = MenuKind::None;
  w.face->set_popup_menu_open(false);
  w.face->set_open_menu(-1);
  if (restore_focus) back(w);
}

void wire_popup_menus(WindowState& w) {
  on(w, w.face, &ui::MainWindow::popup_choose, hand_choice);
  on(w, w.face, &ui::MainWindow::close_popup_menu, hand_close);
  // A typed letter picks its row in whichever menu shows.
  // Escape in a submenu goes back to its menu.
  answer(w, w.face, &ui::MainWindow::set_popup_back_handler, [](WindowState& window) { return go_back_a_menu(window); });
  answer(w, w.face, &ui::MainWindow::set_popup_rows_event_handler, [](WindowState& window, const QString& key) {
    auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(window.face->popup_rows());
    if (!rows || !window.face->popup_menu_open()) return false;
    const int row = row_for_letter(rows->rows(), key);
    if (row < 0) return false;
    emit window.face->popup_choose(row);
    return true;
  });
}

ui::RecordListModel<ui::MenuRow>* new_menu_rows(ui::MainWindow& face, std::vector<ui::MenuRow> rows) {
  auto* model = new ui::RecordListModel<ui::MenuRow>(&face);
  model->set_rows(std::move(rows));
  return model;
}

void open_popup_menu(WindowState& w, QAbstractItemModel* rows, PopupOwner owner, double x, double y, bool takes_focus,
                     int highlighted) {
  if (!w.face) return;
  PopupMenuState& s = state_of(w);
  // A submenu keeps the menu its row was chosen in; any other menu starts afresh.
  if (std::optional<PopupLevel> from = std::exchange(s.opening_from, std::nullopt); from && from->rows)
    s.parents.push_back(std::move(*from));
  else
    drop_parents(w);
  put_popup_on_screen(w, rows, std::move(owner), x, y, takes_focus, highlighted);
}

void put_popup_on_screen(WindowState& w, QAbstractItemModel* rows, PopupOwner owner, double x, double y,
                         bool takes_focus, int highlighted) {
  PopupMenuState& s = state_of(w);
  QPointer<QAbstractItemModel> previous = s.owned_rows;
  s.owned_rows = rows;
  s.owner = std::move(owner);
  ui::MainWindow& face = *w.face;
  face.set_popup_rows(rows);
  face.set_popup_x(x);
  face.set_popup_y(y);
  face.set_popup_height(ui::popup_menu_height(rows, w.view ? w.view->height() : 840));
  const ui::Theme* theme = w.globals->theme();
  face.set_popup_width(ui::popup_menu_width(rows, theme->text_font(), theme->scale(), w.view ? w.view->width() : 1280));
  face.set_popup_is_menu(takes_focus);
  face.set_completion_row(highlighted);
  face.set_popup_menu_open(true);
  // The rows of a menu kept to go back to stay.
  const bool kept = std::any_of(s.parents.begin(), s.parents.end(), [&](const PopupLevel& l) { return l.rows == previous; });
  if (previous && previous != rows && !kept) previous->deleteLater();
}

bool popup_menu_shows(const WindowState& w, const QAbstractItemModel* rows) {
  return rows && w.face && w.face->popup_menu_open() && w.face->popup_rows() == rows;
}

ui::MenuRow labelled_row(std::string_view label) {
  ui::MenuRow r;
  r.label = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
  return r;
}

ui::MenuRow separator_menu_row() {
  ui::MenuRow r;
  r.separator = true;
  return r;
}

}  // namespace orv::app
