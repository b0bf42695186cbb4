// The program's unit tests run in one QGuiApplication on the offscreen
// platform with the software renderer.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "app/base/ui_thread.h"
#include "app/window_features.h"
#include "ui/window_engine.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  orv::ui::register_types();
  orv::app::install_window_features();
  testing::InitGoogleTest(&argc, argv);
  const int code = RUN_ALL_TESTS();
  // A window closed by the last test lets go of its view and engine once control is back in a
  // loop, which no test gives it: released here, as the program does at its end. A QML engine
  // left alive keeps its loader thread running while the exit takes down the statics it uses.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Workers the last test left running use statics that the exit takes down.
  (void)orv::app::wait_for_workers(std::chrono::seconds(20));
  return code;
}
