// The folder tree pane in the main window on the offscreen platform: what a
// click does where on a row, the drag threshold, the busy glyph in place of
// the chevron, the name box and the focus frame in the rows that have them,
// the splitter's limits and when it reports the width, and how a reveal
// scrolls the list, also to rows that came in since the last frame.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <algorithm>
#include <string_view>
#include <utility>

#include "ink.h"
#include "patience.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "ui/tree_row_face.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

constexpr double kRow = 28;  // the row height at the normal density

TreeRow tree_row(const QString& label, int level, bool expandable, bool loading = false) {
  TreeRow r;
  r.label = label;
  r.level = level;
  r.expandable = expandable;
  r.loading = loading;
  return r;
}

class FolderTreePaneTest : public testing::Test {
 protected:
  void SetUp() override {
    engine_ = new_window_engine();
    window()->set_tree_shown(true);
    window()->set_tree_width(240);
    auto* displays = new ObjectListModel<DisplayRow>(window());
    displays->resize(1);
    window()->set_displays_model(displays);
    rows_ = new RecordListModel<TreeRow>(window());
    window()->set_tree_area_model(rows_);
  }
  void open(QSize size = {1200, 800}) {
    view_ = std::make_unique<QQuickView>(engine_.get(), nullptr);
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->setSource(component_url("window/MainWindow.qml"));
    ASSERT_EQ(view_->status(), QQuickView::Ready);
    view_->resize(size);
    view_->show();
    view_->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get(), kPatienceMs));
    list_ = find("folderTreeList");
    ASSERT_TRUE(list_);
  }
  MainWindow* window() { return SharedGlobals::of(engine_.get())->main_window(); }
  QQuickItem* find(const QString& name, QQuickItem* from = nullptr) {
    if (!from) from = view_->rootObject();
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems())
      if (QQuickItem* found = find(name, child)) return found;
    return nullptr;
  }
  // The delegate showing a row, or null.
  QQuickItem* row_item(int row) {
    auto* content = list_->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* child : content->childItems())
      if (child->property("row_index").toInt() == row && child->isVisible()) return child;
    return nullptr;
  }
  // A point of a row in window coordinates, x from the row's left edge.
  QPoint at_row(int row, double x) {
    const QPointF origin = list_->mapToScene(QPointF(0, 0));
    return QPoint(int(origin.x() + x),
                  int(origin.y() + row * kRow - list_->property("contentY").toDouble() + kRow / 2));
  }
  // What a row draws itself: its chevron, busy glyph, folder or server glyph and name.
  TreeRowFace* face(int row, QQuickItem* from = nullptr) {
    if (!from) from = row_item(row);
    if (!from) return nullptr;
    if (auto* f = qobject_cast<TreeRowFace*>(from)) return f;
    for (QQuickItem* child : from->childItems())
      if (TreeRowFace* f = face(row, child)) return f;
    return nullptr;
  }
  // Whether a row shows a part: one the row draws while it draws it, a part
  // made while needed while it is there and visible (or its Loader active).
  bool shown(int row, const char* element) {
    static const std::pair<const char*, bool (TreeRowFace::*)() const> drawn[] = {
        {"expander_chevron", &TreeRowFace::shows_chevron},
        {"busy_glyph", &TreeRowFace::shows_busy},
        {"folder_glyph", &TreeRowFace::shows_folder},
        {"server_glyph", &TreeRowFace::shows_server},
        {"label_text", &TreeRowFace::shows_name}};
    for (const auto& [name, shows] : drawn)
      if (std::string_view(name) == element) {
        TreeRowFace* f = face(row);
        return f && f->isVisible() && (f->*shows)();
      }
    QQuickItem* r = row_item(row);
    QQuickItem* e = r ? find(element, r) : nullptr;
    if (!e) return false;
    const QVariant active = e->property("active");
    return active.isValid() ? active.toBool() : e->isVisible();
  }
  // Waits out the double-click interval so the next click is a single one.
  void pause() { QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 60); }
  double content_y() { return list_->property("contentY").toDouble(); }
  void reveal(int row, bool centred) {
    window()->set_tree_reveal_row(row);
    window()->set_tree_focus(centred);
    window()->set_tree_reveal_serial(window()->tree_reveal_serial() + 1);
    QCoreApplication::processEvents();
  }

  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QQuickView> view_;
  RecordListModel<TreeRow>* rows_ = nullptr;
  QQuickItem* list_ = nullptr;
};

TEST_F(FolderTreePaneTest, ClicksByWhereTheyLandAndTheDragThreshold) {
  rows_->set_rows({tree_row("This PC", 0, true), tree_row("C:", 1, true), tree_row("Plain", 2, false)});
  open();
  QSignalSpy opened(window(), &MainWindow::tree_row_clicked);
  QSignalSpy toggled(window(), &MainWindow::tree_expander_clicked);
  QSignalSpy dragged(window(), &MainWindow::tree_drag_started);
  struct Case {
    const char* what;
    int row;
    double x;
    bool toggles;
  };
  const Case cases[] = {
      {"first pixel of the expander zone", 1, 1 * 16 + 4, true},
      {"last pixel of the expander zone", 1, 1 * 16 + 35, true},
      {"just past the zone opens", 1, 1 * 16 + 36, false},
      {"before the zone opens", 1, 1 * 16 + 2, false},
      {"the zone of a row that can't expand opens", 2, 2 * 16 + 10, false},
  };
  for (const Case& c : cases) {
    opened.clear();
    toggled.clear();
    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, at_row(c.row, c.x));
    QCoreApplication::processEvents();
    ASSERT_EQ(toggled.size() + opened.size(), 1) << c.what;
    QSignalSpy& spy = c.toggles ? toggled : opened;
    ASSERT_EQ(spy.size(), 1) << c.what;
    EXPECT_EQ(spy[0][0].toInt(), 0) << c.what << ": the shared tree is display 0's";
    EXPECT_EQ(spy[0][1].toInt(), c.row) << c.what;
    pause();
  }
  // A double click on the name of an expandable row: the click opens, the double click toggles.
  opened.clear();
  toggled.clear();
  QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, at_row(1, 120));
  QCoreApplication::processEvents();
  EXPECT_EQ(toggled.size(), 1);
  EXPECT_GE(opened.size(), 1);
  pause();
  // A move of 4 px with the button down starts no drag; 5 px does, once.
  const QPoint press = at_row(2, 150);
  QTest::mousePress(view_.get(), Qt::LeftButton, {}, press);
  QTest::mouseMove(view_.get(), press + QPoint(4, 0));
  QTest::mouseMove(view_.get(), press + QPoint(0, 4));
  EXPECT_EQ(dragged.size(), 0);
  QTest::mouseMove(view_.get(), press + QPoint(5, 0));
  QTest::mouseMove(view_.get(), press + QPoint(9, 0));
  QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, press + QPoint(9, 0));
  ASSERT_EQ(dragged.size(), 1);
  EXPECT_EQ(dragged[0][1].toInt(), 2);
}

