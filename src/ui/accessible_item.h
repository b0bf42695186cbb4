// The accessible element of a control, for what Qt Quick's own element leaves
// out: the disabled state and the keyboard focus of the control it speaks for,
// and the modal, expandable and expanded states. Its role, name, description
// and the other states are the item's Accessible properties as usual:
//
//   AccessibleItem {
//       anchors.fill: parent
//       control: root            // enabled and focus come from here
//       Accessible.role: Accessible.Button
//       Accessible.name: root.text
//       Accessible.onPressAction: root.activate()
//   }
//
// Any other accessible item gets the same element, with its own enabled
// flag and focus, unless Qt Quick's own reads something of it that this one
// doesn't (a text, a value).
#pragma once
#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orv::ui {

// Installs the accessible elements of AccessibleItem and of the items it
// stands for. Called before any item is made: an item's element is made
// once, when assistive technology first asks for it. Later calls do nothing.
void install_accessible_items();

// Tells assistive technology again where the keyboard is, when it is on the
// item: the item's element, or its child that has the accessible focus (a
// list's current row), after the turn of the event loop. For an item that
// keeps the keyboard while what it shows changes (a list shown another folder).
void tell_focus_within(QQuickItem* item);

// Tells assistive technology that the row is now the current one of the
// element with the keyboard, which keeps it (a search field over its results).
void tell_current_row(QQuickItem* row);

// The Accessible properties of an item (Qt Quick's attached object), or none.
QObject* attached_of(const QObject* item);

// An item that draws texts without an item each (the cells of a row): each
// such part is a static text (or the role it tells, a picture's graphic) for
// assistive technology, a child of the element the item's nearest
// accessible ancestor is, where the item stands among that element's children.
class AccessibleParts {
 public:
  virtual ~AccessibleParts() = default;
  virtual int accessible_part_count() const = 0;
  virtual QString accessible_part_text(int part) const = 0;
  // In the item's own coordinates.
  virtual QRectF accessible_part_rect(int part) const = 0;
  // Whether the part is drawn now.
  virtual bool accessible_part_shown(int part) const = 0;
  // What the part's text is (a column's title), told with it in the
  // description of the row the item is in; none by default.
  virtual QString accessible_part_label(int) const { return {}; }
  virtual QAccessible::Role accessible_part_role(int) const { return QAccessible::StaticText; }
  // Whether assistive technology can press the part (a button's), and the press; none by default.
  virtual bool accessible_part_pressable(int) const { return false; }
  virtual void accessible_part_press(int) {}
};

// What the item that has parts tells: its parts came or went, one of them has
// another text, or it goes away (from its destructor).
void accessible_parts_changed(QQuickItem* item);
void accessible_part_renamed(QQuickItem* item, int part);
void forget_accessible_parts(QQuickItem* item);

class AccessibleItem : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // The control whose enabled flag and keyboard focus the element reports;
  // the item itself when unset.
  Q_PROPERTY(QQuickItem* control READ control WRITE set_control NOTIFY controlChanged)
  // The name, where the Accessible one is kept from assistive technology (a
  // password field's); the Accessible name when empty.
  Q_PROPERTY(QString label READ label WRITE set_label NOTIFY labelChanged)
  Q_PROPERTY(bool modal READ modal WRITE set_modal NOTIFY modalChanged)
  Q_PROPERTY(bool expandable READ expandable WRITE set_expandable NOTIFY expandableChanged)
  Q_PROPERTY(bool expanded READ expanded WRITE set_expanded NOTIFY expandedChanged)
 public:
  explicit AccessibleItem(QQuickItem* parent = nullptr);

  QQuickItem* control() const { return m_control; }
  void set_control(QQuickItem* control);
  QString label() const { return m_label; }
  void set_label(const QString& label);
  bool modal() const { return m_modal; }
  void set_modal(bool modal);
  bool expandable() const { return m_expandable; }
  void set_expandable(bool expandable);
  bool expanded() const { return m_expanded; }
  void set_expanded(bool expanded);

  // The item whose enabled flag and focus count.
  QQuickItem* speaker() const;

  // Tells assistive technology that the element has come into view, so that
  // a screen reader speaks it (a notice, as it comes and as its text changes).
  Q_INVOKABLE void announce();
  // Tells assistive technology that `row`, inside the element, is the current
  // one of the control with the keyboard (tell_current_row).
  Q_INVOKABLE void tell_current(QQuickItem* row) { tell_current_row(row); }

 signals:
  void controlChanged();
  void labelChanged();
  void modalChanged();
  void expandableChanged();
  void expandedChanged();

 protected:
  // The label, expandable or expanded changed: for an item that draws them.
  virtual void shown_state_changed() {}
  void itemChange(ItemChange change, const ItemChangeData& data) override;

 private:
  // Follows the control's enabled flag and keyboard focus (the item's own come to itemChange).
  void connect_speaker();
  void speaker_focus_changed(bool focused);
  void state_changed(bool disabled, bool focused, bool expansion);

  QPointer<QQuickItem> m_control;
  QMetaObject::Connection m_enabled_link, m_focus_link;
  QString m_label;
  bool m_modal = false;
  bool m_expandable = false;
  bool m_expanded = false;
};

}  // namespace orv::ui
