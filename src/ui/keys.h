// Key texts: what a callback that carries a key passes on. Printable keys are
// their text; special keys are private-use codes (Up U+F700, Down U+F701,
// F4 U+F707, ...) or control characters (Escape U+001B, Return "\n").
#pragma once
#include <QJSValue>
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

// Whether the menu that opens now was asked for from the keyboard (Shift+F10,
// the Menu key, a row chosen by key): set around the request, so that the
// popup menu opens with its first row lit, as menus opened by keys do. One
// flag for the process, read by every window's markup and by the
// application, which carries it to a menu it opens on a later turn.
class MenuByKey : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool active READ active WRITE set_active NOTIFY activeChanged)
 public:
  using QObject::QObject;
  bool active() const;
  void set_active(bool by_key);
  // Calls `call` with the flag set and puts back what it was after, also
  // when the call throws (the error goes on to the caller); gives what the
  // call gave.
  Q_INVOKABLE QJSValue run(const QJSValue& call);
 signals:
  void activeChanged();
};

// The same flag for the application's code.
bool menu_asked_by_key();
// Sets the flag while it lives, and puts back what it was after.
class MenuAskedByKey {
 public:
  explicit MenuAskedByKey(bool by_key);
  ~MenuAskedByKey();
  MenuAskedByKey(const MenuAskedByKey&) = delete;
  MenuAskedByKey& operator=(const MenuAskedByKey&) = delete;

 private:
  bool before_;
};

// Shift+F10 or the Menu key: the keys that ask for the menu of what has the focus.
bool is_menu_key(const QString& key, bool ctrl, bool shift, bool alt);

}  // namespace orv::ui
