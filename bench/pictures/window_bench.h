// A real main window on the offscreen platform for the benchmarks of this
// folder: the application, an in-memory store and the window on a folder.
#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <string_view>

#include "store/collections.h"
#include "app/base/labels.h"
#include "app/base/ui_thread.h"
#include "app/tab/rows.h"
#include "app/window/window.h"
#include "app/window_features.h"
#include "store/store.h"
#include "sys/paths.h"
#include "ui/window_engine.h"

namespace orv::bench {

inline store::Store open_bench_store() {
  store::Store s = *store::open_store_in_memory();
  store::set_ui_store(s);
  app::load_labels(s);
  store::load_collections(s);
  app::set_ui_loop(QCoreApplication::instance());
  app::install_window_features();
  return s;
}

// Runs the event loop until the test holds; false after `ms`.
inline bool wait_for(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// A window on a host folder with its first display's folder read: 0, or the
// exit code of what failed (2 a path with no drive, 3 no window, 4 no listing
// within a minute).
inline int open_read_window(const char* host_folder, app::WindowRef& w, app::TabRef& tab) {
  auto folder = sys::to_windows(host_folder);
  if (!folder) return 2;
  auto opened = app::open_window(std::nullopt, *folder, std::nullopt, std::nullopt);
  if (!opened) return 3;
  w = *opened;
  tab = app::display_active_tab(*w, 0);
  return wait_for([&] { return tab->loaded; }, 60000) ? 0 : 4;
}

// The index of the entry called `name`, or the entry count when there is none.
inline size_t entry_index(const app::Tab& tab, std::string_view name) {
  for (size_t i = 0; i < tab.entries.size(); ++i)
    if (tab.entries[i].name() == name) return i;
  return tab.entries.size();
}

}  // namespace orv::bench
