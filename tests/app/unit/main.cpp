// The program's unit tests run in one QGuiApplication on the offscreen
// platform with the software renderer.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "ui/window_engine.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  orv::ui::register_types();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
