// The icon views' item bodies keep their parts in place as the picture's size,
// the item's size and the view change after they are made: the picture
// centred above the name, the glyph at three quarters of the square, the plate
// and the crop of Thumbnails only there.
#include <gtest/gtest.h>
#include <QQuickItem>
#include <memory>
#include <string>
#include <vector>

#include "markup.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

// The direct children of `item` of a Qt Quick class, in their order.
std::vector<QQuickItem*> children_of(QQuickItem* item, const char* class_name) {
  // Goes by the visual children, not the QObject ones. inherits also accepts derived classes, so
  // "QQuickItem" matches every child.
  std::vector<QQuickItem*> found;
  for (QQuickItem* child : item->childItems())
    if (child->inherits(class_name)) found.push_back(child);
  return found;
}

// In the parent's coordinates, so boxes of siblings can be compared directly.
QRectF box(const QQuickItem* item) { return {item->x(), item->y(), item->width(), item->height()}; }

TEST(ItemCells, ThePictureFollowsItsSizeFillAndPlate) {
  std::unique_ptr<QQmlEngine> engine = new_window_engine();
  std::unique_ptr<QObject> made = make_markup(*engine, QByteArray(kMarkupImports) + "LargeItemIcon { size: 48 }");
  auto* icon = qobject_cast<QQuickItem*>(made.get());
  ASSERT_TRUE(icon);
  struct Step {
    const char* what;
    double size;
    bool fill;
    bool plate;
  };
  // The steps run on one item, each from the state the last one left, so growing and shrinking,
  // and turning fill and plate on and off again, are all covered.
  const Step steps[] = {
      {"as made", 48, false, false},
      {"a larger square, cropped on a plate", 128, true, true},
      {"smaller again, fitted, no plate", 64, false, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    icon->setProperty("size", s.size);
    icon->setProperty("fill", s.fill);
    icon->setProperty("plate", s.plate);
    EXPECT_EQ(box(icon).size(), QSizeF(s.size, s.size));
    const auto plates = children_of(icon, "QQuickRectangle");
    const auto images = children_of(icon, "QQuickImage");
    const auto loaders = children_of(icon, "QQuickLoader");
    // Exactly one of each, which makes index 0 below the part that is meant.
    ASSERT_EQ(plates.size(), 1u);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_EQ(box(plates[0]), QRectF(0, 0, s.size, s.size));
    EXPECT_EQ(plates[0]->isVisible(), s.plate);
    EXPECT_EQ(box(images[0]), QRectF(0, 0, s.size, s.size));
    // The picture is decoded at the square's size, so sourceSize has to follow as well, not just
    // the item's box.
    EXPECT_EQ(images[0]->property("sourceSize").toSize(), QSize(int(s.size), int(s.size)));
    // Image.PreserveAspectFit is 1, PreserveAspectCrop 2.
    EXPECT_EQ(images[0]->property("fillMode").toInt(), s.fill ? 2 : 1);
    // A cropped picture is painted beyond its item's edges unless clipped; a fitted one stays
    // inside and needs no clip.
    EXPECT_EQ(images[0]->clip(), s.fill);
    // No picture loaded: the glyph stands in, at three quarters of the square.
    EXPECT_EQ(box(loaders[0]), QRectF(s.size / 8, s.size / 8, s.size * 3 / 4, s.size * 3 / 4));
    ASSERT_TRUE(loaders[0]->property("item").value<QQuickItem*>());
  }
}

TEST(ItemCells, ALargeItemPlacesItsPictureNameAndEditorAsItChanges) {
  std::unique_ptr<QQmlEngine> engine = new_window_engine();
  // Object.assign copies the empty row into a new object, so the shared one stays as it is and
  // every role but the name keeps its empty value.
  std::unique_ptr<QObject> made = make_markup(
      *engine, QByteArray(kMarkupImports) +
                   "LargeItemCell { width: 108; height: 112; view_mode: 3\n"
                   "  row: Object.assign({}, FileList.empty_row, {name: \"a name\"}) }");
  auto* cell = qobject_cast<QQuickItem*>(made.get());
  ASSERT_TRUE(cell);
  struct Step {
    const char* what;
    int view_mode;
    double thumb_size, width, height;
    bool editing;
    double picture;  // the square's side
  };
  // Mode 3 shows a 64 px picture whatever thumb_size says, as the last step with 160 checks; mode
  // 5 takes thumb_size itself.
  const Step steps[] = {
      {"Large icons as made", 3, 128, 108, 112, false, 64},
      {"Thumbnails", 5, 128, 176, 196, false, 128},
      {"a smaller thumbnail in a narrower item", 5, 96, 120, 150, false, 96},
      {"the picture wider than the column", 5, 160, 120, 200, false, 160},
      {"renamed in Large icons", 3, 160, 108, 112, true, 64},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    cell->setProperty("view_mode", s.view_mode);
    cell->setProperty("thumb_size", s.thumb_size);
    cell->setWidth(s.width);
    cell->setHeight(s.height);
    cell->setProperty("editing", s.editing);
    // 4 px are left free at each side.
    const double column = s.width - 8;
    const auto icons = children_of(cell, "QQuickItem");
    QQuickItem* icon = nullptr;
    // The class name of a type defined in QML carries a generated suffix, so only its beginning is
    // compared.
    for (QQuickItem* i : icons)
      if (std::string(i->metaObject()->className()).rfind("LargeItemIcon", 0) == 0) icon = i;
    ASSERT_TRUE(icon);
    // Centred in the column: at width 176 the column is 168, and a 128 px picture starts at 4 + 40
    // / 2 = 24. A picture of 160 in a column of 112 stays at 4 and runs over at the right.
    EXPECT_EQ(box(icon), QRectF(4 + std::max(0.0, column - s.picture) / 2, 4, s.picture, s.picture));
    const auto texts = children_of(cell, "QQuickText");
    ASSERT_EQ(texts.size(), 1u);
    // The name gets what is left below the picture: at height 112 with a picture of 64 it starts
    // at 72 and is 36 high, which leaves 4 px free below.
    EXPECT_EQ(box(texts[0]), QRectF(4, s.picture + 8, column, std::max(0.0, s.height - s.picture - 12)));
    EXPECT_EQ(texts[0]->isVisible(), !s.editing);
    const auto loaders = children_of(cell, "QQuickLoader");
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_EQ(loaders[0]->y(), s.picture + 8);
    // The editor is never narrower than 96 px; at width 108 the column of 100 decides.
    EXPECT_EQ(loaders[0]->width(), std::max(96.0, column));
    // The editor exists only during a rename, so the other cells don't carry one.
    EXPECT_EQ(loaders[0]->property("item").value<QQuickItem*>() != nullptr, s.editing);
    EXPECT_EQ(icon->property("plate").toBool(), s.view_mode == 5);
  }
}

}  // namespace
}  // namespace orv::ui
