#include "shell/dialogs.h"

#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include "sys/paths.h"

namespace orv::shell {
namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::optional<std::string> run(QFileDialog& dialog, WindowHandle owner) {
  if (owner) {
    dialog.winId();
    if (QWindow* w = dialog.windowHandle()) w->setTransientParent(owner);
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  auto win = sys::to_windows(files.first().toStdString());
  if (!win) return std::nullopt;
  return *win;
}

bool have_widgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

std::string dialog_filter(std::string_view display_name, std::string_view extension) {
  // "*.*" is every file to a Windows user; here that pattern is "*".
  std::string pattern = extension == "*" ? "*" : "*." + std::string(extension);
  return std::string(display_name) + " (" + pattern + ")";
}

std::optional<std::string> pick_open_path(WindowHandle owner, std::string_view title, std::string_view filter_name,
                                          std::string_view extension) {
  if (!have_widgets()) return std::nullopt;
  QFileDialog dialog(nullptr, qs(title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(qs(dialog_filter(filter_name, extension)));
  return run(dialog, owner);
}

std::optional<std::string> pick_save_path(WindowHandle owner, std::string_view title, std::string_view file_name,
                                          std::string_view filter_name, std::string_view extension) {
  if (!have_widgets()) return std::nullopt;
  QFileDialog dialog(nullptr, qs(title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(qs(dialog_filter(filter_name, extension)));
  if (extension != "*") dialog.setDefaultSuffix(qs(extension));
  dialog.selectFile(qs(file_name));
  return run(dialog, owner);
}

}  // namespace orv::shell
