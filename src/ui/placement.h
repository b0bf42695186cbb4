// Where the main window puts its displays, splitter, popups and tips: the
// arithmetic of the window's own layout, worked out here and read by the
// markup through the Placement singleton.
#pragma once
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

class QAbstractItemModel;
class QQuickItem;

namespace orv::ui {

// The gap between two displays, which the splitter fills.
inline constexpr double kSplitterSize = 8;

// The smallest extent of one display along the split: 200 px plus the
// per-display tree strip when side by side, but no more than half of what
// the splitter leaves.
double display_min_length(double split_length, double inset, bool vertical);
// The extent of the first display (the splitter's position): all of it with
// one display, else the ratio's share kept between the minimum and the far
// limit (the minimum wins when they cross; a ratio that gives no number
// counts as too large).
double split_position(int displays, double ratio, double split_length, double min_length);
// Display `index` (0 the first, any other the second) inside the displays
// area of `area` size.
QRectF display_rect(int index, bool vertical, double split_position, double inset, QSizeF area);
// The ratio for a pointer at `pointer` along the split (the strip's middle
// under the pointer), kept to 0.05 .. 0.95; no number gives 0.95.
double split_ratio_at(double pointer, double split_length);

// The height of a popup menu: 10 px and each row (9 px for a separator,
// 32 px otherwise), at most max(window height - 16, 200).
double popup_menu_height(int rows, int separators, double window_height);
double popup_menu_height(const QAbstractItemModel* rows, double window_height);
// The width of a popup menu: 300 px, or as wide as its widest row needs in
// `family` at `scale` (the label and the shortcut measured as the markup
// draws them, with the row's marks, gaps and chevron), at most the window's
// width less 12 px.
double popup_menu_width(const QAbstractItemModel* rows, const QString& family, double scale, double window_width);
// The popup menu's frame of `width` for a requested corner: 8 px from the
// right and bottom edges, at least 4 px from the left and top ones.
QPointF popup_menu_position(QPointF wanted, double height, QSizeF window, double width = 300);

// The tooltip: at the anchor, pulled left to end 4 px inside the window, never
// left of 4; above the control (40 px up) when it would pass the bottom.
QPointF tooltip_position(QPointF anchor, QSizeF tip, QSizeF window);
// The item tip: 16 px right of and 20 px below the pointer, 8 px inside the
// right edge; above the pointer when it would pass the bottom.
QPointF info_tip_position(QPointF pointer, QSizeF tip, QSizeF window);

// The uppermost item of `item`'s window that draws something at a point of
// it (window coordinates), the window's tips aside; none where nothing is.
QQuickItem* uppermost_item_at(QQuickItem* item, QPointF point);
// Whether `item` is `ancestor` or lies inside it.
bool item_within(const QQuickItem* item, const QQuickItem* ancestor);
// Scrolls each flickable that holds `item` (a list's rows, a scrolled page)
// just far enough that the item and `margin` px around it are in its view:
// a control the keyboard reaches is never out of sight.
void bring_into_view(QQuickItem* item, double margin = 4);

// A dialog panel of `width` whose content wants `content_height` above the
// 64-px footer, centred; never taller than the window less 32 px.
QRectF content_dialog_panel(double width, double content_height, QSizeF window);
// A dialog panel sized to the window: 16 px clear of every edge up to its
// largest size, centred.
QRectF window_dialog_panel(QSizeF largest, QSizeF window);

// Widths of cells that share `available` px: their preferred widths when
// they fit, else each given up in proportion to how far it may shrink, down
// to its minimum (then they no longer fit, and the row is clipped).
std::vector<double> shrink_widths(const std::vector<double>& preferred, const std::vector<double>& minimum,
                                  double available);

// The same for the markup: Placement.split_position(...).
class Placement : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  Q_INVOKABLE double display_min_length(double split_length, double inset, bool vertical) const {
    return orv::ui::display_min_length(split_length, inset, vertical);
  }
  Q_INVOKABLE double split_position(int displays, double ratio, double split_length, double min_length) const {
    return orv::ui::split_position(displays, ratio, split_length, min_length);
  }
  Q_INVOKABLE QRectF display_rect(int index, bool vertical, double position, double inset, double width,
                                  double height) const {
    return orv::ui::display_rect(index, vertical, position, inset, QSizeF(width, height));
  }
  Q_INVOKABLE double split_ratio_at(double pointer, double split_length) const {
    return orv::ui::split_ratio_at(pointer, split_length);
  }
  Q_INVOKABLE double popup_menu_height(QAbstractItemModel* rows, double window_height) const {
    return orv::ui::popup_menu_height(rows, window_height);
  }
  Q_INVOKABLE QPointF popup_menu_position(double x, double y, double height, double window_width,
                                          double window_height, double width = 300) const {
    return orv::ui::popup_menu_position(QPointF(x, y), height, QSizeF(window_width, window_height), width);
  }
  Q_INVOKABLE QPointF tooltip_position(double x, double y, double width, double height, double window_width,
                                       double window_height) const {
    return orv::ui::tooltip_position(QPointF(x, y), QSizeF(width, height), QSizeF(window_width, window_height));
  }
  Q_INVOKABLE QPointF info_tip_position(double x, double y, double width, double height, double window_width,
                                        double window_height) const {
    return orv::ui::info_tip_position(QPointF(x, y), QSizeF(width, height), QSizeF(window_width, window_height));
  }
  Q_INVOKABLE QQuickItem* uppermost_item_at(QQuickItem* item, double x, double y) const {
    return orv::ui::uppermost_item_at(item, QPointF(x, y));
  }
  Q_INVOKABLE bool item_within(QQuickItem* item, QQuickItem* ancestor) const {
    return orv::ui::item_within(item, ancestor);
  }
  Q_INVOKABLE void bring_into_view(QQuickItem* item) const { orv::ui::bring_into_view(item); }
  Q_INVOKABLE QRectF content_dialog_panel(double width, double content_height, double window_width,
                                          double window_height) const {
    return orv::ui::content_dialog_panel(width, content_height, QSizeF(window_width, window_height));
  }
  Q_INVOKABLE QRectF window_dialog_panel(double largest_width, double largest_height, double window_width,
                                         double window_height) const {
    return orv::ui::window_dialog_panel(QSizeF(largest_width, largest_height), QSizeF(window_width, window_height));
  }
  Q_INVOKABLE QVariantList shrink_widths(const QVariantList& preferred, const QVariantList& minimum,
                                         double available) const {
    std::vector<double> p, m;
    for (const QVariant& v : preferred) p.push_back(v.toDouble());
    for (const QVariant& v : minimum) m.push_back(v.toDouble());
    QVariantList out;
    for (double w : orv::ui::shrink_widths(p, m, available)) out.push_back(w);
    return out;
  }
};

}  // namespace orv::ui
