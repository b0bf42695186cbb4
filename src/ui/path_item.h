// A filled and outlined vector shape from SVG path commands (the shield badge
// of a menu row); Icon stays the stroke-only glyph.
#pragma once
#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orv::ui {

class PathItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // Absolute M, L, A, Q and Z commands in a box of view_width x view_height,
  // scaled to the item.
  Q_PROPERTY(QString path READ path WRITE set_path NOTIFY pathChanged)
  Q_PROPERTY(double view_width READ view_width WRITE set_view_width NOTIFY viewChanged)
  Q_PROPERTY(double view_height READ view_height WRITE set_view_height NOTIFY viewChanged)
  Q_PROPERTY(QColor fill READ fill WRITE set_fill NOTIFY lookChanged)
  Q_PROPERTY(QColor stroke READ stroke WRITE set_stroke NOTIFY lookChanged)
  Q_PROPERTY(double stroke_width READ stroke_width WRITE set_stroke_width NOTIFY lookChanged)
 public:
  explicit PathItem(QQuickItem* parent = nullptr);
  QString path() const { return m_text; }
  void set_path(const QString& text);
  double view_width() const { return m_view_width; }
  void set_view_width(double w);
  double view_height() const { return m_view_height; }
  void set_view_height(double h);
  QColor fill() const { return m_fill; }
  void set_fill(const QColor& c);
  QColor stroke() const { return m_stroke; }
  void set_stroke(const QColor& c);
  double stroke_width() const { return m_stroke_width; }
  void set_stroke_width(double w);
  void paint(QPainter* painter) override;
 signals:
  void pathChanged();
  void viewChanged();
  void lookChanged();

 private:
  QString m_text;
  QPainterPath m_path;
  double m_view_width = 16;
  double m_view_height = 16;
  QColor m_fill{0, 0, 0, 0};
  QColor m_stroke{0, 0, 0, 0};
  double m_stroke_width = 1;
};

}  // namespace orv::ui