// The row takes the pointer over its whole width, also the 4 px its
// background leaves on either side; the menu comes at the release's point in
// the window; a double click toggles only outside the expander zone (the
// click before it toggles inside), and a release off the row is no click.
TEST_F(FolderTreePaneTest, PointerOverTheWholeRowMenusAndDoubleClicks) {
  rows_->set_rows({tree_row("This PC", 0, true), tree_row("C:", 1, true), tree_row("Plain", 2, false)});
  open();
  QSignalSpy opened(window(), &MainWindow::tree_row_clicked);
  QSignalSpy toggled(window(), &MainWindow::tree_expander_clicked);
  QSignalSpy menus(window(), &MainWindow::tree_menu_requested);
  const double width = row_item(2)->width();
  ASSERT_GT(width, 100);
  for (double x : {0.5, 3.5, width - 3.5, width - 1}) {
    opened.clear();
    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, at_row(2, x));
    ASSERT_EQ(opened.size(), 1) << x;
    EXPECT_EQ(opened[0][1].toInt(), 2) << x;
    pause();
  }
  // The right button: no click, the menu at the point, in window coordinates.
  opened.clear();
  const QPoint right = at_row(1, 140) + QPoint(0, 5);
  QTest::mouseClick(view_.get(), Qt::RightButton, {}, right);
  EXPECT_EQ(opened.size() + toggled.size(), 0);
  ASSERT_EQ(menus.size(), 1);
  EXPECT_EQ(menus[0][1].toInt(), 1);
  EXPECT_DOUBLE_EQ(menus[0][2].toDouble(), right.x());
  EXPECT_DOUBLE_EQ(menus[0][3].toDouble(), right.y());
  pause();
  struct Case {
    const char* what;
    int row;
    double x;
    qsizetype toggles, opens;
  };
  const Case doubles[] = {
      {"in the zone: its first click toggles, the double click not again", 1, 1 * 16 + 10, 1, 0},
      {"a row that can't expand only opens", 2, 120, 0, 1},
  };
  for (const Case& c : doubles) {
    opened.clear();
    toggled.clear();
    QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, at_row(c.row, c.x));
    QCoreApplication::processEvents();
    EXPECT_EQ(toggled.size(), c.toggles) << c.what;
    EXPECT_EQ(opened.size(), c.opens) << c.what;
    pause();
  }
  // Pressed at a row's foot and let go 3 px further, on the next row: no click and no drag.
  QSignalSpy dragged(window(), &MainWindow::tree_drag_started);
  opened.clear();
  const QPoint foot = at_row(1, 150) + QPoint(0, int(kRow / 2) - 1);
  QTest::mousePress(view_.get(), Qt::LeftButton, {}, foot);
  QTest::mouseMove(view_.get(), foot + QPoint(0, 3));
  QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, foot + QPoint(0, 3));
  EXPECT_EQ(opened.size(), 0);
  EXPECT_EQ(dragged.size(), 0);
}

