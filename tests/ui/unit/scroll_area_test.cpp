// The scroll view's bars: the thumb's size and place, its growth and tint under
// the pointer, dragging it, pages by the track and the wheel on the bar.
#include <gtest/gtest.h>
#include <QQuickItem>
#include <QTest>
#include <QWheelEvent>
#include "markup.h"
#include "patience.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

// A 200x200 view of a 1000 px tall column: only the vertical bar, 12 px wide
// at the right, its thumb 196 * 200 / 1000 = 39.2 px long.
constexpr char kScrolled[] = R"(import QtQuick
import Orvanel.Ui
ScrollArea {
  width: 200; height: 200
  flickable: content
  property color hover_fill: Theme.fill_hover
  property color thumb_idle: Theme.mid_grey
  property color thumb_hot: Theme.text_secondary
  Flickable { id: content; objectName: "content"; anchors.fill: parent; contentWidth: 200; contentHeight: 1000 }
})";

constexpr double kThumb = 196.0 * 200 / 1000;

class ScrollArea : public ::testing::Test {
 protected:
  void SetUp() override {
    shown_ = std::make_unique<ShownMarkup>(*engine_, kScrolled, QSize(200, 200));
    ASSERT_TRUE(shown_->shown);
    root_ = shown_->item.get();
    content_ = root_->findChild<QQuickItem*>("content");
    ASSERT_NE(content_, nullptr);
    QQuickItem* loader = root_->findChild<QQuickItem*>("verticalBar");
    ASSERT_NE(loader, nullptr);
    bar_ = loader->property("item").value<QQuickItem*>();
    ASSERT_NE(bar_, nullptr);
    ASSERT_EQ(bar_->childItems().size(), 2);
    track_ = bar_->childItems().at(0);
    thumb_ = bar_->childItems().at(1);
    EXPECT_FALSE(root_->findChild<QQuickItem*>("horizontalBar")->isVisible());
  }
  double scrolled() const { return content_->property("contentY").toDouble(); }
  QColor color(QQuickItem* item) const { return item->property("color").value<QColor>(); }
  QPoint on_thumb() const { return bar_->mapToScene(thumb_->boundingRect().center()).toPoint(); }
  void scroll_to(double y) { content_->setProperty("contentY", y); }
  bool settles(const std::function<bool()>& holds) { return QTest::qWaitFor(holds, kPatienceMs); }

  std::unique_ptr<QQmlEngine> engine_ = new_window_engine();
  std::unique_ptr<ShownMarkup> shown_;
  QQuickItem* root_ = nullptr;
  QQuickItem* content_ = nullptr;
  QQuickItem* bar_ = nullptr;
  QQuickItem* track_ = nullptr;
  QQuickItem* thumb_ = nullptr;
};

TEST_F(ScrollArea, TheThumbFollowsTheContentsPlaceAndLength) {
  EXPECT_EQ(bar_->mapRectToScene(bar_->boundingRect()), QRectF(188, 0, 12, 200));
  EXPECT_EQ(thumb_->position(), QPointF(6, 2));
  EXPECT_EQ(thumb_->size(), QSizeF(4, kThumb));
  // Scrolled by the content: the thumb glides to its new place.
  for (double y : {400.0, 800.0, 0.0}) {
    scroll_to(y);
    const double want = 2 + y / 800 * (196 - kThumb);
    EXPECT_TRUE(settles([&] { return qAbs(thumb_->y() - want) < 0.01; })) << y << " " << thumb_->y();
  }
  // The content grows: a shorter thumb at once, at the place it keeps.
  content_->setProperty("contentHeight", 1500);
  EXPECT_NEAR(thumb_->height(), 196.0 * 200 / 1500, 0.01);
  // So short a page the thumb keeps 24 px.
  content_->setProperty("contentHeight", 100000);
  EXPECT_EQ(thumb_->height(), 24);
}

TEST_F(ScrollArea, HoverGrowsTheThumbAndTintsTheTrack) {
  EXPECT_EQ(color(track_).alpha(), 0);
  EXPECT_EQ(color(thumb_), root_->property("thumb_idle").value<QColor>());
  // Over the track below the thumb: grown and tinted, the thumb not yet lit.
  QTest::mouseMove(&shown_->view, QPoint(194, 150));
  EXPECT_TRUE(settles([&] { return thumb_->width() == 8; }));
  EXPECT_EQ(thumb_->x(), 2);
  EXPECT_EQ(thumb_->property("radius").toDouble(), 4);
  EXPECT_EQ(color(track_), root_->property("hover_fill").value<QColor>());
  EXPECT_EQ(color(thumb_), root_->property("thumb_idle").value<QColor>());
  // On the thumb: lit.
  QTest::mouseMove(&shown_->view, on_thumb());
  EXPECT_EQ(color(thumb_), root_->property("thumb_hot").value<QColor>());
  // Away: thin and clear again.
  QTest::mouseMove(&shown_->view, QPoint(50, 50));
  EXPECT_TRUE(settles([&] { return thumb_->width() == 4; }));
  EXPECT_EQ(thumb_->x(), 6);
  EXPECT_EQ(thumb_->property("radius").toDouble(), 2);
  EXPECT_EQ(color(track_).alpha(), 0);
  EXPECT_EQ(color(thumb_), root_->property("thumb_idle").value<QColor>());
}

TEST_F(ScrollArea, DraggingTheThumbScrollsInProportion) {
  const QPoint start = on_thumb();
  QTest::mouseMove(&shown_->view, start);
  QTest::mousePress(&shown_->view, Qt::LeftButton, {}, start);
  QTest::mouseMove(&shown_->view, start + QPoint(0, 40));
  EXPECT_NEAR(scrolled(), 800 * 40 / (196 - kThumb), 0.01);
  // Lit while dragged, even off the bar; held at the end.
  QTest::mouseMove(&shown_->view, QPoint(20, 195));
  EXPECT_EQ(color(thumb_), root_->property("thumb_hot").value<QColor>());
  EXPECT_EQ(scrolled(), 800);
  QTest::mouseMove(&shown_->view, QPoint(20, 5));
  EXPECT_EQ(scrolled(), 0);
  QTest::mouseRelease(&shown_->view, Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_TRUE(settles([&] { return thumb_->width() == 4; }));  // released away from the bar
  EXPECT_EQ(color(thumb_), root_->property("thumb_idle").value<QColor>());
}

TEST_F(ScrollArea, TheTrackPagesAndTheWheelScrolls) {
  struct Case {
    const char* what;
    double from;
    int press_y;  // -1: a wheel notch down instead
    double to;
  };
  const Case cases[] = {
      {"below the thumb: a page down", 0, 150, 200},
      {"below the thumb near the end: held at the end", 700, 195, 800},
      {"above the thumb: a page up", 800, 10, 600},
      {"a wheel notch down: 60 px", 100, -1, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scroll_to(c.from);
    ASSERT_TRUE(settles([&] { return thumb_->y() == 2 + c.from / 800 * (196 - kThumb); }));
    if (c.press_y >= 0) {
      QTest::mouseClick(&shown_->view, Qt::LeftButton, {}, QPoint(194, c.press_y));
    } else {
      const QPointF at(194, 100);
      QWheelEvent wheel(at, shown_->view.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(&shown_->view, &wheel);
    }
    EXPECT_EQ(scrolled(), c.to);
  }
}

}  // namespace
}  // namespace orv::ui
