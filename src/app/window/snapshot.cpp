#include "app/window/snapshot.h"

#include "app/window/display_rows.h"
#include "app/window/window.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <map>

namespace orv::app {
namespace {

std::map<std::string, DemoScene, std::less<>>& scenes() {
  static std::map<std::string, DemoScene, std::less<>> table;
  return table;
}

void say(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace

void take_snapshot(const WindowWeak& weak, const std::string& path) {
  WindowRef window = weak.lock();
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
  refresh_pane(*window, window->active_display);
}

void add_demo_scene(std::string_view name, DemoScene scene) { scenes().insert_or_assign(std::string(name), std::move(scene)); }

}  // namespace orv::app
