/*
 * Copies properties through Qt's meta-object system: the indices are looked up once by name, then
 * each change signal of the source leads back through its index to the pairs it concerns.
 */
#include "ui/follow.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace orv::ui {

void FollowCopier::changed() {
  const int signal = senderSignalIndex();
  for (const Pair& p : m_pairs)
    if (p.signal == signal) copy(p);
}

void FollowCopier::copy_all() const {
  for (const Pair& p : m_pairs) copy(p);
}

void FollowCopier::copy(const Pair& p) const {
  // No null check is needed: the copier is a child of `m_to`, and `m_from` is read only during
  // setup or while it emits.
  m_to->metaObject()->property(p.to_property).write(m_to, m_from->metaObject()->property(p.from_property).read(m_from));
}

void Follow::copy(QObject* from, QObject* to, const QStringList& names, const QStringList& onto) {
  if (!from || !to) return;
  auto* copier = new FollowCopier(from, to);
  static const QMetaMethod changed =
      FollowCopier::staticMetaObject.method(FollowCopier::staticMetaObject.indexOfSlot("changed()"));
  const QMetaObject* in = from->metaObject();
  const QMetaObject* out = to->metaObject();
  // Names pair up by position, so three names with two in `onto` give two pairs.
  for (qsizetype i = 0; i < names.size() && i < onto.size(); ++i) {
    const int source = in->indexOfProperty(names[i].toUtf8().constData());
    const int target = out->indexOfProperty(onto[i].toUtf8().constData());
    if (source < 0 || target < 0) continue;
    const QMetaProperty property = in->property(source);
    if (!property.hasNotifySignal()) continue;
    copier->add(property.notifySignalIndex(), source, target);
    QObject::connect(from, property.notifySignal(), copier, changed);
  }
  // Brings the target up to date at once, as the connections only report later changes.
  copier->copy_all();
}

}  // namespace orv::ui
