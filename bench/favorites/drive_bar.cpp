// The drives bar of a real window (offscreen platform) while a drive is
// mounted: once settled the window prints "ready N" (the bar's drives), then
// waits for the bar to gain one and prints "shown T", T the seconds of the
// system's monotonic clock at the first frame drawn after it did. Exits 5
// when no drive came within 30 s.
//   orv_bench_drive_bar <folder (host path)>
#include <QAbstractItemModel>
#include <QQuickView>
#include <chrono>
#include <cstdio>

#include "app/base/drives.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 2) return 2;
  store::Store s = bench::open_bench_store();
  app::WindowRef w;
  app::TabRef tab;
  if (int failed = bench::open_read_window(argv[1], w, tab)) return failed;
  app::start_drive_timer();  // as the program's start does
  bench::wait_for([] { return false; }, 500);  // settle
  auto drives = [&] {
    auto* model = w->globals->main_state()->property("drives").value<QAbstractItemModel*>();
    return model ? model->rowCount() : 0;
  };
  const int before = drives();
  bool grown = false;
  double shown = -1;
  QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] {
    if (grown && shown < 0)
      shown = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  });
  std::printf("ready %d\n", before);
  std::fflush(stdout);
  if (!bench::wait_for([&] { return drives() > before; }, 30000)) return 5;
  grown = true;
  w->view->update();
  if (!bench::wait_for([&] { return shown >= 0; }, 10000)) return 6;
  std::printf("shown %.6f\n", shown);
  std::fflush(stdout);
  std::_Exit(0);
}
