// What the generated surface classes stand on: the property macros and the
// comparison that decides whether a write changed anything.
#pragma once
#include <QAbstractItemModel>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cmath>

namespace orv::ui {

// A write notifies only when the value changed: numbers, flags and colours by
// value, floats also when either is not a number, texts by content, models by
// identity, pictures by their shared data.
inline bool same_value(bool a, bool b) { return a == b; }
inline bool same_value(int a, int b) { return a == b; }
inline bool same_value(uint a, uint b) { return a == b; }
inline bool same_value(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a == b; }
inline bool same_value(const QString& a, const QString& b) { return a == b; }
inline bool same_value(const QColor& a, const QColor& b) { return a.rgba() == b.rgba(); }
inline bool same_value(const QImage& a, const QImage& b) { return a.cacheKey() == b.cacheKey(); }
inline bool same_value(const QAbstractItemModel* a, const QAbstractItemModel* b) { return a == b; }
template <typename Record>
bool same_value(const Record& a, const Record& b) { return a == b; }

}  // namespace orv::ui

// A property the application and the markup read and write: member, getter,
// setter and the change signal <name>Changed.
#define ORV_PROP(T, name) \
  Q_PROPERTY(T name READ name WRITE set_##name NOTIFY name##Changed) \
 public: \
  T name() const { return m_##name; } \
  void set_##name(T const& value) { \
    if (::orv::ui::same_value(m_##name, value)) return; \
    m_##name = value; \
    emit name##Changed(); \
  } \
  Q_SIGNAL void name##Changed(); \
 private: \
  T m_##name{};

// A value derived from the inputs: read-only, changed only by apply().
#define ORV_COMPUTED(T, name) \
  Q_PROPERTY(T name READ name NOTIFY name##Changed) \
 public: \
  T name() const { return m_##name; } \
  Q_SIGNAL void name##Changed(); \
 private: \
  void assign_##name(T const& value) { \
    if (::orv::ui::same_value(m_##name, value)) return; \
    m_##name = value; \
    emit name##Changed(); \
  } \
  T m_##name{};

// A fixed value.
#define ORV_CONST(T, name, value) \
  Q_PROPERTY(T name READ name CONSTANT) \
 public: \
  T name() const { return value; } \
 private:
