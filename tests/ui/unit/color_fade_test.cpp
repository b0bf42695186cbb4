// A row's colour fade beside the toolkit's own Behavior with a ColorAnimation
// of the same curve: the same colours at once and at the end of each change,
// and in between a fade that goes on from the colour shown, never back.
#include "ui/color_fade.h"
#include <gtest/gtest.h>
#include <QColor>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>
#include <algorithm>
#include <memory>
#include "markup.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

constexpr const char* kSideBySide = R"(import QtQuick
import Orvanel.Ui
Item {
    id: root
    property color want: "transparent"
    property bool jump: false
    property int duration: 120
    Rectangle {
        objectName: "ours"
        ColorFade on color { to: root.want; duration: root.duration; jump: root.jump }
    }
    Rectangle {
        objectName: "theirs"
        color: root.want
        Behavior on color {
            enabled: !root.jump
            ColorAnimation { duration: root.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: [0, 0, 0, 1, 1, 1] }
        }
    }
}
)";

// One change of the case: the settings, then how long the two are watched.
struct FadeStep {
  const char* want;
  bool jump;
  int duration;
  int watch_ms;
};

struct FadeCase {
  const char* name;
  std::vector<FadeStep> steps;
};

bool near(const QColor& a, const QColor& b, int by = 1) {
  return std::abs(a.red() - b.red()) <= by && std::abs(a.green() - b.green()) <= by &&
         std::abs(a.blue() - b.blue()) <= by && std::abs(a.alpha() - b.alpha()) <= by;
}

std::string text(const QColor& c) { return c.name(QColor::HexArgb).toStdString(); }

// How far a colour lies from another, the largest channel's difference.
int distance(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()),
                   std::abs(a.alpha() - b.alpha())});
}

TEST(ColorFade, FadesAsTheToolkitsBehaviorDoes) {
  const std::vector<FadeCase> cases = {
      {"a hover fades in and out", {{"#803060c0", false, 120, 300}, {"transparent", false, 120, 300}}},
      {"a new colour in the middle of a fade fades on from the colour shown",
       {{"#ff3060c0", false, 200, 40}, {"#ffc03030", false, 200, 40}, {"#ff30c060", false, 200, 400}}},
      {"a jump takes the colour at once, also in the middle of a fade",
       {{"#ff3060c0", false, 200, 40}, {"#ffc03030", true, 200, 40}, {"#ff30c060", true, 200, 40}}},
      {"without motion the colour changes at once", {{"#ff3060c0", false, 0, 40}, {"#ffc03030", false, 0, 40}}},
  };
  auto engine = new_window_engine();
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = make_markup(*engine, kSideBySide, QUrl("file:///fade.qml"));
    ASSERT_TRUE(root);
    auto* ours = root->findChild<QQuickItem*>("ours");
    auto* theirs = root->findChild<QQuickItem*>("theirs");
    ASSERT_TRUE(ours && theirs);
    auto* fade = ours->findChild<ColorFade*>();
    ASSERT_TRUE(fade);
    auto colour = [](QQuickItem* item) { return item->property("color").value<QColor>(); };
    // The first colour is shown at once, as the toolkit shows it.
    EXPECT_EQ(colour(ours), QColor(Qt::transparent));
    EXPECT_EQ(colour(theirs), QColor(Qt::transparent));
    for (const FadeStep& step : c.steps) {
      const QColor before = colour(ours), wanted(QString::fromLatin1(step.want));
      root->setProperty("jump", step.jump);
      root->setProperty("duration", step.duration);
      root->setProperty("want", wanted);
      const bool at_once = step.jump || step.duration == 0;
      // Taken at once where the toolkit takes it at once; else still the colour shown.
      EXPECT_EQ(at_once, near(colour(theirs), wanted)) << text(colour(theirs));
      EXPECT_TRUE(at_once ? near(colour(ours), wanted) : near(colour(ours), before)) << text(colour(ours));
      // On its way the colour only comes nearer, and sits in between a while.
      int last = distance(colour(ours), wanted), in_between = 0;
      QElapsedTimer watch;
      watch.start();
      while (watch.elapsed() < step.watch_ms) {
        QTest::qWait(4);
        const int now = distance(colour(ours), wanted);
        EXPECT_LE(now, last + 1) << "after " << watch.elapsed() << " ms: " << text(colour(ours));
        last = now;
        if (now > 1 && distance(colour(ours), before) > 1) ++in_between;
      }
      EXPECT_EQ(in_between > 0, !at_once && wanted != before) << in_between;
    }
    // Both end where they were sent, and the fade lets its animation go.
    QTest::qWait(10);
    const QColor end(QString::fromLatin1(c.steps.back().want));
    EXPECT_TRUE(near(colour(ours), end)) << text(colour(ours));
    EXPECT_TRUE(near(colour(theirs), end)) << text(colour(theirs));
    EXPECT_FALSE(fade->running());
    EXPECT_TRUE(fade->findChildren<QVariantAnimation*>().isEmpty());
  }
}

}  // namespace
}  // namespace orv::ui
