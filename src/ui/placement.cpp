/*
 * Computes the window's geometry in functions that keep no state. For the split, a minimum length
 * bounds the position and the position cuts the area into rectangles, while split_ratio_at goes
 * the other way, from pointer to ratio. Popup sizes come from the row model, and tips and panels
 * from plain sizes. The hit test and the scrolling walk the live item tree, and bring_into_view is
 * the only function here that changes it.
 */
#include "ui/placement.h"
#include <QAbstractItemModel>
#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace orv::ui {

double display_min_length(double split_length, double inset, bool vertical) {
  // With an inset of 50 side by side, a length of 1000 gives 250, but 300 gives (300 - 8) / 2 =
  // 146, so two minimums still fit.
  return std::min(200.0 + (vertical ? 0.0 : inset), (split_length - kSplitterSize) / 2);
}

double split_position(int displays, double ratio, double split_length, double min_length) {
  if (displays <= 1) return split_length;
  const double far = split_length - kSplitterSize - min_length;
  double p = ratio * (split_length - kSplitterSize);
  // No number must be caught here, as std::min and std::max would pass it through. For length 1008
  // and minimum 250, far is 750: ratio 0.5 gives 500, and 0.9 is cut from 900 to 750.
  p = std::isnan(p) ? far : std::min(p, far);
  return std::max(p, min_length);
}

QRectF display_rect(int index, bool vertical, double split_position, double inset, QSizeF area) {
  const double s = split_position;
  const double w = area.width(), h = area.height();
  // The inset is taken from the left of both displays in either direction. Side by side in 1008 px
  // with s 500 and inset 50, the first spans 50 to 500 and the second 558 to 1008.
  if (vertical) {
    if (index == 0) return {inset, 0, w - inset, s};
    return {inset, s + kSplitterSize, w - inset, h - s - kSplitterSize};
  }
  if (index == 0) return {inset, 0, s - inset, h};
  return {s + kSplitterSize + inset, 0, w - s - kSplitterSize - inset, h};
}

double split_ratio_at(double pointer, double split_length) {
  // Inverts the share in split_position: pointer 504 of 1008 gives 500 / 1000 = 0.5. A length of 8
  // with the pointer at 4 divides zero by zero, hence the test below.
  const double ratio = (pointer - kSplitterSize / 2) / (split_length - kSplitterSize);
  if (std::isnan(ratio)) return 0.95;
  return std::max(std::min(ratio, 0.95), 0.05);
}

double popup_menu_height(int rows, int separators, double window_height) {
  // The row count includes the separators: 5 rows with 1 separator need 10 + 9 + 4 * 32 = 147.
  const double content = 10.0 + 9.0 * separators + 32.0 * (rows - separators);
  return std::min(content, std::max(window_height - 16, 200.0));
}

double popup_menu_height(const QAbstractItemModel* rows, double window_height) {
  if (!rows) return popup_menu_height(0, 0, window_height);
  // A model without this role gives -1, the loop is skipped and each row counts as a full one.
  const int role = rows->roleNames().key("separator", -1);
  const int count = rows->rowCount();
  int separators = 0;
  for (int i = 0; role >= 0 && i < count; ++i) {
    if (rows->data(rows->index(i, 0), role).toBool()) ++separators;
  }
  return popup_menu_height(count, separators, window_height);
}

namespace {

// The width a one-line text takes as the markup lays it out (design metrics).
double text_width(const QString& text, const QString& family, double pixel_size) {
  if (text.isEmpty()) return 0;
  QFont font(family);
  // The markup's pixel sizes are whole numbers: the larger of the two roundings.
  font.setPixelSize(std::max(1, int(std::ceil(pixel_size))));
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setUseDesignMetrics(true);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // Wide enough not to limit the text; the natural width read below is what the text itself takes.
  if (line.isValid()) line.setLineWidth(1e6);
  layout.endLayout();
  return line.isValid() ? line.naturalTextWidth() : 0;
}

}  // namespace

