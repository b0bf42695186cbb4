// The widget menu and file dialog of the shell, for processes that run a
// QApplication (the shell asks them first while one runs).
#pragma once

namespace orv::shell {

// Installs them; they answer only while a QApplication runs.
void install_widget_ui();

}  // namespace orv::shell
