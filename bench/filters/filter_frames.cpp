// The frames of a real window (offscreen platform) while the filter editor
// selects by "Text inside contains" over a folder: the editor opened on the
// folder, the line typed, "Select matches" pressed, and the window asked
// for a new frame after each frame until the selection is drawn.
//   orv_bench_filter_frames <host folder> <text>
// Prints "longest N" (ms, the longest wait for a frame from the press to
// the frame that shows the selection), "frames N", "matching N" (ms the
// worker ran), "selecting 1" when the editor said "Selecting…" while it
// ran, then the editor's closing message.
#include <QQuickView>
#include <algorithm>
#include <string>

#include "app/base/command_ids.h"
#include "app/filters/filter_editor.h"
#include "app/window/commands.h"
#include "sys/paths.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "../pictures/window_bench.h"

using namespace orv;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  if (argc < 3) return 2;
  store::Store s = bench::open_bench_store();
  auto folder = sys::to_windows(argv[1]);
  if (!folder) return 2;
  auto opened = app::open_window(std::nullopt, *folder, std::nullopt, std::nullopt);
  if (!opened) return 3;
  app::WindowRef w = *opened;
  app::TabRef tab = app::display_active_tab(*w, 0);
  if (!bench::wait_for([&] { return tab->loaded && !tab->entries.empty(); }, 60000)) return 4;
  bench::wait_for([] { return false; }, 300);  // settle

  app::run_command(*w, app::cmd::kSelectFilter);
  ui::FilterState* editor = w->globals->filter_state();
  if (!editor->open()) return 5;
  app::set_filter_clause_field(*w, 0, core::ClauseField::Text);
  app::set_filter_clause_op(*w, 0, core::ClauseOp::Contains);
  app::set_filter_clause_value(*w, 0, argv[2]);
  if (!editor->clauses_valid()) return 6;
  bench::wait_for([] { return false; }, 300);  // the editor drawn

  // Every frame asks for the next one: a wait between two frames is a wait
  // of the window itself.
  QElapsedTimer clock;
  std::vector<qint64> frames;
  QObject::connect(w->view.get(), &QQuickWindow::frameSwapped, [&] {
    frames.push_back(clock.nsecsElapsed());
    w->view->update();
  });
  bool selecting = false;
  qint64 matched_at = -1;
  clock.start();
  app::try_filter(*w);
  w->view->update();
  selecting = app::filter_matching_busy(*w) && editor->message() == QStringLiteral("Selecting…");
  if (!bench::wait_for([&] {
        if (matched_at < 0 && !app::filter_matching_busy(*w)) matched_at = clock.nsecsElapsed();
        return matched_at >= 0 && !frames.empty() && frames.back() > matched_at;
      }, 120000))
    return 7;
  // Two more frames after the one that showed the selection.
  const size_t shown = frames.size();
  bench::wait_for([&] { return frames.size() >= shown + 2; }, 5000);
  qint64 longest = frames.empty() ? 0 : frames.front(), last = 0;
  for (qint64 t : frames) {
    longest = std::max(longest, t - last);
    last = t;
  }
  std::printf("longest %.3f\nframes %zu\nmatching %.3f\nselecting %d\n%s\n", double(longest) / 1e6, frames.size(),
              double(matched_at) / 1e6, selecting ? 1 : 0, editor->message().toStdString().c_str());
  if (qEnvironmentVariableIsSet("ORV_BENCH_SHOW"))  // every frame, ms from the press
    for (qint64 t : frames) std::printf("frame %.1f\n", double(t) / 1e6);
  std::fflush(stdout);
  w->view->close();
  w.reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
