#include "ui/shadow.h"
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::ui {

namespace {

// The weights of a Gaussian of standard deviation blur / 2, 2 * blur + 1 of them.
std::vector<float> blur_kernel(int blur) {
  const double sigma = blur / 2.0;
  std::vector<float> kernel(2 * blur + 1);
  double sum = 0;
  for (int i = -blur; i <= blur; ++i) {
    kernel[i + blur] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
    sum += kernel[i + blur];
  }
  for (float& k : kernel) k = static_cast<float>(k / sum);
  return kernel;
}

// A Gaussian blur of the alpha values, along rows then along columns. Only
// the rows and columns [lo, hi) of the mask hold anything but zeros, and a
// zero adds nothing to a sum, so only their terms are added: each sum is
// the same, term after term in the same order, as over the whole square.
// The innermost loops run along rows, so that they take several values at once.
void blur_alpha(std::vector<float>& alpha, int side, int blur, int lo, int hi) {
  const std::vector<float> kernel = blur_kernel(blur);
  std::vector<float> rows(alpha.size(), 0.0f);
  for (int y = lo; y < hi; ++y) {
    const float* in = &alpha[static_cast<size_t>(y) * side];
    float* out = &rows[static_cast<size_t>(y) * side];
    for (int i = -blur; i <= blur; ++i) {
      const float k = kernel[i + blur];
      // The outputs x whose term x + i falls in [lo, hi).
      const int from = std::max(0, lo - i);
      const int to = std::min(side, hi - i);
      for (int x = from; x < to; ++x) out[x] += k * in[x + i];
    }
  }
  std::vector<float> out(alpha.size(), 0.0f);
  for (int y = 0; y < side; ++y) {
    float* line = &out[static_cast<size_t>(y) * side];
    for (int c = std::max(lo, y - blur); c < std::min(hi, y + blur + 1); ++c) {
      const float k = kernel[c - y + blur];
      const float* in = &rows[static_cast<size_t>(c) * side];
      for (int x = 0; x < side; ++x) line[x] += k * in[x];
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
  // The rows (and, the box being square, the columns) that hold anything.
  int lo = side;
  int hi = 0;
  for (int y = 0; y < side; ++y) {
    const uchar* line = mask.constScanLine(y);
    for (int x = 0; x < side; ++x) {
      alpha[static_cast<size_t>(y) * side + x] = line[x] / 255.0f;
      if (line[x]) {
        lo = std::min({lo, x, y});
        hi = std::max({hi, x + 1, y + 1});
      }
    }
  }
  if (blur > 0 && lo < hi) blur_alpha(alpha, side, blur, lo, hi);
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
