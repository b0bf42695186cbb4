// A display pane that goes while it still makes the rows of a folder being
// read ahead: the rows made after it went end without a word from the markup.
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "patience.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

QStringList* heard = nullptr;

void hear(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (heard) heard->append(message);
}

QQuickItem* find(QQuickItem* from, const QString& name) {
  if (from->objectName() == name) return from;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* found = find(child, name)) return found;
  return nullptr;
}

TEST(DisplayPaneGoes, RowsMadeAheadAfterThePaneWentEndQuietly) {
  auto engine = new_window_engine();
  MainWindow* window = SharedGlobals::of(engine.get())->main_window();
  window->set_tree_shown(false);
  window->set_favorites_bar_shown(false);
  auto* displays = new ObjectListModel<DisplayRow>(window);
  displays->resize(2);
  for (int i = 0; i < 2; ++i) {
    displays->at(i)->set_display(i);
    displays->at(i)->set_view_mode(0);
  }
  window->set_displays_model(displays);

  QStringList messages;
  heard = &messages;
  const QtMessageHandler before = qInstallMessageHandler(hear);
  {
    QQuickView view(engine.get(), nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(component_url("window/MainWindow.qml"));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.resize(1200, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kPatienceMs));
    QQuickItem* second = find(view.rootObject(), QStringLiteral("display1"));
    ASSERT_TRUE(second);
    // Both displays await a folder's rows and start making rows for them.
    for (int i = 0; i < 2; ++i) displays->at(i)->rows_model()->set_awaiting(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->property("spare_making").toInt() > 0; }, kPatienceMs));
    // The second display goes while its rows are made; the first's go on.
    displays->resize(1);
    QQuickItem* first = find(view.rootObject(), QStringLiteral("display0"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return first->property("spare_making").toInt() == 0 && !first->property("spare_rows").toList().isEmpty(); },
        kPatienceMs));
    QTest::qWait(50);
  }
  qInstallMessageHandler(before);
  heard = nullptr;
  EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

}  // namespace
}  // namespace orv::ui
