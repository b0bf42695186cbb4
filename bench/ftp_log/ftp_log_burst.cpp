// Two real windows on the offscreen platform show the FTP log band while a
// connection thread sends 20,000 transcript lines in two seconds through the
// program's own transcript path. Printed:
//   busy    <seconds>  UI-thread CPU time from the first line until both bands show the last
//   stall   <seconds>  the longest wait of a 4-ms UI timer over its period in that span
//   frame   <seconds>  the longest frame (synchronising to swapped) in that span
//   grown   <MB>       resident memory after the burst less before it
//   rows    <n> <n>    the rows of each band at the end (the newest 1000)
//   slowest <seconds> <receiver> <event type>   the longest event handled in that span
//   orv_bench_ftp_log_burst <band|rebuild> <folder (host path)> [lines, 20,000 by default]
// `band` is the program as it is (the bands refilled at most once a frame, new lines
// put on top); `rebuild` the peer: every line rebuilds every shown band from
// all kept lines.
#include <QQuickView>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "app/base/command_ids.h"
#include "app/ftp_log/ftp_log.h"
#include "app/ftp_log_lines.h"
#include "app/window/commands.h"
#include "app/window/window_list.h"
#include "remote/sign_in_and_transcript.h"
#include "remote/target.h"
#include "sys/paths.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "window_bench.h"

using namespace orv;

namespace {

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double resident_mb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}


// Times every event the UI thread handles, so a stall can be named.
class TimedApplication : public QGuiApplication {
 public:
  using QGuiApplication::QGuiApplication;
  bool measuring = false;
  double slowest = 0;
  std::string slowest_what;

  bool notify(QObject* receiver, QEvent* event) override {
    if (!measuring || depth_ > 0) {
      ++depth_;
      const bool r = QGuiApplication::notify(receiver, event);
      --depth_;
      return r;
    }
    // Read before: a one-shot receiver is gone afterwards.
    const int type = int(event->type());
    const char* what = receiver->metaObject()->className();
    QElapsedTimer t;
    t.start();
    ++depth_;
    const bool r = QGuiApplication::notify(receiver, event);
    --depth_;
    const double took = double(t.nsecsElapsed()) / 1e9;
    if (took > slowest) {
      slowest = took;
      slowest_what = std::string(what) + " " + std::to_string(type);
    }
    return r;
  }

 private:
  int depth_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TimedApplication qt(argc, argv);
  ui::register_types();
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  const int kLines = argc > 3 ? std::max(1000, std::atoi(argv[3])) : 20'000;
  store::Store s = bench::open_bench_store();
  app::install_transcript_receiver();
  if (mode == "rebuild")
    app::set_ftp_log_listener([] {
      app::ftp_log_line_added();
      for (const app::WindowRef& w : app::all_windows())
        if (w->globals->ftp_log_state()->shown()) app::show_ftp_log(*w);
    });
  auto folder = sys::to_windows(argv[2]);
  if (!folder) return 2;
  std::vector<app::WindowRef> windows;
  for (int i = 0; i < 2; ++i) {
    auto opened = app::open_window(std::nullopt, *folder, std::nullopt, std::nullopt);
    if (!opened) return 4;
    windows.push_back(*opened);
    if (!bench::wait_for([&] { return app::display_active_tab(*windows.back(), 0)->loaded; }, 120000)) return 5;
    app::run_command(*windows.back(), app::cmd::kFtpLog);
  }
  bench::wait_for([] { return false; }, 800);  // settle
  // A first burst fills the bands and warms the allocator; the measured one follows.
  remote::RemoteTarget server;
  server.host = "127.0.0.1";
  server.user = "bench";
  auto burst = [&](int count, const std::string& tag) {
    return std::thread([count, tag, server] {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < count; ++i) {
        remote::log_remote_line(server, "STOR " + tag + "/file-" + std::to_string(i) + ".txt: 226 Transfer complete",
                                i % 97 == 0);
        // 10 lines a millisecond: 20,000 in two seconds.
        if (i % 10 == 9) std::this_thread::sleep_until(start + std::chrono::milliseconds((i + 1) / 10));
      }
    });
  };
  auto last_shown = [&](const std::string& tag, int count) {
    const QString last = QString::fromStdString("STOR " + tag + "/file-" + std::to_string(count - 1) +
                                                ".txt: 226 Transfer complete");
    for (const app::WindowRef& w : windows) {
      auto* rows = static_cast<ui::RecordListModel<ui::FtpLogRow>*>(w->globals->ftp_log_state()->rows());
      if (rows->rows().empty() || rows->rows().front().text != last) return false;
    }
    return true;
  };
  {
    std::thread warm = burst(2000, "warm");
    warm.join();
    if (!bench::wait_for([&] { return last_shown("warm", 2000); }, 60000)) return 6;
  }
  bench::wait_for([] { return false; }, 500);
  const double before_mb = resident_mb();

  double longest_frame = 0, longest_stall = 0;
  bool measuring = false;
  QElapsedTimer frame;
  QObject::connect(windows[0]->view.get(), &QQuickWindow::beforeSynchronizing, [&] { frame.start(); });
  QObject::connect(windows[0]->view.get(), &QQuickWindow::frameSwapped, [&] {
    if (measuring && frame.isValid()) longest_frame = std::max(longest_frame, double(frame.nsecsElapsed()) / 1e9);
  });
  QElapsedTimer beat;
  QTimer heart;
  heart.setTimerType(Qt::PreciseTimer);
  heart.setInterval(4);
  QObject::connect(&heart, &QTimer::timeout, [&] {
    if (measuring && beat.isValid()) longest_stall = std::max(longest_stall, double(beat.nsecsElapsed()) / 1e9 - 0.004);
    beat.start();
  });
  heart.start();
  bench::wait_for([] { return false; }, 100);

  const double cpu_start = thread_cpu_seconds();
  measuring = true;
  qt.measuring = true;
  std::thread sender = burst(kLines, "run");
  const bool done = bench::wait_for([&] { return last_shown("run", kLines); }, 120000);
  measuring = false;
  qt.measuring = false;
  const double busy = thread_cpu_seconds() - cpu_start;
  sender.join();
  if (!done) return 7;
  bench::wait_for([] { return false; }, 500);
  const double grown = resident_mb() - before_mb;
  std::printf("busy %.6f\nstall %.6f\nframe %.6f\ngrown %.3f\nrows", busy, longest_stall, longest_frame, grown);
  for (const app::WindowRef& w : windows) std::printf(" %d", w->globals->ftp_log_state()->count());
  std::printf("\nslowest %.6f %s\n", qt.slowest, qt.slowest_what.c_str());
  std::fflush(stdout);
  heart.stop();
  for (const app::WindowRef& w : windows) w->view->close();
  windows.clear();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
