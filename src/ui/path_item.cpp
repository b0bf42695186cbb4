/*
 * Turns path text into a shape once, when the text changes, and draws that stored shape on each
 * paint. Setters that change a value signal it and ask for a repaint.
 */
#include "ui/path_item.h"
#include <QPainter>
#include <QPen>
#include "ui/svg_path.h"

namespace orv::ui {

PathItem::PathItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void PathItem::set_path(const QString& text) {
  if (text == m_text) return;
  m_text = text;
  // Text that does not parse leaves an empty path, and paint() then draws nothing.
  m_path = parse_svg_path(text).value_or(QPainterPath());
  emit pathChanged();
  update();
}

void PathItem::set_view_width(double w) {
  if (w == m_view_width) return;
  m_view_width = w;
  emit viewChanged();
  update();
}

void PathItem::set_view_height(double h) {
  if (h == m_view_height) return;
  m_view_height = h;
  emit viewChanged();
  update();
}

void PathItem::set_fill(const QColor& c) {
  if (c.rgba() == m_fill.rgba()) return;
  m_fill = c;
  emit lookChanged();
  update();
}

void PathItem::set_stroke(const QColor& c) {
  if (c.rgba() == m_stroke.rgba()) return;
  m_stroke = c;
  emit lookChanged();
  update();
}

void PathItem::set_stroke_width(double w) {
  if (w == m_stroke_width) return;
  m_stroke_width = w;
  emit lookChanged();
  update();
}

void PathItem::paint(QPainter* painter) {
  if (m_path.isEmpty() || m_view_width <= 0 || m_view_height <= 0) return;
  // The path is mapped, not the painter, so the outline keeps its width: a 16-px box in a 32-px
  // item doubles the shape, while a stroke of 1 stays 1.
  const QTransform to_box = QTransform::fromScale(width() / m_view_width, height() / m_view_height);
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(m_stroke.alpha() > 0 && m_stroke_width > 0 ? QPen(m_stroke, m_stroke_width) : QPen(Qt::NoPen));
  painter->setBrush(m_fill.alpha() > 0 ? QBrush(m_fill) : QBrush(Qt::NoBrush));
  painter->drawPath(to_box.map(m_path));
}

}  // namespace orv::ui
