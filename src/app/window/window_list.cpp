/*
 * Keeps the open windows in one list without a lock, so it belongs to a single thread; only the
 * key counter is atomic.
 */
#include "app/window/window_list.h"

#include <algorithm>
#include <atomic>

namespace orv::app {
namespace {

std::vector<WindowRef>& windows() {
  // Never destroyed: windows left at exit go with the process.
  static auto* list = new std::vector<WindowRef>();
  return *list;
}

std::atomic<uint64_t> g_next_key{1};

}  // namespace

std::vector<WindowRef> all_windows() { return windows(); }

WindowRef window_by_key(uint64_t key) {
  for (const WindowRef& w : windows())
    if (w->window_key == key) return w;
  return nullptr;
}

void register_window(WindowRef window) { windows().push_back(std::move(window)); }

void remove_window(uint64_t key) {
  std::erase_if(windows(), [key](const WindowRef& w) { return w->window_key == key; });
}

// The list is empty before the caller drops the references, so code run by a window's end finds no
// windows in it.
std::vector<WindowRef> take_all_windows() { return std::exchange(windows(), {}); }

uint64_t next_window_key() { return g_next_key.fetch_add(1); }

}  // namespace orv::app
