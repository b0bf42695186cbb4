#include "desktop.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include <cstdlib>
#include <string>

#include "shell/dialogs.h"
#include "shell/test_hooks.h"
#include "support/desktop_session.h"
#include "sys/paths.h"

namespace orv::test {
namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The file dialog drawn with widgets, answering in the program's form.
std::optional<std::string> run_dialog(const shell::PathRequest& r) {
  QFileDialog dialog(nullptr, qs(r.title));
  dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (!r.save) dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(qs(shell::dialog_filter(r.filter_name, r.extension)));
  if (r.save) {
    if (r.extension != "*") dialog.setDefaultSuffix(qs(r.extension));
    dialog.selectFile(qs(r.file_name));
  }
  if (r.owner) {
    dialog.winId();
    if (QWindow* w = dialog.windowHandle()) w->setTransientParent(r.owner);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  auto win = sys::to_windows(files.first().toStdString());
  if (!win) return std::nullopt;
  return *win;
}

}  // namespace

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
    shell::set_widget_path_chooser([] { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; },
                                   run_dialog);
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
