// Page Down held in the quick peek of a real 1920 × 1200 window over a folder
// of large pictures: the key repeats every 33 ms until the last picture, then
// is released. Prints the seconds from the release until the peek holds the
// last picture and has drawn it, the highest resident memory above the base
// (the window open on the first picture) in MB, the highest memory held
// above the base (resident memory less the free blocks the heap keeps, which
// the program's heap limits keep on purpose as the window's resize room), and
// the MB of one picture at the card's size.
//   orv_bench_peek_hold <folder (host path)>
#include <QQuickView>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <malloc.h>
#include <unistd.h>

#include "app/base/window_memory.h"
#include "app/tab/rows.h"
#include "app/viewer/quick_peek.h"
#include "app/viewer/viewer.h"
#include "app/viewer/viewer_content.h"
#include "sys/paths.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

namespace {

double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The bytes of free blocks in every arena of the heap: touched once, they
// stay resident until the heap gives them back.
double heap_free_mb() {
  char* text = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  if (!out) return 0;
  malloc_info(0, out);
  std::fclose(out);
  // The last <total type="fast"/"rest"> lines are the sums over the arenas.
  double fast = 0, rest = 0;
  for (std::string_view t(text, length); !t.empty();) {
    const size_t end = t.find('\n');
    std::string_view line = t.substr(0, end);
    t = end == std::string_view::npos ? std::string_view() : t.substr(end + 1);
    unsigned long long count = 0, size = 0;
    const std::string l(line);
    if (std::sscanf(l.c_str(), "<total type=\"fast\" count=\"%llu\" size=\"%llu\"/>", &count, &size) == 2) fast = double(size);
    if (std::sscanf(l.c_str(), "<total type=\"rest\" count=\"%llu\" size=\"%llu\"/>", &count, &size) == 2) rest = double(size);
  }
  std::free(text);
  return (fast + rest) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  // The heap's limits the program sets at its start, for a 1920 x 1200 screen.
  if (const app::HeapLimits limits = app::heap_limits_for_screen(1920, 1200); limits.apply) {
    mallopt(M_TRIM_THRESHOLD, int(limits.trim_threshold));
    mallopt(M_MMAP_THRESHOLD, int(limits.mmap_threshold));
  }
  ui::register_types();
  if (argc < 2) return 2;
  store::Store s = bench::open_bench_store();
  app::WindowRef w;
  app::TabRef tab;
  if (int failed = bench::open_read_window(argv[1], w, tab)) return failed;
  w->view->resize(1920, 1200);
  if (tab->entries.size() < 2) return 4;
  ui::PreviewState* state = w->globals->preview_state();
  tab->selection.selected.assign(tab->entries.size(), false);
  tab->selection.selected[0] = true;
  tab->selection.focus = 0;
  app::tab_put_selection(*tab);
  bench::wait_for([] { return false; }, 300);
  auto shows = [&](size_t i) {
    return state->content_kind() == app::kPreviewPicture && !state->picture().isNull() &&
           w->viewer->current_path() == tab->entries[i].location.text();
  };
  app::quick_peek(*w);
  if (!bench::wait_for([&] { return shows(0); }, 30000)) return 5;
  bench::wait_for([] { return false; }, 300);
  const QImage first = state->picture();
  const double picture_mb = double(first.sizeInBytes()) / (1024.0 * 1024.0);

  const double base = resident_mb();
  const double held_base = base - heap_free_mb();
  double peak = base, held_peak = held_base;
  auto sample = [&] {
    const double resident = resident_mb();
    peak = std::max(peak, resident);
    held_peak = std::max(held_peak, resident - heap_free_mb());
  };
  const QString page_down(QChar(char16_t(0xF72D)));
  const size_t last = tab->entries.size() - 1;
  for (size_t i = 1; i <= last; ++i) {
    if (!app::quick_peek_key(*w, 0, page_down, false, false, false)) return 6;
    QElapsedTimer repeat;
    repeat.start();
    while (repeat.elapsed() < 33) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      sample();
    }
  }
  int frames = 0;
  QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] { ++frames; });
  QElapsedTimer clock;
  clock.start();
  if (tab->selection.focus != last) return 7;
  if (!bench::wait_for([&] { sample(); return shows(last); }, 30000)) return 8;
  const int before = frames;
  if (!bench::wait_for([&] { sample(); return frames > before; }, 5000)) return 9;
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  sample();
  std::printf("%.6f\n%.1f\n%.1f\n%.1f\n", seconds, peak - base, held_peak - held_base, picture_mb);
  std::fflush(stdout);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
