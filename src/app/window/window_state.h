// The application-side record of one main window: its key, its UI (an engine
// with the window's own globals, the top-level window hosting MainWindow.qml),
// its displays and tabs. Owned by the UI thread's window list; everything
// else holds it weakly or finds it again by its key.
#pragma once
#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/window.h"

namespace orv::ui {
class MainWindow;
}

namespace orv::app {

// One tab of a display: for now only where it is.
struct Tab {
  std::string location;
};

// One display (pane): its tabs, never empty, and the active one.
struct Pane {
  std::vector<std::shared_ptr<Tab>> tabs;
  size_t active = 0;
};

struct WindowState {
  WindowState() = default;
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;
  ~WindowState();

  uint64_t window_key = 0;
  // Set for a window opened to take a snapshot: it never saves its session.
  std::optional<std::string> snapshot;

  // The window's own QML engine (its globals) and the window hosting the UI.
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickView> view;
  ui::MainWindow* face = nullptr;  // the public face in the engine's globals
  shell::WindowHandle native_window = nullptr;

  std::vector<Pane> displays;  // one or two, left (or top) first
  size_t active_display = 0;
  bool vertical = false;
  bool tree_shown = true;
  float split = 0.5f;

  std::unique_ptr<QTimer> snapshot_timer;
};

using WindowRef = std::shared_ptr<WindowState>;
using WindowWeak = std::weak_ptr<WindowState>;

}  // namespace orv::app
