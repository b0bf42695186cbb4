// How a window's UI callbacks reach their handlers. Every callback of the
// window's components and of its globals gets one handler when the window
// opens; the handler holds only a weak reference to the window, runs with
// the window while it is open, and does nothing once it has closed (a
// callback with a result then answers its empty value). Each feature wires
// its own callbacks in one function, `wire_<feature>(WindowState&)`; the
// program's window_features.cpp lists them in order. There a feature also
// registers its commands (commands.h) and joins the window's listener lists
// (WindowListeners in window_state.h), which `tell` runs.
//
//   void wire_jobs(WindowState& w) {
//     on(w, w.face, &ui::MainWindow::toggle_job_pause, [](WindowState& w) { ... });
//     answer(w, w.face, &ui::MainWindow::set_key_pressed_handler,
//            [](WindowState& w, int display, const QString& key, bool, bool, bool) { return false; });
//   }
#pragma once
#include <QObject>
#include <functional>
#include <optional>
#include <string>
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

// The menu bar's part of every key of the lists and the tree: `first`
// before any other handler (a modifier alone, F10, its open menu: true when
// taken), `press` after the user's hotkeys (Alt with an access letter). The
// menu bar puts it in the window's slots when it is wired.
struct MenuBarKeys {
  std::function<bool(WindowState&, const QString&, bool, bool, bool)> first;
  std::function<bool(WindowState&, const QString&, bool, bool, bool)> press;
};
// The menu bar's part of a key; false without a menu bar.
bool menu_keys_first(WindowState& window, const QString& key, bool ctrl, bool shift, bool alt);
bool menu_keys_press(WindowState& window, const QString& key, bool ctrl, bool shift, bool alt);

// The folder of a row of a display's folder tree (none: no such row), for
// what is dropped onto it; the tree puts it in the window's slots when it is wired.
struct TreeRowFolders {
  std::function<std::optional<std::string>(WindowState&, size_t display, size_t row)> folder_of;
};
// The folder of that row; none without a tree.
std::optional<std::string> tree_row_folder(WindowState& window, size_t display, size_t row);

// Tells every listener of one of the window's lists, in the order they
// joined (one that joins meanwhile is told too).
template <class... Params, class... Args>
void tell(WindowState& window, const WindowListenerList<Params...>& list, Args&&... args) {
  for (size_t i = 0; i < list.size(); ++i) list[i](window, args...);
}

// The frame's own callbacks (split, tree width, light and dark).
void wire_window_frame(WindowState& window);

// Ends the edits in progress (an in-place rename) before a command, a menu or
// a navigation runs.
inline void commit_pending_edits(WindowState& window) { tell(window, window.listeners.commit_edits); }

}  // namespace orv::app
