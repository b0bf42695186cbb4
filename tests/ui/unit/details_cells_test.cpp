// The column cells of a Details row, made by a real engine over a real rows
// model and columns model: where they stand, what they draw, and what
// assistive technology reads of them.
#include <QAccessible>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include "ui/accessible_item.h"
#include "ui/details_cells.h"
#include "ui/display_models.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/test_hooks.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

ListRow file_row(const char* name, const char* modified, const char* size) {
  ListRow row;
  row.name = QString::fromUtf8(name);
  row.modified = QString::fromUtf8(modified);
  row.type = QStringLiteral("Text Document");
  row.size = QString::fromUtf8(size);
  row.location = QStringLiteral("C:\\Users\\me\\Documents");
  row.p3 = QStringLiteral("640 x 480");
  return row;
}

HeaderColumn column(int key, double width, bool right = false, int slot = 0) {
  HeaderColumn c;
  c.order_key = key;
  c.width = width;
  c.right_aligned = right;
  c.property_slot = slot;
  return c;
}

// What a cell shows and where.
struct Shown {
  QString text;
  double x, width;
  int alignment, elide;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* out) {
  *out << "{" << s.text.toStdString() << ", x " << s.x << ", w " << s.width << ", align " << s.alignment
       << ", elide " << s.elide << "}";
}

class DetailsCellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install_accessible_items();
    engine = new_window_engine();
    rows.set_rows({file_row("a.txt", "1/2/2026 3:04 PM", "1 KB"), file_row("b.txt", "5/6/2026 7:08 AM", "2 KB")});
    columns.set_rows({column(0, 340), column(1, 160), column(3, 160), column(4, 84, true)});
    // Inside a list item, as in a row: the cells are texts of that element.
    QQmlComponent component(engine.get());
    component.setData("import QtQuick\nimport Orvanel.Ui\n"
                      "Item { Accessible.role: Accessible.ListItem; Accessible.name: \"a.txt\"\n"
                      "  Rectangle { objectName: \"mark\"; Accessible.role: Accessible.Graphic }\n"
                      "  DetailsCells { height: 28 } }",
                      QUrl("file:///cells.qml"));
    row.reset(qobject_cast<QQuickItem*>(component.beginCreate(engine->rootContext())));
    ASSERT_TRUE(row) << component.errorString().toStdString();
    cells = qobject_cast<DetailsCells*>(row->childItems().at(1));
    ASSERT_TRUE(cells);
    cells->set_rows(&rows);
    cells->set_columns(&columns);
    cells->set_row_index(0);
    component.completeCreate();
  }

  std::vector<Shown> shown() const {
    std::vector<Shown> out;
    for (const DetailsCells::Cell& cell : cells->cells())
      out.push_back({cell.text, cell.x, cell.width, int(cell.alignment), int(cell.elide)});
    return out;
  }

  // The (role, name) of the row element's children.
  std::vector<std::pair<QAccessible::Role, QString>> read() const {
    std::vector<std::pair<QAccessible::Role, QString>> out;
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row.get());
    EXPECT_TRUE(element);
    if (!element) return out;
    for (int i = 0; i < element->childCount(); ++i) {
      QAccessibleInterface* child = element->child(i);
      EXPECT_TRUE(child && child->isValid());
      if (!child) continue;
      out.emplace_back(child->role(), child->text(QAccessible::Name));
      EXPECT_EQ(element->indexOfChild(child), i);
      EXPECT_EQ(child->parent(), element);
    }
    return out;
  }

  // The cells drawn on white: the columns of pixels with ink in them.
  // What the cells draw on the background.
  QImage drawn(QColor background) const {
    QImage picture(int(cells->implicitWidth()), 28, QImage::Format_ARGB32_Premultiplied);
    picture.fill(background);
    QPainter painter(&picture);
    cells->paint(&painter);
    painter.end();
    return picture;
  }
  // The colour of the strongest pixel drawn between x and x + width.
  QRgb strongest_colour(double x, double width) const {
    const QImage picture = drawn(Qt::transparent);
    QRgb strongest = 0;
    for (int i = int(x); i < int(x + width) && i < picture.width(); ++i)
      for (int y = 0; y < picture.height(); ++y)
        if (qAlpha(picture.pixel(i, y)) > qAlpha(strongest)) strongest = picture.pixel(i, y);
    return strongest;
  }
  std::vector<bool> ink() const {
    const QImage picture = drawn(Qt::white);
    std::vector<bool> out(size_t(picture.width()), false);
    for (int x = 0; x < picture.width(); ++x)
      for (int y = 0; y < picture.height(); ++y)
        if (picture.pixel(x, y) != qRgb(255, 255, 255)) out[size_t(x)] = true;
    return out;
  }
  // Where ink starts and ends between x and x + width (-1, -1 without any).
  static std::pair<int, int> inked(const std::vector<bool>& ink, double x, double width) {
    int first = -1, last = -1;
    for (int i = int(x); i < int(x + width) && i < int(ink.size()); ++i)
      if (ink[size_t(i)]) {
        if (first < 0) first = i;
        last = i;
      }
    return {first, last};
  }

  std::unique_ptr<QQmlEngine> engine;
  ListRowModel rows;
  RecordListModel<HeaderColumn> columns;
  std::unique_ptr<QQuickItem> row;
  DetailsCells* cells = nullptr;
};

