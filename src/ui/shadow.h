// Soft drop shadows, made once per look as a small picture and stretched as a
// nine-patch by the markup (DropShadow.qml): cheap under every renderer.
#pragma once
#include <QColor>
#include <QImage>
#include <QQuickImageProvider>

namespace orv::ui {

// A rounded box of `radius` in `colour`, blurred by `blur` px: a square of
// 2 * (blur + radius) + 4 px whose outer blur + radius + 1 px on every side
// are the nine-patch's borders.
QImage shadow_image(int blur, int radius, const QColor& colour);

// "image://shadow/<blur>/<radius>/<AARRGGBB>".
class ShadowImages : public QQuickImageProvider {
 public:
  ShadowImages() : QQuickImageProvider(QQuickImageProvider::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requested_size) override;
};

}  // namespace orv::ui
