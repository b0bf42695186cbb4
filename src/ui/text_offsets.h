// Text positions cross the boundary between the application, which counts
// UTF-8 bytes, and the markup, which counts UTF-16 units.
#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orv::ui {

// The UTF-16 position of a UTF-8 byte offset into `text`. An offset inside a
// character counts as that character's start; past the end, the length.
int utf16_offset(const QString& text, qsizetype utf8_offset);

// The UTF-8 byte offset of a UTF-16 position of `text`. A position between the
// two halves of a surrogate pair counts as the pair's start; past the end, the
// byte length.
qsizetype utf8_offset(const QString& text, int utf16_offset);

// The pair for the markup: TextOffsets.utf16(text, bytes), TextOffsets.utf8(text, units).
class TextOffsets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  Q_INVOKABLE int utf16(const QString& text, int utf8) const { return utf16_offset(text, utf8); }
  Q_INVOKABLE int utf8(const QString& text, int utf16) const {
    return static_cast<int>(utf8_offset(text, utf16));
  }
};

}  // namespace orv::ui