constexpr int kLeft = Qt::AlignLeft, kRight = Qt::AlignRight, kEnd = Qt::ElideRight, kMiddle = Qt::ElideMiddle;

TEST_F(DetailsCellsTest, ACellPerColumnButNameInTheColumnsOrderAndWidths) {
  // The Name column's place is 4 px narrower; the cells after it follow on.
  EXPECT_EQ(cells->name_x(), 0);
  EXPECT_EQ(cells->name_width(), 336);
  EXPECT_EQ(shown(), (std::vector<Shown>{{"1/2/2026 3:04 PM", 336, 160, kLeft, kEnd},
                                         {"Text Document", 496, 160, kLeft, kEnd},
                                         {"1 KB", 656, 84, kRight, kEnd}}));
  // Location keeps its middle out; a property column shows its slot, one past the slots nothing.
  columns.set_rows({column(1, 100), column(0, 200), column(7, 150), column(103, 90, false, 3),
                    column(116, 50, false, 16)});
  EXPECT_EQ(cells->name_x(), 100);
  EXPECT_EQ(cells->name_width(), 196);
  EXPECT_EQ(shown(), (std::vector<Shown>{{"1/2/2026 3:04 PM", 0, 100, kLeft, kEnd},
                                         {"C:\\Users\\me\\Documents", 296, 150, kLeft, kMiddle},
                                         {"640 x 480", 446, 90, kLeft, kEnd},
                                         {"", 536, 50, kLeft, kEnd}}));
}

TEST_F(DetailsCellsTest, ColumnsResizedOrMovedLayTheCellsOutAgain) {
  // A resize moves the cells after the column.
  columns.set_row(0, column(0, 300));
  EXPECT_EQ(cells->name_width(), 296);
  EXPECT_EQ(cells->implicitWidth(), 700);
  EXPECT_EQ(shown().at(2), (Shown{"1 KB", 616, 84, kRight, kEnd}));
  // Moved columns stand in the new order, the Name place with them.
  columns.update_rows({column(4, 84, true), column(0, 300), column(3, 160), column(1, 160)},
                      [](const HeaderColumn& a, const HeaderColumn& b) { return a.order_key == b.order_key; });
  EXPECT_EQ(cells->name_x(), 84);
  EXPECT_EQ(shown(), (std::vector<Shown>{{"1 KB", 0, 84, kRight, kEnd},
                                         {"Text Document", 380, 160, kLeft, kEnd},
                                         {"1/2/2026 3:04 PM", 540, 160, kLeft, kEnd}}));
  columns.set_rows({column(0, 300)});
  EXPECT_TRUE(shown().empty());
}

