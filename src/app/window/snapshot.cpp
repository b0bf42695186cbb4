#include "app/window/snapshot.h"

#include "app/window/display_rows.h"
#include "app/display/navigation.h"
#include "app/viewer/viewer_files.h"
#include "app/window/window.h"
#include "core/path.h"
#include "sys/paths.h"
#include "sys/private_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

namespace orv::app {
namespace {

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

bool demo_still_working(WindowState& window) {
  const auto& run = demo_run();
  if (!run) return false;
  if (!run->ran) return true;
  auto it = waits().find(run->name);
  return it != waits().end() && it->second(window);
}

constexpr auto kLongestDemoWait = std::chrono::seconds(60);

// The most a folder may hold for a scene to work on a copy of it.
constexpr size_t kDemoCopyItems = 2000;
constexpr uint64_t kDemoCopyBytes = uint64_t(256) << 20;

// A private copy of the folder's tree (files keep their times), inside
// `parent`; its path, or none when the folder is not a local folder, holds
// more than `max_items` items or `max_bytes` bytes, or the copy fails (then
// nothing of it is left).
std::optional<std::string> copy_folder_for_demo(const std::string& folder, const std::string& parent,
                                                size_t max_items, uint64_t max_bytes) {
  namespace fs = std::filesystem;
  auto from = sys::to_host(folder);
  auto leaf = core::path_leaf_name(folder);
  if (!from || leaf.empty()) return std::nullopt;
  // Measured first: a folder too large is left alone before anything is made.
  std::error_code ec;
  size_t items = 0;
  uint64_t bytes = 0;
  if (!fs::is_directory(fs::symlink_status(*from, ec))) return std::nullopt;
  for (fs::recursive_directory_iterator it(*from, ec), end; !ec && it != end; it.increment(ec)) {
    if (++items > max_items) return std::nullopt;
    if (it->is_regular_file(ec) && !it->is_symlink(ec)) bytes += it->file_size(ec);
    if (ec || bytes > max_bytes) return std::nullopt;
  }
  if (ec) return std::nullopt;
  auto made = sys::make_private_folder(parent, "demo-");
  if (!made) return std::nullopt;
  const std::string target = core::join_path(*made, leaf);
  auto to = sys::to_host(target);
  auto made_host = sys::to_host(*made);
  if (!to || !made_host) return std::nullopt;
  const auto fail = [&]() -> std::optional<std::string> {
    std::error_code ignored;
    fs::remove_all(*made_host, ignored);
    return std::nullopt;
  };
  if (!fs::create_directory(*to, ec)) return fail();
  // Folders and plain files only; links are not followed.
  for (fs::recursive_directory_iterator it(*from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path copy = fs::path(*to) / fs::relative(it->path(), *from, ec);
    if (ec) return fail();
    const fs::file_status status = it->symlink_status(ec);
    if (fs::is_directory(status)) {
      fs::create_directory(copy, ec);
    } else if (fs::is_regular_file(status)) {
      if (fs::copy_file(it->path(), copy, ec)) fs::last_write_time(copy, fs::last_write_time(it->path(), ec), ec);
    }
    if (ec) return fail();
  }
  if (ec) return fail();
  return target;
}

void say(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

void take_snapshot(const WindowWeak& weak, const std::string& path) {
  WindowRef window = weak.lock();
  static const auto first_try = std::chrono::steady_clock::now();
  if (window && demo_still_working(*window) && std::chrono::steady_clock::now() - first_try < kLongestDemoWait) {
    QTimer::singleShot(250, [weak, path] { take_snapshot(weak, path); });
    return;
  }
  if (window && window->view && window->view->thread() == QThread::currentThread()) {
    const QImage picture = window->view->grabWindow();
    if (picture.isNull()) {
      say("snapshot failed: the window gave no picture");
    } else {
      QFile file(QString::fromStdString(path));
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        say("snapshot not saved: " + file.errorString().toStdString());
      } else {
        QImageWriter writer(&file, "png");
        if (!writer.write(picture.convertToFormat(QImage::Format_RGBA8888))) {
          say("snapshot not saved: " + writer.errorString().toStdString());
          file.close();
          file.remove();
        }
      }
    }
  }
  QCoreApplication::quit();
}

void schedule_demo(const WindowWeak& window, const std::string& name) {
  if (!demo_run() || demo_run()->name != name) demo_run() = DemoRun{name};
  QTimer::singleShot(300, [window, name] { run_demo_step(window, name); });
}

void run_demo_step(const WindowWeak& weak, const std::string& name) {
  WindowRef window = weak.lock();
  if (!window) return;
  if (!pane_active_tab(*window, window->active_display)->loaded) {
    schedule_demo(weak, name);
    return;
  }
  if (auto it = scenes().find(name); it != scenes().end()) it->second(*window);
  if (demo_run() && demo_run()->name == name) demo_run()->ran = true;
  refresh_pane(*window, window->active_display);
}

bool demo_on_copies(WindowState& window, const std::vector<size_t>& displays, const std::string& then) {
  auto parent = preview_folder();
  if (!parent) return false;
  std::vector<std::pair<size_t, std::string>> copies;
  for (size_t d : displays) {
    if (d >= window.displays.size()) continue;
    auto copy = copy_folder_for_demo(pane_active_tab(window, d)->location, *parent, kDemoCopyItems, kDemoCopyBytes);
    if (!copy) return false;
    copies.emplace_back(d, *copy);
  }
  for (const auto& [d, copy] : copies) open_location(window, d, copy, HistoryMode::New);
  schedule_demo(window.weak_from_this(), then);
  return true;
}

void add_demo_wait(std::string_view name, DemoBusy busy) { waits().insert_or_assign(std::string(name), std::move(busy)); }

void add_demo_scene(std::string_view name, DemoScene scene) { scenes().insert_or_assign(std::string(name), std::move(scene)); }

}  // namespace orv::app
