// The display panes' markup says nothing on the error output: a pane that
// goes while it still makes the rows of a folder being read ahead, and a long
// walk of changes of every kind (renamings that move on to other rows among
// them, the lines of rows gone).
#include <QQuickItem>
#include <QQuickView>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "patience.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "ui/theme.h"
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

std::vector<ListRow> file_rows(int count, int salt, bool headings = false) {
  std::vector<ListRow> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    rows[size_t(i)].name = QStringLiteral("f%1_%2.txt").arg(salt).arg(i);
    rows[size_t(i)].type = QStringLiteral("Text");
    if (headings && i % 5 == 0) {
      rows[size_t(i)].is_heading = true;
      rows[size_t(i)].heading = QStringLiteral("Group");
    }
  }
  return rows;
}

// The main window on `count` displays of 40 rows each, its messages heard
// while it lives; a renaming ends when an editor says so, at once, as the
// program ends it.
class QuietPanes : public testing::Test {
 protected:
  void SetUp() override {
    engine_ = new_window_engine();
    window_ = SharedGlobals::of(engine_.get())->main_window();
    window_->set_tree_shown(false);
    window_->set_favorites_bar_shown(false);
    displays_ = new ObjectListModel<DisplayRow>(window_);
    resize(2);
    window_->set_displays_model(displays_);
    QObject::connect(window_, &MainWindow::rename_commit, [this](int display, int, int, const QString&) {
      ++commits_;
      if (display < count_) displays_->at(display)->set_rename_row(-1);
    });
    heard = &messages_;
    before_ = qInstallMessageHandler(hear);
    view_ = std::make_unique<QQuickView>(engine_.get(), nullptr);
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->setSource(component_url("window/MainWindow.qml"));
    ASSERT_EQ(view_->status(), QQuickView::Ready);
    view_->resize(1200, 900);
    view_->requestActivate();
    view_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get(), kPatienceMs));
  }
  void TearDown() override {
    view_.reset();
    qInstallMessageHandler(before_);
    heard = nullptr;
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
  }
  void resize(int count) {
    const int was = count_;
    count_ = count;
    displays_->resize(count);
    for (int i = was; i < count; ++i) {
      displays_->at(i)->set_display(i);
      displays_->at(i)->rows_model()->set_rows(file_rows(40, i));
    }
  }
  void rename(DisplayRow* display, int row) {
    RenameEditor editor;
    editor.text = QStringLiteral("x.txt");
    editor.text_length = 5;
    editor.serial = ++serial_;
    display->set_rename_editor(editor);
    display->set_rename_row(row);
  }
  std::unique_ptr<QQmlEngine> engine_;
  MainWindow* window_ = nullptr;
  ObjectListModel<DisplayRow>* displays_ = nullptr;
  std::unique_ptr<QQuickView> view_;
  QStringList messages_;
  QtMessageHandler before_ = nullptr;
  int count_ = 0;
  int serial_ = 0;
  int commits_ = 0;
};

// Changes of every kind in a fixed random order on two displays and one:
// views, rows (with group headings and without), awaited rows, renamings,
// the current row, the pictures' size and the displays themselves.
TEST_F(QuietPanes, ALongWalkOfChanges) {
  for (quint32 seed : {1u, 2u, 3u}) {
    QRandomGenerator random(seed);
    for (int step = 0; step < 700; ++step) {
      DisplayRow* display = displays_->at(random.bounded(count_));
      switch (random.bounded(9)) {
        case 0: display->set_view_mode(random.bounded(6)); break;
        case 1: display->rows_model()->set_rows(file_rows(random.bounded(60), step, random.bounded(3) == 0)); break;
        case 2: display->rows_model()->set_awaiting(random.bounded(2) == 1); break;
        case 3: rename(display, random.bounded(-1, 20)); break;
        case 4: display->set_current_row(random.bounded(-1, 30)); break;
        case 5:
          if (random.bounded(4) == 0) resize(count_ == 1 ? 2 : 1);
          break;
        case 6: display->rows_model()->set_rows(file_rows(display->rows_model()->rowCount(), step)); break;
        case 7: display->set_thumb_size(64 + random.bounded(200)); break;
        default: QTest::qWait(random.bounded(20)); break;
      }
      if (random.bounded(4) == 0) QTest::qWait(random.bounded(8));
    }
  }
  QTest::qWait(100);
}

