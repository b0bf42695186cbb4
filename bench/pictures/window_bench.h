// A real main window on the offscreen platform for the benchmarks of this
// folder: the application, an in-memory store and the window on a folder.
#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

#include "app/base/collections.h"
#include "app/base/labels.h"
#include "app/base/ui_thread.h"
#include "app/window/window.h"
#include "app/window_features.h"
#include "store/store.h"
#include "ui/window_engine.h"

namespace orv::bench {

inline store::Store open_bench_store() {
  store::Store s = *store::open_store_in_memory();
  store::set_ui_store(s);
  app::load_labels(s);
  app::load_collections(s);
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

}  // namespace orv::bench
