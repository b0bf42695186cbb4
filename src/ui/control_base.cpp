#include "ui/control_base.h"

#include "ui/placement.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QStyleHints>

namespace orv::ui {

namespace {

bool from_keyboard(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

}  // namespace

// Taking hover events keeps them from the items behind.
ControlBase::ControlBase(QQuickItem* parent) : QQuickItem(parent) {
  setAcceptHoverEvents(QGuiApplication::styleHints()->useHoverEffects());
}

bool ControlBase::visualFocus() const { return hasActiveFocus() && from_keyboard(m_focus_reason); }

void ControlBase::set_hover_enabled(bool enabled) {
  if (enabled == acceptHoverEvents()) return;
  setAcceptHoverEvents(enabled);
  emit hoverEnabledChanged();
}

void ControlBase::set_focus_reason(Qt::FocusReason reason) {
  if (reason != m_focus_reason) {
    m_focus_reason = reason;
    emit focusReasonChanged();
  }
  if (const bool shown = visualFocus(); shown != m_visual_focus) {
    m_visual_focus = shown;
    emit visualFocusChanged();
  }
}

void ControlBase::focusInEvent(QFocusEvent* event) {
  QQuickItem::focusInEvent(event);
  set_focus_reason(event->reason());
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) bring_into_view(this);
}

void ControlBase::focusOutEvent(QFocusEvent* event) {
  QQuickItem::focusOutEvent(event);
  set_focus_reason(event->reason());
}

// The active focus can also go without a focus event (the item taken out of
// the window); it comes with one, which says how.
void ControlBase::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemActiveFocusHasChanged && !value.boolValue) {
    set_focus_reason(m_focus_reason);
    if (!isEnabled() && isVisible() && window())
      QMetaObject::invokeMethod(this, &ControlBase::hand_on_keyboard, Qt::QueuedConnection);
  }
}

// A control that greyed out while it had the keyboard (its action started a
// job) leaves it to the scope that held it, where no key acts: the keyboard
// goes on to the next control, as Tab would take it, unless something else
// took it meanwhile.
void ControlBase::hand_on_keyboard() {
  QQuickWindow* w = window();
  if (!w || isEnabled() || !isVisible()) return;
  QQuickItem* held = w->activeFocusItem();
  if (held && held != w->contentItem() && !held->isAncestorOf(this)) return;
  QQuickItem* next = nextItemInFocusChain(true);
  if (next && next != this && next->isEnabled() && next->isVisible()) next->forceActiveFocus(Qt::TabFocusReason);
}

}  // namespace orv::ui
