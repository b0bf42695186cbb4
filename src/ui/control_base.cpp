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
  if (change == ItemEnabledHasChanged && value.boolValue) take_keyboard_back();
}

// A control that greyed out while it had the keyboard (its action started a
// job) leaves it to the scope that held it, where no key acts: the keyboard
// goes to a neighbour in that scope, the next control as Tab would take it or
// else the one before, unless something else took it meanwhile. Only where
// the scope has no other control does it go on to the next one outside.
void ControlBase::hand_on_keyboard() {
  QQuickWindow* w = window();
  if (!w || isEnabled() || !isVisible()) return;
  QQuickItem* held = w->activeFocusItem();
  if (held && held != w->contentItem() && !held->isAncestorOf(this)) return;
  QQuickItem* scope = parentItem();
  while (scope && !scope->isFocusScope()) scope = scope->parentItem();
  const auto usable = [this](QQuickItem* item) {
    return item && item != this && item->isEnabled() && item->isVisible();
  };
  const auto inside = [&](QQuickItem* item) {
    return usable(item) && (!scope || scope == w->contentItem() || scope->isAncestorOf(item));
  };
  QQuickItem* next = nextItemInFocusChain(true);
  if (!inside(next)) {
    QQuickItem* before = nextItemInFocusChain(false);
    if (inside(before)) next = before;
  }
  if (!usable(next)) return;
  const Qt::FocusReason reason = m_focus_reason;
  next->forceActiveFocus(from_keyboard(reason) ? Qt::TabFocusReason : Qt::OtherFocusReason);
  if (!next->hasActiveFocus()) return;
  // Where the keyboard rests until the control is back, if nothing moves it on meanwhile.
  m_resting = next;
  m_resting_reason = reason;
  disconnect(m_resting_moved);
  m_resting_moved = connect(next, &QQuickItem::activeFocusChanged, this, [this](bool has) {
    if (has) return;
    disconnect(m_resting_moved);
    m_resting = nullptr;
  });
}

// The control is back (its job ended) while the keyboard still rests where
// it was handed: the control takes it again, as if it had never greyed out.
void ControlBase::take_keyboard_back() {
  QQuickItem* resting = m_resting;
  disconnect(m_resting_moved);
  m_resting = nullptr;
  if (!resting || !resting->hasActiveFocus() || !isVisible()) return;
  forceActiveFocus(from_keyboard(m_resting_reason) ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

}  // namespace orv::ui
