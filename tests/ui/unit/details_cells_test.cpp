// The column cells of a Details row, made by a real engine over a real rows
// model and columns model: where they stand, what they draw, and what
// assistive technology reads of them.
#include <QAccessible>
#include <QCoreApplication>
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
#include "ui/folder_expander.h"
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

  // Another row's cells over the same rows and columns that draw the icon, showing the row at `index`.
  std::unique_ptr<DetailsCells> other_row(int index) {
    QQmlComponent other(engine.get());
    other.setData("import Orvanel.Ui\nDetailsCells { height: 28; draws_icon: true }", QUrl("file:///other.qml"));
    std::unique_ptr<DetailsCells> made(qobject_cast<DetailsCells*>(other.beginCreate(engine->rootContext())));
    EXPECT_TRUE(made) << other.errorString().toStdString();
    if (!made) return made;
    made->set_rows(&rows);
    made->set_columns(&columns);
    made->set_row_index(index);
    other.completeCreate();
    return made;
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

// The rows over one model all follow its changes, its new rows and its
// columns, while rows come and go in the middle of a change told to them;
// a model that goes before its rows leaves them reading nothing.
TEST_F(DetailsCellsTest, RowsOverOneModelFollowItWhileRowsComeAndGo) {
  // A row told of the change lets another go, one told before it and one after it, and makes another.
  std::unique_ptr<DetailsCells> gone_before = other_row(1), second = other_row(1), after = other_row(1),
                                gone_after = other_row(1), fourth;
  ASSERT_TRUE(gone_before && second && after && gone_after);
  QObject::connect(second.get(), &DetailsCells::nameChanged, [&] {
    if (!gone_before) return;
    gone_before.reset();
    gone_after.reset();
    fourth = other_row(1);
  });
  rows.set_row(1, file_row("c.txt", "5/6/2026 7:08 AM", "3 KB"));
  EXPECT_FALSE(gone_before || gone_after);
  ASSERT_TRUE(fourth);
  for (DetailsCells* c : {second.get(), after.get(), fourth.get()}) {
    EXPECT_EQ(c->name(), "c.txt");
    EXPECT_EQ(c->cells().back().text, "3 KB");
  }
  EXPECT_EQ(cells->name(), "a.txt");
  // Later changes reach every row there, the one made meanwhile too.
  rows.set_rows({file_row("d.txt", "1/1/2026 1:01 AM", "4 KB"), file_row("e.txt", "1/1/2026 1:01 AM", "5 KB")});
  EXPECT_EQ(cells->name(), "d.txt");
  EXPECT_EQ(second->name(), "e.txt");
  EXPECT_EQ(fourth->name(), "e.txt");
  columns.set_rows({column(4, 84, true), column(0, 300)});
  for (DetailsCells* c : {cells, second.get(), fourth.get()}) {
    EXPECT_EQ(c->name_x(), 84);
    ASSERT_EQ(c->cells().size(), 1u);
  }
  {
    ListRowModel gone;
    gone.set_rows({file_row("f.txt", "1/1/2026 1:01 AM", "6 KB")});
    second->set_rows(&gone);
    EXPECT_EQ(second->name(), "");
    second->set_row_index(0);
    EXPECT_EQ(second->name(), "f.txt");
  }
  EXPECT_EQ(second->rows(), nullptr);
  second->set_row_index(1);
  EXPECT_EQ(second->name(), "");
  // The rows' own model still reaches the others, and no longer the row that left it.
  rows.set_row(1, file_row("g.txt", "1/1/2026 1:01 AM", "7 KB"));
  EXPECT_EQ(fourth->name(), "g.txt");
  EXPECT_EQ(second->name(), "");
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
  // A cut item's cells are drawn faded, another's whole.
  EXPECT_EQ(cells->opacity(), 0.5);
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
  EXPECT_EQ(cells->opacity(), 1.0);
  cells->set_row_index(-1);
  EXPECT_EQ(marks(), (Marks{"", false, 0, false, 0, false, ""}));
}

// With the theme's look the cells take the window's text font and colours,
// and follow a change of theme (dark) and of the text size.
TEST_F(DetailsCellsTest, TheThemesLookIsTakenAndFollowed) {
  Theme* theme = SharedGlobals::of(engine.get())->theme();
  ASSERT_TRUE(theme);
  cells->set_theme_look(true);
  auto look = [&] {
    return std::tuple{cells->font_size(), cells->font_family(), cells->color(), cells->name_color(), cells->height()};
  };
  auto theme_look = [&] {
    return std::tuple{theme->scaled_14(), theme->text_font(), theme->text_secondary(), theme->text(),
                      theme->row_height()};
  };
  EXPECT_EQ(look(), theme_look());
  const QColor light_text = theme->text();
  theme->set_dark(!theme->dark());
  ASSERT_NE(theme->text(), light_text);
  EXPECT_EQ(look(), theme_look());
  theme->set_scale(theme->scale() * 1.25);
  EXPECT_EQ(cells->font_size(), theme->scaled_14());
  // The rows' height follows the density.
  const double row_height = theme->row_height();
  theme->set_density(theme->density() == 2 ? 0 : 2);
  ASSERT_NE(theme->row_height(), row_height);
  EXPECT_EQ(look(), theme_look());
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
  // The name after the icon's place in the Name column's (32 px in, 8 px
  // short of its end); each text 8 px inside its cell, the size at the cell's end.
  const auto name = inked(drawn, 0, 336);
  EXPECT_GE(name.first, 32);
  EXPECT_LE(name.first, 34);
  EXPECT_LE(name.second, 336 - 8);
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
  // One level under an expanded folder: the name starts at 8 + 16 + 24, with 336 - 48 - 8 of room.
  ListRow nested = file_row("a.txt", "1/2/2026 3:04 PM", "1 KB");
  nested.depth = 1;
  rows.set_row(0, nested);
  ASSERT_EQ(cells->name_start(), 48);
  ASSERT_EQ(cells->name_room(), 280);
  // The colour of the name's strongest pixel.
  const auto name_colour = [&] { return QColor(strongest_colour(0, 336)).rgb(); };
  const auto name_ink = [&] { return inked(ink(), 0, 336); };
  // After the start, within its room; the room it takes is its own width.
  const auto drawn = name_ink();
  EXPECT_GE(drawn.first, 48);
  EXPECT_LE(drawn.first, 50);
  const double plain = cells->name_drawn_width();
  EXPECT_GT(plain, 20);
  EXPECT_LT(plain, 280);
  // (the last letter's ink ends a little before its advance)
  EXPECT_LE(drawn.second, 48 + plain + 1);
  EXPECT_GE(drawn.second, 48 + plain - 4);
  EXPECT_FALSE(name_shortened(*cells));
  EXPECT_EQ(name_colour(), QColor(0x10, 0x10, 0x10).rgb());
  // A hidden item's name in the cells' colour; a label's bold name wider.
  ListRow marked = nested;
  marked.hidden = true;
  marked.label_bold = true;
  rows.set_row(0, marked);
  EXPECT_EQ(name_colour(), QColor(0x80, 0x80, 0x80).rgb());
  EXPECT_EQ(cells->name_font().weight(), QFont::DemiBold);
  EXPECT_GT(cells->name_drawn_width(), plain);
  // Too long for its room: shortened inside it, and told as cut; its whole text read.
  marked.name = QStringLiteral("a name far too long for the little room it is given here, and longer still.txt");
  rows.set_row(0, marked);
  EXPECT_TRUE(name_shortened(*cells));
  EXPECT_EQ(cells->name_drawn_width(), 280);
  EXPECT_LE(name_ink().second, 48 + 280);
  // The cloud badge after it takes 24 px of its room.
  marked.cloud = 1;
  rows.set_row(0, marked);
  EXPECT_EQ(cells->name_drawn_width(), 256);
  EXPECT_LE(name_ink().second, 48 + 256);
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

namespace orv::ui {
namespace {

// Where the Name column's place puts the expander, the icon and the name, by
// the row's depth, whether expanders are shown, a folder, the cloud badge and
// renaming in place; the expander's pointer band in the cells' coordinates
// (the place starts at 0 here), none on a row without an expander.
TEST_F(DetailsCellsTest, TheNamePlaceLaysOutByDepthExpandersBadgeAndRenaming) {
  struct Case {
    int depth;
    bool expanders, folder;
    int cloud;
    bool renaming;
    bool expander;
    double band, icon_x, name_start, room;
    bool badge, extras;
  };
  const Case cases[] = {
      {0, false, false, 0, false, false, -1, 8, 32, 296, false, false},
      {0, true, false, 0, false, false, -1, 32, 56, 272, false, false},
      {0, true, true, 0, false, true, 8, 32, 56, 272, false, false},
      {2, true, true, 0, false, true, 40, 64, 88, 240, false, false},
      {2, false, true, 0, false, false, -1, 40, 64, 264, false, false},
      {1, false, false, 2, false, false, -1, 24, 48, 256, true, true},
      {1, false, false, 2, true, false, -1, 24, 48, 280, false, true},
      {0, false, false, 0, true, false, -1, 8, 32, 296, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << " expanders " << c.expanders << " folder " << c.folder
                                    << " cloud " << c.cloud << " renaming " << c.renaming);
    ListRow shown = file_row("a.txt", "1/2/2026 3:04 PM", "1 KB");
    shown.depth = c.depth;
    shown.is_folder = c.folder;
    shown.cloud = c.cloud;
    const double start_before = cells->name_start(), room_before = cells->name_room();
    const bool extras_before = cells->extras(), expander_before = cells->expander_shown();
    int told = 0, extras_told = 0, expander_told = 0;
    const auto link = QObject::connect(cells, &DetailsCells::nameChanged, [&] { ++told; });
    const auto extras_link = QObject::connect(cells, &DetailsCells::extrasChanged, [&] { ++extras_told; });
    const auto expander_link = QObject::connect(cells, &DetailsCells::has_expanderChanged, [&] { ++expander_told; });
    rows.set_row(0, shown);
    const bool extras_between = cells->extras(), expander_between = cells->expander_shown();
    const int extras_told_between = extras_told;
    cells->set_expanders(c.expanders);
    cells->set_name_shown(!c.renaming);
    QObject::disconnect(link);
    QObject::disconnect(extras_link);
    QObject::disconnect(expander_link);
    // Whether the row shows a rare part, and the expander, is told as it
    // changes (by the row's marks, then by expanders shown or renaming), and only then.
    EXPECT_EQ(expander_told, int(expander_before != expander_between) + int(expander_between != c.expander));
    EXPECT_EQ(extras_told_between, extras_before != extras_between ? 1 : 0);
    EXPECT_EQ(extras_told - extras_told_between, extras_between != c.extras ? 1 : 0);
    EXPECT_EQ(cells->expander_shown(), c.expander);
    EXPECT_EQ(cells->expander_band(), c.band);
    EXPECT_EQ(cells->icon_x(), c.icon_x);
    EXPECT_EQ(cells->name_start(), c.name_start);
    EXPECT_EQ(cells->name_room(), c.room);
    EXPECT_EQ(cells->badge(), c.badge);
    EXPECT_EQ(cells->extras(), c.extras);
    // The name is drawn and read where it now starts, in the room it has (none while renamed).
    EXPECT_EQ(cells->accessible_part_rect(0), QRectF(c.name_start, 0, c.room, 28));
    const auto drawn = inked(ink(), 0, 336);
    if (c.renaming) {
      EXPECT_EQ(drawn.first, -1);
    } else {
      EXPECT_GE(drawn.first, c.name_start);
      EXPECT_LE(drawn.first, c.name_start + 2);
    }
    // A change of the place is told.
    if (start_before != c.name_start || room_before != c.room) {
      EXPECT_GT(told, 0);
    }
  }
  // Past the first column the band moves with the Name column's place.
  columns.set_rows({column(1, 160), column(0, 340), column(4, 84, true)});
  cells->set_expanders(true);
  ListRow folder = file_row("a", "1/2/2026 3:04 PM", "");
  folder.is_folder = true;
  folder.depth = 1;
  rows.set_row(0, folder);
  EXPECT_EQ(cells->name_x(), 160);
  EXPECT_EQ(cells->expander_band(), 160 + 24);
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

// The icon the cells draw in a row: the drawn page or folder until the
// picture named by the row's URL has come from the window's image provider
// (after the change that named it; at once where another row shows it),
// then the picture fitted into its 16 px box; a graphic for assistive
// technology, there while the picture is.
TEST_F(DetailsCellsTest, TheIconIsDrawnAsTheGlyphUntilItsPictureComesAndThenThePicture) {
  cells->set_color(QColor(0x20, 0x40, 0x60));
  ListRow nested = file_row("a.txt", "1/2/2026 3:04 PM", "1 KB");
  nested.depth = 1;
  rows.set_row(0, nested);
  // The icon's box: 8 + 16 px in, 6 px down in a row of 28.
  const QRectF box(24, 6, 16, 16);
  const auto colour_at = [&](QPointF at) { return drawn(Qt::transparent).pixelColor(at.toPoint()); };
  // The strongest pixel within the box.
  const auto strongest_in_box = [&] { return QColor(strongest_colour(box.x(), box.width())); };
  // Without draws_icon nothing is drawn there, and there is no graphic.
  EXPECT_EQ(inked(ink(), box.x(), box.width()).first, -1);
  const int texts = cells->accessible_part_count();
  cells->set_draws_icon(true);
  ASSERT_EQ(cells->accessible_part_count(), texts + 1);
  EXPECT_EQ(cells->accessible_part_role(0), QAccessible::Graphic);
  EXPECT_EQ(cells->accessible_part_role(1), QAccessible::StaticText);
  EXPECT_EQ(cells->accessible_part_text(1), "a.txt");
  EXPECT_EQ(cells->accessible_part_rect(0), box);
  EXPECT_EQ(cells->icon_box(), box);
  // No picture: the page in the cells' colour, inside the box.
  const auto glyph = inked(ink(), box.x(), box.width());
  EXPECT_GE(glyph.first, box.x());
  EXPECT_LE(glyph.second, box.right());
  EXPECT_EQ(strongest_in_box().rgb(), QColor(0x20, 0x40, 0x60).rgb());
  EXPECT_FALSE(cells->accessible_part_shown(0));
  // A folder's: the folder.
  ListRow folder = nested;
  folder.is_folder = true;
  rows.set_row(0, folder);
  EXPECT_EQ(strongest_in_box().rgb(), QColor(0xD9, 0xA5, 0x3F).rgb());
  // A picture named: still the glyph until it has come, then the picture, in the middle of the box.
  QImage red(16, 16, QImage::Format_ARGB32_Premultiplied);
  red.fill(QColor(0xE0, 0x10, 0x10));
  TextListModel images({QString(), QString()});
  rows.set_images(&images);
  int told = 0;
  QObject::connect(cells, &DetailsCells::pictureChanged, [&] { ++told; });
  const QString url = item_pictures(engine.get())->put(QStringLiteral("red"), red);
  images.set_row(0, url);
  EXPECT_FALSE(cells->picture_shown());
  EXPECT_EQ(strongest_in_box().rgb(), QColor(0xD9, 0xA5, 0x3F).rgb());
  QCoreApplication::processEvents();
  ASSERT_TRUE(cells->picture_shown());
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(cells->accessible_part_shown(0));
  EXPECT_EQ(colour_at(box.center()).rgb(), QColor(0xE0, 0x10, 0x10).rgb());
  EXPECT_EQ(colour_at(box.topLeft()).rgb(), QColor(0xE0, 0x10, 0x10).rgb());
  EXPECT_EQ(colour_at(box.topLeft() - QPointF(1, 1)).alpha(), 0);
  EXPECT_EQ(colour_at(box.bottomRight() + QPointF(1, 1)).alpha(), 0);
  // Another row showing the same picture shows it at once.
  std::unique_ptr<DetailsCells> second = other_row(0);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->picture_shown());
  second.reset();
  // A wide picture keeps its shape, in the box's middle.
  QImage wide(16, 8, QImage::Format_ARGB32_Premultiplied);
  wide.fill(QColor(0x10, 0xC0, 0x10));
  images.set_row(0, item_pictures(engine.get())->put(QStringLiteral("wide"), wide));
  EXPECT_FALSE(cells->picture_shown());
  QCoreApplication::processEvents();
  ASSERT_TRUE(cells->picture_shown());
  EXPECT_EQ(colour_at(box.center()).rgb(), QColor(0x10, 0xC0, 0x10).rgb());
  EXPECT_EQ(colour_at(box.topLeft() + QPointF(8, 1)).alpha(), 0);
  EXPECT_EQ(colour_at(box.topLeft() + QPointF(8, 5)).rgb(), QColor(0x10, 0xC0, 0x10).rgb());
  // A picture the provider no longer holds, or none named: the glyph again.
  const QString gone = item_pictures(engine.get())->put(QStringLiteral("gone"), red);
  item_pictures(engine.get())->remove(QStringLiteral("gone"));
  images.set_row(0, gone);
  QCoreApplication::processEvents();
  EXPECT_FALSE(cells->picture_shown());
  EXPECT_EQ(strongest_in_box().rgb(), QColor(0xD9, 0xA5, 0x3F).rgb());
  images.set_row(0, QString());
  EXPECT_FALSE(cells->picture_shown());
  EXPECT_EQ(strongest_in_box().rgb(), QColor(0xD9, 0xA5, 0x3F).rgb());
  // A picture asked for and then replaced before it came never shows.
  images.set_row(0, item_pictures(engine.get())->put(QStringLiteral("red again"), red));
  images.set_row(0, QString());
  QCoreApplication::processEvents();
  EXPECT_FALSE(cells->picture_shown());
  // A picture shown before comes back at once, as long as it is kept.
  images.set_row(0, url);
  EXPECT_TRUE(cells->picture_shown());
}

// The pictures the rows keep are bounded by what they show, whoever else
// holds the same pictures: the window's pictures share their data with the
// rows for as long as they hold them, and each window (and each refill of
// its pictures) names them by URLs of its own, so that a row meets ever new
// URLs of the same few pictures in long use.
TEST_F(DetailsCellsTest, PicturesKeptForTheRowsAreThoseShownAndTheLast64LetGo) {
  cells->set_draws_icon(true);
  QImage red(16, 16, QImage::Format_ARGB32_Premultiplied);
  red.fill(QColor(0xE0, 0x10, 0x10));
  TextListModel images({QString(), QString()});
  rows.set_images(&images);
  const qsizetype before = kept_row_pictures();
  // A second row that keeps showing the first URL.
  std::unique_ptr<DetailsCells> second = other_row(1);
  ASSERT_TRUE(second);
  const QString first = item_pictures(engine.get())->put(QStringLiteral("first"), red);
  images.set_row(1, first);
  QCoreApplication::processEvents();
  ASSERT_TRUE(second->picture_shown());
  // The first row shows 500 URLs in turn, each a new one of the same picture
  // that the provider still holds.
  for (int i = 0; i < 500; ++i) {
    images.set_row(0, item_pictures(engine.get())->put(QStringLiteral("p%1").arg(i), red));
    QCoreApplication::processEvents();
    ASSERT_TRUE(cells->picture_shown()) << i;
  }
  EXPECT_LE(kept_row_pictures() - before, 64 + 2);
  // What a row shows stays kept: a row that takes the first URL again shows it at once.
  images.set_row(0, first);
  EXPECT_TRUE(cells->picture_shown());
  // One let go of lately comes back at once too.
  const QString recent = item_pictures(engine.get())->put(QStringLiteral("recent"), red);
  images.set_row(0, recent);
  QCoreApplication::processEvents();
  images.set_row(0, QString());
  images.set_row(0, recent);
  EXPECT_TRUE(cells->picture_shown());
  // Rows that go let go of theirs: what no row shows is at most the last 64.
  images.set_row(0, QString());
  second.reset();
  EXPECT_LE(kept_row_pictures(), 64);
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

// The folder expander reads the row's cells: shown only on a folder's row
// while expanders are shown, at the depth's indent, as high as the cells,
// open while the folder is expanded; for assistive technology a button named
// for what a press does, which tells `toggled`, and nothing where it's hidden.
TEST_F(DetailsCellsTest, TheFolderExpanderFollowsTheCellsAndIsAButtonWhereShown) {
  FolderExpander expander(row.get());
  expander.set_cells(cells);
  int toggled = 0;
  QObject::connect(&expander, &FolderExpander::toggled, [&] { ++toggled; });
  ListRow folder = file_row("Alpha", "1/2/2026 3:04 PM", "");
  folder.is_folder = true;
  folder.depth = 2;
  struct Case {
    bool folder, expanders, expanded;
    bool shown;
    const char* name;
  };
  const Case cases[] = {{false, true, false, false, ""},
                        {true, false, false, false, ""},
                        {true, true, false, true, "Open Alpha here"},
                        {true, true, true, true, "Close Alpha here"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "folder " << c.folder << " expanders " << c.expanders << " expanded "
                                    << c.expanded);
    ListRow shown = folder;
    shown.is_folder = c.folder;
    shown.expanded = c.expanded;
    rows.set_row(0, shown);
    cells->set_expanders(c.expanders);
    EXPECT_EQ(expander.isVisible(), c.shown);
    EXPECT_EQ(expander.expanded(), c.expanded);
    EXPECT_EQ(expander.accessible_part_count(), c.shown ? 1 : 0);
    EXPECT_EQ(expander.accessible_name(), QString::fromUtf8(c.name));
    if (!c.shown) continue;
    // In the Name column's place of the cells, beside which it lies.
    EXPECT_EQ(expander.x(), cells->name_x() + 8 + 16 * 2);
    EXPECT_EQ(expander.opacity(), 1.0);
    EXPECT_EQ(expander.width(), 16);
    EXPECT_EQ(expander.height(), cells->height());
    // One button among the row's elements, where the item stands (made last here: after the cells' texts),
    // pressed by assistive technology.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row.get());
    const int last = element->childCount() - 1;
    QAccessibleInterface* button = element->child(last);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf8(c.name));
    EXPECT_EQ(element->indexOfChild(button), last);
    EXPECT_EQ(button->parent(), element);
    for (int i = 0; i < last; ++i) EXPECT_NE(element->child(i)->role(), QAccessible::Button);
    ASSERT_TRUE(button->actionInterface());
    EXPECT_EQ(button->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    const int before = toggled;
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(toggled, before + 1);
    // The cells' texts have no actions.
    EXPECT_FALSE(element->child(2)->actionInterface());
  }
  // Faded with the cells while the folder is cut, and placed again as the Name column moves.
  folder.cut = true;
  rows.set_row(0, folder);
  EXPECT_EQ(expander.opacity(), 0.5);
  EXPECT_EQ(expander.opacity(), cells->opacity());
  columns.update_rows({column(4, 84, true), column(0, 340), column(1, 160), column(3, 160)},
                      [](const HeaderColumn& a, const HeaderColumn& b) { return a.order_key == b.order_key; });
  EXPECT_EQ(expander.x(), 84 + 8 + 16 * 2);
  // Hidden again: nothing to press.
  cells->set_expanders(false);
  EXPECT_FALSE(expander.isVisible());
  expander.accessible_part_press(0);
  EXPECT_EQ(toggled, 2);
  // As high as the cells as they grow; cells whose expander went before them
  // change on without it, and an expander let go of its cells follows them no more.
  cells->set_expanders(true);
  cells->setHeight(cells->height() + 6);
  EXPECT_TRUE(expander.isVisible());
  EXPECT_EQ(expander.height(), cells->height());
  expander.set_cells(nullptr);
  const double alone = expander.height();
  {
    FolderExpander gone(row.get());
    gone.set_cells(cells);
    EXPECT_EQ(gone.height(), cells->height());
  }
  cells->setHeight(cells->height() + 2);
  rows.set_row(0, file_row("Beta", "1/2/2026 3:04 PM", ""));
  EXPECT_EQ(expander.height(), alone);
  EXPECT_FALSE(expander.isVisible());
}

}  // namespace
}  // namespace orv::ui