TEST_F(DetailsCellsTest, TextsFollowTheRowItShowsAndItsChanges) {
  cells->set_row_index(1);
  EXPECT_EQ(shown().at(0).text, "5/6/2026 7:08 AM");
  // A change of this row shows; of another row, or of the selection, changes nothing.
  rows.set_row(1, file_row("b.txt", "9/9/2026 9:09 AM", "3 KB"));
  EXPECT_EQ(shown().at(2).text, "3 KB");
  rows.set_row(0, file_row("a.txt", "1/1/2020 1:01 AM", "9 KB"));
  rows.set_selected(1, true);
  EXPECT_EQ(shown().at(0).text, "9/9/2026 9:09 AM");
  // New rows in the model: the texts of the row now at the index.
  rows.set_rows({file_row("c.txt", "2/2/2022 2:02 PM", "4 KB"), file_row("d.txt", "3/3/2023 3:03 PM", "5 KB")});
  EXPECT_EQ(shown().at(0).text, "3/3/2023 3:03 PM");
  // A row that went away, or none, reads no value.
  rows.set_rows({file_row("c.txt", "2/2/2022 2:02 PM", "4 KB")});
  EXPECT_EQ(shown().at(2).text, "");
  cells->set_row_index(-1);
  EXPECT_EQ(shown().at(1).text, "");
  cells->set_row_index(0);
  EXPECT_EQ(shown().at(1).text, "Text Document");
  cells->set_rows(nullptr);
  EXPECT_EQ(shown().at(1).text, "");
}

// The marks the rest of a row shows (cut, depth, folder, cloud, label,
// picture) and its name follow the row it shows, a change of that row, and a
// picture that arrives later on its own (a change of the picture's role alone).
TEST_F(DetailsCellsTest, MarksAndNameFollowTheRowAndAPictureThatComesLater) {
  auto marks = [&] {
    return std::tuple{cells->name(), cells->cut(), cells->depth(), cells->is_folder(), cells->cloud(),
                      cells->labelled(), cells->icon()};
  };
  using Marks = decltype(marks());
  EXPECT_EQ(marks(), (Marks{"a.txt", false, 0, false, 0, false, ""}));
  ListRow marked = file_row("b.txt", "5/6/2026 7:08 AM", "2 KB");
  marked.cut = true;
  marked.depth = 2;
  marked.is_folder = true;
  marked.cloud = 3;
  marked.label_colour = 0xFFD9A53Fu;
  rows.set_row(1, marked);
  // Another row's change leaves this row's marks.
  EXPECT_EQ(marks(), (Marks{"a.txt", false, 0, false, 0, false, ""}));
  int told = 0;
  QObject::connect(cells, &DetailsCells::marksChanged, [&] { ++told; });
  cells->set_row_index(1);
  EXPECT_EQ(marks(), (Marks{"b.txt", true, 2, true, 3, true, ""}));
  EXPECT_EQ(told, 1);
  TextListModel images({QString(), QString()});
  rows.set_images(&images);
  images.set_row(1, QStringLiteral("image://icons/folder"));
  EXPECT_EQ(cells->icon(), "image://icons/folder");
  EXPECT_EQ(told, 2);
  // The selection changes no mark.
  rows.set_selected(1, true);
  EXPECT_EQ(told, 2);
  marked.cut = false;
  rows.set_row(1, marked);
  EXPECT_FALSE(cells->cut());
  cells->set_row_index(-1);
  EXPECT_EQ(marks(), (Marks{"", false, 0, false, 0, false, ""}));
}

