// Type-ahead in a real main window on the offscreen platform: letters typed
// into the file list of a big folder, each taken by the window's key handler
// (the search over the shown items, the cursor moved, the display pushed),
// then the frame that shows the moved cursor and the find-in-folder bar.
// Usage: orv_bench_type_ahead <host folder> <keys>
// Each character of <keys> is one key; "." is Escape (the text emptied).
// Prints, one a line:  search_ms=<the search alone, over the tab's shown
// items from the cursor>  key_ms=<handler time>  frame_ms=<render time of the
// frame after it>  shown_ms=<key to that frame swapped>.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickView>
#include <QQuickWindow>
#include <cstdio>
#include <string>

#include "app/base/ui_thread.h"
#include "app/display/type_ahead.h"
#include "app/window/display_rows.h"
#include "app/window/window.h"
#include "app/window_features.h"
#include "store/store.h"
#include "sys/paths.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "ui/window_engine.h"

using namespace orv;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <host folder> <keys>\n", argv[0]);
    return 2;
  }
  auto folder = sys::to_windows(argv[1]);
  if (!folder) return 2;
  const std::string keys = argv[2];
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  app::install_window_features();
  store::set_ui_store(*store::open_store_in_memory());
  app::set_ui_loop(QCoreApplication::instance());

  auto opened = app::open_window(std::nullopt, *folder, std::nullopt, std::nullopt);
  if (!opened) {
    std::fprintf(stderr, "%s\n", opened.error().c_str());
    return 1;
  }
  app::WindowRef w = *opened;
  QElapsedTimer wait;
  wait.start();
  while (!app::display_active_tab(*w, 0)->loaded || !w->view->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (wait.elapsed() > 120'000) return 1;
  }
  for (int i = 0; i < 50; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  std::fprintf(stderr, "%zu items shown\n", app::display_active_tab(*w, 0)->entries.size());

  QElapsedTimer render, clock;
  qint64 render_ns = 0, swapped_ns = -1;
  QObject::connect(w->view.get(), &QQuickWindow::beforeRendering, w->view.get(), [&] { render.start(); },
                   Qt::DirectConnection);
  QObject::connect(w->view.get(), &QQuickWindow::afterRendering, w->view.get(), [&] { render_ns = render.nsecsElapsed(); },
                   Qt::DirectConnection);
  QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, w->view.get(), [&] { swapped_ns = clock.nsecsElapsed(); },
                   Qt::DirectConnection);
  for (char c : keys) {
    const QString key = c == '.' ? QString(QChar(0x1B)) : QString(QChar(c));
    // The search the key runs, alone: the text it makes, from the cursor as it is.
    double search_ms = 0;
    if (c != '.') {
      const std::string text = w->state_slots.get<app::TypedText>().text + c;
      clock.start();
      const auto match = app::type_ahead_match(*app::display_active_tab(*w, 0), text);
      search_ms = double(clock.nsecsElapsed()) / 1e6;
      (void)match;
    }
    swapped_ns = -1;
    clock.start();
    w->face->key_pressed(0, key, false, false, false);
    const qint64 key_ns = clock.nsecsElapsed();
    while (swapped_ns < 0 && clock.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (c != '.')
      std::printf("search_ms=%.3f key_ms=%.3f frame_ms=%.3f shown_ms=%.3f\n", search_ms, double(key_ns) / 1e6,
                  double(render_ns) / 1e6, double(swapped_ns) / 1e6);
  }
  w->view->close();
  QCoreApplication::processEvents();
  (void)app::wait_for_workers(std::chrono::seconds(20));
  return 0;
}
