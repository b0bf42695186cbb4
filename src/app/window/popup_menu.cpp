#include "app/window/popup_menu.h"

#include <QQuickView>
#include <QTimer>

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

// The choice goes to the menu's owner only. The owner may open another menu
// while it runs, which replaces it: it runs from a copy.
void hand_choice(WindowState& w, int row) {
  PopupOwner* owner = owner_on_screen(w);
  if (!owner || !owner->choose) return;
  auto chosen = owner->choose;
  chosen(w, row);
}

void hand_close(WindowState& w, bool restore_focus) {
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
  QTimer::singleShot(delay_ms, w.face,
                     [weak = w.weak_from_this(), open = std::move(open), by_key = ui::menu_asked_by_key()] {
                       WindowRef window = open_window_of(weak);
                       if (!window) return;
                       const ui::MenuAskedByKey asked(by_key);
                       open(*window);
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
  if (previous && previous != rows) previous->deleteLater();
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
