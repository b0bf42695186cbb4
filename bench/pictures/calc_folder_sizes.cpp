// "Calculate folder sizes" in a real window on a folder of folders: the clock
// runs from the command until every folder of the listing has its measured
// size (automatic sizes are off). Prints the seconds, then each folder's
// name and bytes, one a line.
//   orv_bench_calc_folder_sizes <folder (host path)>
#include <QQuickView>

#include "app/base/prefs.h"
#include "app/display/folder_sizes.h"
#include "app/tab/rows.h"
#include "sys/paths.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 2) return 2;
  store::Store s = bench::open_bench_store();
  app::set_pref(app::kSizesAuto, false);
  app::WindowRef w;
  app::TabRef tab;
  if (int failed = bench::open_read_window(argv[1], w, tab)) return failed;
  size_t folders = 0;
  for (const auto& e : tab->entries) folders += e.is_dir();
  if (folders == 0 || !tab->folder_sizes.empty()) return 5;
  bench::wait_for([] { return false; }, 200);

  QElapsedTimer clock;
  clock.start();
  app::start_folder_sizes(*w, 0, std::nullopt);
  if (!bench::wait_for([&] { return tab->folder_sizes.size() == folders; }, 600000)) return 6;
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  std::printf("%.6f\n", seconds);
  for (const auto& e : tab->entries)
    if (e.is_dir()) std::printf("%s %llu\n", e.name().c_str(), static_cast<unsigned long long>(tab->folder_sizes[e.location.text()]));
  std::fflush(stdout);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
