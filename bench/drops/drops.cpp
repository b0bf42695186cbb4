// A real window over a folder, one measurement a run, printed as
// "last <seconds>":
//   over   the slowest of 200 drag moves over the rows of the list (probe,
//          target and effect), the folder holding <count> items;
//   hover  the slowest of 200 pointer moves the window system delivers to the
//          same points (the window's own answer to a moving pointer);
//   label  labelling every item of the folder (<count>) with its undo record,
//          until the window has listed the folder again.
//   orv_bench_drops <over|hover|label> <folder (host path)> <store file>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <algorithm>
#include <string>
#include <vector>

#include "app/drops/drops.h"
#include "app/tab/rows.h"
#include "shell/drag_drop.h"
#include "sys/paths.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 4) return 2;
  const std::string mode = argv[1];
  auto opened_store = store::open_store(argv[3]);
  if (!opened_store) return 2;
  store::Store s = *opened_store;
  store::set_ui_store(s);
  app::load_labels(s);
  store::load_collections(s);
  app::set_ui_loop(QCoreApplication::instance());
  app::install_window_features();
  auto folder = sys::to_windows(argv[2]);
  if (!folder) return 2;
  auto opened = app::open_window(std::nullopt, *folder, *folder, std::nullopt);
  if (!opened) return 4;
  app::WindowRef w = *opened;
  if (!bench::wait_for([&] { return app::display_active_tab(*w, 0)->loaded && app::display_active_tab(*w, 1)->loaded; },
                       300000))
    return 5;
  bench::wait_for([] { return false; }, 500);  // settle
  app::TabRef tab = app::display_active_tab(*w, 0);
  std::vector<std::string> paths;
  for (const app::ListedEntry& e : tab->entries) paths.push_back(e.location.text());
  if (paths.empty()) return 6;

  // The points: down the rows of the second display.
  const QQuickItem* root = w->view->rootObject();
  const double x = root->width() * 3 / 4, top = 160, bottom = root->height() - 80;
  std::vector<QPointF> points;
  for (int i = 0; i < 200; ++i) points.emplace_back(x + (i % 7), top + (bottom - top) * (i % 50) / 50.0);
  QElapsedTimer clock;
  double slowest = 0;
  if (mode == "over") {
    const std::vector<std::string> dragged{paths.front()};
    for (const QPointF& p : points) {
      clock.start();
      (void)app::drag_over_window(
          *w, shell::DropEvent{dragged, int32_t(p.x()), int32_t(p.y()), shell::MK_LBUTTON,
                               shell::DROPEFFECT_COPY | shell::DROPEFFECT_MOVE});
      slowest = std::max(slowest, clock.nsecsElapsed() / 1e9);
    }
    app::drag_leave_window(*w);
  } else if (mode == "hover") {
    for (const QPointF& p : points) {
      clock.start();
      QMouseEvent move(QEvent::MouseMove, p, p, w->view->mapToGlobal(p.toPoint()), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QCoreApplication::sendEvent(w->view.get(), &move);
      slowest = std::max(slowest, clock.nsecsElapsed() / 1e9);
    }
  } else if (mode == "label") {
    const auto labels = app::labels_snapshot();
    if (labels.empty()) return 7;
    const uint64_t before = tab->id;
    bool relisted = false;
    w->listeners.listing_applied.push_back([&](app::WindowState&, app::Tab& t, bool) {
      if (t.id == before) relisted = true;
    });
    clock.start();
    app::set_label_for_selection(*w, paths, labels.front().id);
    if (!bench::wait_for([&] { return relisted; }, 120000)) return 8;
    slowest = clock.nsecsElapsed() / 1e9;
  } else {
    return 2;
  }
  std::printf("last %.6f\n", slowest);
  std::fflush(stdout);
  w->view->close();
  tab.reset();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