// With the theme's look the cells take the window's text font and colours,
// and follow a change of theme (dark) and of the text size.
TEST_F(DetailsCellsTest, TheThemesLookIsTakenAndFollowed) {
  Theme* theme = SharedGlobals::of(engine.get())->theme();
  ASSERT_TRUE(theme);
  cells->set_theme_look(true);
  auto look = [&] { return std::tuple{cells->font_size(), cells->font_family(), cells->color(), cells->name_color()}; };
  auto theme_look = [&] {
    return std::tuple{theme->scaled_14(), theme->text_font(), theme->text_secondary(), theme->text()};
  };
  EXPECT_EQ(look(), theme_look());
  const QColor light_text = theme->text();
  theme->set_dark(!theme->dark());
  ASSERT_NE(theme->text(), light_text);
  EXPECT_EQ(look(), theme_look());
  theme->set_scale(theme->scale() * 1.25);
  EXPECT_EQ(cells->font_size(), theme->scaled_14());
  // Without it, looks set stay as set.
  cells->set_theme_look(false);
  cells->set_color(Qt::red);
  theme->set_dark(!theme->dark());
  EXPECT_EQ(cells->color(), QColor(Qt::red));
}

TEST_F(DetailsCellsTest, CellsAreTextsOfTheRowForAssistiveTechnologyInTheirPlace) {
  const auto text = QAccessible::StaticText;
  // The name first, then the cells in the columns' order.
  EXPECT_EQ(read(), (std::vector<std::pair<QAccessible::Role, QString>>{{QAccessible::Graphic, ""},
                                                                         {text, "a.txt"},
                                                                         {text, "1/2/2026 3:04 PM"},
                                                                         {text, "Text Document"},
                                                                         {text, "1 KB"}}));
  // Another row shown, and fewer columns: the elements follow.
  cells->set_row_index(1);
  columns.set_rows({column(4, 84, true), column(0, 300)});
  EXPECT_EQ(read(), (std::vector<std::pair<QAccessible::Role, QString>>{
                        {QAccessible::Graphic, ""}, {text, "b.txt"}, {text, "2 KB"}}));
  // Without a Name column there is no name; a new element for a new cell; none when the cells go.
  columns.set_rows({column(3, 160), column(4, 84, true)});
  EXPECT_EQ(read(), (std::vector<std::pair<QAccessible::Role, QString>>{
                        {QAccessible::Graphic, ""}, {text, "Text Document"}, {text, "2 KB"}}));
  columns.set_rows({column(0, 340), column(3, 160), column(4, 84, true)});
  EXPECT_EQ(read(), (std::vector<std::pair<QAccessible::Role, QString>>{
                        {QAccessible::Graphic, ""}, {text, "b.txt"}, {text, "Text Document"}, {text, "2 KB"}}));
  QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row.get());
  QAccessibleInterface* size = element->child(3);
  ASSERT_TRUE(size);
  // Not in a shown window: nothing of the cell is on screen.
  EXPECT_TRUE(size->state().invisible);
  EXPECT_TRUE(size->rect().isEmpty());
  cells->setVisible(false);
  EXPECT_TRUE(size->state().invisible);
  delete cells;
  EXPECT_EQ(element->childCount(), 1);
}

TEST_F(DetailsCellsTest, TextsAreDrawnInTheirCellsInTheRowsLooks) {
  cells->set_font_size(15.6);
  cells->set_font_family(QStringLiteral("DejaVu Serif"));
  cells->set_color(QColor(0x12, 0x34, 0x56));
  // Rounded to whole pixels as a Text's font.pixelSize rounds it.
  EXPECT_EQ(cells->font().pixelSize(), 16);
  EXPECT_EQ(cells->font().family(), "DejaVu Serif");
  const std::vector<bool> drawn = ink();
  // Nothing in the Name column's place, where the name has no room given; each
  // text 8 px inside its cell, the size at the cell's end.
  EXPECT_EQ(inked(drawn, 0, 336).first, -1);
  const auto date = inked(drawn, 336, 160), size = inked(drawn, 656, 84);
  EXPECT_GE(date.first, 336 + 8);
  EXPECT_LE(date.first, 336 + 10);
  EXPECT_LE(size.second, 656 + 84 - 8);
  EXPECT_GE(size.second, 656 + 84 - 11);
  EXPECT_GT(size.second - size.first, 10);
  // In the row's colour, fully drawn somewhere.
  const QRgb colour = strongest_colour(336, 160);
  EXPECT_EQ(qAlpha(colour), 255);
  EXPECT_EQ(QColor(colour).rgb(), QColor(0x12, 0x34, 0x56).rgb());
}