// The background's colour for each state of a row (hovered, selected with
// the tree focused or not, a drop's target), faded to with the theme's fast
// motion and taken at once where the user asked for no motion.
TEST_F(FolderTreePaneTest, BackgroundShowsTheRowsStateAndFades) {
  auto row = [](const QString& label, bool selected) {
    TreeRow r = tree_row(label, 0, true);
    r.selected = selected;
    return r;
  };
  rows_->set_rows({row("Plain", false), row("Chosen", true), row("Other", false)});
  open();
  Theme* theme = SharedGlobals::of(engine_.get())->theme();
  HitProbe* probe = SharedGlobals::of(engine_.get())->hit_probe();
  ASSERT_TRUE(theme && probe);
  const QPoint away = at_row(0, 150) + QPoint(0, 200);
  // Whether the row's colour comes to `want` (at the end of its fade).
  auto settles = [&](int r, const QColor& want) {
    TreeRowFace* f = face(r);
    return f && QTest::qWaitFor([&] { return f->background() == want; }, kPatienceMs);
  };
  const QColor none(Qt::transparent);
  auto hover = [&](int r) {
    QTest::mouseMove(view_.get(), r < 0 ? away : at_row(r, 150));
    QCoreApplication::processEvents();
  };
  for (bool dark : {false, true}) {
    theme->set_dark(dark);
    hover(-1);
    const QColor hovered = dark ? QColor::fromRgba(0x17ffffff) : QColor::fromRgba(0x12000000);
    const QColor unfocused = dark ? QColor(0x33, 0x33, 0x33) : QColor(0xe8, 0xe8, 0xe8);
    EXPECT_TRUE(settles(0, none)) << dark;
    EXPECT_TRUE(settles(1, unfocused)) << dark;
    hover(0);
    EXPECT_TRUE(face(0)->hovered());
    EXPECT_TRUE(settles(0, hovered)) << dark;
    hover(1);
    EXPECT_FALSE(face(0)->hovered());
    EXPECT_TRUE(settles(0, none)) << dark;
    EXPECT_TRUE(settles(1, unfocused)) << dark << ": unfocused, hovered or not";
    window()->set_tree_serial(window()->tree_serial() + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("folderTreePane")->property("has_focus").toBool(); },
                                kPatienceMs));
    EXPECT_TRUE(settles(1, theme->selection_strong())) << dark << ": focused and hovered";
    hover(-1);
    EXPECT_TRUE(settles(1, theme->selection())) << dark << ": focused";
    // A drag over a row (hovered or not) marks it as the drop's target.
    probe->set_hit_b(4);
    probe->set_hit_c(0);
    probe->set_hit_a(2);
    probe->set_active(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(settles(2, theme->selection())) << dark;
    hover(2);
    EXPECT_TRUE(settles(2, theme->selection())) << dark << ": the target, hovered";
    probe->set_active(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(settles(2, hovered)) << dark;
    hover(-1);
    EXPECT_TRUE(settles(2, none));
    find("folderTreeScope")->setFocus(false);
    view_->rootObject()->forceActiveFocus();
    QCoreApplication::processEvents();
  }
  theme->set_dark(false);
  // A change fades from the colour shown, on the theme's fast motion...
  ASSERT_GT(theme->motion_fast(), 0);
  hover(0);
  TreeRowFace* f = face(0);
  EXPECT_LT(f->background().alpha(), 0x12) << "not yet the hovered colour";
  EXPECT_TRUE(settles(0, QColor::fromRgba(0x12000000)));
  // ... and under reduced motion jumps, as does every change after.
  theme->set_reduce_motion(true);
  ASSERT_EQ(theme->motion_fast(), 0);
  hover(-1);
  EXPECT_EQ(f->background(), none);
}

// A change the rows' colours are chosen by that leaves every row's colour
// as it was (no motion asked for, a drag over no row) draws nothing.
TEST_F(FolderTreePaneTest, AChangeThatLeavesTheRowsLookDrawsNothing) {
  TreeRow chosen = tree_row("Chosen", 0, true);
  chosen.selected = true;
  rows_->set_rows({tree_row("Plain", 0, true), chosen});
  open();
  Theme* theme = SharedGlobals::of(engine_.get())->theme();
  HitProbe* probe = SharedGlobals::of(engine_.get())->hit_probe();
  int frames = 0;
  QObject::connect(view_.get(), &QQuickWindow::frameSwapped, view_.get(), [&] { ++frames; });
  // Still: no frame for a while.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        frames = 0;
        QTest::qWait(300);
        return frames == 0;
      },
      kPatienceMs));
  theme->set_reduce_motion(!theme->reduce_motion());
  probe->set_hit_b(4);
  probe->set_hit_c(0);
  probe->set_hit_a(-1);
  probe->set_active(true);
  QTest::qWait(300);
  EXPECT_EQ(frames, 0);
  probe->set_active(false);
}

// Rows scrolled under a pointer at rest: only the row under it is lit, also
// the rows the list takes again for other rows, and the one hovered before
// once it is back.
TEST_F(FolderTreePaneTest, OnlyTheRowUnderThePointerIsLitAsTheListScrolls) {
  std::vector<TreeRow> many;
  for (int i = 0; i < 200; ++i) many.push_back(tree_row(QStringLiteral("Folder %1").arg(i), 1, true));
  rows_->set_rows(many);
  open();
  const QPoint pointer = at_row(3, 150);
  QTest::mouseMove(view_.get(), pointer);
  QCoreApplication::processEvents();
  ASSERT_TRUE(face(3) && face(3)->hovered());
  auto lit_rows = [&] {
    std::vector<int> lit;
    auto* content = list_->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* child : content->childItems()) {
      TreeRowFace* f = child->isVisible() ? face(child->property("row_index").toInt(), child) : nullptr;
      if (f && (f->hovered() || f->background().alpha() > 0)) lit.push_back(child->property("row_index").toInt());
    }
    return lit;
  };
  for (int top : {40, 0, 120, 0}) {
    list_->setProperty("contentY", top * kRow);
    // The pointer's rows, after the frame that moved them.
    const std::vector<int> under{top + 3};
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          TreeRowFace* f = face(top + 3);
          return f && f->hovered() && lit_rows() == under;
        },
        kPatienceMs))
        << "scrolled to row " << top;
  }
}

TEST_F(FolderTreePaneTest, BusyGlyphTakesTheChevronsPlace) {
  rows_->set_rows({tree_row("Waiting", 0, true, true), tree_row("Closed", 0, true), tree_row("Leaf", 0, false)});
  open();
  EXPECT_TRUE(shown(0, "busy_glyph"));
  EXPECT_FALSE(shown(0, "expander_chevron"));
  EXPECT_TRUE(shown(1, "expander_chevron"));
  EXPECT_FALSE(shown(2, "expander_chevron"));
  EXPECT_FALSE(shown(2, "busy_glyph"));
  // The name shows, in the rest of the row, at the same x on rows of one level;
  // a screen reader reads it as the row's text, after the busy glyph where it shows.
  for (int r = 0; r < 3; ++r) {
    TreeRowFace* f = face(r);
    ASSERT_TRUE(f && shown(r, "label_text") && f->name_rect().width() > 50) << r;
    const int last = f->accessible_part_count() - 1;
    EXPECT_EQ(last, r == 0 ? 1 : 0) << r;
    EXPECT_EQ(f->accessible_part_text(last), rows_->rows()[size_t(r)].label);
    if (r == 0) {
      EXPECT_EQ(f->accessible_part_text(0), QStringLiteral("\u25CC"));
    }
  }
  // Every row without a picture shows the folder glyph; labels stay aligned.
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(shown(r, "folder_glyph")) << r;
  EXPECT_DOUBLE_EQ(face(0)->mapToScene(face(0)->name_rect().topLeft()).x(),
                   face(2)->mapToScene(face(2)->name_rect().topLeft()).x());
  // Renaming a row: its box in place of the name, the other rows keep theirs.
  window()->set_tree_rename_row(1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(shown(1, "rename_box"));
  EXPECT_FALSE(shown(1, "label_text"));
  EXPECT_TRUE(shown(2, "label_text"));
  // Its message hangs over the next row: the renamed row draws above it.
  EXPECT_GT(row_item(1)->z(), row_item(2)->z());
  window()->set_tree_rename_row(-1);
  QCoreApplication::processEvents();
  // The listing came: the chevron is back.
  rows_->set_row(0, tree_row("Waiting", 0, true, false));
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown(0, "busy_glyph"));
  EXPECT_TRUE(shown(0, "expander_chevron"));
}

