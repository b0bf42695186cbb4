/*
 * Turns signal emissions on tapped objects into JSON reports for two callbacks. Tapping an object
 * stores one entry per signal or property and connects the signal to a made-up method number that
 * encodes the entry's index. On emission Qt calls qt_metacall, which turns the number back into
 * the entry and passes either the arguments or the freshly read property through to_json to the
 * matching sink.
 */
#include "signal_tap.h"
#include <QAbstractItemModel>
#include <QColor>
#include <QImage>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaProperty>
#include "ui/test_hooks.h"
#include "ui/theme.h"

namespace orv::gallery {

QJsonValue to_json(const QVariant& value) {
  if (!value.isValid()) return QJsonValue::Null;
  // A variant can hold another variant, as model data or a QVariant argument may; unwrapping it
  // first lets the type checks below see the real type.
  if (value.metaType().id() == QMetaType::QVariant) return to_json(*static_cast<const QVariant*>(value.constData()));
  const int type = value.metaType().id();
  if (type == QMetaType::QColor) return ui::rgba_text(value.value<QColor>());
  if (type == QMetaType::QImage) {
    const QImage image = value.value<QImage>();
    return image.isNull() ? QJsonValue::Null : QJsonValue(QStringLiteral("%1x%2").arg(image.width()).arg(image.height()));
  }
  if (type == QMetaType::Bool) return value.toBool();
  if (type == QMetaType::Int || type == QMetaType::UInt) return value.toInt();
  if (type == QMetaType::Double || type == QMetaType::Float) return value.toDouble();
  if (type == QMetaType::QString) return value.toString();
  if (value.canConvert<QAbstractItemModel*>() || value.metaType().flags() & QMetaType::PointerToQObject) {
    auto* model = qobject_cast<QAbstractItemModel*>(value.value<QObject*>());
    // A null pointer becomes an empty array, like a model without rows; an object that is no model
    // becomes just the text "object".
    if (!model) return value.value<QObject*>() ? QJsonValue(QStringLiteral("object")) : QJsonValue(QJsonArray());
    QJsonArray rows;
    const auto roles = model->roleNames();
    for (int r = 0; r < model->rowCount(); ++r) {
      // With a single role the rows are flattened: two rows holding a and b give ["a","b"], not an
      // array of one-field objects.
      if (roles.size() == 1) {
        rows.append(to_json(model->data(model->index(r, 0), roles.keys().first())));
        continue;
      }
      QJsonObject row;
      for (auto it = roles.begin(); it != roles.end(); ++it) {
        row.insert(QString::fromUtf8(it.value()), to_json(model->data(model->index(r, 0), it.key())));
      }
      rows.append(row);
    }
    return rows;
  }
  if (const QMetaObject* meta = value.metaType().metaObject(); meta && !(value.metaType().flags() & QMetaType::PointerToQObject)) {
    QJsonObject record;
    // Starting at propertyOffset leaves out properties inherited from a base gadget.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
      record.insert(QString::fromUtf8(meta->property(i).name()), to_json(meta->property(i).readOnGadget(value.constData())));
    }
    return record;
  }
  if (value.canConvert<QJSValue>()) return value.value<QJSValue>().toString();
  return value.toString();
}

SignalTap::SignalTap(CallSink calls, ChangeSink changes, QObject* parent)
    : QObject(parent), m_calls(std::move(calls)), m_changes(std::move(changes)) {}

void SignalTap::connect_entry(QObject* object, int signal_index, Entry entry) {
  const int id = static_cast<int>(m_entries.size());
  m_entries.push_back(std::move(entry));
  // Numbers past QObject's own methods belong to no declared slot, so they reach qt_metacall. With
  // N such methods, the third entry is connected as N + 2. The direct connection runs it during
  // the emission, while the argument pointers are still valid.
  QMetaObject::connect(object, signal_index, this, QObject::staticMetaObject.methodCount() + id,
                       Qt::DirectConnection);
}

void SignalTap::tap_calls(QObject* object, const QString& source) {
  const QMetaObject* meta = object->metaObject();
  for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
    const QMetaMethod method = meta->method(i);
    if (method.methodType() != QMetaMethod::Signal) continue;
    if (method.name().endsWith("Changed")) continue;
    connect_entry(object, i, {object, source, method, -1});
  }
}

void SignalTap::tap_changes(QObject* object, const QString& source) {
  const QMetaObject* meta = object->metaObject();
  for (int p = QObject::staticMetaObject.propertyCount(); p < meta->propertyCount(); ++p) {
    const QMetaProperty property = meta->property(p);
    if (!property.hasNotifySignal()) continue;
    // Properties sharing a notify signal get an entry each, so one emission reports them all.
    connect_entry(object, property.notifySignalIndex(), {object, source, property.notifySignal(), p});
  }
}

int SignalTap::qt_metacall(QMetaObject::Call call, int id, void** args) {
  // The base class subtracts its own method count, leaving the entry's index, or a negative number
  // if it handled the call itself.
  id = QObject::qt_metacall(call, id, args);
  if (id < 0 || call != QMetaObject::InvokeMetaMethod) return id;
  if (id < static_cast<int>(m_entries.size())) {
    const Entry& e = m_entries[id];
    if (e.property >= 0) {
      const QMetaProperty property = e.object->metaObject()->property(e.property);
      m_changes(e.source, QString::fromUtf8(property.name()), to_json(property.read(e.object)));
    } else {
      QJsonArray list;
      for (int p = 0; p < e.method.parameterCount(); ++p) {
        // args[0] is the place for a return value, so parameter p is at p + 1.
        list.append(to_json(QVariant(e.method.parameterMetaType(p), args[p + 1])));
      }
      m_calls(e.source, QString::fromUtf8(e.method.name()), list);
    }
  }
  return -1;
}

}  // namespace orv::gallery
