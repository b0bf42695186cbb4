// Typing in the path box over a folder of many subfolders in a real window:
// the seconds from one more letter until the completion menu holds its rows
// and the window has drawn a frame with it. One line per typed text, and the
// last one's time again on a line of its own ("last").
//   orv_bench_path_completions <big folder (host path)> <typed rest>...
#include <QQuickView>

#include "sys/paths.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 3) return 2;
  store::Store s = bench::open_bench_store();
  auto big = sys::to_windows(argv[1]);
  if (!big) return 2;
  auto opened = app::open_window(std::nullopt, *big, std::nullopt, std::nullopt);
  if (!opened) return 3;
  app::WindowRef w = *opened;
  if (!bench::wait_for([&] { return app::display_active_tab(*w, 0)->loaded; }, 120000)) return 4;
  w->face->path_edit_begin(0);
  bench::wait_for([] { return false; }, 300);  // settle
  bool drawn = false;
  QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] { drawn = w->face->popup_menu_open(); });
  for (int i = 2; i < argc; ++i) {
    const QString text = QString::fromStdString(*big + "\\") + QString::fromUtf8(argv[i]);
    w->face->close_popup_menu(false);
    w->face->set_popup_menu_open(false);
    bench::wait_for([] { return false; }, 50);
    // The box may have lost the keyboard to the list meanwhile (that ends the edit).
    if (!app::display_active_tab(*w, 0)->address_editing) w->face->path_edit_begin(0);
    drawn = false;
    QElapsedTimer clock;
    clock.start();
    w->face->path_text_changed(0, text);
    if (!bench::wait_for([&] { return drawn; }, 60000)) return 5;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
    std::printf("%.6f %zu\n", seconds, rows ? rows->rows().size() : 0);
    if (i == argc - 1) std::printf("last %.6f\n", seconds);
  }
  std::fflush(stdout);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