// The parts few rows show, each on the rows that have it and on no other,
// also when a row's state changes: the selection mark, the busy glyph, the
// server glyph and the row's own pictures (the folder glyph otherwise).
TEST_F(FolderTreePaneTest, RarePartsShowOnTheRowsThatHaveThem) {
  auto row = [](const QString& label, bool selected, bool loading, bool ftp, bool pictured) {
    TreeRow r = tree_row(label, 0, true, loading);
    r.selected = selected;
    r.ftp = ftp;
    if (pictured) {
      r.icon = QImage(16, 16, QImage::Format_ARGB32);
      r.icon.fill(Qt::red);
    }
    return r;
  };
  struct Case {
    const char* what;
    TreeRow before, after;
  };
  const Case cases[] = {
      {"plain, then selected", row("A", false, false, false, false), row("A", true, false, false, false)},
      {"selected, then plain", row("B", true, false, false, false), row("B", false, false, false, false)},
      {"listing, then listed", row("C", false, true, false, false), row("C", false, false, false, false)},
      {"a server, then a folder", row("D", false, false, true, false), row("D", false, false, false, false)},
      {"pictured, then not", row("E", false, false, false, true), row("E", false, false, false, false)},
      {"a folder, then a pictured server", row("F", false, false, false, false), row("F", false, false, true, true)},
  };
  auto expect_parts = [&](int r, const TreeRow& want, const char* what, const char* when) {
    EXPECT_EQ(shown(r, "selection_mark"), want.selected) << what << ", " << when;
    EXPECT_EQ(shown(r, "busy_glyph"), want.loading) << what << ", " << when;
    EXPECT_EQ(shown(r, "expander_chevron"), !want.loading) << what << ", " << when;
    EXPECT_EQ(shown(r, "server_glyph"), want.ftp) << what << ", " << when;
    EXPECT_EQ(shown(r, "icon_picture"), !want.icon.isNull()) << what << ", " << when;
    EXPECT_EQ(shown(r, "folder_glyph"), want.icon.isNull() && !want.ftp) << what << ", " << when;
  };
  std::vector<TreeRow> rows;
  for (const Case& c : cases) rows.push_back(c.before);
  rows_->set_rows(rows);
  open();
  for (size_t i = 0; i < std::size(cases); ++i) expect_parts(int(i), cases[i].before, cases[i].what, "before");
  for (size_t i = 0; i < std::size(cases); ++i) rows_->set_row(int(i), cases[i].after);
  QCoreApplication::processEvents();
  for (size_t i = 0; i < std::size(cases); ++i) expect_parts(int(i), cases[i].after, cases[i].what, "after");
}

