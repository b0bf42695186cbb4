#include "ui/shadow.h"
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::ui {

namespace {

// One pass of a Gaussian blur of standard deviation blur / 2 over the alpha
// values, along rows (step 1) or columns (step = the row length).
void blur_pass(std::vector<float>& alpha, int side, int blur, bool rows) {
  const double sigma = blur / 2.0;
  std::vector<float> kernel(2 * blur + 1);
  double sum = 0;
  for (int i = -blur; i <= blur; ++i) {
    kernel[i + blur] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    sum += kernel[i + blur];
  }
  for (float& k : kernel) k = static_cast<float>(k / sum);
  std::vector<float> out(alpha.size(), 0.0f);
  for (int a = 0; a < side; ++a) {
    for (int b = 0; b < side; ++b) {
      float value = 0;
      for (int i = -blur; i <= blur; ++i) {
        const int c = b + i;
        if (c < 0 || c >= side) continue;
        value += kernel[i + blur] * (rows ? alpha[a * side + c] : alpha[c * side + a]);
      }
      (rows ? out[a * side + b] : out[b * side + a]) = value;
    }
  }
  alpha.swap(out);
}

}  // namespace

QImage shadow_image(int blur, int radius, const QColor& colour) {
  blur = std::clamp(blur, 0, 128);
  radius = std::clamp(radius, 0, 64);
  const int box = 2 * radius + 4;
  const int side = box + 2 * blur;
  QImage mask(side, side, QImage::Format_Alpha8);
  mask.fill(0);
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(QRectF(blur, blur, box, box), radius, radius);
    painter.fillPath(path, Qt::black);
  }
  std::vector<float> alpha(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    const uchar* line = mask.constScanLine(y);
    for (int x = 0; x < side; ++x) alpha[static_cast<size_t>(y) * side + x] = line[x] / 255.0f;
  }
  if (blur > 0) {
    blur_pass(alpha, side, blur, true);
    blur_pass(alpha, side, blur, false);
  }
  QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
  const double a = colour.alphaF();
  for (int y = 0; y < side; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < side; ++x) {
      const double k = std::clamp(static_cast<double>(alpha[static_cast<size_t>(y) * side + x]), 0.0, 1.0) * a;
      line[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), static_cast<int>(std::lround(k * 255))));
    }
  }
  return out;
}

QImage ShadowImages::requestImage(const QString& id, QSize* size, const QSize&) {
  const QStringList parts = id.split(u'/');
  const int blur = parts.value(0).toInt();
  const int radius = parts.value(1).toInt();
  const QColor colour = QColor::fromRgba(parts.value(2).toUInt(nullptr, 16));
  QImage image = shadow_image(blur, radius, colour);
  if (size) *size = image.size();
  return image;
}

}  // namespace orv::ui
