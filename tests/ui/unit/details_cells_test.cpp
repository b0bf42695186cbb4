// The column cells of a Details row, made by a real engine from the module's
// cell component over a real rows model and columns model.
#include <QFont>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>
#include "ui/details_cells.h"
#include "ui/display_models.h"
#include "ui/record_model.h"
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
    engine = new_window_engine();
    rows.set_rows({file_row("a.txt", "1/2/2026 3:04 PM", "1 KB"), file_row("b.txt", "5/6/2026 7:08 AM", "2 KB")});
    columns.set_rows({column(0, 340), column(1, 160), column(3, 160), column(4, 84, true)});
    make("DetailsCells { height: 28 }");
  }

  // Makes the cells from the markup as a row does; the cells it declares inside, as made.
  QList<QPointer<QQuickItem>> make(const char* markup) {
    QQmlComponent component(engine.get());
    component.setData(QByteArray("import Orvanel.Ui\n") + markup, QUrl("file:///cells.qml"));
    cells.reset(qobject_cast<DetailsCells*>(component.beginCreate(engine->rootContext())));
    EXPECT_TRUE(cells) << component.errorString().toStdString();
    if (!cells) return {};
    QList<QPointer<QQuickItem>> declared;
    for (QQuickItem* item : cells->childItems()) declared.append(item);
    cells->set_rows(&rows);
    cells->set_columns(&columns);
    cells->set_row_index(0);
    component.completeCreate();
    return declared;
  }

  std::vector<Shown> shown() const {
    std::vector<Shown> out;
    for (QQuickItem* cell : cells->childItems()) {
      EXPECT_EQ(cell->height(), 28);
      out.push_back({cell->property("text").toString(), cell->x(), cell->width(),
                     cell->property("horizontalAlignment").toInt(), cell->property("elide").toInt()});
    }
    return out;
  }

  std::unique_ptr<QQmlEngine> engine;
  ListRowModel rows;
  RecordListModel<HeaderColumn> columns;
  std::unique_ptr<DetailsCells> cells;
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
  QQuickItem* size_cell = cells->childItems().at(2);
  // A resize keeps the cells.
  columns.set_row(0, column(0, 300));
  EXPECT_EQ(cells->name_width(), 296);
  EXPECT_EQ(cells->childItems().at(2), size_cell);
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

TEST_F(DetailsCellsTest, CellsTakeTheRowsLooksAndAreNamedByTheirTexts) {
  cells->set_font_size(15.6);
  cells->set_font_family(QStringLiteral("DejaVu Serif"));
  cells->set_color(QColor(0x12, 0x34, 0x56));
  columns.set_rows({column(0, 340), column(1, 160), column(3, 160), column(4, 84, true), column(5, 60)});
  rows.set_row(0, file_row("a.txt", "4/4/2024 4:04 AM", "7 KB"));
  for (QQuickItem* cell : cells->childItems()) {
    const QFont font = cell->property("font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 15);
    EXPECT_EQ(font.family(), "DejaVu Serif");
    EXPECT_EQ(cell->property("color").value<QColor>(), QColor(0x12, 0x34, 0x56));
    QObject* accessible = nullptr;
    for (QObject* child : cell->children())
      if (child->inherits("QQuickAccessibleAttached")) accessible = child;
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->property("name").toString(), cell->property("text").toString());
  }
  EXPECT_EQ(cells->childItems().at(0)->property("text").toString(), "4/4/2024 4:04 AM");
  EXPECT_EQ(cells->childItems().size(), 4);
}

TEST_F(DetailsCellsTest, CellsDeclaredInsideServeTheFirstColumnsAndTheRestGo) {
  const std::vector<Shown> usual{{"1/2/2026 3:04 PM", 336, 160, kLeft, kEnd},
                                 {"Text Document", 496, 160, kLeft, kEnd},
                                 {"1 KB", 656, 84, kRight, kEnd}};
  struct Case {
    const char* markup;
    std::vector<HeaderColumn> columns;
    std::vector<Shown> shown;
    int declared_kept;  // the declared cells still there, each the cell of its column in turn
  } cases[] = {
      // Fewer declared than columns: one more is made after them.
      {"DetailsCells { height: 28; DetailsCell {} DetailsCell {} }",
       {column(0, 340), column(1, 160), column(3, 160), column(4, 84, true)}, usual, 2},
      {"DetailsCells { height: 28; DetailsCell {} DetailsCell {} DetailsCell {} }",
       {column(0, 340), column(1, 160), column(3, 160), column(4, 84, true)}, usual, 3},
      // More declared than columns: the ones no column takes are gone.
      {"DetailsCells { height: 28; DetailsCell {} DetailsCell {} DetailsCell {} }",
       {column(4, 84, true), column(0, 300)}, {{"1 KB", 0, 84, kRight, kEnd}}, 1},
      {"DetailsCells { height: 28; DetailsCell {} DetailsCell {} }", {column(0, 300)}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    columns.set_rows(c.columns);
    const QList<QPointer<QQuickItem>> declared = make(c.markup);
    EXPECT_EQ(shown(), c.shown);
    for (qsizetype i = 0; i < declared.size(); ++i) {
      if (i < c.declared_kept) {
        EXPECT_EQ(cells->childItems().at(i), declared[i].data());
        EXPECT_EQ(declared[i]->property("font").value<QFont>().pixelSize(), 14);
        const QObject* accessible = nullptr;
        for (QObject* child : declared[i]->children())
          if (child->inherits("QQuickAccessibleAttached")) accessible = child;
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->property("name").toString(), declared[i]->property("text").toString());
      } else {
        EXPECT_TRUE(declared[i].isNull());
      }
    }
  }
  // Columns moved later make the cells anew, as they would without declared ones.
  columns.set_rows({column(1, 160), column(0, 340), column(3, 160)});
  EXPECT_EQ(shown(), (std::vector<Shown>{{"1/2/2026 3:04 PM", 0, 160, kLeft, kEnd},
                                         {"Text Document", 496, 160, kLeft, kEnd}}));
}

}  // namespace
}  // namespace orv::ui
