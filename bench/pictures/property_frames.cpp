// The frames of a real window's Details view (offscreen platform) while a
// property column fills: the column is added to the listed tab, then the
// window is asked for a new frame after each frame from the start of the
// column's load until every row has its cell. Prints "frames N", "p95 MS",
// "longest MS" (the waits between frames), "seconds S" (the fill), "filled N"
// (rows with a cell that isn't empty), and "idle_p95 MS", the same p95 over
// half a second of frames asked for the same way before the load starts.
//   orv_bench_property_frames <folder (host path)> <property key>
#include <QQuickView>
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/display/property_values.h"
#include "core/properties.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 3) return 2;
  store::Store s = bench::open_bench_store();
  std::optional<uint8_t> number;
  for (size_t k = 0; k < core::PROPERTIES.size(); ++k)
    if (core::PROPERTIES[k].key == argv[2]) number = uint8_t(k);
  if (!number) return 2;
  app::WindowRef w;
  app::TabRef tab;
  if (int failed = bench::open_read_window(argv[1], w, tab)) return failed;
  tab->format.columns.push_back(core::ColumnSpec{core::Column::property(*number), 120});
  bench::wait_for([] { return false; }, 500);  // settle

  auto filled = [&] {
    for (const auto& e : tab->entries)
      if (e.properties.size() <= *number) return false;
    return true;
  };
  // Every frame asks for the next one: a wait between two frames is a wait of the window itself.
  QElapsedTimer clock;
  std::vector<qint64> frames;
  QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] {
    frames.push_back(clock.nsecsElapsed());
    w->view->update();
  });
  // The waits between frames, shortest first.
  auto waits = [](const std::vector<qint64>& at) {
    std::vector<double> gaps;
    for (size_t i = 1; i < at.size(); ++i) gaps.push_back(double(at[i] - at[i - 1]) / 1e6);
    std::sort(gaps.begin(), gaps.end());
    return gaps;
  };
  clock.start();
  w->view->update();
  bench::wait_for([] { return false; }, 500);
  const std::vector<double> idle = waits(frames);
  frames.clear();
  app::start_property_values(*w, *tab);
  if (!bench::wait_for(filled, 600000)) return 5;
  const double seconds = double(clock.nsecsElapsed()) / 1e9;
  // The frame that shows the last cells.
  const size_t seen = frames.size();
  bench::wait_for([&] { return frames.size() > seen; }, 5000);
  const std::vector<double> gaps = waits(frames);
  if (gaps.empty() || idle.empty()) return 6;
  auto p95 = [](const std::vector<double>& sorted) {
    return sorted[std::min(sorted.size() - 1, size_t(std::ceil(0.95 * double(sorted.size()))) - 1)];
  };
  size_t with_text = 0;
  for (const auto& e : tab->entries) with_text += !e.properties[*number].first.empty();
  std::printf("frames %zu\np95 %.3f\nlongest %.3f\nseconds %.6f\nfilled %zu\nidle_p95 %.3f\n", frames.size(), p95(gaps),
              gaps.back(), seconds, with_text, p95(idle));
  std::fflush(stdout);
  std::_Exit(0);
}
