// A copy as the window runs it, on the offscreen platform:
//   orv_bench_copy_window <source folder> <destination folder> <store>
// The window shows the source's parent on one side and the destination on the
// other, the source selected; Copy to other (copy.other) is run as its key
// does. Prints "seconds" from the command to the later of the first frame drawn
// after the job's end reached the window and the end of a sync of every disk
// started then (the copy shown as ended, its data on disk), "job_seconds" to the
// job's end, and the job's own line.
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <variant>

#include "app/base/command_ids.h"
#include "app/base/job_engine.h"
#include "app/base/ui_thread.h"
#include "app/tab/rows.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/window.h"
#include "app/window_features.h"
#include "jobs/events.h"
#include "store/store.h"
#include "sys/paths.h"
#include "ui/window_engine.h"

namespace fs = std::filesystem;
using namespace orv;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <source folder> <destination folder> <store>\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  auto opened = store::open_store(argv[3]);
  if (!opened) return 2;
  store::set_ui_store(*opened);
  app::set_ui_loop(QCoreApplication::instance());
  const fs::path source = fs::absolute(argv[1]);
  const auto parent = sys::to_windows(source.parent_path().string());
  const auto dest = sys::to_windows(fs::absolute(argv[2]).string());
  if (!parent || !dest) return 2;
  app::install_window_features();
  auto w = app::open_window(std::nullopt, *parent, *dest, std::nullopt);
  if (!w) {
    std::fprintf(stderr, "%s\n", w.error().c_str());
    return 1;
  }
  app::WindowState& window = **w;
  auto* view = window.view.get();
  if (!view || window.displays.size() < 2) return 1;
  app::TabRef from = app::display_active_tab(window, 0), to = app::display_active_tab(window, 1);
  QElapsedTimer wait;
  wait.start();
  while ((!from->loaded || !to->loaded) && wait.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // The source selected and focused, as a click on it leaves it, on the active side.
  const std::string name = source.filename().string();
  bool found = false;
  from->selection.selected.assign(from->entries.size(), false);
  for (size_t i = 0; i < from->entries.size(); ++i)
    if (from->entries[i].name() == name) {
      from->selection.selected[i] = true;
      from->selection.focus = from->selection.anchor = i;
      found = true;
    }
  if (!found) return 1;
  app::tab_put_selection(*from);
  window.active_display = 0;
  app::refresh_display(window, 0);
  app::refresh_display(window, 1);
  // Past the window's opening, as a user's window is by the time they copy.
  wait.start();
  while (wait.elapsed() < 2500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  QElapsedTimer clock;
  qint64 ended = -1, shown = -1;
  std::atomic<qint64> synced{-1};
  std::thread syncing;
  std::string text;
  bool failed = false;
  app::add_job_event_observer([&](const jobs::JobEvent& e) {
    const auto* f = std::get_if<jobs::event::Finished>(&e);
    if (!f || !clock.isValid() || ended >= 0) return;
    ended = clock.nsecsElapsed();
    text = f->text;
    failed = f->failed;
    syncing = std::thread([&] {
      ::sync();
      synced = clock.nsecsElapsed();
    });
    view->update();
  });
  auto frames = QObject::connect(view, &QQuickWindow::frameSwapped, [&] {
    if (ended >= 0 && shown < 0) shown = clock.nsecsElapsed();
  });
  // The loop sleeps between events, as the program's does; the timer wakes it to see the sync end.
  QTimer wake;
  wake.start(5);
  clock.start();
  app::run_command(window, app::cmd::kCopyOther);
  while (clock.elapsed() < 600000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (shown >= 0 && synced >= 0) break;
  }
  QObject::disconnect(frames);
  if (syncing.joinable()) syncing.join();
  std::printf("seconds %.6f\njob_seconds %.6f\n%s%s\n", double(std::max<qint64>(shown, synced)) / 1e9,
              double(ended) / 1e9, failed ? "FAILED: " : "", text.c_str());
  std::fflush(stdout);
  view->close();
  w->reset();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return failed || shown < 0 ? 1 : 0;
}
