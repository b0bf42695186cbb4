/*
 * Runs a named demo scene in a window and later saves the window's picture, both driven by
 * single-shot timers on the event loop. Features register scenes and optional wait checks by name
 * in two tables. A shared record of the requested scene links the two halves: run_demo_step marks
 * it as run, and take_snapshot tries again until it is marked and its wait check reports no more
 * work. The timers hold weak references, so a window can close in between.
 */
#include "app/window/snapshot.h"

#include "app/window/display_rows.h"
#include "sys/host_files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>

namespace orv::app {
namespace {

// The table is built on first use, so a scene can be added even while other static objects are
// being initialised.
std::map<std::string, DemoScene, std::less<>>& scenes() {
  static std::map<std::string, DemoScene, std::less<>> table;
  return table;
}

std::map<std::string, DemoBusy, std::less<>>& waits() {
  static std::map<std::string, DemoBusy, std::less<>> table;
  return table;
}

// The scene asked for with --demo, and whether it has run yet.
struct DemoRun {
  std::string name;
  bool ran = false;
};
std::optional<DemoRun>& demo_run() {
  static std::optional<DemoRun> run;
  return run;
}

// Before the scene has run, the answer is yes even if no wait check is registered for it.
// Afterwards the check decides, and a scene without one counts as finished.
bool demo_still_working(WindowState& window) {
  const auto& run = demo_run();
  if (!run) return false;
  if (!run->ran) return true;
  auto it = waits().find(run->name);
  return it != waits().end() && it->second(window);
}

constexpr auto kLongestDemoWait = std::chrono::seconds(60);

void say(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

void take_snapshot(const WindowWeak& weak, const std::string& path) {
  WindowRef window = weak.lock();
  // Set by the first call and kept through the retries, so the limit covers the whole wait and not
  // each try.
  static const auto first_try = std::chrono::steady_clock::now();
  if (window && demo_still_working(*window) && std::chrono::steady_clock::now() - first_try < kLongestDemoWait) {
    QTimer::singleShot(250, [weak, path] { take_snapshot(weak, path); });
    return;
  }
  // The view is grabbed only on its own thread; otherwise the program quits without a picture.
  if (window && window->view && window->view->thread() == QThread::currentThread()) {
    const QImage picture = window->view->grabWindow();
    if (picture.isNull()) {
      say("snapshot failed: the window gave no picture");
    } else {
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter writer(&buffer, "png");
      if (!writer.write(picture.convertToFormat(QImage::Format_RGBA8888))) {
        say("snapshot not saved: " + writer.errorString().toStdString());
      } else if (auto saved = sys::write_host_file(path, std::string_view(png.constData(), size_t(png.size())));
                 !saved) {
        say("snapshot not saved: " + saved.error().message());
      }
    }
  }
  QCoreApplication::quit();
}

void schedule_demo(const WindowWeak& window, const std::string& name) {
  // run_demo_step comes back here while the tab loads; the record is replaced only for a different
  // name.
  if (!demo_run() || demo_run()->name != name) demo_run() = DemoRun{name};
  QTimer::singleShot(300, [window, name] { run_demo_step(window, name); });
}

void run_demo_step(const WindowWeak& weak, const std::string& name) {
  WindowRef window = weak.lock();
  if (!window) return;
  if (!display_active_tab(*window, window->active_display)->loaded) {
    schedule_demo(weak, name);
    return;
  }
  if (auto it = scenes().find(name); it != scenes().end()) it->second(*window);
  // Marked even when no scene has this name, or the snapshot would wait out its full minute. The
  // name is compared because another scene may have been scheduled since.
  if (demo_run() && demo_run()->name == name) demo_run()->ran = true;
  refresh_display(*window, window->active_display);
}

void add_demo_wait(std::string_view name, DemoBusy busy) { waits().insert_or_assign(std::string(name), std::move(busy)); }

void add_demo_scene(std::string_view name, DemoScene scene) { scenes().insert_or_assign(std::string(name), std::move(scene)); }

}  // namespace orv::app