// The line of the row being renamed draws above the others (its message
// hangs over the lines below), with group headings and without, as the
// renaming moves on to other rows and ends; the other display's lines stay down.
TEST_F(QuietPanes, TheLineOfTheRowBeingRenamedDrawsAboveTheOthers) {
  QQuickItem* pane = find(view_->rootObject(), QStringLiteral("display0"));
  QQuickItem* other = find(view_->rootObject(), QStringLiteral("display1"));
  ASSERT_TRUE(pane && other);
  // The rows of the lines shown that draw above the lowest of them, in order.
  auto raised = [](QQuickItem* from) {
    std::vector<QQuickItem*> lines;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
      if (it->objectName() == QLatin1String("details_line") && it->isVisible()) lines.push_back(it);
      for (QQuickItem* child : it->childItems()) walk(child);
    };
    walk(from);
    qreal lowest = 0;
    for (size_t i = 0; i < lines.size(); ++i) lowest = i == 0 ? lines[i]->z() : std::min(lowest, lines[i]->z());
    std::vector<int> rows;
    for (QQuickItem* line : lines)
      if (line->z() > lowest) rows.push_back(line->property("row_index").toInt());
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  // The other display renames nothing.
  rename(displays_->at(1), -1);
  DisplayRow* display = displays_->at(0);
  for (bool headings : {false, true}) {
    display->rows_model()->set_rows(file_rows(40, headings ? 1 : 0, headings));
    for (int row : {3, 7, -1, 1, 8}) {
      rename(display, row);
      const std::vector<int> wanted = row >= 0 ? std::vector<int>{row} : std::vector<int>{};
      EXPECT_TRUE(QTest::qWaitFor([&] { return raised(pane) == wanted; }, kPatienceMs))
          << "headings " << headings << ", renaming row " << row << ": " << raised(pane).size() << " raised";
      EXPECT_TRUE(raised(other).empty());
    }
    rename(display, -1);
  }
}

// The Details lines are as wide as the columns (at least the pane) and as high
// as the theme's rows, and their rows show the selected and focused rows' marks, as the
// columns' width, the density and the selection change, lines reused among them.
TEST_F(QuietPanes, TheLinesFollowTheColumnsTheDensityAndTheSelection) {
  QQuickItem* pane = find(view_->rootObject(), QStringLiteral("display0"));
  ASSERT_TRUE(pane);
  Theme* theme = SharedGlobals::of(engine_.get())->theme();
  DisplayRow* display = displays_->at(0);
  struct Step {
    double content_width;
    int density;
    std::vector<int> selected;
    int current;
  };
  const Step steps[] = {
      {2000, 1, {0, 2}, -1}, {300, 2, {}, 5}, {2500, 0, {1, 3, 4}, 30}, {2500, 0, {}, 0}, {900, 1, {5}, 12},
  };
  for (const Step& step : steps) {
    display->set_content_width(step.content_width);
    theme->set_density(step.density);
    display->rows_model()->update_selected([&](int row) {
      return std::find(step.selected.begin(), step.selected.end(), row) != step.selected.end();
    });
    display->set_current_row(step.current);
    const double width = std::max(pane->width(), step.content_width + 8);
    // What each line shown is not yet of the step, none when all are.
    auto off = [&] {
      QStringList wrong;
      int lines = 0;
      std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
        if (it->objectName() == QLatin1String("details_line") && it->isVisible()) {
          ++lines;
          const int index = it->property("row_index").toInt();
          auto* row = it->property("row_item").value<QQuickItem*>();
          const bool selected =
              std::find(step.selected.begin(), step.selected.end(), index) != step.selected.end();
          if (it->width() != width || it->height() != theme->row_height() || !row || row->width() != width ||
              row->property("selected").toBool() != selected ||
              (row->property("marks").value<QQuickItem*>() != nullptr) !=
                  (selected || row->property("focused").toBool()))
            wrong << QString::number(index);
        }
        for (QQuickItem* child : it->childItems()) walk(child);
      };
      walk(pane);
      if (lines == 0) wrong << QStringLiteral("no lines");
      return wrong;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return off().isEmpty(); }, kPatienceMs))
        << "content width " << step.content_width << ", density " << step.density << ": lines "
        << off().join(u' ').toStdString();
  }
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
