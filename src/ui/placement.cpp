#include "ui/placement.h"
#include <QAbstractItemModel>
#include <algorithm>
#include <cmath>

namespace orv::ui {

double display_min_length(double split_length, double inset, bool vertical) {
  return std::min(200.0 + (vertical ? 0.0 : inset), (split_length - kSplitterSize) / 2);
}

double split_position(int displays, double ratio, double split_length, double min_length) {
  if (displays <= 1) return split_length;
  const double far = split_length - kSplitterSize - min_length;
  double p = ratio * (split_length - kSplitterSize);
  p = std::isnan(p) ? far : std::min(p, far);
  return std::max(p, min_length);
}

QRectF display_rect(int index, bool vertical, double split_position, double inset, QSizeF area) {
  const double s = split_position;
  const double w = area.width(), h = area.height();
  if (vertical) {
    if (index == 0) return {inset, 0, w - inset, s};
    return {inset, s + kSplitterSize, w - inset, h - s - kSplitterSize};
  }
  if (index == 0) return {inset, 0, s - inset, h};
  return {s + kSplitterSize + inset, 0, w - s - kSplitterSize - inset, h};
}

double split_ratio_at(double pointer, double split_length) {
  const double ratio = (pointer - kSplitterSize / 2) / (split_length - kSplitterSize);
  if (std::isnan(ratio)) return 0.95;
  return std::max(std::min(ratio, 0.95), 0.05);
}

double popup_menu_height(int rows, int separators, double window_height) {
  const double content = 10.0 + 9.0 * separators + 32.0 * (rows - separators);
  return std::min(content, std::max(window_height - 16, 200.0));
}

double popup_menu_height(const QAbstractItemModel* rows, double window_height) {
  if (!rows) return popup_menu_height(0, 0, window_height);
  const int role = rows->roleNames().key("separator", -1);
  const int count = rows->rowCount();
  int separators = 0;
  for (int i = 0; role >= 0 && i < count; ++i) {
    if (rows->data(rows->index(i, 0), role).toBool()) ++separators;
  }
  return popup_menu_height(count, separators, window_height);
}

QPointF popup_menu_position(QPointF wanted, double height, QSizeF window) {
  return {std::max(std::min(wanted.x(), window.width() - 308), 4.0),
          std::max(std::min(wanted.y(), window.height() - height - 8), 4.0)};
}

QPointF tooltip_position(QPointF anchor, QSizeF tip, QSizeF window) {
  const double right = window.width() - tip.width() - 4;
  const double x = std::max(4.0, std::isnan(right) ? anchor.x() : std::min(anchor.x(), right));
  const double y = anchor.y() + tip.height() <= window.height() ? anchor.y() : anchor.y() - tip.height() - 40;
  return {x, y};
}

QPointF info_tip_position(QPointF pointer, QSizeF tip, QSizeF window) {
  const double right = window.width() - tip.width() - 8;
  const double x = std::isnan(right) ? pointer.x() + 16 : std::min(pointer.x() + 16, right);
  const double y = pointer.y() + 20 + tip.height() <= window.height() ? pointer.y() + 20
                                                                       : pointer.y() - tip.height() - 8;
  return {x, y};
}

QRectF content_dialog_panel(double width, double content_height, QSizeF window) {
  const double height = std::min(content_height + 64, window.height() - 32);
  return {(window.width() - width) / 2, (window.height() - height) / 2, width, height};
}

QRectF window_dialog_panel(QSizeF largest, QSizeF window) {
  const double width = std::min(window.width() - 32, largest.width());
  const double height = std::min(window.height() - 32, largest.height());
  return {(window.width() - width) / 2, (window.height() - height) / 2, width, height};
}

std::vector<double> shrink_widths(const std::vector<double>& preferred, const std::vector<double>& minimum,
                                  double available) {
  std::vector<double> widths = preferred;
  double total = 0, give = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    const double low = i < minimum.size() ? std::min(minimum[i], preferred[i]) : preferred[i];
    total += preferred[i];
    give += preferred[i] - low;
  }
  const double excess = total - std::max(0.0, available);
  if (excess <= 0 || give <= 0) return widths;
  const double share = std::min(1.0, excess / give);
  for (size_t i = 0; i < widths.size(); ++i) {
    const double low = i < minimum.size() ? std::min(minimum[i], preferred[i]) : preferred[i];
    widths[i] = preferred[i] - (preferred[i] - low) * share;
  }
  return widths;
}

}  // namespace orv::ui