TEST_F(DetailsCellsTest, ATextTooLongIsShortenedInsideItsCellAndToldAsCut) {
  ListRow row_of = file_row("a.txt", "1/2/2026 3:04 PM", "1 KB");
  row_of.location = QStringLiteral("C:\\A folder with a long name\\and another long one\\and a third that never ends");
  rows.set_row(0, row_of);
  columns.set_rows({column(0, 200), column(7, 120), column(4, 84, true)});
  const DetailsCells::Cell& location = cells->cells().at(0);
  ASSERT_EQ(location.text, row_of.location);
  EXPECT_TRUE(cells->shortened(location));
  EXPECT_GT(cells->text_width(location.text), 120);
  EXPECT_FALSE(cells->shortened(cells->cells().at(1)));
  // Drawn within the cell (its padding kept), and the size cell still its own.
  const std::vector<bool> drawn = ink();
  const auto inside = inked(drawn, 196, 120);
  EXPECT_GE(inside.first, 196 + 8);
  EXPECT_LE(inside.second, 196 + 120 - 8);
  EXPECT_GT(inside.second - inside.first, 60);
  // Assistive technology reads the whole text.
  QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row.get());
  EXPECT_EQ(element->child(2)->text(QAccessible::Name), row_of.location);
}

TEST_F(DetailsCellsTest, TheNameIsDrawnAfterTheIconInTheRoomItHasInTheItemsLooks) {
  cells->set_color(QColor(0x80, 0x80, 0x80));
  cells->set_name_color(QColor(0x10, 0x10, 0x10));
  cells->set_name_start(48);
  cells->set_name_room(200);
  // The colour of the name's strongest pixel.
  const auto name_colour = [&] { return QColor(strongest_colour(0, 336)).rgb(); };
  const auto name_ink = [&] { return inked(ink(), 0, 336); };
  // After the start, within its room; the room it takes is its own width.
  const auto drawn = name_ink();
  EXPECT_GE(drawn.first, 48);
  EXPECT_LE(drawn.first, 50);
  const double plain = cells->name_drawn_width();
  EXPECT_GT(plain, 20);
  EXPECT_LT(plain, 200);
  // (the last letter's ink ends a little before its advance)
  EXPECT_LE(drawn.second, 48 + plain + 1);
  EXPECT_GE(drawn.second, 48 + plain - 4);
  EXPECT_FALSE(name_shortened(*cells));
  EXPECT_EQ(name_colour(), QColor(0x10, 0x10, 0x10).rgb());
  // A hidden item's name in the cells' colour; a label's bold name wider.
  ListRow marked = file_row("a.txt", "1/2/2026 3:04 PM", "1 KB");
  marked.hidden = true;
  marked.label_bold = true;
  rows.set_row(0, marked);
  EXPECT_EQ(name_colour(), QColor(0x80, 0x80, 0x80).rgb());
  EXPECT_EQ(cells->name_font().weight(), QFont::DemiBold);
  EXPECT_GT(cells->name_drawn_width(), plain);
  // Too long for its room: shortened inside it, and told as cut; its whole text read.
  marked.name = QStringLiteral("a name far too long for the little room it is given here.txt");
  rows.set_row(0, marked);
  cells->set_name_room(120);
  EXPECT_TRUE(name_shortened(*cells));
  EXPECT_EQ(cells->name_drawn_width(), 120);
  EXPECT_LE(name_ink().second, 48 + 120);
  QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row.get());
  EXPECT_EQ(element->child(1)->text(QAccessible::Name), marked.name);
  // Not drawn while the name is edited in place.
  cells->set_name_shown(false);
  EXPECT_EQ(name_ink().first, -1);
  EXPECT_FALSE(name_shortened(*cells));
  EXPECT_NE(inked(ink(), 336, 160).first, -1);
}

}  // namespace
}  // namespace orv::ui
