#include "ui/picture_item.h"
#include <QPainter>

namespace orv::ui {

void PictureItem::set_image(const QImage& image) {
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

int Pictures::width(const QVariant& value) const {
  return value.canConvert<QImage>() ? value.value<QImage>().width() : 0;
}

}  // namespace orv::ui
