#include "desktop.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <string>

#include "shell/widgets/widget_ui.h"
#include "support/desktop_session.h"

namespace orv::test {

QApplication* desktop_app(bool* on_x) {
  static bool x = false;
  static QApplication* app = [] {
    x = ensure_x_display();
    // The private session bus first: Qt connects to the session bus as it
    // starts and keeps that connection.
    ensure_secret_service();
    ::setenv("QT_QPA_PLATFORM", x ? "xcb" : "offscreen", 1);
    static int argc = 1;
    static char name[] = "orv_shell_tests";
    static char* argv[] = {name, nullptr};
    auto* made = new QApplication(argc, argv);
    shell::install_widget_ui();
    return made;
  }();
  if (on_x) *on_x = x;
  return app;
}

void pump_events(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace orv::test
