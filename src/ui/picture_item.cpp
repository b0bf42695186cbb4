/*
 * Paints images into Quick items, either stretched to the whole item or as the visible part of a
 * zoomed picture, and answers size questions for images held in variants.
 */
#include "ui/picture_item.h"
#include <QPainter>

namespace orv::ui {

void PictureItem::set_image(const QImage& image) {
  // Compares identity, not pixels: copies sharing their data have the same key, so setting one
  // again costs no repaint.
  if (image.cacheKey() == m_image.cacheKey()) return;
  m_image = image;
  emit imageChanged();
  update();
}

void PictureItem::paint(QPainter* painter) {
  if (m_image.isNull()) return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter->drawImage(QRectF(QPointF(0, 0), size()), m_image);
}

ZoomedPicture::ZoomedPicture(QQuickItem* parent) : QQuickPaintedItem(parent) {
  connect(this, &ZoomedPicture::geometryChanged, this, [this] { update(); });
}

void ZoomedPicture::set_image(const QImage& image) {
  if (image.cacheKey() == m_image.cacheKey()) return;
  m_image = image;
  emit imageChanged();
  update();
}

void ZoomedPicture::paint(QPainter* painter) {
  if (m_image.isNull() || m_zoom <= 0) return;
  // The picture's pixels under this item, a pixel of margin against seams.
  QRectF shown(0, 0, width(), height());
  QRectF whole(m_x, m_y, m_image.width() * m_zoom, m_image.height() * m_zoom);
  QRectF target = shown.intersected(whole);
  if (target.isEmpty()) return;
  // Back from item to picture pixels: with m_x -100, zoom 2 and a target from 0 to 300, the source
  // starts at 50 and is 150 wide.
  QRectF source((target.x() - m_x) / m_zoom, (target.y() - m_y) / m_zoom, target.width() / m_zoom,
                target.height() / m_zoom);
  // Smooth only when shrunk; enlarged pixels keep hard edges.
  painter->setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 1.0);
  painter->drawImage(target, m_image, source);
}

int Pictures::height(const QVariant& value) const {
  return value.canConvert<QImage>() ? value.value<QImage>().height() : 0;
}

int Pictures::width(const QVariant& value) const {
  return value.canConvert<QImage>() ? value.value<QImage>().width() : 0;
}

}  // namespace orv::ui
