// Where a drawn text's ink lies in a picture of the window.
#pragma once
#include <QImage>
#include <QRectF>
#include <utility>

namespace orv::ui {

// The first and last columns (device pixels) within `box` (window
// coordinates) holding a dark pixel, as on a light background; -1, -1 for none.
inline std::pair<int, int> ink_columns(const QImage& shot, const QRectF& box) {
  const qreal dpr = shot.devicePixelRatio();
  int first = -1, last = -1;
  for (int x = int(box.left() * dpr); x < int(box.right() * dpr) && x < shot.width(); ++x)
    for (int y = int(box.top() * dpr); y < int(box.bottom() * dpr) && y < shot.height(); ++y)
      if (qGray(shot.pixel(x, y)) < 128) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

}  // namespace orv::ui
