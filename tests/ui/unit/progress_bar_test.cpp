// The progress bar's percentage, as assistive technology reads it, the
// failure glyph of a task's card, and the copy-conflict dialog's backdrop.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "markup.h"
#include "patience.h"
#include "ui/shared_globals.h"
#include "ui/theme.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

TEST(ProgressBarText, PercentRoundedAndNothingWhileBusy) {
  auto engine = new_window_engine();
  ShownMarkup shown(*engine, QByteArray(kMarkupImports) +
                                 "Item { width: 200; height: 20\n"
                                 "  ProgressBar { objectName: \"bar\"; width: 200; label: \"Copying\" } }");
  ASSERT_TRUE(shown.shown);
  QQuickItem* page = shown.item.get();
  auto* bar = page->findChild<QQuickItem*>("bar");
  ASSERT_NE(bar, nullptr);
  QAccessible::setActive(true);
  struct Case {
    double progress;
    int state;
    const char* text;
  } cases[] = {
      {0.456, 0, "46%"}, {0.996, 0, "100%"}, {0.0, 0, "0%"}, {0.005, 0, "1%"}, {1.25, 0, "125%"},
      {0.5, 4, ""},      {0.456, 2, "46%"},
  };
  for (const Case& c : cases) {
    bar->setProperty("progress", c.progress);
    bar->setProperty("state", c.state);
    EXPECT_EQ(bar->property("value_text").toString().toStdString(), c.text) << c.progress;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ProgressBar);
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), c.text) << c.progress;
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), "Copying");
  }
}


// A failed task's card draws the red circled cross, 14 px square at the top of
// the title's line, in the error colour of the theme (recoloured when the
// theme changes); running and paused cards draw none.
TEST(ProgressStatusGlyph, AFailedTaskShowsTheCrossAt14PxInTheThemesRed) {
  auto engine = new_window_engine();
  Theme* theme = SharedGlobals::of(engine.get())->theme();
  theme->set_dark(false);
  ShownMarkup shown(*engine,
                    QByteArray(kMarkupImports) +
                        "Item { width: 260; height: 40\n"
                        "  ProgressStatus { objectName: \"status\"; width: 260; title: \"Copying\"; progress: 0.4 } }",
                    {260, 40});
  ASSERT_TRUE(shown.shown);
  QQuickItem* page = shown.item.get();
  auto* status = page->findChild<QQuickItem*>("status");
  auto* glyph = page->findChild<QQuickItem*>("progressFailureGlyph");
  auto* title = page->findChild<QQuickItem*>("progressTitle");
  ASSERT_TRUE(status && glyph && title);

  // The columns of the card's first 24 px rows that hold a pixel near `colour`
  // (first and last; -1 when none).
  auto columns_of = [&](const QColor& colour) {
    const QImage shot = shown.view.grabWindow();
    int left = -1, right = -1;
    for (int y = 0; y < 24 && y < shot.height(); ++y)
      for (int x = 0; x < 40 && x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
            std::abs(c.blue() - colour.blue()) < 40) {
          left = left < 0 ? x : std::min(left, x);
          right = std::max(right, x);
        }
      }
    return std::pair(left, right);
  };
  struct Case {
    int state;
    bool dark;
    bool shown;
  } cases[] = {{0, false, false}, {1, false, false}, {2, false, true}, {2, true, true}, {0, true, false}};
  for (const Case& c : cases) {
    theme->set_dark(c.dark);
    status->setProperty("state", c.state);
    const QColor red(c.dark ? "#ff99a4" : "#c42b1c");
    EXPECT_EQ(glyph->isVisible(), c.shown) << c.state;
    EXPECT_EQ(glyph->property("color").value<QColor>(), red) << c.dark;
    const auto [left, right] = columns_of(red);
    if (!c.shown) {
      EXPECT_EQ(right, -1) << c.state;
      EXPECT_EQ(title->x(), 8.0);
      continue;
    }
    EXPECT_EQ(QRectF(glyph->x(), glyph->y(), glyph->width(), glyph->height()), QRectF(8, 3, 14, 14));
    EXPECT_EQ(title->y(), glyph->y());
    EXPECT_EQ(title->x(), 8.0 + 14 + 4);
    // The circle is drawn inside the glyph's box and nearly fills it.
    EXPECT_GE(left, 8) << "dark " << c.dark;
    EXPECT_LT(right, 8 + 14) << "dark " << c.dark;
    EXPECT_GE(right - left + 1, 12) << "dark " << c.dark << ": " << left << " to " << right;
  }
}


// The copy-conflict dialog dims the window with the theme's scrim, and a theme
// switch while it is open changes the same layer at once.
TEST(ConflictDialogBackdrop, TheScrimFollowsTheThemeWhileOpen) {
  auto engine = new_window_engine();
  Theme* theme = SharedGlobals::of(engine.get())->theme();
  theme->set_dark(false);
  ShownMarkup shown(*engine,
                    QByteArray(kMarkupImports) +
                        "Item { width: 900; height: 600\n"
                        "  ConflictDialog { anchors.fill: parent } }",
                    {900, 600});
  ASSERT_TRUE(shown.shown);
  QQuickItem* page = shown.item.get();
  auto* backdrop = page->findChild<QQuickItem*>("dialogBackdrop");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->size(), QSizeF(900, 600));
  for (bool dark : {false, true, false}) {
    theme->set_dark(dark);
    const QColor fill = backdrop->property("color").value<QColor>();
    EXPECT_EQ(fill, theme->scrim()) << dark;
    EXPECT_EQ(fill.name(QColor::HexArgb), dark ? "#80000000" : "#30000000") << dark;
    // What is drawn changed with it: the view's white corner, far from the card, under the layer.
    const QColor corner = shown.view.grabWindow().pixelColor(2, 2);
    const int grey = int(std::lround(255 * (1 - fill.alphaF())));
    EXPECT_LE(std::abs(corner.red() - grey), 2) << dark << ": " << corner.name().toStdString();
    EXPECT_EQ(corner.red(), corner.blue()) << dark;
  }
}

}  // namespace
}  // namespace orv::ui
