// How a window's UI callbacks reach their handlers. Every callback of the
// window's components and of its globals gets one handler when the window
// opens; the handler holds only a weak reference to the window, runs with
// the window while it is open, and does nothing once it has closed (a
// callback with a result then answers its empty value). Each feature wires
// its own callbacks in one function, `wire_<feature>(WindowState&)`, which
// wire_callbacks calls.
//
//   void wire_jobs(WindowState& w) {
//     on(w, w.face, &ui::MainWindow::toggle_job_pause, [](WindowState& w) { ... });
//     answer(w, w.face, &ui::MainWindow::set_key_pressed_handler,
//            [](WindowState& w, int display, const QString& key, bool, bool, bool) { return false; });
//   }
#pragma once
#include <QObject>
#include <functional>
#include <utility>

#include "app/window/window_state.h"

namespace orv::app {

// The window while it is open (still in the window list), else null.
WindowRef open_window_of(const WindowWeak& weak);

// Connects a signal of a UI object of the window to `handler(WindowState&,
// arguments...)`. The connection lives as long as the sender.
template <class Sender, class... Args, class Handler>
void on(WindowState& window, Sender* sender, void (Sender::*signal)(Args...), Handler handler) {
  QObject::connect(sender, signal, sender,
                   [weak = window.weak_from_this(), handler = std::move(handler)](Args... args) {
                     if (WindowRef w = open_window_of(weak)) handler(*w, args...);
                   });
}

// Installs the handler of a callback with a result through its setter; a
// closed window answers R{} (false for a bool).
template <class Sender, class R, class... Args, class Handler>
void answer(WindowState& window, Sender* sender, void (Sender::*setter)(std::function<R(Args...)>), Handler handler) {
  (sender->*setter)([weak = window.weak_from_this(), handler = std::move(handler)](Args... args) -> R {
    if (WindowRef w = open_window_of(weak)) return handler(*w, args...);
    return R{};
  });
}

// Adds a handler of the keys of the file lists (display, key, ctrl, shift,
// alt): true when it took the key. Features share the one callback this way.
void add_display_key_handler(WindowState& window,
                             std::function<bool(WindowState&, int, const QString&, bool, bool, bool)> handler);

// Installs every handler of the window (before it shows).
void wire_callbacks(WindowState& window);

// The features' wiring, one function each.
void wire_notices(WindowState& window);
void wire_displays(WindowState& window);
void wire_window_frame(WindowState& window);

}  // namespace orv::app