// A row the list keeps aside as it scrolls and takes again for another row
// shows that row: its name, indent, states and parts, also after the row
// changes while shown; and assistive technology reads its name.
TEST_F(FolderTreePaneTest, RowsTakenAgainAsTheListScrollsShowTheirOwnRows) {
  auto row_of = [](int i) {
    TreeRow r = tree_row(QStringLiteral("Row %1").arg(i), i % 4, i % 2 == 0, i % 11 == 0);
    r.expanded = i % 4 == 0;
    r.selected = i % 7 == 0;
    r.ftp = i % 5 == 0;
    r.open = i % 3 == 0;
    if (i % 6 == 0) {
      r.overlay = QImage(16, 16, QImage::Format_ARGB32);
      r.overlay.fill(Qt::blue);
    }
    return r;
  };
  std::vector<TreeRow> rows;
  for (int i = 0; i < 200; ++i) rows.push_back(row_of(i));
  rows_->set_rows(rows);
  // The tree has the keyboard on a row seen only after scrolling: the row
  // taken again for it has the focus frame and says it has the keyboard, the
  // others don't.
  constexpr int kCurrent = 124;
  window()->set_tree_edit_b(kCurrent);
  open();
  window()->set_tree_serial(window()->tree_serial() + 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return find("folderTreePane")->property("has_focus").toBool(); }, kPatienceMs));
  auto expect_rows = [&](const char* when) {
    const int first = int(content_y() / kRow);
    int seen = 0;
    for (int i = first; i < first + 10; ++i) {
      QQuickItem* item = row_item(i);
      ASSERT_TRUE(item) << when << ", row " << i;
      const TreeRow want = rows_->rows()[size_t(i)];
      ++seen;
      EXPECT_EQ(item->property("label").toString(), want.label) << when;
      EXPECT_EQ(item->property("level").toInt(), want.level) << when << ", " << want.label.toStdString();
      EXPECT_EQ(item->property("expanded").toBool(), want.expanded) << when << ", " << want.label.toStdString();
      EXPECT_EQ(item->property("open").toBool(), want.open) << when << ", " << want.label.toStdString();
      EXPECT_EQ(shown(i, "expander_chevron"), want.expandable && !want.loading)
          << when << ", " << want.label.toStdString();
      EXPECT_EQ(shown(i, "busy_glyph"), want.loading) << when << ", " << want.label.toStdString();
      EXPECT_EQ(shown(i, "server_glyph"), want.ftp) << when << ", " << want.label.toStdString();
      EXPECT_EQ(shown(i, "selection_mark"), want.selected) << when << ", " << want.label.toStdString();
      EXPECT_EQ(shown(i, "icon_picture"), !want.overlay.isNull()) << when << ", " << want.label.toStdString();
      TreeRowFace* f = face(i);
      ASSERT_TRUE(f) << when;
      EXPECT_EQ(f->accessible_part_text(f->accessible_part_count() - 1), want.label) << when;
      QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(item);
      ASSERT_TRUE(spoken) << when;
      EXPECT_EQ(spoken->text(QAccessible::Name), want.label) << when;
      EXPECT_EQ(spoken->state().selected, want.selected) << when << ", " << want.label.toStdString();
      EXPECT_EQ(spoken->state().focused, i == kCurrent) << when << ", " << want.label.toStdString();
      QQuickItem* frame = find("focus_frame", item);
      EXPECT_EQ(frame && frame->property("active").toBool(), i == kCurrent) << when << ", " << want.label.toStdString();
    }
    EXPECT_EQ(seen, 10) << when;
  };
  // The parts a row dropped go with the next turn of the event loop (hidden till then).
  auto settle = [] {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  expect_rows("at the top");
  for (const double y : {120 * kRow, 37 * kRow, 118 * kRow, 0.0}) {
    list_->setProperty("contentY", y);
    settle();
    expect_rows(y == 0 ? "back at the top" : "scrolled");
  }
  // Rows in view change, each in another way.
  for (int i = 0; i < 5; ++i) {
    TreeRow changed = rows_->rows()[size_t(i)];
    changed.label += QStringLiteral(" renamed");
    changed.level = (changed.level + 1) % 4;
    changed.selected = !changed.selected;
    changed.ftp = !changed.ftp;
    changed.open = !changed.open;
    changed.expanded = !changed.expanded;
    rows_->set_row(i, changed);
  }
  settle();
  expect_rows("changed");
  // A new set of as many rows: the rows kept at their places show the new ones.
  std::vector<TreeRow> others;
  for (int i = 0; i < 200; ++i) {
    TreeRow r = row_of(i + 1);
    r.label = QStringLiteral("Other %1").arg(i);
    others.push_back(r);
  }
  for (const double y : {0.0, 120 * kRow}) {
    list_->setProperty("contentY", y);
    settle();
    rows_->set_rows(others);
    settle();
    expect_rows("a new set of rows");
    std::reverse(others.begin(), others.end());
  }
}

// The tree's one name box and one focus frame sit in the row that has them:
// the box takes the keyboard as it opens, also when the renaming goes
// straight to another row, and the first box's end is never reported as the
// keyboard lost.
// A name lies at the start of its room, beside its glyph, in whichever
// direction it is written: a name written right to left used to line up with
// the room's end, which in a tree wider than its pane lies out of sight.
TEST_F(FolderTreePaneTest, NamesStartBesideTheirGlyphInEitherDirection) {
  const QString names[] = {QStringLiteral("abc"), QStringLiteral("\u05D0\u05D1\u05D2"),
                           QStringLiteral("\u0627\u0628\u062A")};
  std::vector<TreeRow> rows;
  for (const QString& n : names) rows.push_back(tree_row(n, 0, false));
  rows_->set_rows(rows);
  open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return face(2) != nullptr; }, kPatienceMs));
  const QImage shot = view_->grabWindow();
  const qreal dpr = shot.devicePixelRatio();
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    TreeRowFace* f = face(row);
    ASSERT_TRUE(f);
    const QRectF box = f->mapRectToScene(f->accessible_part_rect(1));
    ASSERT_GT(box.width(), 150) << "a room much wider than the name";
    // The name's ink: dark pixels on the light background.
    const auto [first, last] = ink_columns(shot, box);
    ASSERT_GE(first, 0) << "no name drawn";
    EXPECT_LT(first / dpr - box.left(), 6) << "the name starts at its room's start";
    EXPECT_LT(last / dpr - box.left(), 60) << "and ends well before the room's end";
  }
}

TEST_F(FolderTreePaneTest, NameBoxAndFocusFrameSitInTheirRow) {
  rows_->set_rows({tree_row("First", 0, true), tree_row("Second", 0, false), tree_row("Third", 0, false)});
  window()->set_tree_edit_b(0);
  open();
  QSignalSpy ended(window(), &MainWindow::tree_rename_committed);
  auto active_in = [&](int row, const char* element) {
    QQuickItem* r = row_item(row);
    QQuickItem* e = r ? find(element, r) : nullptr;
    return e && e->property("active").toBool();
  };
  // The frame only while the tree has the keyboard, on the current row.
  EXPECT_FALSE(active_in(0, "focus_frame"));
  window()->set_tree_serial(window()->tree_serial() + 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return active_in(0, "focus_frame"); }, kPatienceMs));
  window()->set_tree_edit_b(2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(active_in(2, "focus_frame"));
  EXPECT_FALSE(active_in(0, "focus_frame"));

  RenameEditor request;
  request.text = QStringLiteral("Second");
  request.text_length = 6;
  request.select_length = 6;
  request.serial = 1;
  window()->set_tree_rename(request);
  for (int row : {1, 2, 0}) {
    window()->set_tree_rename_row(row);
    QCoreApplication::processEvents();
    ASSERT_TRUE(active_in(row, "rename_box")) << row;
    QQuickItem* input = find("rename_input", row_item(row));
    ASSERT_TRUE(input) << row;
    EXPECT_TRUE(input->hasActiveFocus()) << row;
    EXPECT_FALSE(shown(row, "label_text")) << row;
    for (int other = 0; other < 3; ++other)
      if (other != row) {
        EXPECT_FALSE(active_in(other, "rename_box")) << row << " " << other;
        EXPECT_TRUE(shown(other, "label_text")) << row << " " << other;
      }
  }
  EXPECT_EQ(ended.size(), 0);
  // Typing goes into the box, Return ends it once.
  QTest::keyClick(view_.get(), Qt::Key_X);
  QTest::keyClick(view_.get(), Qt::Key_Return);
  ASSERT_EQ(ended.size(), 1);
  EXPECT_EQ(ended[0][2].toInt(), 1);
  EXPECT_EQ(ended[0][3].toString(), QStringLiteral("x"));
  window()->set_tree_rename_row(-1);
  QCoreApplication::processEvents();
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(active_in(row, "rename_box")) << row;
}

