// The program's unit tests run in one QGuiApplication on the offscreen
// platform with the software renderer.
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <gtest/gtest.h>
#include <string>

#include "app/base/ui_thread.h"
#include "app/window_features.h"
#include "ui/window_engine.h"

namespace {

// The loader threads of the QML engines still alive: one an engine.
int engine_threads() {
  int count = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name == "QQmlThread") ++count;
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  orv::ui::register_types();
  orv::app::install_window_features();
  testing::InitGoogleTest(&argc, argv);
  int code = RUN_ALL_TESTS();
  // A window closed by the last test lets go of its view and engine once control is back in a
  // loop, which no test gives it: released here, as the program does at its end. A QML engine
  // left alive keeps its loader thread running while the exit takes down the statics it uses,
  // and the exit may crash there; one that outlives this fails the run.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // An engine's loader thread is told to end as the engine goes and may take a moment to.
  int left = engine_threads();
  for (int waited = 0; left > 0 && waited < 500; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    left = engine_threads();
  }
  if (left > 0) {
    std::fprintf(stderr, "%d QML engine(s) outlived the tests\n", left);
    code = 1;
  }
  // Workers the last test left running use statics that the exit takes down.
  (void)orv::app::wait_for_workers(std::chrono::seconds(20));
  return code;
}
