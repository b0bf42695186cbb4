// A folder's list saved as CSV in a real window (offscreen platform), as
// "Save as CSV…" writes it once its file is chosen: the table of the shown
// columns gathered from the rows, made into CSV and written. Prints
// "seconds N" (that span), "rows N".
//   orv_bench_list_csv <folder (host path)> <CSV file (host path)>
#include <QElapsedTimer>
#include <cstdio>

#include "app/file_dialogs/list_export.h"
#include "ui/surfaces_gen.h"
#include "../pictures/window_bench.h"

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
  auto out = sys::to_windows(argv[2]);
  if (!out) return 2;
  bench::wait_for([] { return false; }, 300);  // settle
  QElapsedTimer clock;
  clock.start();
  if (!app::write_list_file(*w, 0, core::ListFormat::Csv, *out)) return 5;
  std::printf("seconds %.6f\nrows %zu\n", double(clock.nsecsElapsed()) / 1e9, tab->entries.size());
  std::fflush(stdout);
  std::_Exit(0);
}
