// "Meta data" on a picture in a real window a second after it showed (with
// ORV_BENCH_AT_ONCE set: at once): the clock runs from the command until the
// viewer has its rows (reading over). Prints the seconds, then each
// row as "name: value" (headings as "[name]").
//   orv_bench_metadata_rows <folder (host path)> <picture name>
#include <QQuickView>
#include <cstdlib>

#include "app/metadata/metadata_window.h"
#include "app/tab/rows.h"
#include "app/window/display_rows.h"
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
  const size_t target = bench::entry_index(*tab, argv[2]);
  if (target == tab->entries.size()) return 5;
  tab->selection.selected.assign(tab->entries.size(), false);
  tab->selection.selected[target] = true;
  tab->selection.focus = target;
  app::tab_put_selection(*tab);
  // Shown as a click on the item shows it.
  app::refresh_display(*w, 0);
  // The window settled, as when a user opens the viewer (its dialog is made
  // at this first opening).
  bench::wait_for([] { return false; }, std::getenv("ORV_BENCH_AT_ONCE") ? 0 : 1000);

  ui::MetadataState* state = w->globals->metadata_state();
  QElapsedTimer clock;
  clock.start();
  app::open_metadata_viewer(*w, 0);
  if (!bench::wait_for([&] { return state->open() && !state->reading(); }, 30000)) return 6;
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  std::printf("%.6f\n", seconds);
  auto* rows = state->rows();
  for (int i = 0; rows && i < rows->rowCount(); ++i) {
    const QModelIndex at = rows->index(i, 0);
    const QString name = rows->data(at, rows->roleNames().key("name")).toString();
    const QString value = rows->data(at, rows->roleNames().key("value")).toString();
    if (rows->data(at, rows->roleNames().key("heading")).toBool())
      std::printf("[%s]\n", name.toStdString().c_str());
    else
      std::printf("%s: %s\n", name.toStdString().c_str(), value.toStdString().c_str());
  }
  std::fflush(stdout);
  app::close_metadata_viewer(*w);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
