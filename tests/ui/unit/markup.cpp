/*
 * Builds an object from QML text, fails the running test with the component's errors when nothing
 * comes of it, and can put an item so made into a window, waiting until that window is exposed.
 */
#include "markup.h"

#include <gtest/gtest.h>
#include <QQmlComponent>
#include <QTest>

#include "patience.h"

namespace orv::ui {

std::unique_ptr<QObject> make_markup(QQmlEngine& engine, const QByteArray& qml, const QUrl& url, QQmlContext* context) {
  QQmlComponent component(&engine);
  component.setData(qml, url);
  std::unique_ptr<QObject> made(component.create(context));
  EXPECT_TRUE(made) << component.errorString().toStdString();
  return made;
}

ShownMarkup::ShownMarkup(QQmlEngine& engine, const QByteArray& qml, QSize size, const QUrl& url)
    : view(&engine, nullptr) {
  std::unique_ptr<QObject> made = make_markup(engine, qml, url);
  item.reset(qobject_cast<QQuickItem*>(made.get()));
  if (!item) return;
  // `item` owns the object from here; without the release both pointers would delete it.
  made.release();
  if (size.isValid()) view.resize(size);
  item->setParentItem(view.contentItem());
  view.show();
  shown = QTest::qWaitForWindowExposed(&view, kPatienceMs);
  EXPECT_TRUE(shown) << "the window never showed";
}

}  // namespace orv::ui