// The parts laid over a row's face lie in its slots, at every level: the
// selection mark at the face's start, the row's picture in the icon slot, the
// name box at the name's place and the focus frame over the whole face.
TEST_F(FolderTreePaneTest, PartsOverTheFaceLieInItsSlots) {
  std::vector<TreeRow> rows;
  for (int level : {0, 2}) {
    TreeRow r = tree_row(QStringLiteral("Level %1").arg(level), level, true);
    r.selected = true;
    r.icon = QImage(16, 16, QImage::Format_ARGB32);
    r.icon.fill(Qt::red);
    rows.push_back(r);
  }
  rows_->set_rows(rows);
  window()->set_tree_edit_b(0);
  open();
  window()->set_tree_serial(window()->tree_serial() + 1);
  RenameEditor request;
  request.text = QStringLiteral("Level");
  request.text_length = 5;
  request.serial = 1;
  window()->set_tree_rename(request);
  auto scene_rect = [](QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
  for (int row = 0; row < 2; ++row) {
    window()->set_tree_edit_b(row);
    window()->set_tree_rename_row(row);
    QQuickItem* r = row_item(row);
    ASSERT_TRUE(r) << row;
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("focus_frame", r) && find("focus_frame", r)->property("active").toBool(); },
                                kPatienceMs))
        << row;
    TreeRowFace* f = face(row);
    QQuickItem* mark = find("selection_mark", r);
    QQuickItem* picture = find("icon_picture", r);
    QQuickItem* box = find("rename_box", r);
    QQuickItem* frame = find("focus_frame", r);
    ASSERT_TRUE(f && mark && picture && box && frame) << row;
    const QRectF face_box = scene_rect(f);
    const double level = rows[row].level * TreeRowFace::kIndent;
    EXPECT_DOUBLE_EQ(scene_rect(mark).x(), face_box.x()) << row;
    EXPECT_DOUBLE_EQ(scene_rect(picture).x(), face_box.x() + level + TreeRowFace::kIconX) << row;
    EXPECT_DOUBLE_EQ(scene_rect(box).x(), f->mapToScene(f->name_rect().topLeft()).x()) << row;
    EXPECT_DOUBLE_EQ(scene_rect(box).right(), std::max(face_box.x() + level + TreeRowFace::kNameX + 96, face_box.right() - 4))
        << row;
    EXPECT_EQ(scene_rect(frame), face_box) << row;
  }
  window()->set_tree_rename_row(-1);
}

// The face spans its row, 4 px in on either side, as the row's width follows
// the tree's (the pane's width, then a content wider than the pane), and the
// name's room with it.
TEST_F(FolderTreePaneTest, FaceFollowsItsRowsSize) {
  rows_->set_rows({tree_row("First", 0, true), tree_row("Second", 1, false)});
  open();
  Theme* theme = SharedGlobals::of(engine_.get())->theme();
  ASSERT_TRUE(theme);
  // The rows' height is the density's, their width the tree's (its content's, when wider).
  const struct {
    double tree_width, content_width;
    int density;
    double row_height;
  } cases[] = {{240, 0, 1, 28}, {400, 0, 0, 24}, {180, 0, 2, 36}, {180, 600, 2, 36}, {300, 0, 1, 28}};
  for (const auto& c : cases) {
    window()->set_tree_width(c.tree_width);
    window()->set_tree_content_width(c.content_width);
    theme->set_density(c.density);
    const double want = std::max(list_->width(), c.content_width);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row_item(1) && row_item(1)->width() == want; }, kPatienceMs))
        << c.tree_width << " " << c.content_width;
    ASSERT_TRUE(QTest::qWaitFor([&] { return row_item(1)->y() == c.row_height; }, kPatienceMs)) << c.density;
    for (int row = 0; row < 2; ++row) {
      QQuickItem* r = row_item(row);
      TreeRowFace* f = face(row);
      ASSERT_TRUE(r && f) << row;
      EXPECT_DOUBLE_EQ(r->height(), c.row_height) << c.density << " " << row;
      EXPECT_DOUBLE_EQ(f->x(), TreeRowFace::kExpanderX) << row;
      EXPECT_DOUBLE_EQ(f->width(), r->width() - 2 * TreeRowFace::kExpanderX) << c.tree_width << " " << row;
      EXPECT_DOUBLE_EQ(f->height(), r->height()) << row;
      EXPECT_DOUBLE_EQ(f->name_rect().right(), f->width() - 4) << c.tree_width << " " << row;
    }
  }
}

