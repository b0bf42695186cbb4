// Every thumbnail of a folder of pictures shown in the Thumbnails view of a
// real window while it is scrolled to the end: the view is moved a page on as
// soon as the cells it shows have their pictures, as a user scrolling along.
// Prints the seconds from switching to the view until every cell has had its
// picture, and the count of cells seen with a thumbnail while shown.
//   orv_bench_thumbnails_view <folder (host path)>
#include <QQuickView>
#include <algorithm>

#include "app/display/pictures.h"
#include "app/window/display_rows.h"
#include "app/display/item_pictures.h"
#include "app/tab/rows.h"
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
  app::WindowRef w;
  app::TabRef tab;
  if (int failed = bench::open_read_window(argv[1], w, tab)) return failed;

  QElapsedTimer clock;
  clock.start();
  tab->format.view = core::ViewMode::Thumbnails;
  tab->format.thumb_size = 256;
  app::refresh_display(*w, 0);
  ui::TextListModel* images = tab->images_model;
  const size_t cells = size_t(images->rowCount());
  if (cells == 0) return 5;
  // The cells the view itself reports as visible, as it scrolls.
  auto visible = [&] {
    const app::Display& disp = w->displays[0];
    return std::pair<size_t, size_t>(disp.first_visible_row, std::min<size_t>(disp.last_visible_row, cells - 1));
  };
  // The cells seen with their picture while shown (the window lets go of the
  // pictures of cells far out of view, so the end alone can't tell).
  std::vector<bool> seen(cells, false);
  auto shown_done = [&] {
    const auto [from, to] = visible();
    bool done = true;
    for (size_t p = from; p <= to; ++p) {
      if (images->rows()[qsizetype(p)].isEmpty()) done = false;
      else seen[p] = true;
    }
    return done;
  };
  for (;;) {
    if (!bench::wait_for(shown_done, 20000)) {
      const auto [f, t] = visible();
      // Which shown cells went without their picture, for the benchmark's message.
      std::fprintf(stderr, "shown cells %zu-%zu, without a picture:", f, t);
      for (size_t p = f; p <= t; ++p) if (images->rows()[qsizetype(p)].isEmpty()) std::fprintf(stderr, " %zu", p);
      std::fprintf(stderr, "\n");
      return 5;
    }
    const auto [from, to] = visible();
    if (to >= cells - 1) break;
    // A page on, as a user scrolling along: the cell a page below the last
    // one shown is brought into view.
    const size_t next = std::min(cells - 1, to + (to - from + 1));
    const auto entry = app::row_item_index(*tab, next);
    if (!entry) return 6;
    tab->status.scroll_to = uint32_t(*entry);
    ++tab->status.scroll_revision;
    app::refresh_display(*w, 0);
    if (!bench::wait_for([&] { return visible().second >= next; }, 60000)) return 7;
  }
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  const size_t thumbs = size_t(std::count(seen.begin(), seen.end(), true));
  std::printf("%.6f\n%zu\n", seconds, thumbs);
  // The figures first; then the window goes while the application still lives.
  std::fflush(stdout);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
