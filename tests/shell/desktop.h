// The test process's GUI application, with the file dialog drawn with
// widgets installed: on a virtual X display started for the
// test run when possible, else on the offscreen platform.
#pragma once

class QApplication;

namespace orv::test {

// Made once and kept for the process. `on_x` tells whether it runs on X.
QApplication* desktop_app(bool* on_x = nullptr);

// Processes pending events for about `ms` milliseconds.
void pump_events(int ms);

}  // namespace orv::test
