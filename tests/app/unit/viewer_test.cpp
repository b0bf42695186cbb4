// The preview controller on a window's real PreviewState: it follows the
// focus 120 ms after the last change, fills pictures through their worker
// and drops late results, docks and sizes the pane, fetches server files into
// private copies, and opens the picture window on the previewed picture.
#include <QImage>
#include <QQmlEngine>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "app/base/test_hooks.h"
#include "app/viewer/picture_window.h"
#include "app/viewer/viewer.h"
#include "app/viewer/viewer_files.h"
#include "support/temp_dir.h"
#include "sys/paths.h"
#include "ui/shared_globals.h"
#include "ui/window_engine.h"

namespace orv::app {
namespace {

class ViewerTest : public testing::Test {
 protected:
  void SetUp() override {
    engine_ = ui::new_window_engine();
    state_ = ui::SharedGlobals::of(engine_.get())->preview_state();
    set_preview_parent_for_testing(dir_.win());
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir_.host_path("photo.png"))));
    dir_.write("notes.txt", "hello");
    ViewerHooks hooks;
    hooks.focused = [this] { return focused_; };
    hooks.store_bool = [this](const std::string& k, bool v) { stored_[k] = v ? "yes" : "no"; };
    hooks.store_float = [this](const std::string& k, double v) { stored_[k] = std::to_string(int(v)); };
    hooks.tab_pictures = [this] { return std::vector<std::string>{dir_.win_path("photo.png")}; };
    hooks.fetch = [this](const std::string& server, const std::string& local) {
      ++fetches_;
      std::ofstream(*sys::to_host(local)) << "from " << server.substr(server.find_last_of('/') + 1);
      return std::string();
    };
    controller_ = std::make_unique<ViewerController>(state_, &pictures_, hooks);
  }
  void TearDown() override {
    controller_.reset();
    remove_preview_folder();
    set_preview_parent_for_testing({});
  }
  void focus(const std::string& rel) {
    focused_ = rel.find("://") != std::string::npos ? rel : dir_.win_path(rel);
    controller_->schedule_preview();
  }

  test::TempDir dir_;
  std::unique_ptr<QQmlEngine> engine_;
  ui::PreviewState* state_ = nullptr;
  PictureWindowSlot pictures_;
  std::unique_ptr<ViewerController> controller_;
  std::optional<std::string> focused_;
  std::map<std::string, std::string> stored_;
  int fetches_ = 0;
};

TEST_F(ViewerTest, FollowsTheFocusAfterTheLastChangeOnly) {
  focus("notes.txt");
  EXPECT_EQ(controller_->generation(), 0u);  // hidden: nothing happens
  state_->toggle_pane();
  EXPECT_TRUE(state_->shown());
  for (int i = 0; i < 10; ++i) focus(i % 2 ? "photo.png" : "notes.txt");
  focus("notes.txt");
  uint64_t before = controller_->generation();
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller_->generation() > before; }, 5000));
  QTest::qWait(200);
  EXPECT_EQ(controller_->generation(), before + 1);
  EXPECT_EQ(state_->content_kind(), kPreviewText);
  EXPECT_EQ(state_->text(), QStringLiteral("hello"));
  EXPECT_EQ(state_->preview_title(), QStringLiteral("notes.txt"));
  focused_.reset();
  controller_->schedule_preview();
  ASSERT_TRUE(QTest::qWaitFor([&] { return state_->content_kind() == kPreviewNothing; }, 5000));
  EXPECT_EQ(state_->message(), QStringLiteral("Select a file to see it here."));
}

TEST_F(ViewerTest, PicturesArriveFittedAndLateOnesAreDropped) {
  controller_->update_preview(dir_.win_path("photo.png"));
  EXPECT_EQ(state_->content_kind(), kPreviewLoading);
  controller_->update_preview(dir_.win_path("notes.txt"));  // the focus moved on
  // The text comes, and stays once the picture's answer has had time to come too.
  ASSERT_TRUE(QTest::qWaitFor([&] { return state_->content_kind() == kPreviewText; }, 10000));
  QTest::qWait(300);
  EXPECT_EQ(state_->content_kind(), kPreviewText);
  EXPECT_TRUE(state_->picture().isNull());

  controller_->update_preview(dir_.win_path("photo.png"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return state_->content_kind() == kPreviewPicture; }, 10000));
  EXPECT_EQ(state_->picture().size(), QSize(320, 200));
  EXPECT_TRUE(state_->preview_flag());
  EXPECT_TRUE(state_->preview_note().startsWith(QStringLiteral("320 \u00D7 200 \u00B7 "))) << state_->preview_note().toStdString();

  // "Open in the picture viewer" opens the window on it.
  state_->open_picture();
  ASSERT_NE(pictures_.viewer(), nullptr);
  EXPECT_EQ(pictures_.viewer()->paths().size(), 1u);
}

