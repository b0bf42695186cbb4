// What a button shows after its busy glyph or picture, drawn by this one item
// in place of an item each: its glyph, its text and the drop-down arrow of a
// button that opens a menu, 8 px apart, as wide as they are together (and
// hidden with none of them). Its host is the button, whose properties it
// reads (show_icon, busy, icon, text, compact, style, drop_down,
// height, enabled, hovered, pressed, checked) and whose colours it works out
// (ButtonHost::show_colours). It also takes the host's keys
// (take_button_key). Assistive technology meets the text as a text inside
// the button (AccessibleParts) where it isn't the button's name, which says
// it already.
#pragma once
#include <QColor>
#include <QPointer>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>
#include "ui/accessible_item.h"
#include "ui/host_face.h"

namespace orv::ui {

// The push button (Button), with the properties its face reads, which it
// tells the face of itself. It takes the pointer itself: hovered while the
// pointer is on it, pressed while the left button holds it, held while any
// button does; a left click calls its activate(), a right release over an
// enabled button emits context_requested(x, y) at the pointer in the window's
// coordinates, and a move over an enabled button pointer_moved(). It draws its
// background (rounded, bordered in the standard style), fading to each new
// fill, and keeps the colours its face works out from its state and the theme
// (foreground: the glyph's and the text's). It also keeps what assistive
// technology reads of it (its Accessible name: the accessible label, else the
// text, else the tooltip; checkable and checked) up to date itself, in place
// of a binding each, and takes its press (as a press by key). It lays out the row its face stands in (its content): in
// the middle of its width (its start in view where narrower), as high as it
// is, 12 px in with a text, else 8 px with a drop-down arrow.
class ButtonHost : public FaceHost {
  Q_OBJECT
  QML_ELEMENT
  // Its element is this program's, which reads its Accessible properties, not Qt Quick's for an item with a text.
  Q_CLASSINFO("AccessibleElement", "own")
  Q_PROPERTY(QString text READ text WRITE set_text NOTIFY textChanged)
  Q_PROPERTY(QString tooltip READ tooltip WRITE set_tooltip NOTIFY tooltipChanged)
  // The name a screen reader says, when it isn't the text.
  Q_PROPERTY(QString accessible_label READ accessible_label WRITE set_accessible_label NOTIFY
                 accessible_labelChanged)
  Q_PROPERTY(bool checkable READ checkable WRITE set_checkable NOTIFY checkableChanged)
  Q_PROPERTY(bool checked READ checked WRITE set_checked NOTIFY checkedChanged)
  Q_PROPERTY(bool show_icon READ show_icon WRITE set_show_icon NOTIFY show_iconChanged)
  Q_PROPERTY(int icon READ icon WRITE set_icon NOTIFY iconChanged)
  Q_PROPERTY(int style READ style WRITE set_style NOTIFY styleChanged)
  Q_PROPERTY(bool busy READ busy WRITE set_busy NOTIFY busyChanged)
  Q_PROPERTY(bool compact READ compact WRITE set_compact NOTIFY compactChanged)
  Q_PROPERTY(bool drop_down READ drop_down WRITE set_drop_down NOTIFY drop_downChanged)
  // A picture shown in place of the glyph (a QImage; none else).
  Q_PROPERTY(QVariant image READ image WRITE set_image NOTIFY imageChanged)
  // The parts made only while shown: the busy glyph (1) and the picture (2),
  // which shows without the glyph and while not busy.
  Q_PROPERTY(int rare_parts READ rare_parts NOTIFY rare_partsChanged)
  Q_PROPERTY(QColor foreground READ foreground NOTIFY foregroundChanged)
  Q_PROPERTY(QColor fill READ fill NOTIFY fillChanged)
  Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
  Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
  Q_PROPERTY(bool held READ held NOTIFY heldChanged)
 public:
  explicit ButtonHost(QQuickItem* parent = nullptr);
  QString text() const { return m_text; }
  void set_text(const QString& text);
  // The row the face stands in, which the button lays out (told by the face).
  void follow_content(QQuickItem* row);
  QString tooltip() const { return m_tooltip; }
  void set_tooltip(const QString& tooltip);
  QString accessible_label() const { return m_accessible_label; }
  void set_accessible_label(const QString& label);
  bool checkable() const { return m_checkable; }
  void set_checkable(bool checkable);
  bool checked() const { return m_checked; }
  void set_checked(bool checked);
  bool show_icon() const { return m_show_icon; }
  void set_show_icon(bool show);
  int icon() const { return m_icon; }
  void set_icon(int icon) { set_told(m_icon, icon, &ButtonHost::iconChanged); }
  int style() const { return m_style; }
  void set_style(int style) { set_told(m_style, style, &ButtonHost::styleChanged); }
  bool busy() const { return m_busy; }
  void set_busy(bool busy);
  bool compact() const { return m_compact; }
  void set_compact(bool compact) { set_told(m_compact, compact, &ButtonHost::compactChanged); }
  bool drop_down() const { return m_drop_down; }
  void set_drop_down(bool drop_down);
  QVariant image() const { return m_image; }
  void set_image(const QVariant& image);
  int rare_parts() const { return m_rare_parts; }
  QColor foreground() const { return m_foreground; }
  QColor fill() const { return m_fill; }
  bool hovered() const { return m_hovered; }
  bool pressed() const { return (m_held & Qt::LeftButton) != 0; }
  bool held() const { return m_held != Qt::NoButton; }
  // The name assistive technology reads.
  QString accessible_name() const;

