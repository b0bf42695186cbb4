// Assistive technology reads an item's children in the order of the item's
// child list, which is the order in which they were made. A list view makes
// its rows as they come into view, so a row scrolled in above the others
// would be read after them; the markup puts each new row back in its place.
#pragma once
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <climits>

namespace orv::ui {

// Moves `item` among the children of its parent that carry the integer
// property `key` so that they stand in increasing order of it; children
// without it keep their places.
inline void place_in_child_order(QQuickItem* item, const char* key) {
  if (!item || !item->parentItem()) return;
  bool ok = false;
  const int mine = item->property(key).toInt(&ok);
  if (!ok) return;
  QQuickItem* next = nullptr;  // the sibling of the smallest key above mine
  QQuickItem* previous = nullptr;  // and of the largest below it
  int next_key = INT_MAX, previous_key = INT_MIN;
  for (QQuickItem* sibling : item->parentItem()->childItems()) {
    if (sibling == item) continue;
    const QVariant value = sibling->property(key);
    if (!value.isValid()) continue;
    const int k = value.toInt(&ok);
    if (!ok) continue;
    if (k > mine && k < next_key) next_key = k, next = sibling;
    if (k <= mine && k > previous_key) previous_key = k, previous = sibling;
  }
  if (next)
    item->stackBefore(next);
  else if (previous)
    item->stackAfter(previous);
}

// For the markup: ChildOrder.place(item, "row_index"), ChildOrder.put_before(item, sibling).
class ChildOrder : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  Q_INVOKABLE void place(QQuickItem* item, const QString& key) const {
    place_in_child_order(item, key.toUtf8().constData());
  }
  // Lays `item` just below its sibling `above` in their parent's child list.
  Q_INVOKABLE void put_before(QQuickItem* item, QQuickItem* above) const {
    if (item && above && item != above && item->parentItem() && above->parentItem() == item->parentItem())
      item->stackBefore(above);
  }
};

}  // namespace orv::ui
