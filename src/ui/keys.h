// Key texts: what a callback that carries a key passes on. Printable keys are
// their text; special keys are private-use codes (Up U+F700, Down U+F701,
// F4 U+F707, ...) or control characters (Escape U+001B, Return "\n").
#pragma once
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orv::ui {

// The key text of a key press: from the table for a special key, else the
// event's own text; without a printable text (Ctrl held) the key itself, in
// lower case unless Shift is held.
QString key_text(int qt_key, const QString& event_text, Qt::KeyboardModifiers modifiers = {});

// The same table for the markup: KeyText.of(event.key, event.text, event.modifiers).
class KeyText : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  using QObject::QObject;
  Q_INVOKABLE QString of(int key, const QString& text, int modifiers = 0) const {
    return key_text(key, text, Qt::KeyboardModifiers(modifiers));
  }
};

}  // namespace orv::ui