  // The colours its face works out: the glyph's and text's, the background's
  // fill (faded to in `fade_ms`) and its border's.
  struct Colours {
    QColor foreground, fill, border;
    int fade_ms = 0;
  };
  void show_colours(const Colours& colours);

 signals:
  void textChanged();
  void tooltipChanged();
  void accessible_labelChanged();
  void checkableChanged();
  void checkedChanged();
  void show_iconChanged();
  void iconChanged();
  void styleChanged();
  void busyChanged();
  void compactChanged();
  void drop_downChanged();
  void imageChanged();
  void rare_partsChanged();
  void foregroundChanged();
  void fillChanged();
  void hoveredChanged();
  void pressedChanged();
  void heldChanged();
  void pointer_moved();
  void context_requested(double x, double y);

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;

 private:
  // What assistive technology reads, from the state now (once complete).
  void tell_access();
  void set_hovered(bool hovered);
  void set_held(Qt::MouseButtons held);
  // Lays out the content row, from the state now.
  void lay_out();
  void count_rare_parts();
  // The press of assistive technology, as one asked for by key.
  Q_SLOT void press_by_assistive();

  QString m_text, m_tooltip, m_accessible_label;
  QVariant m_image;
  int m_icon = 0, m_style = 0, m_rare_parts = 0;
  bool m_show_icon = false, m_busy = false, m_compact = false, m_drop_down = false;
  bool m_checkable = false, m_checked = false, m_hovered = false, m_press_followed = false;
  Qt::MouseButtons m_held = Qt::NoButton;
  QColor m_foreground, m_fill, m_border;
  // The fill drawn now, which a fade under way has reached.
  QColor m_fill_shown;
  QPointer<QVariantAnimation> m_fade;
  QPointer<QQuickItem> m_content;
};

class ButtonFace : public HostFace, public AccessibleParts {
  Q_OBJECT
  QML_ELEMENT
 public:
  explicit ButtonFace(QQuickItem* parent = nullptr);
  ~ButtonFace() override;
  // Where the text is drawn, its room the button's height; empty without a text.
  QRectF text_rect() const;

  int accessible_part_count() const override { return m_state.spoken ? 1 : 0; }
  QString accessible_part_text(int) const override { return m_state.text; }
  QRectF accessible_part_rect(int) const override { return text_rect(); }
  bool accessible_part_shown(int) const override { return m_state.spoken; }

 protected:
  void read_host() override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

 private:
  QFont font() const;
  bool shows_glyph() const { return m_state.show_icon && !m_state.busy; }

  struct State {
    QString text;
    int icon = 0;
    bool show_icon = false, busy = false, compact = false, accent = false, arrow = false;
    // Whether the text is a part of its own for assistive technology.
    bool spoken = false;
    QColor color;
    double height = 0;
    // The theme's looks.
    QString family;
    double size = 14, compact_size = 12;
    bool operator==(const State&) const = default;
  } m_state;
  double m_top = 0;  // where the face stands in the button's height
};

}  // namespace orv::ui
