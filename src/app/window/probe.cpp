#include "app/window/probe.h"

#include <QQuickItem>

namespace orv::app {

std::optional<ProbeHit> probe_at(QQuickItem* item, QPointF point) {
  if (!item || !item->isVisible() || item->opacity() <= 0) return std::nullopt;
  const QPointF local = item->mapFromScene(point);
  const bool inside = item->contains(local);
  if (item->clip() && !inside) return std::nullopt;
  // Later children lie above earlier ones.
  const QList<QQuickItem*> children = item->childItems();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto hit = probe_at(*it, point)) return hit;
  if (!inside) return std::nullopt;
  const QVariant kind = item->property("probe_kind");
  if (!kind.isValid() || kind.toInt() <= 0) return std::nullopt;
  ProbeHit hit;
  hit.kind = kind.toInt();
  hit.display = item->property("probe_display").toInt();
  hit.index = item->property("probe_index").toInt();
  hit.x = local.x();
  hit.width = item->width();
  return hit;
}

}  // namespace orv::app
