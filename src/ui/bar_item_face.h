// What a bar's button shows and how it takes the pointer, drawn and handled
// by this one item in place of an item each: its background (rounded, lit
// while pointed at, pressed or checked, none while dimmed), its icon, its
// label beside it unless it is compact and the drop-down arrow of a button
// that opens a menu, laid out as
// a row of them centred in the button's height, in the theme's text colour
// (its dimmed one while the button is). Its host is the button, whose
// properties it reads (label, icon, menu_arrow, compact, enabled,
// checked, width, height) and whose implicit width it sets: with the label
// unless compact, else bare. It tells whether the pointer is on it (hovered)
// and whether a button of it is held (pressed); a left press calls the
// host's activate(), a right release over an enabled button emits the host's
// context_requested(x, y) at the pointer in the window's coordinates. It
// also takes the host's keys: Space and Return call activate(), Shift+F10 and
// the Menu key emit context_requested below the button while it is enabled.
#pragma once
#include <QtQml/qqmlregistration.h>
#include "ui/host_face.h"

namespace orv::ui {

// A bar's button (BarItem), with the properties its face reads, which it
// tells the face of itself. It also keeps what assistive technology reads of
// it (its Accessible name, description, checkable, checked and ignored) and
// whether Tab reaches it up to date itself, in place of a binding each: the
// name is the label, else the tooltip; a disabled button says it is not
// available; a hidden one is neither read nor reached; Tab reaches it while
// it is enabled and shown. It also tells the bar it is in (its bar, by the
// bar's measure()) as the widths it takes change (with its label, without it
// and the one it shows), and whether its tip is wanted now (the pointer rests
// on it, unpressed, it has a tooltip and the pointer has moved in the window).
class BarItemHost : public FaceHost {
  Q_OBJECT
  QML_ELEMENT
  // The bar told of the button's widths (none outside a toolbar row).
  Q_PROPERTY(QObject* bar READ bar WRITE set_bar NOTIFY barChanged)
  Q_PROPERTY(bool want_tooltip READ want_tooltip NOTIFY want_tooltipChanged)
  // The width it takes with its label (bare without one), shown or not, and
  // the one without it, as its face has them (read as its bar measures).
  Q_PROPERTY(double full_width READ full_width NOTIFY widthsChanged)
  Q_PROPERTY(double bare_width READ bare_width NOTIFY widthsChanged)
  Q_PROPERTY(QString label READ label WRITE set_label NOTIFY labelChanged)
  Q_PROPERTY(QString tooltip READ tooltip WRITE set_tooltip NOTIFY tooltipChanged)
  Q_PROPERTY(bool checkable READ checkable WRITE set_checkable NOTIFY checkableChanged)
  Q_PROPERTY(int icon READ icon WRITE set_icon NOTIFY iconChanged)
  Q_PROPERTY(bool menu_arrow READ menu_arrow WRITE set_menu_arrow NOTIFY menu_arrowChanged)
  Q_PROPERTY(bool compact READ compact WRITE set_compact NOTIFY compactChanged)
  Q_PROPERTY(bool checked READ checked WRITE set_checked NOTIFY checkedChanged)
 public:
  using FaceHost::FaceHost;
  QString label() const { return m_label; }
  void set_label(const QString& label);
  QString tooltip() const { return m_tooltip; }
  void set_tooltip(const QString& tooltip);
  bool checkable() const { return m_checkable; }
  void set_checkable(bool checkable);
  int icon() const { return m_icon; }
  void set_icon(int icon) { set_told(m_icon, icon, &BarItemHost::iconChanged); }
  bool menu_arrow() const { return m_menu_arrow; }
  void set_menu_arrow(bool arrow) { set_told(m_menu_arrow, arrow, &BarItemHost::menu_arrowChanged); }
  bool compact() const { return m_compact; }
  void set_compact(bool compact) { set_told(m_compact, compact, &BarItemHost::compactChanged); }
  bool checked() const { return m_checked; }
  void set_checked(bool checked);
  QObject* bar() const { return m_bar; }
  void set_bar(QObject* bar);
  bool want_tooltip() const { return m_want_tooltip; }
  double full_width() const { return m_full; }
  double bare_width() const { return m_bare; }

  // What its face tells: the pointer on it and a press, and the widths the
  // button takes with its label and without it, as it set the implicit
  // width (the one shown) from them, changed or not.
  void face_pointer(bool hovered, bool pressed);
  void face_widths(double labelled, double bare, bool shown_changed);

 signals:
  void barChanged();
  void want_tooltipChanged();
  void widthsChanged();
  void labelChanged();
  void tooltipChanged();
  void checkableChanged();
  void iconChanged();
  void menu_arrowChanged();
  void compactChanged();
  void checkedChanged();

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  // What assistive technology reads and Tab's reach, from the state now (once complete).
  void tell_access();
  void follow_tooltip();
  void tell_bar() const;

  QString m_label, m_tooltip;
  QPointer<QObject> m_bar;
  // The window's tips' state, followed while the pointer is on the button.
  QMetaObject::Connection m_moved_link;
  double m_full = 0, m_bare = 0;
  int m_icon = 0;
  bool m_menu_arrow = false, m_compact = false, m_checked = false, m_checkable = false;
  bool m_hovered = false, m_pressed = false, m_want_tooltip = false;
};

class BarItemFace : public HostFace {
  Q_OBJECT
  QML_ELEMENT
  // The width the label takes, shown or not.
  Q_PROPERTY(double label_width READ label_width NOTIFY label_widthChanged)
  Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
  Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
 public:
  explicit BarItemFace(QQuickItem* parent = nullptr);
  double label_width() const { return m_label_width; }
  bool hovered() const { return m_hovered; }
  bool pressed() const { return m_pressed; }
  // Where the label is drawn, its line's box; empty while it isn't shown.
  QRectF label_rect() const;

 signals:
  void label_widthChanged();
  void hoveredChanged();
  void pressedChanged();

 protected:
  void read_host() override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;

 private:
  QFont font() const;
  void set_hovered(bool hovered);
  void set_pressed(bool pressed);

  struct State {
    QString label;
    int icon = 0;
    bool arrow = false, label_shown = false;
    QColor color, fill;
    double width = 0, height = 0;
    // The theme's looks.
    QString family;
    double size = 14;
    bool operator==(const State&) const = default;
  } m_state;
  double m_label_width = 0;
  bool m_hovered = false, m_pressed = false;
};

}  // namespace orv::ui