double popup_menu_width(const QAbstractItemModel* rows, const QString& family, double scale, double window_width) {
  constexpr double kNarrowest = 300;
  double widest = kNarrowest;
  if (rows) {
    // Roles are looked up once before the loop, since finding a key by value searches the whole
    // hash. A role the model lacks stays -1 and adds nothing to a row.
    const auto names = rows->roleNames();
    const int label = names.key("label", -1), shortcut = names.key("shortcut", -1), font = names.key("font", -1),
              submenu = names.key("submenu", -1), separator = names.key("separator", -1);
    for (int i = 0; i < rows->rowCount(); ++i) {
      const QModelIndex at = rows->index(i, 0);
      if (separator >= 0 && at.data(separator).toBool()) continue;
      const QString own = font >= 0 ? at.data(font).toString() : QString();
      const QString keys = shortcut >= 0 ? at.data(shortcut).toString() : QString();
      // The frame's 4-px inset on both sides, the marks' column (32 px), the
      // label, 8 px after it, the shortcut and its gap, the chevron's 20 px.
      double row = 8 + 32 + std::ceil(text_width(label >= 0 ? at.data(label).toString() : QString(),
                                                 own.isEmpty() ? family : own, 14 * scale)) + 1 + 8;
      // Shortcuts are measured in the menu's family even when the label has its own font. A 250-px
      // label, a 60-px shortcut and a submenu need 299 + 69 + 20 = 388.
      if (!keys.isEmpty()) row += std::ceil(text_width(keys, family, 12 * scale)) + 1 + 8;
      if (submenu >= 0 && at.data(submenu).toBool()) row += 20;
      widest = std::max(widest, row);
    }
  }
  // The 300-px floor is applied last, so it also holds in a window narrower than 312 px.
  return std::max(kNarrowest, std::min(widest, window_width - 12));
}

QPointF popup_menu_position(QPointF wanted, double height, QSizeF window, double width) {
  // The lower bound of 4 wins, so a menu too large for the window keeps its top left corner in
  // view. In an 800-px window a 300-px menu wanted at 700 moves to 492.
  return {std::max(std::min(wanted.x(), window.width() - width - 8), 4.0),
          std::max(std::min(wanted.y(), window.height() - height - 8), 4.0)};
}

QPointF tooltip_position(QPointF anchor, QSizeF tip, QSizeF window) {
  const double right = window.width() - tip.width() - 4;
  const double x = std::max(4.0, std::isnan(right) ? anchor.x() : std::min(anchor.x(), right));
  // An anchor at 780 with a 30-px tip would end at 810 in an 800-px window, so the tip goes to 780
  // - 30 - 40 = 710.
  const double y = anchor.y() + tip.height() <= window.height() ? anchor.y() : anchor.y() - tip.height() - 40;
  return {x, y};
}

QPointF info_tip_position(QPointF pointer, QSizeF tip, QSizeF window) {
  const double right = window.width() - tip.width() - 8;
  const double x = std::isnan(right) ? pointer.x() + 16 : std::min(pointer.x() + 16, right);
  // With the pointer at 590 and a 40-px tip in a 600-px window, 650 is too low and the tip starts
  // at 542.
  const double y = pointer.y() + 20 + tip.height() <= window.height() ? pointer.y() + 20
                                                                       : pointer.y() - tip.height() - 8;
  return {x, y};
}

namespace {

QQuickItem* uppermost_in(QQuickItem* item, QPointF point) {
  // Hidden or fully transparent items drop out with their whole subtree.
  if (!item->isVisible() || item->opacity() <= 0) return nullptr;
  // The window's tips lie above everything and are what is being asked about.
  const QString name = item->objectName();
  if (name == QLatin1String("tooltipHost") || name == QLatin1String("infoTipHost")) return nullptr;
  const QPointF local = item->mapFromScene(point);
  const bool inside = item->contains(local);
  // Only a clipping item may end the search here; without clipping, children can lie outside their
  // parent and still be drawn.
  if (item->clip() && !inside) return nullptr;
  // Children from the top down, as they are drawn: the highest z first and,
  // of equal z, the later one. Walked in place, level by level, without a
  // sorted copy: the check runs every tenth of a second while a tip shows.
  const QList<QQuickItem*> children = item->childItems();
  // A flag marks whether a level was found, because any z, zero and negatives included, is a valid
  // level.
  bool level_set = false;
  double level = 0;
  for (QQuickItem* child : children)
    if (!level_set || child->z() > level) level = child->z(), level_set = true;
  while (level_set) {
    for (auto it = children.crbegin(); it != children.crend(); ++it)
      if ((*it)->z() == level)
        if (QQuickItem* hit = uppermost_in(*it, point)) return hit;
    // The next level below.
    level_set = false;
    // Picks the highest z still below the last one. Children with z 2, 0, 0 and -1 are tried as 2,
    // the later 0, the earlier 0, then -1; when no lower z is left the loop ends.
    const double above = level;
    for (QQuickItem* child : children)
      if (child->z() < above && (!level_set || child->z() > level)) level = child->z(), level_set = true;
  }
  // Only what is drawn covers: a pointer area alone lets what lies below show.
  return inside && item->flags().testFlag(QQuickItem::ItemHasContents) ? item : nullptr;
}

}  // namespace

