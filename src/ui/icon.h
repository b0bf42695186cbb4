// The program's 65 line glyphs, drawn from their SVG path strings: stroked,
// never filled, in a 16 x 16 view box scaled to the item.
#pragma once
#include <QColor>
#include <QPainterPath>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <span>
#include "ui/glyph_item.h"

namespace orv::ui {

inline constexpr int kIconKinds = 65;

struct Glyph {
  const char* name;
  bool named;  // the customization refers to it by name
  const char* path;
};

// The parsed path of a kind in view-box units; empty for an unknown kind.
const QPainterPath& glyph_path(int kind);
// Draws a glyph into a box of `size` logical pixels at the painter's origin.
void paint_glyph(QPainter& painter, int kind, const QColor& colour, double stroke_width, QSizeF size);
// What tells an Icon of this kind, colour and line width from others of its size.
GlyphItem::Look icon_look(int kind, const QColor& colour, double stroke_width);
// The picture an Icon of this kind and colour (1.25 px lines) shows in a box
// of `size` px at `dpr`, shared with them, for items that draw glyphs
// without an Icon each.
QImage line_glyph(int kind, const QColor& colour, double size, qreal dpr);

class Icon : public GlyphItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int kind READ kind WRITE set_kind NOTIFY kindChanged)
  Q_PROPERTY(QColor color READ color WRITE set_color NOTIFY colorChanged)
  Q_PROPERTY(double stroke_width READ stroke_width WRITE set_stroke_width NOTIFY stroke_widthChanged)
 public:
  explicit Icon(QQuickItem* parent = nullptr);
  int kind() const { return m_kind; }
  void set_kind(int kind);
  QColor color() const { return m_color; }
  void set_color(const QColor& color);
  double stroke_width() const { return m_stroke_width; }
  void set_stroke_width(double width);
  void paint(QPainter* painter) override;
 signals:
  void kindChanged();
  void colorChanged();
  void stroke_widthChanged();

 protected:
  Look look() const override;

 private:
  int m_kind = 0;
  QColor m_color{0, 0, 0, 0};
  double m_stroke_width = 1.25;
};

}  // namespace orv::ui
