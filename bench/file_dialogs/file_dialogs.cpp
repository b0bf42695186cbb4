// The attributes dialog and the jobs of the file dialogs, as the window runs them:
//   orv_bench_file_dialogs gen <folder> <count>         <count> small files f000001.txt ...
//   orv_bench_file_dialogs open <folder>                every file selected, then the attributes
//                                                       dialog opened until the window has drawn it
//   orv_bench_file_dialogs statloop <folder>            statx and getxattr of every file, in one loop
//   orv_bench_file_dialogs readonly <store.db> <folder> one attribute job: Read-only on the folder
//                                                       and everything inside it
//   orv_bench_file_dialogs copyopts <store.db> <folder> <dest> <patterns>
//                                                       one copy job with options: only the patterns,
//                                                       attributes and streams kept
// Each prints "seconds" (the dialog: from the command until drawn; a job:
// from its queueing to its end; the loop: its own run) and, for the jobs,
// the job's text.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/base/command_ids.h"
#include "app/base/ui_thread.h"
#include "app/tab/rows.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "app/window_features.h"
#include "jobs/engine.h"
#include "store/store.h"
#include "sys/files.h"
#include "sys/paths.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "ui/window_engine.h"

namespace fs = std::filesystem;
using namespace orv;

namespace {

// Stops with 1 at the first file that cannot be created, and the files made before it stay. A
// count of 0 only makes the folder. The number is padded to six digits, so i = 7 gives
// f000007.txt; from 1000000 on the names grow longer and no longer sort by number.
int gen(const fs::path& root, size_t count) {
  fs::create_directories(root);
  char name[64];
  for (size_t i = 1; i <= count; ++i) {
    std::snprintf(name, sizeof name, "f%06zu.txt", i);
    // O_TRUNC lets a second run reuse the folder; files numbered above a smaller new count are
    // left there.
    const int fd = ::open((root / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    (void)!::write(fd, "x", 1);
    ::close(fd);
  }
  return 0;
}

// The paths are gathered and sorted before the clock starts, so neither reading the folder nor
// sorting is in the printed time. A folder that cannot be read throws from the iterator.
int stat_loop(const fs::path& root) {
  std::vector<std::string> paths;
  for (const auto& e : fs::directory_iterator(root)) paths.push_back(e.path().string());
  std::sort(paths.begin(), paths.end());
  const auto start = std::chrono::steady_clock::now();
  size_t seen = 0;
  char buf[64];
  for (const std::string& p : paths) {
    struct statx sx {};
    // Both calls look at a symbolic link itself, not its target. Only statx decides the item
    // count; the result of lgetxattr is dropped, since a file may simply lack the attribute.
    if (statx(AT_FDCWD, p.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) ++seen;
    (void)::lgetxattr(p.c_str(), sys::kAttributeXattr, buf, sizeof buf);
  }
  std::printf("seconds %.6f\nitems %zu\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              seen);
  return 0;
}

// Blocks the calling thread until the engine reports the end of the job. The sink keeps references
// to the locals above it, so they are declared before the engine and destroyed after it.
int run_job(const char* db, jobs::JobSpec spec) {
  auto store = store::open_store(db);
  if (!store) return 1;
  std::mutex m;
  std::condition_variable cv;
  bool finished = false, failed = false;
  std::string text;
  auto sink = [&](jobs::JobEvent e) {
    if (auto* f = std::get_if<jobs::event::Finished>(&e)) {
      // The result is written under the same mutex the waiter holds while it tests finished, so
      // failed and text are complete once finished is seen.
      std::lock_guard lock(m);
      finished = true;
      failed = f->failed;
      text = f->text;
      cv.notify_all();
    }
  };
  auto engine = jobs::JobEngine::create(*store, sink);
  // Opening the store and creating the engine are already done here and are not timed.
  const auto start = std::chrono::steady_clock::now();
  jobs::enqueue_job(engine, std::move(spec));
  std::unique_lock lock(m);
  // The predicate covers a job that ends before the wait begins, as well as spurious wakeups.
  cv.wait(lock, [&] { return finished; });
  std::printf("seconds %.3f\n%s%s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              failed ? "FAILED: " : "", text.c_str());
  return failed ? 1 : 0;
}

// Asks for a repaint and handles events on this thread until a frame is swapped; false means none
// came within 10 seconds.
bool next_frame(QQuickWindow& view) {
  bool drawn = false;
  auto c = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { drawn = true; });
  view.update();
  QElapsedTimer clock;
  clock.start();
  while (!drawn && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  // The handler writes to the local drawn, so it must be gone before this function returns, or a
  // later frame would write to a dead variable.
  QObject::disconnect(c);
  return drawn;
}

int open_dialog(int argc, char** argv) {
  // Qt reads the platform name while QGuiApplication is constructed, so it must be set before
  // that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication qt(argc, argv);
  ui::register_types();
  store::set_ui_store(*store::open_store_in_memory());
  app::set_ui_loop(QCoreApplication::instance());
  const auto folder = sys::to_windows(fs::absolute(argv[2]).string());
  if (!folder) return 2;
  app::install_window_features();
  auto w = app::open_window(std::nullopt, *folder, std::nullopt, std::nullopt);
  if (!w) return 1;
  app::WindowState& window = **w;
  app::TabRef tab = app::display_active_tab(window, 0);
  QElapsedTimer wait;
  wait.start();
  while (!tab->loaded && wait.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // One flag for each loaded entry, which is why the tab must have finished loading first.
  tab->selection.selected.assign(tab->entries.size(), true);
  tab->selection.focus = 0;
  app::tab_put_selection(*tab);
  auto* view = window.view.get();
  // Draws the new selection before the clock starts, so its cost is not counted as the dialog's.
  next_frame(*view);
  ui::AttributesState* s = window.globals->attributes_state();
  QElapsedTimer clock;
  clock.start();
  app::run_command(window, app::cmd::kAttributes);
  // Tested without handling events in between, so the command must have opened the dialog by the
  // time it returns.
  if (!s->open()) return 1;
  next_frame(*view);
  std::printf("seconds %.6f\ntitle %s\n", double(clock.nsecsElapsed()) / 1e9, s->title().toUtf8().constData());
  std::fflush(stdout);
  view->close();
  w->reset();
  QCoreApplication::sendPostedEvents();
  // No event loop is running, so deferred deletions are asked for by type, while the application
  // object still exists.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // With fewer than two arguments cmd stays empty and control falls through to the usage text;
  // this also guards argv[2] for statloop and open.
  const std::string cmd = argc > 2 ? argv[1] : "";
  // Relative paths are taken from the working directory; value() throws when the path has no
  // Windows form.
  auto win = [](const char* host) { return sys::to_windows(fs::absolute(host).string()).value(); };
  if (cmd == "gen" && argc > 3) return gen(argv[2], std::stoul(argv[3]));
  if (cmd == "statloop") return stat_loop(argv[2]);
  if (cmd == "open") return open_dialog(argc, argv);
  if (cmd == "readonly" && argc > 3) {
    jobs::AttrChange change;
    change.set = sys::FILE_ATTRIBUTE_READONLY;
    change.recursive = true;
    return run_job(argv[2], jobs::spec::Attributes{change, {win(argv[3])}});
  }
  if (cmd == "copyopts" && argc > 5) {
    records::CopyOptions options;
    options.only = argv[5];
    options.attributes = true;
    options.streams = true;
    return run_job(argv[2], jobs::spec::CopyWithOptions{{win(argv[3])}, win(argv[4]), options, false});
  }
  std::fprintf(stderr,
               "usage: %s gen <folder> <count> | open <folder> | statloop <folder> | readonly <db> <folder> | "
               "copyopts <db> <folder> <dest> <patterns>\n",
               argv[0]);
  return 2;
}
