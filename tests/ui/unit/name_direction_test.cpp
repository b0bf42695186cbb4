// A name written right to left starts at the start of its room, beside its
// icon, in the file views' cells and the other rows and cards that show a
// name, as a name written left to right does: a text left to itself puts it
// at the far end of its room.
#include <gtest/gtest.h>
#include <QQuickItem>
#include <QTest>
#include <memory>

#include "ink.h"
#include "markup.h"
#include "patience.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

// The start of a named item's box in the window, or of the whole window.
QQuickItem* named(QQuickItem* from, const QString& name) {
  if (from->objectName() == name) return from;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* found = named(child, name)) return found;
  return nullptr;
}

TEST(NameDirection, ANameStartsAtItsRoomsStartInEitherDirection) {
  struct Case {
    const char* what;
    const char* item;  // the markup of the item, %1 the name
    const char* text;  // the object name of the name's text; none: it begins at `name_x`
    int name_x;
  };
  const Case cases[] = {
      {"a List or Small icons cell",
       "SmallItemCell { width: 640; height: 80\n"
       "  row: Object.assign({}, FileList.empty_row, {name: \"%1\"}) }",
       nullptr, 32},
      {"a Tiles cell",
       "TileItemCell { width: 640; height: 80\n"
       "  row: Object.assign({}, FileList.empty_row, {name: \"%1\"}) }",
       nullptr, 68},
      {"a conflict's item card", "ConflictItemCard { width: 640; item: ({name: \"%1\", label: \"\", folder: \"\", size: \"\", date: \"\"}) }", "conflictName", 0},
      {"a file log row", "FileLogListRow { width: 640; height: 28; path: \"%1\" }", "logPath", 0},
  };
  const char* names[] = {"abc", "\u05D0\u05D1\u05D2", "\u0627\u0628\u062A"};
  std::unique_ptr<QQmlEngine> engine = new_window_engine();
  for (const Case& c : cases)
    for (const char* name : names) {
      SCOPED_TRACE(std::string(c.what) + " " + name);
      ShownMarkup shown(*engine,
                        kMarkupImports + QStringLiteral("Rectangle { width: 640; height: 300; color: \"white\"\n%1 }")
                                             .arg(QString::fromUtf8(c.item).arg(QString::fromUtf8(name)))
                                             .toUtf8(),
                        {640, 300}, QUrl(QStringLiteral("qrc:/name_direction.qml")));
      ASSERT_TRUE(shown.shown);
      QQuickItem* root = shown.item.get();
      QRectF box(c.name_x, 0, 640 - c.name_x, 80);  // the cells are 80 high
      if (c.text) {
        QQuickItem* text = named(root, QString::fromLatin1(c.text));
        ASSERT_TRUE(text);
        box = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        ASSERT_GT(box.width(), 150) << "a room much wider than the name";
      }
      const QImage shot = shown.view.grabWindow();
      const qreal dpr = shot.devicePixelRatio();
      // The name's ink: dark pixels on the light background.
      const auto [first, last] = ink_columns(shot, box);
      ASSERT_GE(first, 0) << "no name drawn";
      EXPECT_LT(first / dpr - box.left(), 6) << "the name starts where its room does";
      EXPECT_LT(last / dpr - box.left(), 60) << "and ends well before the room's end";
    }
}

}  // namespace
}  // namespace orv::ui