// Pictures asked for faster than they decode: one decode runs at a time and
// the newest request is the one that shows.
TEST_F(ViewerTest, TheNewestOfManyPicturesShows) {
  for (int i = 0; i < 12; ++i) {
    QImage picture(400 + i, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir_.host_path("p" + std::to_string(i) + ".png"))));
  }
  std::vector<QSize> shown;
  QObject::connect(state_, &ui::PreviewState::pictureChanged, [&] {
    if (!state_->picture().isNull()) shown.push_back(state_->picture().size());
  });
  for (int i = 0; i < 12; ++i) controller_->update_preview(dir_.win_path("p" + std::to_string(i) + ".png"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return state_->content_kind() == kPreviewPicture; }, 20000));
  QTest::qWait(300);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.front(), QSize(411, 300));
  EXPECT_TRUE(state_->preview_note().startsWith(QStringLiteral("411 \u00D7 300"))) << state_->preview_note().toStdString();
}

TEST_F(ViewerTest, DamagedPictureShowsTheFailure) {
  dir_.write("broken.jpg", "not a picture at all");
  controller_->update_preview(dir_.win_path("broken.jpg"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return state_->content_kind() == kPreviewFailure; }, 10000));
  EXPECT_TRUE(state_->message().startsWith(QStringLiteral("This picture can't be shown: ")));
}

TEST_F(ViewerTest, DocksStoresAndClosesThePane) {
  controller_->apply_settings(true, 150.0, 4000.0);  // a width below 200 is ignored
  EXPECT_TRUE(state_->docked_bottom());
  EXPECT_EQ(state_->pane_width(), 360.0);
  EXPECT_EQ(state_->pane_height(), 4000.0);
  state_->toggle_dock();  // opens the pane at the right
  EXPECT_FALSE(state_->docked_bottom());
  EXPECT_TRUE(state_->shown());
  EXPECT_EQ(stored_["viewer.bottom"], "no");
  controller_->toggle_preview_bottom(1);
  EXPECT_TRUE(state_->docked_bottom());
  EXPECT_EQ(stored_["viewer.bottom"], "yes");
  state_->height_changed(321);
  state_->width_changed(456);
  EXPECT_EQ(stored_["viewer.height"], "321");
  EXPECT_EQ(stored_["viewer.width"], "456");
  state_->toggle_pane();
  EXPECT_FALSE(state_->shown());
}

TEST_F(ViewerTest, ServerFilesComeThroughAPrivateCopy) {
  const std::string server = "sftp://me@127.0.0.1:2222/srv/readme.txt";
  controller_->update_preview(server);
  EXPECT_EQ(state_->message(), QStringLiteral("Getting it from the server\u2026"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return state_->content_kind() == kPreviewText; }, 10000));
  EXPECT_EQ(state_->text(), QStringLiteral("from readme.txt"));
  EXPECT_EQ(state_->preview_title(), QStringLiteral("readme.txt"));
  EXPECT_TRUE(state_->preview_note().endsWith(QStringLiteral(" \u00B7 on the server")));
  // The same item again uses the cached copy.
  controller_->update_preview(dir_.win_path("notes.txt"));
  controller_->update_preview(server);
  EXPECT_EQ(state_->content_kind(), kPreviewText);
  EXPECT_EQ(fetches_, 1);
  // A fetch whose item lost the focus is thrown away.
  controller_->update_preview("sftp://me@127.0.0.1:2222/srv/other.txt");
  controller_->update_preview(dir_.win_path("notes.txt"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fetches_ == 2; }, 10000));
  QTest::qWait(200);
  EXPECT_EQ(state_->text(), QStringLiteral("hello"));
}

}  // namespace
}  // namespace orv::app
