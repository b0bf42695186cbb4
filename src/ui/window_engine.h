// The main windows of the process share one QML engine: its loaded types and
// compiled markup serve every window, while each window's globals sit in a
// context of its own. A window that stands alone (the picture window, a
// test's window) may still have an engine of its own.
#pragma once
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <memory>
#include "ui/shared_globals.h"

class QQuickView;

namespace orv::ui {

class ItemPictures;

// Registers the Orvanel.Ui module's types (once per process).
void register_types();

// A new engine for one window alone, its globals created and initialised on
// its root context.
std::unique_ptr<QQmlEngine> new_window_engine();

// The markup side of one main window in the shared engine: a context that
// holds the window's globals and a picture provider of its own. The engine
// lives while a window or a WindowPreload holds it.
class WindowUi {
 public:
  WindowUi();
  // Takes the window's provider off the engine; the context (and the globals)
  // go with it, later when `now` is false (the window's markup being deleted
  // later too).
  void release(bool now);
  ~WindowUi();
  WindowUi(const WindowUi&) = delete;
  WindowUi& operator=(const WindowUi&) = delete;

  QQmlEngine* engine() const { return engine_; }
  QQmlContext* context() const { return context_; }
  SharedGlobals* globals() const { return globals_; }
  ItemPictures* pictures() const { return pictures_; }
  // Makes the component (by its path under qml/) in the window's context and
  // shows it in `view` (made on the shared engine); false with the errors
  // when it couldn't be made.
  bool set_content(QQuickView* view, const QString& path_under_qml, QStringList* errors);

 private:
  QQmlEngine* engine_ = nullptr;  // the shared one, held until release
  QPointer<QQmlContext> context_;
  SharedGlobals* globals_ = nullptr;
  ItemPictures* pictures_ = nullptr;  // the engine's, under pictures_id_
  QString pictures_id_;
};

// The context a window's markup is made in: the one that holds its globals
// (the root context of an engine of its own). Components made for the window
// from C++ are made there.
QQmlContext* window_context(const QQuickView* view);

// While it lives, a window's component loads ahead in the shared engine, on
// the engines' loading thread, and the program's icon reads on a thread of
// its own, while the start does its other work; the first window then finds
// the component ready or nearly so.
class WindowPreload {
 public:
  explicit WindowPreload(const QString& path_under_qml);
  ~WindowPreload();
  WindowPreload(const WindowPreload&) = delete;
  WindowPreload& operator=(const WindowPreload&) = delete;

 private:
  bool holds_ = false;
};

// The URL of a component of the module, by its path under qml/ ("primitives/Button.qml").
QUrl component_url(const QString& path_under_qml);

}  // namespace orv::ui
