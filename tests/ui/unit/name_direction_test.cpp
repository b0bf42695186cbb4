// A name written right to left starts beside its icon in the file views'
// cells, as a name written left to right does: a text left to itself puts
// it at the far end of its room, away from its icon.
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "patience.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

TEST(NameDirection, AFileViewsNameStartsBesideItsIconInEitherDirection) {
  struct Cell {
    const char* type;
    int name_x;  // where the cell's name begins
  };
  const Cell cells[] = {{"SmallItemCell", 32}, {"TileItemCell", 68}};
  const char* names[] = {"abc", "\u05D0\u05D1\u05D2", "\u0627\u0628\u062A"};
  std::unique_ptr<QQmlEngine> engine = new_window_engine();
  for (const Cell& cell : cells)
    for (const char* name : names) {
      SCOPED_TRACE(std::string(cell.type) + " " + name);
      QQmlComponent component(engine.get());
      component.setData(QStringLiteral("import QtQuick\nimport Orvanel.Ui\n"
                                       "Rectangle { width: 420; height: 80; color: \"white\"\n"
                                       "  %1 { frame_width: 420; frame_height: 80; row_width: 420\n"
                                       "       row: Object.assign({}, FileList.empty_row, {name: \"%2\"}) } }")
                            .arg(QLatin1String(cell.type), QString::fromUtf8(name))
                            .toUtf8(),
                        QUrl(QStringLiteral("qrc:/name_direction.qml")));
      std::unique_ptr<QObject> made(component.create());
      ASSERT_TRUE(made) << component.errorString().toStdString();
      QQuickWindow window;
      window.resize(420, 80);
      qobject_cast<QQuickItem*>(made.get())->setParentItem(window.contentItem());
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kPatienceMs));
      const QImage shot = window.grabWindow();
      const qreal dpr = shot.devicePixelRatio();
      // The first and last columns of the name's ink from where the name begins.
      int first = -1, last = -1;
      for (int x = int(cell.name_x * dpr); x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
          if (qGray(shot.pixel(x, y)) < 128) {
            if (first < 0) first = x;
            last = x;
            break;
          }
      ASSERT_GE(first, 0) << "no name drawn";
      EXPECT_LT(first / dpr - cell.name_x, 6) << "the name starts where its room does";
      EXPECT_LT(last / dpr - cell.name_x, 60) << "and ends well before the room's end";
    }
}

}  // namespace
}  // namespace orv::ui
