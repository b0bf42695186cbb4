// Each top-level window has a QML engine of its own, and so its own globals.
#pragma once
#include <QQmlEngine>
#include <memory>
#include "ui/shared_globals.h"

namespace orv::ui {

// Registers the Orvanel.Ui module's types (once per process).
void register_types();

// A new engine for one window, its globals created and initialised: the
// engine of a WindowPreload that lives, else a fresh one.
std::unique_ptr<QQmlEngine> new_window_engine();

// While it lives, a window's component loads ahead in an engine of its own,
// on the engines' loading thread, and the program's icon reads on a thread of
// its own, while the start does its other work; the
// next new_window_engine() takes that engine (the component ready or nearly
// so). An engine no window took goes with it.
class WindowPreload {
 public:
  explicit WindowPreload(const QString& path_under_qml);
  ~WindowPreload();
  WindowPreload(const WindowPreload&) = delete;
  WindowPreload& operator=(const WindowPreload&) = delete;
};

// The URL of a component of the module, by its path under qml/ ("primitives/Button.qml").
QUrl component_url(const QString& path_under_qml);

}  // namespace orv::ui
