// A large picture previewed in a real window: the preview pane is shown, the
// focus moves onto the picture, and the clock runs until the pane has the
// fitted picture and the window has drawn a frame with it. Prints the
// seconds, then the picture's size in the pane and the caption's note.
//   orv_bench_preview_picture <folder (host path)> <picture name>
#include <QQuickView>

#include "app/tab/rows.h"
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
  ui::PreviewState* state = w->globals->preview_state();
  w->viewer->toggle_preview_pane();
  bench::wait_for([] { return false; }, 300);  // the pane laid out and drawn once

  const size_t target = bench::entry_index(*tab, argv[2]);
  if (target == tab->entries.size()) return 5;

  int frames = 0;
  QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] { ++frames; });
  QElapsedTimer clock;
  clock.start();
  tab->selection.selected.assign(tab->entries.size(), false);
  tab->selection.selected[target] = true;
  tab->selection.focus = target;
  app::tab_put_selection(*tab);
  w->viewer->schedule_preview();
  if (!bench::wait_for([&] { return state->content_kind() == app::kPreviewPicture; }, 30000)) return 6;
  const int before = frames;
  if (!bench::wait_for([&] { return frames > before; }, 5000)) return 7;
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  const QImage picture = state->picture();
  std::printf("%.6f\n%dx%d\n%s\n", seconds, picture.width(), picture.height(),
              state->preview_note().toStdString().c_str());
  // The figures first; then the window goes while the application still lives.
  std::fflush(stdout);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
