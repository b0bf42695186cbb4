// The progress bar's percentage, as assistive technology reads it.
#include <QAccessible>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

#include "patience.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

TEST(ProgressBarText, PercentRoundedAndNothingWhileBusy) {
  auto engine = new_window_engine();
  QQuickView view(engine.get(), nullptr);
  QQmlComponent component(engine.get());
  component.setData("import QtQuick\nimport Orvanel.Ui\nItem { width: 200; height: 20\n"
                    "  ProgressBar { objectName: \"bar\"; width: 200; label: \"Copying\" } }",
                    QUrl());
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString();
  auto* page = qobject_cast<QQuickItem*>(root.get());
  page->setParentItem(view.contentItem());
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kPatienceMs));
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

}  // namespace
}  // namespace orv::ui
