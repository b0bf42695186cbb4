// A folder of files of distinct types opened in a real window with the folder
// tree shown, its list scrolled a page on as soon as the rows it shows have
// their icons, until the last row has its icon.
//   orv_bench_type_icons <folder (host path)> cold|cached   (ORV_BENCH_STALLS=1: turns over 50 ms to stderr)
// cold: a first window (on the folder's parent) is opened and closed to start
// the UI, every picture cache is emptied, then the timed window goes in;
// cached: a first window on the folder shows every icon and closes, then the
// timed window goes in with every icon in the cache.
// Prints the seconds from going into the folder in the timed window (opened
// on the folder's parent and settled) until the last row shows
// its icon, the rows with an icon, the fill timer's passes, the passes that
// re-applied the trees for icons that arrived (at most one re-application
// each), the trees' re-applications of every cause (the tree's own listing of
// the folders above included: the cached case has those alone), and the
// longest stall of the UI thread in milliseconds (its longest event-loop turn).
#include <QQuickView>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/base/test_hooks.h"
#include "app/display/item_pictures.h"
#include "app/display/navigation.h"
#include "app/display/pictures.h"
#include "app/tab/rows.h"
#include "app/tree/tree.h"
#include "app/window/display_rows.h"
#include "app/window/window_list.h"
#include "sys/paths.h"
#include "ui/display_models.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

namespace {

// Runs the event loop until `done`, keeping the longest single turn.
bool wait_timing(const std::function<bool()>& done, int ms, double& longest_ms) {
  QElapsedTimer t, turn;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    turn.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms_taken = double(turn.nsecsElapsed()) / 1e6;
    if (ms_taken > 50 && std::getenv("ORV_BENCH_STALLS")) std::fprintf(stderr, "turn of %.1f ms, %lld ms in\n", ms_taken, t.elapsed());
    longest_ms = std::max(longest_ms, ms_taken);
  }
  return true;
}

void close_window(app::WindowRef& w) {
  const size_t before = app::all_windows().size();
  w->view->close();
  w.reset();
  bench::wait_for([&] { return app::all_windows().size() < before; }, 30000);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Scrolls the window's list a page on as the rows it shows get their icons,
// until the last one has it; false when it doesn't come.
bool show_every_icon(app::WindowRef& w, double& longest_ms) {
  app::TabRef tab = app::display_active_tab(*w, 0);
  if (!wait_timing([&] { return tab->loaded && tab->images_model && tab->images_model->rowCount() > 0; }, 60000,
                   longest_ms))
    return false;
  ui::TextListModel* images = tab->images_model;
  const size_t cells = size_t(images->rowCount());
  auto visible = [&] {
    const app::Display& disp = w->displays[0];
    return std::pair<size_t, size_t>(disp.first_visible_row, std::min<size_t>(disp.last_visible_row, cells - 1));
  };
  auto shown_done = [&] {
    const auto [from, to] = visible();
    for (size_t p = from; p <= to; ++p)
      if (app::row_item_index(*tab, p) && images->rows()[qsizetype(p)].isEmpty()) return false;
    return true;
  };
  for (;;) {
    if (!wait_timing(shown_done, 120000, longest_ms)) return false;
    const auto [from, to] = visible();
    if (to >= cells - 1) return true;
    const size_t next = std::min(cells - 1, to + (to - from + 1));
    const auto entry = app::row_item_index(*tab, next);
    if (!entry) return false;
    tab->status.scroll_to = uint32_t(*entry);
    ++tab->status.scroll_revision;
    app::refresh_display(*w, 0);
    if (!wait_timing([&] { return visible().second >= next; }, 60000, longest_ms)) return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 3) return 2;
  const bool cold = std::strcmp(argv[2], "cold") == 0;
  store::Store s = bench::open_bench_store();
  auto folder = sys::to_windows(argv[1]);
  if (!folder) return 2;
  const std::string parent = folder->substr(0, folder->rfind('\\'));
  double untimed = 0;
  {
    auto first = app::open_window(std::nullopt, cold ? parent : *folder, std::nullopt, std::nullopt);
    if (!first) return 3;
    app::WindowRef w = *first;
    if (cold) {
      if (!bench::wait_for([&] { return app::display_active_tab(*w, 0)->loaded; }, 60000)) return 4;
    } else if (!show_every_icon(w, untimed)) {
      return 4;
    }
    bench::wait_for([] { return false; }, 300);  // settle
    close_window(w);
    if (cold) app::reset_pictures_for_testing();
  }

  // The timed window starts on the folder's parent and settles (its first
  // frames and its opening stages are the window's own
  // cost, not the folder's); the clock runs from going into the folder.
  auto opened = app::open_window(std::nullopt, parent, std::nullopt, std::nullopt);
  if (!opened) return 3;
  app::WindowRef w = *opened;
  if (!w->tree_shown) return 8;
  if (!bench::wait_for([&] { return app::display_active_tab(*w, 0)->loaded; }, 60000)) return 4;
  bench::wait_for([] { return false; }, 2500);
  QElapsedTimer clock;
  clock.start();
  app::open_location(*w, 0, *folder, app::HistoryMode::New);
  const uint64_t trees_before = app::trees_refreshed();
  const uint64_t passes_before = w->item_pictures->fill_passes, icon_passes_before = w->item_pictures->icon_passes;
  double longest_ms = 0;
  if (!show_every_icon(w, longest_ms)) return 5;
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  app::TabRef tab = app::display_active_tab(*w, 0);
  size_t shown = 0;
  for (const QString& url : tab->images_model->rows()) shown += !url.isEmpty();
  std::printf("%.6f\n%zu\n%llu\n%llu\n%llu\n%.1f\n", seconds, shown,
              static_cast<unsigned long long>(w->item_pictures->fill_passes - passes_before),
              static_cast<unsigned long long>(w->item_pictures->icon_passes - icon_passes_before),
              static_cast<unsigned long long>(app::trees_refreshed() - trees_before), longest_ms);
  std::fflush(stdout);
  close_window(w);
  return 0;
}
