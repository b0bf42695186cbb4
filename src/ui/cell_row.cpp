/*
 * Lays the visible children of a row side by side. Changes to a child's implicit size or
 * visibility, its attached values, the spacing or the row's own size only call polish(), so that
 * several changes before a frame end in one pass of updatePolish. That pass reads the children
 * into CellSize values, sets the row's implicit size, has lay_out_cells compute the places from
 * numbers alone, and applies them to the items.
 */
#include "ui/cell_row.h"

#include <QtQml/qqml.h>
#include <algorithm>

namespace orv::ui {

std::vector<std::pair<double, double>> lay_out_cells(const std::vector<CellSize>& cells, double width, double gap) {
  std::vector<double> widths;
  widths.reserve(cells.size());
  // An empty row is tested first because size() - 1 is unsigned and would wrap round to a huge
  // number.
  double used = cells.empty() ? 0 : gap * static_cast<double>(cells.size() - 1);
  int shares = 0;
  for (const auto& c : cells) {
    const double w = c.fixed >= 0 ? c.fixed : c.stretch > 0 ? c.minimum : c.preferred;
    widths.push_back(w);
    used += w;
    if (c.fixed < 0 && c.stretch > 0) shares += c.stretch;
  }
  const double spare = width - used;
  // Width 300, gap 10 and three cells (fixed 80, minimum 50 with stretch 1, minimum 50 with
  // stretch 2) use 200; the spare 100 is split 1 : 2, giving 80, 83.3 and 116.7.
  if (spare > 0 && shares > 0)
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i].fixed < 0 && cells[i].stretch > 0) widths[i] += spare * cells[i].stretch / shares;
  std::vector<std::pair<double, double>> out;
  out.reserve(cells.size());
  double x = 0;
  for (double w : widths) {
    out.emplace_back(x, w);
    x += w + gap;
  }
  return out;
}

void CellRowAttached::set_fixed_width(double w) {
  if (w == m_fixed_width) return;
  m_fixed_width = w;
  emit changed();
}
void CellRowAttached::set_min_width(double w) {
  if (w == m_min_width) return;
  m_min_width = w;
  emit changed();
}
void CellRowAttached::set_stretch(int s) {
  if (s == m_stretch) return;
  m_stretch = s;
  emit changed();
}
void CellRowAttached::set_min_height(double h) {
  if (h == m_min_height) return;
  m_min_height = h;
  emit changed();
}

CellRow::CellRow(QQuickItem* parent) : QQuickItem(parent) {}

CellRowAttached* CellRow::qmlAttachedProperties(QObject* object) { return new CellRowAttached(object); }

void CellRow::set_spacing(double s) {
  if (s == m_spacing) return;
  m_spacing = s;
  emit spacingChanged();
  polish();
}

void CellRow::watch(QQuickItem* child) {
  auto again = [this] { polish(); };
  connect(child, &QQuickItem::implicitWidthChanged, this, again);
  connect(child, &QQuickItem::implicitHeightChanged, this, again);
  connect(child, &QQuickItem::visibleChanged, this, again);
  if (auto* a = qobject_cast<CellRowAttached*>(qmlAttachedPropertiesObject<CellRow>(child, false)))
    connect(a, &CellRowAttached::changed, this, again);
}

void CellRow::itemChange(ItemChange change, const ItemChangeData& value) {
  if (change == ItemChildAddedChange && value.item) {
    watch(value.item);
    polish();
  } else if (change == ItemChildRemovedChange && value.item) {
    disconnect(value.item, nullptr, this, nullptr);
    polish();
  }
  QQuickItem::itemChange(change, value);
}

void CellRow::geometryChange(const QRectF& next, const QRectF& previous) {
  QQuickItem::geometryChange(next, previous);
  // Places are relative to the row, so a mere move needs no new layout.
  if (next.size() != previous.size()) polish();
}

void CellRow::updatePolish() {
  std::vector<QQuickItem*> shown;
  std::vector<CellSize> cells;
  double least_width = 0, height = 0;
  for (QQuickItem* child : childItems()) {
    if (!child->isVisible()) continue;
    auto* a = qobject_cast<CellRowAttached*>(qmlAttachedPropertiesObject<CellRow>(child, false));
    CellSize c;
    c.preferred = child->implicitWidth();
    if (a) {
      c.fixed = a->fixed_width();
      c.stretch = a->stretch();
      c.minimum = a->min_width() >= 0 ? a->min_width() : child->implicitWidth();
    } else {
      c.minimum = c.preferred;
    }
    const double min_height = a && a->min_height() >= 0 ? a->min_height() : child->implicitHeight();
    height = std::max(height, min_height);
    // The same choice of start width as in lay_out_cells; if the two differed, the implicit width
    // would no longer be the width at which the cells just fit.
    least_width += c.fixed >= 0 ? c.fixed : c.stretch > 0 ? c.minimum : c.preferred;
    shown.push_back(child);
    cells.push_back(c);
  }
  if (!shown.empty()) least_width += m_spacing * static_cast<double>(shown.size() - 1);
  // A row without a width or height of its own takes the implicit one here, so this comes before
  // width() and height() are read.
  setImplicitSize(least_width, height);
  // In a row set lower than its tallest cell, the cells keep the full height and run past the
  // bottom.
  const double row_height = std::max(height, this->height());
  const auto places = lay_out_cells(cells, width(), m_spacing);
  for (size_t i = 0; i < shown.size(); ++i) {
    shown[i]->setX(places[i].first);
    shown[i]->setY(0);
    shown[i]->setWidth(places[i].second);
    shown[i]->setHeight(row_height);
  }
}

}  // namespace orv::ui
