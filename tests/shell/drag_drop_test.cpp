#include "shell/drag_drop.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <memory>

#include "desktop.h"
#include "shell/clipboard.h"
#include "support/temp_dir.h"

namespace orv::shell {
namespace {

// Records the calls and answers `effect` from over().
struct Recorder : DropHandler {
  uint32_t effect = DROPEFFECT_COPY;
  std::vector<DropEvent> overs;
  int leaves = 0;
  std::vector<std::pair<DropEvent, uint32_t>> drops;
  uint32_t over(const DropEvent& e) override {
    overs.push_back(e);
    return effect;
  }
  void leave() override { ++leaves; }
  void drop(const DropEvent& e, uint32_t eff) override { drops.emplace_back(e, eff); }
};

// A window that can refuse to close, as a main window with work in hand does.
struct Window : QWindow {
  bool refuse_close = false;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Close && refuse_close) {
      e->ignore();
      return true;
    }
    return QWindow::event(e);
  }
};

class DragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::desktop_app();
    window_ = new Window();
    window_->create();
    dir_.write("a.txt");
    files_.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir_.host_path("a.txt")))});
    text_.setText("just text");
  }
  void TearDown() override { delete window_; }

  // Sends one event of a drag to the window; gives (accepted, action).
  std::pair<bool, Qt::DropAction> send(QEvent::Type type, const QMimeData& data, Qt::DropActions allowed,
                                       Qt::MouseButtons buttons = Qt::LeftButton,
                                       Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (type == QEvent::DragEnter) {
      QDragEnterEvent e(QPoint(12, 34), allowed, &data, buttons, mods);
      QCoreApplication::sendEvent(window_, &e);
      return {e.isAccepted(), e.dropAction()};
    }
    if (type == QEvent::DragMove) {
      QDragMoveEvent e(QPoint(12, 34), allowed, &data, buttons, mods);
      QCoreApplication::sendEvent(window_, &e);
      return {e.isAccepted(), e.dropAction()};
    }
    QDropEvent e(QPointF(12, 34), allowed, &data, buttons, mods);
    QCoreApplication::sendEvent(window_, &e);
    return {e.isAccepted(), e.dropAction()};
  }

  Window* window_ = nullptr;
  test::TempDir dir_;
  QMimeData files_;
  QMimeData text_;
};

