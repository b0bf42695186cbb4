// What a button shows after its busy glyph or picture, drawn by this one item
// in place of an item each: its glyph, its text and the drop-down arrow of a
// button that opens a menu, 8 px apart, as wide as they are together (and
// hidden with none of them). Its host is the button, whose properties it
// reads (show_icon, busy, icon, text, compact, style, drop_down, foreground,
// height). It also takes the host's keys (take_button_key). Assistive technology meets the text as a text beside the button
// (AccessibleParts), as it met the text item the button had.
#pragma once
#include <QColor>
#include <QtQml/qqmlregistration.h>
#include "ui/accessible_item.h"
#include "ui/host_face.h"

namespace orv::ui {

// The push button (Button), with the properties its face reads, which it
// tells the face of itself: foreground is the colour of its glyph and text,
// given by its markup.
class ButtonHost : public FaceHost {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE set_text NOTIFY textChanged)
  Q_PROPERTY(bool show_icon READ show_icon WRITE set_show_icon NOTIFY show_iconChanged)
  Q_PROPERTY(int icon READ icon WRITE set_icon NOTIFY iconChanged)
  Q_PROPERTY(int style READ style WRITE set_style NOTIFY styleChanged)
  Q_PROPERTY(bool busy READ busy WRITE set_busy NOTIFY busyChanged)
  Q_PROPERTY(bool compact READ compact WRITE set_compact NOTIFY compactChanged)
  Q_PROPERTY(bool drop_down READ drop_down WRITE set_drop_down NOTIFY drop_downChanged)
  Q_PROPERTY(QColor foreground READ foreground WRITE set_foreground NOTIFY foregroundChanged)
 public:
  using FaceHost::FaceHost;
  QString text() const { return m_text; }
  void set_text(const QString& text) { set_told(m_text, text, &ButtonHost::textChanged); }
  bool show_icon() const { return m_show_icon; }
  void set_show_icon(bool show) { set_told(m_show_icon, show, &ButtonHost::show_iconChanged); }
  int icon() const { return m_icon; }
  void set_icon(int icon) { set_told(m_icon, icon, &ButtonHost::iconChanged); }
  int style() const { return m_style; }
  void set_style(int style) { set_told(m_style, style, &ButtonHost::styleChanged); }
  bool busy() const { return m_busy; }
  void set_busy(bool busy) { set_told(m_busy, busy, &ButtonHost::busyChanged); }
  bool compact() const { return m_compact; }
  void set_compact(bool compact) { set_told(m_compact, compact, &ButtonHost::compactChanged); }
  bool drop_down() const { return m_drop_down; }
  void set_drop_down(bool drop_down) { set_told(m_drop_down, drop_down, &ButtonHost::drop_downChanged); }
  QColor foreground() const { return m_foreground; }
  void set_foreground(const QColor& colour) { set_told(m_foreground, colour, &ButtonHost::foregroundChanged); }

 signals:
  void textChanged();
  void show_iconChanged();
  void iconChanged();
  void styleChanged();
  void busyChanged();
  void compactChanged();
  void drop_downChanged();
  void foregroundChanged();

 private:
  QString m_text;
  int m_icon = 0, m_style = 0;
  bool m_show_icon = false, m_busy = false, m_compact = false, m_drop_down = false;
  QColor m_foreground;
};

class ButtonFace : public HostFace, public AccessibleParts {
  Q_OBJECT
  QML_ELEMENT
 public:
  explicit ButtonFace(QQuickItem* parent = nullptr);
  ~ButtonFace() override;
  // Where the text is drawn, its room the button's height; empty without a text.
  QRectF text_rect() const;

  int accessible_part_count() const override { return 1; }
  QString accessible_part_text(int) const override { return m_state.text; }
  QRectF accessible_part_rect(int) const override { return text_rect(); }
  bool accessible_part_shown(int) const override { return !m_state.text.isEmpty(); }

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