// Each row's marks follow the tree's state as it changes, on the rows in view
// and on the rows the list takes again as it scrolls: the current row, the
// focus frame on it while the tree has the keyboard (which assistive
// technology reads as the row's focus), the renamed row (its box in place of
// its name, drawn above the other rows) and the row under a drag.
TEST_F(FolderTreePaneTest, RowsMarksFollowTheTreesState) {
  std::vector<TreeRow> rows;
  for (int i = 0; i < 200; ++i) rows.push_back(tree_row(QStringLiteral("Folder %1").arg(i), i % 3, i % 2 == 0));
  rows_->set_rows(rows);
  open();
  RenameEditor request;
  request.text = QStringLiteral("Folder");
  request.text_length = 6;
  request.serial = 1;
  window()->set_tree_rename(request);
  HitProbe* probe = SharedGlobals::of(engine_.get())->hit_probe();
  QQuickItem* pane = find("folderTreePane");
  ASSERT_TRUE(probe && pane);
  const struct {
    const char* what;
    int current;
    bool focused;
    int renamed, dropped;
    int top;  // the row at the top of the view
  } cases[] = {
      {"no current row", -1, false, -1, -1, 0},
      {"a current row, the tree without the keyboard", 3, false, -1, -1, 0},
      {"the tree takes the keyboard", 3, true, -1, -1, 0},
      {"the current row moves", 5, true, -1, -1, 0},
      {"the current row scrolled out of view", 5, true, -1, -1, 150},
      {"a current row among the rows taken again", 152, true, -1, -1, 150},
      {"a drag over a row", 152, true, -1, 155, 150},
      {"the drag over the current row", 152, true, -1, 152, 150},
      {"a row renamed", 152, true, 154, -1, 150},
      {"the current row renamed, scrolled back", 1, true, 1, -1, 0},
      {"the renaming on a row taken again", 1, true, 160, 2, 150},
      {"the tree loses the keyboard", 160, false, -1, 2, 0},
      {"a drag in another display's tree", 2, false, -1, -1, 0},
  };
  for (const auto& c : cases) {
    window()->set_tree_edit_b(c.current);
    window()->set_tree_rename_row(c.renamed);
    if (c.focused && !pane->property("has_focus").toBool()) {
      window()->set_tree_serial(window()->tree_serial() + 1);
    } else if (!c.focused) {
      find("folderTreeScope")->setFocus(false);
      view_->rootObject()->forceActiveFocus();
    }
    probe->set_hit_b(4);
    probe->set_hit_c(std::string_view(c.what).find("another") != std::string_view::npos ? 1 : 0);
    probe->set_hit_a(c.dropped >= 0 ? c.dropped : 2);
    probe->set_active(c.dropped >= 0 || probe->hit_c() == 1);
    list_->setProperty("contentY", c.top * kRow);
    QMetaObject::invokeMethod(list_, "forceLayout");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->property("has_focus").toBool() == c.focused; }, kPatienceMs))
        << c.what;
    QCoreApplication::processEvents();
    int seen = 0;
    auto* content = list_->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* item : content->childItems()) {
      auto* row = qobject_cast<TreeRowItem*>(item);
      if (!row) continue;
      const int i = row->index();
      const std::string at = std::string(c.what) + ", row " + std::to_string(i);
      // Rows kept for reuse too (hidden), by the place they last had.
      EXPECT_EQ(row->is_current(), i >= 0 && i == c.current) << at;
      EXPECT_EQ(row->tree_focused(), c.focused) << at;
      EXPECT_EQ(row->show_focus(), c.focused && i >= 0 && i == c.current) << at;
      EXPECT_EQ(row->renaming(), i >= 0 && i == c.renamed) << at;
      EXPECT_EQ(row->drop_target(), i >= 0 && i == c.dropped) << at;
      if (!row->isVisible()) continue;
      ++seen;
      EXPECT_EQ(shown(i, "label_text"), i != c.renamed) << at;
      EXPECT_EQ(shown(i, "rename_box"), i == c.renamed) << at;
      EXPECT_EQ(shown(i, "focus_frame"), c.focused && i == c.current) << at;
      if (c.renamed >= 0 && i != c.renamed && row_item(c.renamed)) {
        EXPECT_GT(row_item(c.renamed)->z(), row->z()) << at;
      }
      QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(row);
      ASSERT_TRUE(spoken) << at;
      EXPECT_EQ(spoken->state().focused, c.focused && i == c.current) << at;
    }
    EXPECT_GE(seen, 10) << c.what;
    for (int i : {c.current, c.renamed, c.dropped})
      if (i >= c.top && i < c.top + 10) {
        EXPECT_TRUE(row_item(i)) << c.what << ", row " << i;
      }
  }
}

TEST_F(FolderTreePaneTest, SplitterKeepsItsLimitsAndReportsOnRelease) {
  open({1200, 800});
  QQuickItem* band = find("treeSplitter");
  ASSERT_TRUE(band);
  QSignalSpy committed(window(), &MainWindow::tree_width_changed);
  auto band_point = [&](double x_in_band) {
    const QPointF p = band->mapToScene(QPointF(x_in_band, band->height() / 2));
    return QPoint(int(p.x()), int(p.y()));
  };
  // Pressed 6 px into the band: the first move doesn't jump by those 6 px.
  QPoint p = band_point(6);
  QTest::mousePress(view_.get(), Qt::LeftButton, {}, p);
  QTest::mouseMove(view_.get(), p + QPoint(10, 0));
  EXPECT_DOUBLE_EQ(window()->tree_width(), 250);
  QTest::mouseMove(view_.get(), p + QPoint(-400, 0));
  EXPECT_DOUBLE_EQ(window()->tree_width(), 140) << "never below 140 px";
  QTest::mouseMove(view_.get(), p + QPoint(900, 0));
  EXPECT_DOUBLE_EQ(window()->tree_width(), 600) << "at most half the window";
  EXPECT_EQ(committed.size(), 0) << "nothing stored while dragging";
  QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, p + QPoint(900, 0));
  ASSERT_EQ(committed.size(), 1);
  EXPECT_DOUBLE_EQ(committed[0][0].toDouble(), 600);
  EXPECT_EQ(band->property("value").toInt(), 600);
  pause();
  // A double click gives 240 and reports it.
  committed.clear();
  QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, band_point(4));
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(window()->tree_width(), 240);
  ASSERT_GE(committed.size(), 1);
  EXPECT_DOUBLE_EQ(committed.last()[0].toDouble(), 240);
  // The right button does nothing.
  committed.clear();
  QTest::mouseClick(view_.get(), Qt::RightButton, {}, band_point(4));
  EXPECT_EQ(committed.size(), 0);
}