TEST_F(DragDropTest, DropsReachTheHandlerWithTheDraggedFiles) {
  auto handler = std::make_shared<Recorder>();
  ASSERT_TRUE(register_drop_target(window_, handler));
  auto all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
  EXPECT_EQ(send(QEvent::DragEnter, files_, all, Qt::LeftButton, Qt::ControlModifier),
            std::make_pair(true, Qt::CopyAction));
  ASSERT_EQ(handler->overs.size(), 1u);
  const DropEvent& e = handler->overs[0];
  EXPECT_EQ(e.paths, std::vector<std::string>{dir_.win_path("a.txt")});
  EXPECT_EQ(e.x, 12);
  EXPECT_EQ(e.y, 34);
  EXPECT_EQ(e.key_state, MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(e.allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
  send(QEvent::DragMove, files_, all);
  EXPECT_EQ(send(QEvent::Drop, files_, all), std::make_pair(true, Qt::CopyAction));
  ASSERT_EQ(handler->drops.size(), 1u);
  EXPECT_EQ(handler->drops[0].second, DROPEFFECT_COPY);
  EXPECT_EQ(handler->drops[0].first.paths.size(), 1u);
  EXPECT_EQ(handler->leaves, 0);
}

TEST_F(DragDropTest, TheEffectIsWhatBothSidesAllow) {
  auto handler = std::make_shared<Recorder>();
  ASSERT_TRUE(register_drop_target(window_, handler));
  // The source allows copy only: a handler answer of move yields nothing, and
  // the drop ends in leave().
  handler->effect = DROPEFFECT_MOVE;
  EXPECT_EQ(send(QEvent::DragEnter, files_, Qt::CopyAction).first, false);
  send(QEvent::Drop, files_, Qt::CopyAction);
  EXPECT_TRUE(handler->drops.empty());
  EXPECT_EQ(handler->leaves, 1);
  // Non-file data: nothing can be dropped, over() isn't asked.
  handler->overs.clear();
  handler->effect = DROPEFFECT_COPY;
  EXPECT_EQ(send(QEvent::DragEnter, text_, Qt::CopyAction).first, false);
  EXPECT_EQ(handler->overs.size(), 1u - 1u);
  send(QEvent::Drop, text_, Qt::CopyAction);
  EXPECT_TRUE(handler->drops.empty());
  EXPECT_EQ(handler->leaves, 2);
}

// Only this machine's files are dragged in; another machine's file reaches
// the handler as refused, so that it can say why, and its drop is refused.
TEST_F(DragDropTest, OnlyThisMachinesFilesAreDragged) {
  auto handler = std::make_shared<Recorder>();
  ASSERT_TRUE(register_drop_target(window_, handler));
  const QString local = QString::fromStdString(dir_.host_path("a.txt"));
  const std::string other = "file://otherhost" + dir_.host_path("a.txt");
  struct Case {
    const char* what;
    QList<QUrl> urls;
    std::vector<std::string> paths;    // what over() is given
    std::vector<std::string> refused;  // both empty: it isn't asked
  } cases[] = {
      {"a web address", {QUrl("http://example.com/a.txt")}, {}, {}},
      {"a file of another host", {QUrl(QString::fromStdString(other))}, {}, {other}},
      {"a file of localhost", {QUrl("file://localhost" + local)}, {dir_.win_path("a.txt")}, {}},
      {"a local file among others",
       {QUrl("https://example.com/b"), QUrl::fromLocalFile(local), QUrl("file://elsewhere/etc/passwd")},
       {dir_.win_path("a.txt")},
       {"file://elsewhere/etc/passwd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    handler->overs.clear();
    handler->drops.clear();
    QMimeData data;
    data.setUrls(c.urls);
    const bool accepted = send(QEvent::DragEnter, data, Qt::CopyAction).first;
    const bool dropped = send(QEvent::Drop, data, Qt::CopyAction).first;
    if (c.paths.empty() && c.refused.empty()) {
      EXPECT_FALSE(accepted);
      EXPECT_TRUE(handler->overs.empty());
      EXPECT_TRUE(handler->drops.empty());
    } else {
      ASSERT_EQ(handler->drops.size(), 1u);
      EXPECT_EQ(handler->drops[0].first.paths, c.paths);
      EXPECT_EQ(handler->drops[0].first.refused, c.refused);
      // A drop of nothing but refused files is refused.
      EXPECT_EQ(dropped, !c.paths.empty());
    }
  }
}

// What a drag out carries: the files' addresses, and as text their paths as
// this machine writes them, for programs that take text.
TEST_F(DragDropTest, ADragsTextIsTheHostPaths) {
  dir_.write("a.txt", "a");
  dir_.write("b c.txt", "b");
  auto data = file_list_data({dir_.win_path("a.txt"), dir_.win_path("b c.txt")}, std::nullopt, true);
  ASSERT_TRUE(data);
  std::unique_ptr<QMimeData> dragged(*data);
  EXPECT_EQ(dragged->text().toStdString(), dir_.host_path("a.txt") + "\n" + dir_.host_path("b c.txt"));
  ASSERT_EQ(dragged->urls().size(), 2);
  EXPECT_EQ(dragged->urls()[1].toLocalFile().toStdString(), dir_.host_path("b c.txt"));
}

TEST_F(DragDropTest, RightButtonDragsTellTheSourceNothing) {
  auto handler = std::make_shared<Recorder>();
  handler->effect = DROPEFFECT_MOVE;
  ASSERT_TRUE(register_drop_target(window_, handler));
  auto all = Qt::CopyAction | Qt::MoveAction;
  send(QEvent::DragEnter, files_, all, Qt::RightButton);
  send(QEvent::DragMove, files_, all, Qt::RightButton);
  // The button is up by the time of the drop.
  auto answered = send(QEvent::Drop, files_, all, Qt::NoButton);
  EXPECT_FALSE(answered.first);
  ASSERT_EQ(handler->drops.size(), 1u);
  EXPECT_TRUE(handler->drops[0].first.key_state & MK_RBUTTON);
  EXPECT_EQ(handler->drops[0].second, DROPEFFECT_MOVE);
}

TEST_F(DragDropTest, OneTargetPerWindowReleasedWhenItCloses) {
  auto first = std::make_shared<Recorder>();
  auto second = std::make_shared<Recorder>();
  ASSERT_TRUE(register_drop_target(window_, first));
  ASSERT_TRUE(register_drop_target(window_, second));
  std::weak_ptr<Recorder> watch = second;
  first.reset();
  second.reset();
  send(QEvent::DragEnter, files_, Qt::CopyAction);
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(watch.lock()->overs.size(), 1u);
  // A close the window refuses keeps the target; one that goes through releases it.
  auto released = [&] {
    for (int i = 0; i < 3000 && !watch.expired(); ++i) test::pump_events(10);
    return watch.expired();
  };
  window_->refuse_close = true;
  window_->show();
  EXPECT_FALSE(window_->close());
  test::pump_events(50);
  ASSERT_FALSE(watch.expired());
  send(QEvent::DragEnter, files_, Qt::CopyAction);
  EXPECT_EQ(watch.lock()->overs.size(), 2u);
  window_->refuse_close = false;
  EXPECT_TRUE(window_->close());
  EXPECT_TRUE(released());

  EXPECT_EQ(drag_out_files(window_, {dir_.win_path("gone")}).error().code, sys::ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace orv::shell
