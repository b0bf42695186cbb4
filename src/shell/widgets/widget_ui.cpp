/*
 * Builds the context menu and the file dialog from Qt widgets and registers both, each paired with
 * a test that a QApplication is running. Both block in exec() until the user answers.
 */
#include "shell/widgets/widget_ui.h"

#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>

#include "shell/context_menu.h"
#include "shell/dialogs.h"
#include "sys/paths.h"

namespace orv::shell {
namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Each action carries its entry's id as data, so the chosen action alone gives the answer.
// Submenus go one level deep, and the id of an entry that opens one is never returned.
unsigned run_menu(const std::vector<MenuEntry>& entries, int x, int y) {
  QMenu menu;
  for (const auto& e : entries) {
    if (!e.submenu.empty()) {
      QMenu* sub = menu.addMenu(QString::fromStdString(e.text));
      for (const auto& s : e.submenu) sub->addAction(QString::fromStdString(s.text))->setData(s.id);
      continue;
    }
    // Id 0 marks a separator; it can't be a choice, since 0 is also the answer for a dismissed
    // menu.
    if (e.id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(QString::fromStdString(e.text));
    a->setData(e.id);
  }
  QAction* chosen = menu.exec(QPoint(x, y));
  return chosen ? chosen->data().toUInt() : 0;
}

std::optional<std::string> run_dialog(const PathRequest& r) {
  QFileDialog dialog(nullptr, qs(r.title));
  dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (!r.save) dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(qs(dialog_filter(r.filter_name, r.extension)));
  if (r.save) {
    if (r.extension != "*") dialog.setDefaultSuffix(qs(r.extension));
    dialog.selectFile(qs(r.file_name));
  }
  if (r.owner) {
    // winId() forces the native window into being; before that windowHandle() is null and the
    // owner couldn't be set.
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

void install_widget_ui() {
  // The cast gives null for a plain QGuiApplication as well as for no application at all.
  auto available = [] { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; };
  set_widget_menu(available, run_menu);
  set_widget_path_chooser(available, run_dialog);
}

}  // namespace orv::shell
