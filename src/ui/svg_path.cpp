/*
 * Turns space-separated drawing commands into a QPainterPath and makes copies of such paths for
 * painting. The parser walks the tokens with one index and a current command that stays in force
 * until the next letter, so its numbers may repeat without it. The first token that does not fit
 * gives up the whole path. Arcs start at the path's current position and are added as cubic
 * curves.
 */
#include "ui/svg_path.h"
#include <QList>
#include <QPointF>
#include <cmath>
#include <numbers>

namespace orv::ui {

namespace {

// Appends the elliptical arc from `from` to `to` (SVG endpoint form) as cubic
// curves of at most a quarter turn each.
void arc_to(QPainterPath& path, QPointF from, double rx, double ry, double rotation_deg,
            bool large_arc, bool sweep, QPointF to) {
  if (from == to) return;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // A zero radius draws a straight line, which also keeps the divisions below from dividing by
  // zero.
  if (rx == 0 || ry == 0) {
    path.lineTo(to);
    return;
  }
  const double phi = rotation_deg * std::numbers::pi / 180.0;
  const double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
  const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
  // Half the chord in the ellipse's own axes: seen from the midpoint, the start is (x1, y1) and
  // the end its negative.
  const double x1 = cos_phi * dx + sin_phi * dy;
  const double y1 = -sin_phi * dx + cos_phi * dy;
  // Radii too small to reach are scaled up.
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  // From (0, 0) to (10, 0) with both radii 1, lambda is 25: the radii become 5 and the centre
  // falls on the midpoint.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
  // Two centres fit the same ends and radii; the two flags choose between them.
  if (large_arc == sweep) coef = -coef;
  const double cx1 = coef * rx * y1 / ry;
  const double cy1 = -coef * ry * x1 / rx;
  const double cx = cos_phi * cx1 - sin_phi * cy1 + (from.x() + to.x()) / 2;
  const double cy = sin_phi * cx1 + cos_phi * cy1 + (from.y() + to.y()) / 2;
  auto angle = [](double ux, double uy, double vx, double vy) {
    const double a = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    return a;
  };
  const double theta1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
  double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
  // atan2 gives at most half a turn either way, so a full turn is added or taken to match the
  // sweep: -90 degrees becomes 270.
  if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
  if (sweep && delta < 0) delta += 2 * std::numbers::pi;
  // The 1e-9 keeps a quarter turn rounded slightly up from costing a second curve; 270 degrees
  // makes 3.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (std::numbers::pi / 2) - 1e-9)));
  const double step = delta / segments;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  auto point = [&](double t) {
    const double x = rx * std::cos(t), y = ry * std::sin(t);
    return QPointF(cos_phi * x - sin_phi * y + cx, sin_phi * x + cos_phi * y + cy);
  };
  auto tangent = [&](double t) {
    const double x = -rx * std::sin(t), y = ry * std::cos(t);
    return QPointF(cos_phi * x - sin_phi * y, sin_phi * x + cos_phi * y);
  };
  double t = theta1;
  for (int i = 0; i < segments; ++i) {
    const double t2 = t + step;
    const QPointF p1 = point(t), p2 = point(t2);
    const QPointF c1 = p1 + k * tangent(t), c2 = p2 - k * tangent(t2);
    // The last curve ends on `to` itself, so no rounding error carries into the next command.
    path.cubicTo(c1, c2, i + 1 == segments ? to : p2);
    t = t2;
  }
}

}  // namespace

std::optional<QPainterPath> parse_svg_path(QStringView commands) {
  const QList<QStringView> tokens = commands.split(u' ', Qt::SkipEmptyParts);
  QPainterPath path;
  qsizetype i = 0;
  QChar command;
  bool started = false;
  auto numbers = [&](int count, double* out) {
    if (i + count > tokens.size()) return false;
    for (int n = 0; n < count; ++n) {
      bool ok = false;
      out[n] = tokens[i + n].toDouble(&ok);
      if (!ok) return false;
    }
    i += count;
    return true;
  };
  while (i < tokens.size()) {
    const QStringView token = tokens[i];
    if (token.size() == 1 && token[0].isLetter()) {
      command = token[0];
      ++i;
    } else if (command.isNull() || command == u'Z') {
      // Z consumes no numbers, so one after it would leave the index where it is and the loop
      // would not end.
      return std::nullopt;  // numbers with no command before them
    }
    double v[7];
    switch (command.unicode()) {
      case u'M':
        if (!numbers(2, v)) return std::nullopt;
        path.moveTo(v[0], v[1]);
        started = true;
        command = u'L';  // further pairs are lines
        break;
      case u'L':
        if (!started || !numbers(2, v)) return std::nullopt;
        path.lineTo(v[0], v[1]);
        break;
      case u'Q':
        if (!started || !numbers(4, v)) return std::nullopt;
        path.quadTo(v[0], v[1], v[2], v[3]);
        break;
      case u'A':
        if (!started || !numbers(7, v)) return std::nullopt;
        arc_to(path, path.currentPosition(), v[0], v[1], v[2], v[3] != 0, v[4] != 0, QPointF(v[5], v[6]));
        break;
      case u'Z':
        if (!started) return std::nullopt;
        path.closeSubpath();
        break;
      default:
        return std::nullopt;
    }
  }
  // Text without tokens gives an empty path, not nullopt.
  return path;
}

QPainterPath path_to_draw(const QPainterPath& path, const QTransform& to) {
  // Mapped other than as it is, the path is a copy of its own already.
  if (to.type() != QTransform::TxNone) return to.map(path);
  // addPath brings the elements but not the fill rule, so that is set separately.
  QPainterPath own;
  own.setFillRule(path.fillRule());
  own.addPath(path);
  return own;
}

}  // namespace orv::ui