TEST_F(FolderTreePaneTest, RevealScrollsOnlyWhenTheRowIsOutOfView) {
  std::vector<TreeRow> many;
  for (int i = 0; i < 200; ++i) many.push_back(tree_row(QStringLiteral("Folder %1").arg(i), 1, true));
  rows_->set_rows(many);
  open({1200, 800});
  const double visible = list_->height();
  const double content = 200 * kRow;
  ASSERT_GT(visible, 10 * kRow);
  struct Case {
    const char* what;
    int row;
    bool centred;
    double content_y;  // -1: unchanged
  };
  const Case cases[] = {
      {"a visible row, centred or not", 3, true, -1},
      {"centred far down", 150, true, 150 * kRow - (visible - kRow) / 2},
      {"no row", -1, true, -1},
      {"a row above the top comes to the top", 100, false, 100 * kRow},
      {"a row below the bottom comes to the bottom", 190, false, 191 * kRow - visible},
      {"centring the last row stops at the end", 199, true, content - visible},
      {"the first row scrolls to the top", 0, false, 0},
  };
  for (const Case& c : cases) {
    const double before = content_y();
    reveal(c.row, c.centred);
    EXPECT_NEAR(content_y(), c.content_y < 0 ? before : c.content_y, 0.5) << c.what;
  }
  // Following never takes the keyboard; the focus counter does.
  EXPECT_FALSE(find("folderTreeScope")->hasActiveFocus());
  window()->set_tree_serial(window()->tree_serial() + 1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(find("folderTreeScope")->hasActiveFocus());
}

// A branch listed inserts its rows, and the row followed among them is
// revealed in the same turn, before the list laid them out: the reveal still
// places the row by the list with them, also when they came above the view
// (where the list grows its content upwards).
TEST_F(FolderTreePaneTest, RevealPlacesRowsInsertedInTheSameTurn) {
  // `before` rows of level 1, with `inserted` rows of level 2 after row `after`.
  auto rows_with = [](int before, int after, int inserted) {
    std::vector<TreeRow> rows;
    for (int i = 0; i < before; ++i) {
      rows.push_back(tree_row(QStringLiteral("Folder %1").arg(i), 1, true));
      if (i == after)
        for (int k = 0; k < inserted; ++k) rows.push_back(tree_row(QStringLiteral("Inner %1").arg(k), 2, false));
    }
    return rows;
  };
  const auto same = [](const TreeRow& a, const TreeRow& b) { return a.level == b.level && a.label == b.label; };
  rows_->set_rows(rows_with(30, 0, 0));
  open({1200, 800});
  const double v = list_->height();
  ASSERT_LT(30 * kRow, v + 8 * kRow);  // before an insertion of 170 rows the list scrolls little
  ASSERT_GT(60 * kRow, 2 * v);
  struct Case {
    const char* what;
    int before, after, inserted;
    bool scrolled_down;  // the list at its end before the insertion
    int row;
    bool centred;
    double top;  // where the row's top is in the list's view
  };
  const Case cases[] = {
      {"centred among the new rows", 30, 9, 170, false, 120, true, (v - kRow) / 2},
      {"centring a row near the end stops at the end", 30, 9, 170, false, 195, true, v - 5 * kRow},
      {"a new row below the view comes to the bottom", 30, 9, 170, false, 170, false, v - kRow},
      {"centred among new rows above the view", 60, 4, 20, true, 15, true, (v - kRow) / 2},
      {"a new row above the view comes to the top", 60, 4, 20, true, 10, false, 0},
  };
  for (const Case& c : cases) {
    rows_->set_rows(rows_with(c.before, c.after, 0));
    QCoreApplication::processEvents();
    list_->setProperty("contentY", c.scrolled_down ? c.before * kRow - v : 0);
    QTest::qWait(20);
    rows_->update_rows(rows_with(c.before, c.after, c.inserted), same);
    reveal(c.row, c.centred);
    // Where the row is on the next frame, after the list's own layout.
    QTest::qWait(50);
    QQuickItem* item = row_item(c.row);
    if (!item) {
      ADD_FAILURE() << c.what << ": the row isn't made (out of view)";
      continue;
    }
    EXPECT_NEAR(item->mapToItem(list_, QPointF(0, 0)).y(), c.top, 0.5) << c.what;
  }
}

// Fewer rows come as a new set of rows: the list keeps its place, also when
// the rows gone were above the view or the place is past the new end.
TEST_F(FolderTreePaneTest, FewerRowsKeepTheListsPlace) {
  auto rows_of = [](int n) {
    std::vector<TreeRow> rows;
    for (int i = 0; i < n; ++i) rows.push_back(tree_row(QStringLiteral("Folder %1").arg(i), 1, true));
    return rows;
  };
  rows_->set_rows(rows_of(200));
  open({1200, 800});
  const double v = list_->height();
  struct Case {
    const char* what;
    double at;  // contentY before
    int rows;   // after
    double kept;
  };
  const Case cases[] = {
      {"one row gone", 100 * kRow, 199, 100 * kRow},
      {"many gone, the place still inside", 40 * kRow, 120, 40 * kRow},
      {"the place past the new end stops at the end", 150 * kRow, 100, 100 * kRow - v},
      {"too few rows to scroll", 150 * kRow, 10, 0},
  };
  for (const Case& c : cases) {
    rows_->set_rows(rows_of(200));
    QCoreApplication::processEvents();
    list_->setProperty("contentY", c.at);
    QTest::qWait(20);
    rows_->set_rows(rows_of(c.rows));
    QTest::qWait(50);
    EXPECT_NEAR(content_y() - list_->property("originY").toDouble(), c.kept, 0.5) << c.what;
  }
}

}  // namespace
}  // namespace orv::ui
