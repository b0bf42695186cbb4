// Hears every signal of the objects it taps and hands each call on with its
// arguments, the way a signal spy does.
#pragma once
#include <QJsonValue>
#include <QMetaMethod>
#include <QObject>
#include <functional>
#include <vector>

namespace orv::gallery {

// A JSON form of a value: numbers, texts, flags as they are; colours as
// "#RRGGBBAA"-style texts; models as arrays of their rows; records as objects.
QJsonValue to_json(const QVariant& value);

class SignalTap : public QObject {
 public:
  // source: the tapped object's name; name: the signal's (or property's) name.
  using CallSink = std::function<void(const QString& source, const QString& name, const QJsonArray& args)>;
  using ChangeSink = std::function<void(const QString& source, const QString& name, const QJsonValue& value)>;

  SignalTap(CallSink calls, ChangeSink changes, QObject* parent = nullptr);

  // Every signal of `object` except the <property>Changed ones.
  void tap_calls(QObject* object, const QString& source);
  // Every property change of `object`, with the new value.
  void tap_changes(QObject* object, const QString& source);

  int qt_metacall(QMetaObject::Call call, int id, void** args) override;

 private:
  struct Entry {
    QObject* object;
    QString source;
    QMetaMethod method;
    int property = -1;  // for a change: the property read after it
  };
  void connect_entry(QObject* object, int signal_index, Entry entry);
  CallSink m_calls;
  ChangeSink m_changes;
  std::vector<Entry> m_entries;
};

}  // namespace orv::gallery
