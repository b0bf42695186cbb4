// The UI thread's list of open main windows, in opening order, and the keys
// that results of other threads find their window by.
#pragma once
#include <cstdint>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

// A copy of the list: windows opened or closed while a caller walks it
// change nothing of it.
std::vector<WindowRef> all_windows();
// The open window with that key, or null when it has closed.
WindowRef window_by_key(uint64_t key);
// Appends a window (once per window, by open_window).
void register_window(WindowRef window);
// Takes every entry with the window's key out of the list.
void remove_window(uint64_t key);
// Empties the list, giving what it held (the exit step).
std::vector<WindowRef> take_all_windows();

// The next window key: 1, 2, 3 ... never reused in a run (any thread).
uint64_t next_window_key();

// Runs `handler` on the UI thread with the window of `key`, from any thread;
// dropped when the window has closed or no event loop exists.
template <class F>
bool post_to_window(uint64_t key, F handler);

}  // namespace orv::app

#include "app/base/ui_thread.h"

template <class F>
bool orv::app::post_to_window(uint64_t key, F handler) {
  return post_to_ui([key, handler = std::move(handler)]() mutable {
    if (WindowRef w = window_by_key(key)) handler(*w);
  });
}
