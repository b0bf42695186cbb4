#include "shell/dialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>

#include "desktop.h"
#include "support/temp_dir.h"

namespace orv::shell {
namespace {

// Answers the next file dialog once it is up, as a user does: types `name`
// (relative to its folder, or a full path) into the file-name field and
// accepts, or cancels; notes what the dialog showed. The name is typed rather
// than selected because a dialog that already has the keyboard focus keeps its
// field as the user left it. A dialog still open long after the answer is
// rejected, so a wrong answer fails the test instead of hanging it.
struct DialogAnswer {
  explicit DialogAnswer(QString typed, bool cancelled = false) : name(std::move(typed)), cancel(cancelled) {}
  QString name;
  bool cancel = false;
  QStringList filters;
  QString title;
  QString suffix;
  bool transient = false;
  bool answered = false;
  QTimer poll;

  void arm(QWindow* owner) {
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [this, owner] { answer(owner); });
    poll.start();
  }
  void answer(QWindow* owner) {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    poll.stop();
    answered = true;
    filters = d->nameFilters();
    title = d->windowTitle();
    suffix = d->defaultSuffix();
    transient = d->windowHandle() && d->windowHandle()->transientParent() == owner;
    if (cancel) {
      d->reject();
      return;
    }
    auto* field = d->findChild<QLineEdit*>("fileNameEdit");
    if (!field) {
      ADD_FAILURE() << "the dialog has no file-name field";
      d->reject();
      return;
    }
    field->setText(name);
    QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    QTimer::singleShot(60'000, d, [] {
      ADD_FAILURE() << "the dialog stayed open after the answer";
      for (int i = 0; i < 5; ++i)
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
    });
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
  EXPECT_TRUE(cancel.answered);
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
  EXPECT_TRUE(cancel.answered);
  EXPECT_EQ(cancel.filters, QStringList{"Programs (*)"});
  EXPECT_EQ(cancel.suffix, "");
}

}  // namespace
}  // namespace orv::shell
