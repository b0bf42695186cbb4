#include "shell/dialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include "desktop.h"
#include "support/temp_dir.h"

namespace orv::shell {
namespace {

// Answers the next file dialog once it is up: picks `name` (relative to its
// folder) or cancels, and notes what the dialog showed.
struct DialogAnswer {
  QString name;
  bool cancel = false;
  QStringList filters;
  QString title;
  QString suffix;
  bool transient = false;

  void arm(QWindow* owner) {
    QTimer::singleShot(50, [this, owner] { answer(owner); });
  }
  void answer(QWindow* owner) {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) {
      QTimer::singleShot(50, [this, owner] { answer(owner); });
      return;
    }
    filters = d->nameFilters();
    title = d->windowTitle();
    suffix = d->defaultSuffix();
    transient = d->windowHandle() && d->windowHandle()->transientParent() == owner;
    if (cancel) {
      d->reject();
      return;
    }
    d->selectFile(name);
    QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
  }
};

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::desktop_app();
    window_ = std::make_unique<QWindow>();
    window_->create();
    owner_ = window_.get();
  }
  std::unique_ptr<QWindow> window_;
  QWindow* owner_ = nullptr;
};

TEST_F(DialogsTest, FilterPatterns) {
  EXPECT_EQ(dialog_filter("CSV files", "csv"), "CSV files (*.csv)");
  EXPECT_EQ(dialog_filter("All files", "*"), "All files (*)");
  EXPECT_EQ(dialog_filter("", "key"), " (*.key)");
}

TEST_F(DialogsTest, OpenGivesTheChosenFile) {
  test::TempDir dir;
  dir.write("data.csv", "x");
  DialogAnswer a{QString::fromStdString(dir.host_path("data.csv"))};
  a.arm(owner_);
  auto picked = pick_open_path(owner_, "Import", "CSV files", "csv");
  EXPECT_EQ(picked, dir.win_path("data.csv"));
  EXPECT_EQ(a.filters, QStringList{"CSV files (*.csv)"});
  EXPECT_EQ(a.title, "Import");
  EXPECT_TRUE(a.transient);

  DialogAnswer cancel{{}, true};
  cancel.arm(owner_);
  EXPECT_EQ(pick_open_path(owner_, "", "CSV files", "csv"), std::nullopt);
}

TEST_F(DialogsTest, SaveAddsTheExtension) {
  test::TempDir dir;
  DialogAnswer a{QString::fromStdString(dir.host_path("export"))};
  a.arm(owner_);
  auto picked = pick_save_path(owner_, "Export", "list.csv", "CSV files", "csv");
  EXPECT_EQ(picked, dir.win_path("export.csv"));
  EXPECT_EQ(a.suffix, "csv");

  DialogAnswer cancel{{}, true};
  cancel.arm(nullptr);
  EXPECT_EQ(pick_save_path(nullptr, "Export", "", "Programs", "*"), std::nullopt);
  EXPECT_EQ(cancel.filters, QStringList{"Programs (*)"});
  EXPECT_EQ(cancel.suffix, "");
}

}  // namespace
}  // namespace orv::shell
