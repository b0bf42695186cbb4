// Every thumbnail of a folder of pictures shown in the Thumbnails view of a
// real window while it is scrolled to the end: the display shows a page of
// cells, and moves a page on as soon as that page's pictures are there, as a
// user scrolling along. Prints the seconds from switching to the view until
// every cell has its picture, and the count of cells with a thumbnail.
//   orv_bench_thumbnails_view <folder (host path)>
#include <QQuickView>
#include <algorithm>

#include "app/pictures.h"
#include "app/window/display_rows.h"
#include "app/window/item_pictures.h"
#include "sys/paths.h"
#include "ui/display_models.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 2) return 2;
  store::Store s = bench::open_bench_store();
  auto folder = sys::to_windows(argv[1]);
  if (!folder) return 2;
  auto opened = app::open_window(std::nullopt, *folder, std::nullopt, std::nullopt);
  if (!opened) return 3;
  app::WindowRef w = *opened;
  app::TabRef tab = app::pane_active_tab(*w, 0);
  if (!bench::wait_for([&] { return tab->loaded; }, 60000)) return 4;

  QElapsedTimer clock;
  clock.start();
  tab->format.view = core::ViewMode::Thumbnails;
  tab->format.thumb_size = 256;
  app::refresh_pane(*w, 0);
  ui::TextListModel* images = tab->images_model;
  const size_t cells = size_t(images->rowCount());
  // A page of the view: 5 rows of 4 cells.
  const uint32_t per_row = 4, page = 20;
  size_t first = 0;
  auto page_done = [&] {
    const size_t end = std::min(cells, first + page);
    for (size_t p = first; p < end; ++p)
      if (images->rows()[qsizetype(p)].isEmpty()) return false;
    return true;
  };
  while (first < cells) {
    w->face->items_per_row_changed(0, int(per_row), 0, 800, 0, 5, int(first), int(std::min(cells, first + page) - 1));
    if (!bench::wait_for(page_done, 120000)) return 5;
    first += page;
  }
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  size_t thumbs = 0;
  for (const QString& url : images->rows()) thumbs += !url.isEmpty();
  std::printf("%.6f\n%zu\n", seconds, thumbs);
  // The figures first; then the window goes while the application still lives.
  std::fflush(stdout);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
