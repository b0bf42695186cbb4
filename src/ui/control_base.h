// The base item of the shared controls (Button, CheckBox, FormField,
// TextField, the slider's key handler): what they need of a toolkit control
// without loading the toolkit's controls module at start. It remembers how it
// got the keyboard focus, tells whether that focus should show (it came from
// the keyboard: Tab, Backtab or a shortcut) and takes hover events while
// hoverEnabled holds (the platform's choice unless set), so that items
// behind a control don't react to a pointer resting on it.
//
//   ControlBase {
//       activeFocusOnTab: true
//       readonly property bool focus_visible: visualFocus
//   }
#pragma once
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orv::ui {

class ControlBase : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Qt::FocusReason focusReason READ focusReason NOTIFY focusReasonChanged)
  Q_PROPERTY(bool visualFocus READ visualFocus NOTIFY visualFocusChanged)
  Q_PROPERTY(bool hoverEnabled READ hoverEnabled WRITE set_hover_enabled NOTIFY hoverEnabledChanged)
 public:
  explicit ControlBase(QQuickItem* parent = nullptr);

  // How the control last got or lost the keyboard focus.
  Qt::FocusReason focusReason() const { return m_focus_reason; }
  // The control has the keyboard focus and got it from the keyboard.
  bool visualFocus() const;
  bool hoverEnabled() const { return acceptHoverEvents(); }
  void set_hover_enabled(bool enabled);

 signals:
  void focusReasonChanged();
  void visualFocusChanged();
  void hoverEnabledChanged();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void set_focus_reason(Qt::FocusReason reason);
  void hand_on_keyboard();
  void take_keyboard_back();

  Qt::FocusReason m_focus_reason = Qt::OtherFocusReason;
  bool m_visual_focus = false;
  // The control the keyboard was handed to while this one greyed out, until it moves on.
  QPointer<QQuickItem> m_resting;
  Qt::FocusReason m_resting_reason = Qt::OtherFocusReason;
  QMetaObject::Connection m_resting_moved;
};

}  // namespace orv::ui
