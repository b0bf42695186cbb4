// Space on a large picture in a real 1920 × 1200 window with the preview pane
// hidden: the clock runs from the key until the quick peek holds the picture
// fitted to its card and the window has drawn a frame with it. Prints the
// seconds, then the picture's size in the card and the card's longest side.
//   orv_bench_peek_picture <folder (host path)> <picture name>
#include <QQuickView>

#include "app/tab/rows.h"
#include "app/viewer/quick_peek.h"
#include "app/viewer/viewer.h"
#include "app/viewer/viewer_content.h"
#include "sys/paths.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 3) return 2;
  store::Store s = bench::open_bench_store();
  app::WindowRef w;
  app::TabRef tab;
  if (int failed = bench::open_read_window(argv[1], w, tab)) return failed;
  w->view->resize(1920, 1200);
  ui::PreviewState* state = w->globals->preview_state();
  if (state->shown()) return 5;
  const size_t target = bench::entry_index(*tab, argv[2]);
  if (target == tab->entries.size()) return 5;
  tab->selection.selected.assign(tab->entries.size(), false);
  tab->selection.selected[target] = true;
  tab->selection.focus = target;
  app::tab_put_selection(*tab);
  bench::wait_for([] { return false; }, 300);  // the window laid out and drawn once

  int frames = 0;
  QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] { ++frames; });
  QElapsedTimer clock;
  clock.start();
  app::quick_peek(*w);
  if (!bench::wait_for([&] { return state->peek_shown() && state->content_kind() == app::kPreviewPicture; }, 30000)) {
    std::fprintf(stderr, "peek %d, kind %d, message %s\n", int(state->peek_shown()), int(state->content_kind()),
                 state->message().toStdString().c_str());
    return 6;
  }
  const int before = frames;
  if (!bench::wait_for([&] { return frames > before; }, 5000)) return 7;
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  const QImage picture = state->picture();
  std::printf("%.6f\n%dx%d\n%d\n", seconds, picture.width(), picture.height(),
              std::max(picture.width(), picture.height()));
  std::fflush(stdout);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