QQuickItem* uppermost_item_at(QQuickItem* item, QPointF point) {
  if (!item || !item->window() || !item->window()->contentItem()) return nullptr;
  return uppermost_in(item->window()->contentItem(), point);
}

bool item_within(const QQuickItem* item, const QQuickItem* ancestor) {
  if (!ancestor) return false;
  // Follows visual parents, not QObject owners; a null item gives false.
  for (; item; item = item->parentItem())
    if (item == ancestor) return true;
  return false;
}

void bring_into_view(QQuickItem* item, double margin) {
  if (!item) return;
  // Goes from the innermost flickable outwards and maps the item anew at each one, so an outer
  // view follows the place the inner scroll has given it.
  for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
    if (!p->inherits("QQuickFlickable")) continue;
    auto* content = qvariant_cast<QQuickItem*>(p->property("contentItem"));
    // An item parented to the flickable itself, outside its content, does not move with the
    // scrolling.
    if (!content || !item_within(item, content)) continue;
    // Along each axis: the item's span in the content, against the part in view.
    const QRectF box = item->mapRectToItem(content, item->boundingRect()).adjusted(-margin, -margin, margin, margin);
    const auto follow = [p](const char* position, const char* origin, double low, double high, double view,
                            double content_extent) {
      const double at = p->property(position).toDouble();
      const double first = p->property(origin).toDouble();
      double to = at;
      // An item larger than the view shows its start. Otherwise the move is the smallest that
      // fits: at 100 with a view of 200, a span of 280 to 330 scrolls to 130.
      if (high - low > view || low < at)
        to = low;
      else if (high > at + view)
        to = high - view;
      // The origin need not be 0. The inner max keeps the upper limit from falling below the lower
      // one when the content is shorter than the view, which std::clamp requires.
      to = std::clamp(to, first, std::max(first, first + content_extent - view));
      if (to != at) p->setProperty(position, to);
    };
    follow("contentY", "originY", box.top(), box.bottom(), p->height(), p->property("contentHeight").toDouble());
    follow("contentX", "originX", box.left(), box.right(), p->width(), p->property("contentWidth").toDouble());
  }
}

QRectF content_dialog_panel(double width, double content_height, QSizeF window) {
  // Content of 500 in a 400-px window would need 564; the panel gets 368 and starts at 16.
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
    // A cell without a minimum cannot shrink, and a minimum above the preferred width counts as
    // the preferred width, so no cell grows.
    const double low = i < minimum.size() ? std::min(minimum[i], preferred[i]) : preferred[i];
    total += preferred[i];
    give += preferred[i] - low;
  }
  const double excess = total - std::max(0.0, available);
  // Also keeps the division below from a zero divisor when no cell can give way.
  if (excess <= 0 || give <= 0) return widths;
  // Preferred 100 and 200 with minimums 80 and 120 in 250 px: excess 50 of 100 to give is a share
  // of 0.5, so the widths become 90 and 160. Capped at 1, the share stops at the minimums.
  const double share = std::min(1.0, excess / give);
  for (size_t i = 0; i < widths.size(); ++i) {
    const double low = i < minimum.size() ? std::min(minimum[i], preferred[i]) : preferred[i];
    widths[i] = preferred[i] - (preferred[i] - low) * share;
  }
  return widths;
}

}  // namespace orv::ui
