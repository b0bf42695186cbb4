/*
 * Keeps one slot per window with the row model of its command menu and, in the same order, the
 * action of each row. Showing a menu refills the slot, and a choice looks its action up there by
 * row index.
 */
#include "app/window/command_menus.h"

#include <QPointer>

#include "app/window/display_rows.h"
#include "app/window/popup_menu.h"
#include "app/window/window.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

struct MenuSlot {
  QPointer<ui::RecordListModel<ui::MenuRow>> model;
  std::vector<std::function<void(WindowState&)>> actions;
};

// Null when no such menu was ever shown or when the popup now on screen is another one, so a late
// choice can't run an old action.
MenuSlot* open_slot(WindowState& w) {
  MenuSlot* slot = w.state_slots.find<MenuSlot>();
  if (!slot || !popup_menu_shows(w, slot->model)) return nullptr;
  return slot;
}

void choose_action_row(WindowState& w, int row) {
  MenuSlot* slot = open_slot(w);
  if (!slot || row < 0 || size_t(row) >= slot->actions.size()) return;
  const ui::MenuRow& shown = slot->model->rows()[size_t(row)];
  if (shown.disabled || shown.separator) return;
  // Taken out before the menu closes, because closing clears the actions.
  auto action = std::move(slot->actions[size_t(row)]);
  close_action_menu(w, false);
  run_chosen_row(w, action, [](WindowState& window) { ui::request_list_focus(window.face); });
}

}  // namespace

void show_action_menu(WindowState& w, std::vector<ActionRow> rows, double x, double y, int menu_bar_menu,
                      int highlight) {
  MenuSlot& slot = w.state_slots.get<MenuSlot>();
  // Deleted later from the event loop, as the old model may still be in use while this runs.
  if (slot.model) slot.model->deleteLater();
  std::vector<ui::MenuRow> shown;
  slot.actions.clear();
  for (ActionRow& r : rows) {
    shown.push_back(r.row);
    slot.actions.push_back(std::move(r.action));
  }
  slot.model = new_menu_rows(*w.face, std::move(shown));
  w.face->set_open_menu(menu_bar_menu);
  PopupOwner owner{choose_action_row, [](WindowState& window, bool restore_focus) { close_action_menu(window, restore_focus); }};
  open_popup_menu(w, slot.model, std::move(owner), x, y, true, highlight);
}

void close_action_menu(WindowState& w, bool restore_focus) {
  if (MenuSlot* slot = w.state_slots.find<MenuSlot>()) {
    slot->actions.clear();
    // Another popup may have taken the place of this one; it then stays open and only the actions
    // are dropped.
    if (slot->model && w.face->popup_rows() == slot->model.data()) {
      w.face->set_popup_menu_open(false);
      w.face->set_open_menu(-1);
      w.face->set_completion_row(-1);
    }
  }
  if (restore_focus) ui::request_list_focus(w.face);
}

}  // namespace orv::app
