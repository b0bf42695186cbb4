// The main window's frame in a real window on the offscreen platform: the
// rows and bands and what they leave the body, the displays and their
// splitter, the menu bar, the popup menu's keys, the tips' places, the dark
// flag and where the keyboard goes back to.
#include <QAccessible>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include "ui/objects_gen.h"
#include "ui/placement.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/window_engine.h"
#include "patience.h"

namespace orv::ui {
namespace {


QAbstractItemModel* text_model(const QStringList& rows, QObject* parent) { return new TextListModel(rows, parent); }

QAbstractItemModel* display_rows(int count, QObject* parent) {
  auto* model = new ObjectListModel<DisplayRow>(parent);
  model->resize(count);
  for (int i = 0; i < count; ++i) model->at(i)->set_display(i);
  return model;
}

QAbstractItemModel* menu_rows(int count, std::initializer_list<int> separators, QObject* parent,
                              std::initializer_list<int> disabled = {}, std::initializer_list<int> submenus = {}) {
  auto* model = new RecordListModel<MenuRow>(parent);
  std::vector<MenuRow> rows(count);
  for (int i = 0; i < count; ++i) rows[i].label = QStringLiteral("Row %1").arg(i);
  for (int i : separators) rows[i].separator = true;
  for (int i : disabled) rows[i].disabled = true;
  for (int i : submenus) rows[i].submenu = true;
  model->set_rows(rows);
  return model;
}

class MainWindowFrame : public testing::Test {
 protected:
  void SetUp() override {
    engine_ = new_window_engine();
    window()->set_tree_shown(false);
    // The favourites row has a case of its own.
    window()->set_favorites_bar_shown(false);
    window()->set_displays_model(display_rows(2, window()));
  }
  // Shows the window at `size` (the globals may be set before or after).
  void open(QSize size = {1360, 840}) {
    view_ = std::make_unique<QQuickView>(engine_.get(), nullptr);
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->setSource(component_url("window/MainWindow.qml"));
    ASSERT_EQ(view_->status(), QQuickView::Ready);
    view_->resize(size);
    view_->show();
    view_->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get(), kPatienceMs));
    ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get(), kPatienceMs));
  }
  MainWindow* window() { return SharedGlobals::of(engine_.get())->main_window(); }
  SharedGlobals* globals() { return SharedGlobals::of(engine_.get()); }
  // The item of that name, searched through the visual tree (views and
  // repeaters make their rows children of their parent item only).
  QQuickItem* find(const QString& name, QQuickItem* from = nullptr) {
    if (!from) from = view_->rootObject();
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems()) {
      if (QQuickItem* found = find(name, child)) return found;
    }
    return nullptr;
  }
  QQuickItem* item(const QString& name) {
    QQuickItem* found = find(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  // Whether the keyboard is at the named item or at an item inside it.
  bool keyboard_in(const QString& name) {
    QQuickItem* at = item(name);
    for (QQuickItem* f = view_->activeFocusItem(); f; f = f->parentItem()) {
      if (f == at) return true;
    }
    return false;
  }
  // An item's rectangle in window coordinates.
  QRectF rect(const QString& name) {
    QQuickItem* it = item(name);
    if (!it) return {};
    return QRectF(it->mapToScene(QPointF(0, 0)), QSizeF(it->width(), it->height()));
  }
  void settle() { QCoreApplication::processEvents(); }
  // A host of the window's dialogs holding a test's card, at the top of
  // them; opened and closed by its `open`, as the window's own are by their flags.
  QQuickItem* card_host(QQmlComponent& card) {
    QQmlComponent host(engine_.get());
    host.setData("import QtQuick\nimport Orvanel.Ui\nDialogHost { objectName: \"cardHost\"; z: 50 }",
                 QUrl("file:///card_host.qml"));
    EXPECT_TRUE(host.isReady()) << host.errorString().toStdString();
    QQuickItem* layer = item("hostedDialogs");
    QObject* made = host.beginCreate(view_->rootContext());
    if (!made || !layer) return nullptr;
    made->setParent(layer);
    auto* made_item = qobject_cast<QQuickItem*>(made);
    made_item->setParentItem(layer);
    made->setProperty("sourceComponent", QVariant::fromValue(&card));
    host.completeCreate();
    return made_item;
  }

  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QQuickView> view_;
};

TEST_F(MainWindowFrame, RowsAndBandsTakeTheirHeightFromTheBody) {
  window()->set_displays_model(display_rows(1, window()));
  open();
  struct Case {
    const char* what;
    std::function<void()> set;
    double top;
    double height;
  };
  ToolsState* tools = globals()->tools_state();
  const Case cases[] = {
      {"menu bar and body only", [] {}, 28, 840 - 28 - 8},
      {"two toolbar rows", [&] { window()->set_command_rows(new RecordListModel<ToolbarRowData>(window()));
                                 static_cast<RecordListModel<ToolbarRowData>*>(window()->command_rows())
                                     ->set_rows(std::vector<ToolbarRowData>(2)); },
       28 + 88, 840 - 28 - 88 - 8},
      {"tool panel of kind 0", [&] { tools->set_panel_open(true); }, 28 + 88, 840 - 28 - 88 - 300 - 8},
      {"kind 1", [&] { tools->set_panel_kind(1); }, 28 + 88, 840 - 28 - 88 - 360 - 8},
      {"kind 2", [&] { tools->set_panel_kind(2); }, 28 + 88, 840 - 28 - 88 - 200 - 8},
      {"any other kind", [&] { tools->set_panel_kind(7); }, 28 + 88, 840 - 28 - 88 - 200 - 8},
      // The jobs strip lies over the body: it takes none of its height.
      {"jobs strip", [&] { tools->set_panel_open(false); window()->set_jobs_bar_shown(true); },
       28 + 88, 840 - 28 - 88 - 8},
      {"the administrator banner and the FTP log band", [&] {
         window()->set_jobs_bar_shown(false);
         window()->set_command_rows(nullptr);
         window()->set_admin_banner_shown(true);
         globals()->ftp_log_state()->set_shown(true);
       }, 28 + 36, 840 - 28 - 36 - 180 - 8},
      {"the favourites row for the search box alone", [&] {
         window()->set_admin_banner_shown(false);
         globals()->ftp_log_state()->set_shown(false);
         window()->set_search_box_shown(true);
       }, 28 + 36, 840 - 28 - 36 - 8},
      {"the favourites row", [&] {
         window()->set_search_box_shown(false);
         window()->set_favorites_bar_shown(true);
       }, 28 + 36, 840 - 28 - 36 - 8},
      {"the Customize band", [&] { globals()->customize_state()->set_open(true); }, 28 + 36,
       840 - 28 - 36 - 330 - 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    settle();
    EXPECT_EQ(rect("display0"), QRectF(8, c.top, 1360 - 16, c.height));
  }
  // Band places, under the body and in their order; the jobs strip along
  // the body's bottom, above the bands, which it leaves where they are.
  // Beside another band the Customize band gives up height (down to 160 px)
  // where the body would keep less than 300 px: here the body is 840 - 64 px.
  tools->set_panel_open(true);
  tools->set_panel_kind(0);
  window()->set_jobs_bar_shown(true);
  settle();
  const double beside_find = 840 - 64 - 300 - 300;
  EXPECT_EQ(rect("toolPanel"), QRectF(0, 840 - beside_find - 300, 1360, 300));
  EXPECT_EQ(rect("customizePanel"), QRectF(0, 840 - beside_find, 1360, beside_find));
  EXPECT_EQ(rect("jobsStrip"), QRectF(0, 840 - beside_find - 300 - 48, 1360, 48));
  EXPECT_EQ(rect("display0").height(), 300 - 8);
  // The FTP log band goes between the tool panel and the Customize band.
  tools->set_panel_open(false);
  globals()->ftp_log_state()->set_shown(true);
  settle();
  const double beside_log = 840 - 64 - 180 - 300;
  EXPECT_EQ(rect("ftpLog"), QRectF(0, 840 - beside_log - 180, 1360, 180));
  EXPECT_EQ(rect("customizePanel"), QRectF(0, 840 - beside_log, 1360, beside_log));
  // With both beside it, no less than 160 px.
  tools->set_panel_open(true);
  settle();
  EXPECT_EQ(rect("customizePanel"), QRectF(0, 840 - 160, 1360, 160));
  tools->set_panel_open(false);
  globals()->ftp_log_state()->set_shown(false);
  tools->set_panel_open(true);
  globals()->customize_state()->set_open(false);
  settle();
  EXPECT_EQ(rect("toolPanel"), QRectF(0, 840 - 300, 1360, 300));
  tools->set_panel_open(false);
  settle();
  EXPECT_EQ(rect("jobsStrip"), QRectF(0, 840 - 48, 1360, 48));
}

// A toolbar item's button shows its item's roles and follows them as they
// change; a button or line that the row has no room for hides, and comes
// back with the room.
TEST_F(MainWindowFrame, ToolbarButtonsFollowTheirItemsAndHideWhereTheyOverflow) {
  auto* bars = new RecordListModel<ToolbarRowData>(window());
  auto* items = new RecordListModel<ToolbarEntry>(bars);
  std::vector<ToolbarEntry> entries(3);
  entries[0].label = QStringLiteral("Copy");
  entries[0].tooltip = QStringLiteral("Copy the selection");
  entries[0].icon = 3;
  entries[0].enabled = true;
  entries[1].kind = 2;
  entries[2].kind = 1;
  entries[2].label = QStringLiteral("Views");
  entries[2].has_menu = true;
  entries[2].enabled = true;
  items->set_rows(entries);
  std::vector<ToolbarRowData> rows(1);
  rows[0].items = items;
  bars->set_rows(rows);
  window()->set_command_rows(bars);
  open();
  auto part = [&](int i) {
    QQuickItem* slot = item(QStringLiteral("toolbarSlot0_%1").arg(i));
    return slot ? slot->property("part").value<QQuickItem*>() : nullptr;
  };
  QQuickItem* copy = part(0);
  QQuickItem* line = part(1);
  QQuickItem* views = part(2);
  ASSERT_TRUE(copy && line && views);
  struct Shown {
    const char* what;
    QQuickItem* button;
    QString label, tooltip;
    int icon;
    bool arrow, checkable, checked;
  };
  auto expect = [](const Shown& s) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(s.button->property("label").toString(), s.label);
    EXPECT_EQ(s.button->property("tooltip").toString(), s.tooltip);
    EXPECT_EQ(s.button->property("icon").toInt(), s.icon);
    EXPECT_EQ(s.button->property("menu_arrow").toBool(), s.arrow);
    EXPECT_EQ(s.button->property("checkable").toBool(), s.checkable);
    EXPECT_EQ(s.button->property("checked").toBool(), s.checked);
    EXPECT_TRUE(s.button->isVisible());
  };
  expect({"a plain button as made", copy, "Copy", "Copy the selection", 3, false, false, false});
  expect({"a menu button as made", views, "Views", "", 0, true, false, false});
  entries[0].label = QStringLiteral("Copy to");
  entries[0].tooltip = QStringLiteral("Copy elsewhere");
  entries[0].icon = 5;
  entries[0].checkable = true;
  entries[0].checked = true;
  items->set_row(0, entries[0]);
  expect({"the button's roles changed", copy, "Copy to", "Copy elsewhere", 5, false, true, true});
  expect({"the other button as it was", views, "Views", "", 0, true, false, false});
  EXPECT_EQ(part(0), copy);
  entries[0].checked = false;
  items->set_row(0, entries[0]);
  EXPECT_FALSE(copy->property("checked").toBool());

  // Too narrow for all but the first button: the line and the menu button go.
  view_->resize(QSize(90, 840));
  QTRY_VERIFY_WITH_TIMEOUT(!views->isVisible(), kPatienceMs);
  EXPECT_TRUE(copy->isVisible());
  EXPECT_FALSE(line->isVisible());
  view_->resize(QSize(1360, 840));
  QTRY_VERIFY_WITH_TIMEOUT(views->isVisible(), kPatienceMs);
  EXPECT_TRUE(line->isVisible());
  EXPECT_TRUE(copy->isVisible());
}

TEST_F(MainWindowFrame, TheNoticeFloatsNearTheBodysBottomAndTakesNoRoom) {
  window()->set_displays_model(display_rows(1, window()));
  open({720, 480});
  window()->set_notice_title("Copied");
  window()->set_notice_message("Three items are in Documents.");
  window()->set_notice_open(true);
  settle();
  // A narrow window: 480 px from 8 px in, 16 px above the body's bottom.
  const QRectF bar = rect("noticeBar");
  EXPECT_EQ(bar.x(), 8);
  EXPECT_EQ(bar.width(), 480);
  EXPECT_EQ(bar.bottom(), 480 - 16);
  EXPECT_EQ(rect("display0"), QRectF(8, 28, 720 - 16, 480 - 28 - 8));
  // No action text, no action button; with one, the button.
  EXPECT_EQ(find("noticeAction"), nullptr);
  window()->set_notice_action("Undo");
  settle();
  ASSERT_NE(find("noticeAction"), nullptr);
  EXPECT_EQ(rect("noticeAction").height(), 32);
  EXPECT_EQ(rect("noticeDismiss").size(), QSizeF(24, 24));
  EXPECT_EQ(rect("noticeDismiss").right(), 8 + 480 - 12);
  // Over the jobs strip, and above the bands, in the same place as without it.
  window()->set_jobs_bar_shown(true);
  settle();
  EXPECT_EQ(rect("noticeBar").bottom(), 480 - 16);
  globals()->ftp_log_state()->set_shown(true);
  settle();
  EXPECT_EQ(rect("noticeBar").bottom(), 480 - 180 - 16);
  globals()->ftp_log_state()->set_shown(false);
  window()->set_jobs_bar_shown(false);
  // A wide window: at most 640 px, centred where it clears the progress card's column at the right.
  view_->resize(1360, 840);
  settle();
  EXPECT_EQ(rect("noticeBar").width(), 640);
  EXPECT_EQ(rect("noticeBar").right(), 1360 - 436 - 8);
  view_->resize(2000, 840);
  settle();
  EXPECT_EQ(rect("noticeBar").x(), (2000 - 640) / 2);
  window()->set_notice_open(false);
  settle();
  EXPECT_EQ(rect("display0").y(), 28);
}

TEST_F(MainWindowFrame, TwoDisplaysAndTheSplitter) {
  // A 1016-px window leaves the displays 1000 px (8 px at each side).
  open({1016, 840});
  struct Case {
    const char* what;
    QSize window;
    bool vertical;
    double ratio;
    QRectF first;
    QRectF second;
    QRectF splitter;
  };
  const double top = 28, high = 840 - 28 - 8;
  const Case cases[] = {
      {"half", {1016, 840}, false, 0.5, {8, top, 496, high}, {512, top, 496, high}, {504, top, 8, high}},
      {"0.95", {1016, 840}, false, 0.95, {8, top, 792, high}, {808, top, 200, high}, {800, top, 8, high}},
      {"0.05", {1016, 840}, false, 0.05, {8, top, 200, high}, {216, top, 792, high}, {208, top, 8, high}},
      {"a 300-px area", {316, 840}, false, 0.7, {8, top, 146, high}, {162, top, 146, high}, {154, top, 8, high}},
      {"stacked in 1000 px", {1016, 1036}, true, 0.5, {8, top, 1000, 496}, {8, top + 504, 1000, 496},
       {8, top + 496, 1000, 8}},
      {"stacked 0.95", {1016, 1036}, true, 0.95, {8, top, 1000, 792}, {8, top + 800, 1000, 200},
       {8, top + 792, 1000, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view_->resize(c.window);
    window()->set_vertical(c.vertical);
    window()->set_split(c.ratio);
    settle();
    EXPECT_EQ(rect("display0"), c.first);
    EXPECT_EQ(rect("display1"), c.second);
    EXPECT_EQ(rect("displaySplitter"), c.splitter);
  }
}

TEST_F(MainWindowFrame, TreesMoveTheDisplays) {
  open({1360, 840});
  window()->set_tree_shown(true);
  settle();
  // The shared tree column: the displays start 8 + 240 + 8 from the left.
  EXPECT_EQ(rect("display0").x(), 256);
  EXPECT_EQ(rect("treeColumn"), QRectF(8, 28, 240, 840 - 28 - 8));
  // A tree per display: each display leaves 248 px at its left.
  window()->set_tree_per_display(true);
  settle();
  EXPECT_FALSE(item("treeColumn")->property("active").toBool());
  const double area = 1360 - 16;
  const double s = (area - 8) * 0.5;
  EXPECT_EQ(rect("display0"), QRectF(8 + 248, 28, s - 248, 840 - 36));
  EXPECT_EQ(rect("display1"), QRectF(8 + s + 8 + 248, 28, area - s - 8 - 248, 840 - 36));
}

TEST_F(MainWindowFrame, SplitterOnlyBetweenExactlyTwoDisplays) {
  open();
  struct Case {
    int displays;
    bool splitter;
  };
  for (const Case c : {Case{1, false}, Case{2, true}, Case{0, false}, Case{3, false}}) {
    SCOPED_TRACE(c.displays);
    window()->set_displays_model(display_rows(c.displays, window()));
    settle();
    EXPECT_EQ(find("displaySplitter") != nullptr, c.splitter);
    EXPECT_EQ(find("display0") != nullptr, c.displays > 0);
  }
  window()->set_displays_model(display_rows(1, window()));
  settle();
  EXPECT_EQ(rect("display0").width(), 1360 - 16);  // one display ignores the ratio
}

TEST_F(MainWindowFrame, SplitterDragClampsAndReportsOnRelease) {
  open({1016, 840});
  QSignalSpy changed(window(), &MainWindow::split_changed);
  const QPoint start = rect("displaySplitter").center().toPoint();
  QTest::mousePress(view_.get(), Qt::LeftButton, {}, start);
  for (int x = start.x(); x < 1010; x += 40) QTest::mouseMove(view_.get(), QPoint(x, start.y()));
  QTest::mouseMove(view_.get(), QPoint(1015, start.y()));
  EXPECT_DOUBLE_EQ(window()->split(), 0.95);
  EXPECT_EQ(changed.count(), 0);  // nothing while it moves
  QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, QPoint(1015, start.y()));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_DOUBLE_EQ(changed.at(0).at(0).toDouble(), 0.95);
  EXPECT_EQ(rect("display0").width(), 792);  // the second keeps its minimum
  // The accessible value text follows.
  EXPECT_EQ(item("displaySplitter")->property("value_text").toString(), "95%");
  // A double-click puts it in the middle and reports that.
  changed.clear();
  const QPoint now = rect("displaySplitter").center().toPoint();
  QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, now);
  settle();
  EXPECT_DOUBLE_EQ(window()->split(), 0.5);
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_DOUBLE_EQ(changed.last().at(0).toDouble(), 0.5);
  EXPECT_EQ(item("displaySplitter")->property("value_text").toString(), "50%");
}

TEST_F(MainWindowFrame, MenuBarTitles) {
  window()->set_menu_titles(text_model({"File", "Edit", "View", "Tools"}, window()));
  window()->set_menu_title_prefixes(text_model({"", "", "Vi", ""}, window()));
  window()->set_menu_access_letters(text_model({"F", "", "e", "T"}, window()));
  open();
  QSignalSpy open_menu(window(), &MainWindow::open_menubar_menu);
  QSignalSpy show_menu(window(), &MainWindow::show_menubar_menu);
  QSignalSpy bar_menu(window(), &MainWindow::show_toolbar_item_menu);
  QSignalSpy close(window(), &MainWindow::close_popup_menu);
  const QList<QQuickItem*> titles = {item("menuTitle0"), item("menuTitle1"), item("menuTitle2"), item("menuTitle3")};
  ASSERT_FALSE(titles.contains(nullptr));
  const QRectF file(titles[0]->mapToScene(QPointF()), titles[0]->size());
  EXPECT_EQ(file.topLeft(), QPointF(8, 2));
  EXPECT_EQ(file.height(), 24);
  EXPECT_EQ(titles[1]->mapToScene(QPointF()).x(), file.right() + 2);
  // The underlines: the first letter from x 8, none without a letter, after the prefix.
  auto underline = [](QQuickItem* title) {
    for (QQuickItem* it : title->findChildren<QQuickItem*>()) {
      if (it->objectName() == "titleUnderline") return it;
    }
    return static_cast<QQuickItem*>(nullptr);
  };
  EXPECT_EQ(underline(titles[0])->x(), 8);
  EXPECT_GT(underline(titles[0])->width(), 0);
  EXPECT_FALSE(underline(titles[1])->isVisible());
  EXPECT_GT(underline(titles[2])->x(), 8);
  // Each underline as wide as its letter and after its prefix, as text items
  // of those in the title's font have them, letters whose ink passes their
  // advance among them.
  QQmlComponent text_item(engine_.get());
  text_item.setData("import QtQuick\nText { textFormat: Text.PlainText }", QUrl("file:///measure.qml"));
  auto measured = [&](QQuickItem* title, const QString& text) {
    std::unique_ptr<QObject> made(text_item.create());
    QQuickItem* label = nullptr;
    for (QQuickItem* it : title->childItems()) {
      if (!label && it->inherits("QQuickText")) label = it;
    }
    made->setProperty("font", label->property("font"));
    made->setProperty("text", text);
    return QSizeF(made->property("implicitWidth").toReal(), made->property("implicitHeight").toReal());
  };
  for (const int i : {0, 2, 3}) {
    const QString prefix = titles[i]->property("prefix").toString();
    const QSizeF letter = measured(titles[i], titles[i]->property("access_letter").toString());
    EXPECT_EQ(underline(titles[i])->x(), 8 + (prefix.isEmpty() ? 0 : measured(titles[i], prefix).width())) << i;
    EXPECT_EQ(underline(titles[i])->width(), letter.width()) << i;
    EXPECT_EQ(underline(titles[i])->y(), (24 + letter.height()) / 2 - 1) << i;
  }

  // A right press on a title does nothing; a left press asks for its menu below it.
  QTest::mousePress(view_.get(), Qt::RightButton, {}, file.center().toPoint());
  QTest::mouseRelease(view_.get(), Qt::RightButton, {}, file.center().toPoint());
  EXPECT_EQ(open_menu.count() + bar_menu.count(), 0);
  QTest::mousePress(view_.get(), Qt::LeftButton, {}, file.center().toPoint());
  QTest::mouseRelease(view_.get(), Qt::LeftButton, {}, file.center().toPoint());
  ASSERT_EQ(open_menu.count(), 1);
  EXPECT_EQ(open_menu.at(0), (QVariantList{0, 8.0, 26.0}));

  // The empty part of the bar: right press for the bars' menu, left closes a popup.
  QTest::mousePress(view_.get(), Qt::RightButton, {}, QPoint(900, 10));
  ASSERT_EQ(bar_menu.count(), 1);
  EXPECT_EQ(bar_menu.at(0), (QVariantList{-1, -1, 900.0, 10.0}));
  QTest::mouseRelease(view_.get(), Qt::RightButton, {}, QPoint(900, 10));
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(900, 10));
  EXPECT_EQ(close.count(), 0);
  window()->set_open_menu(0);
  window()->set_popup_height(115);
  window()->set_popup_menu_open(true);
  settle();
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(900, 10));
  ASSERT_EQ(close.count(), 1);
  EXPECT_EQ(close.at(0).at(0).toBool(), true);

  // While a menu of the bar is shown, pointing at another title switches to it once.
  QTest::mouseMove(view_.get(), titles[0]->mapToScene(QPointF(5, 5)).toPoint());
  QTest::mouseMove(view_.get(), titles[2]->mapToScene(QPointF(5, 5)).toPoint());
  QTest::mouseMove(view_.get(), titles[2]->mapToScene(QPointF(9, 9)).toPoint());
  ASSERT_EQ(show_menu.count(), 1);
  EXPECT_EQ(show_menu.at(0).at(0).toInt(), 2);

  // The keyboard's request: the index, then the counter.
  open_menu.clear();
  window()->set_menu_open_request(1);
  EXPECT_EQ(open_menu.count(), 0);
  window()->set_menu_open_request_serial(1);
  window()->set_menu_open_request_serial(2);
  ASSERT_EQ(open_menu.count(), 2);
  EXPECT_EQ(open_menu.at(1).at(0).toInt(), 1);
}

TEST_F(MainWindowFrame, PopupMenuKeys) {
  open();
  QSignalSpy chosen(window(), &MainWindow::popup_choose);
  QSignalSpy close(window(), &MainWindow::close_popup_menu);
  QSignalSpy step(window(), &MainWindow::step_menubar_menu);
  QStringList typed;
  window()->set_popup_rows_event_handler([&](const QString& key) {
    typed << key;
    return key == "a";
  });
  // Rows: 0, separator 1, separator 2, 3 disabled, 4 submenu, 5.
  window()->set_popup_rows(menu_rows(6, {1, 2}, window(), {3}, {4}));
  window()->set_popup_height(popup_menu_height(window()->popup_rows(), 840));
  window()->set_popup_is_menu(true);
  window()->set_popup_menu_open(true);
  settle();
  auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(view_.get(), k, m); };
  key(Qt::Key_Down);
  EXPECT_EQ(window()->completion_row(), 0);  // from none to the first row
  key(Qt::Key_Down);
  EXPECT_EQ(window()->completion_row(), 2);  // one separator skipped, the second kept
  key(Qt::Key_Down);
  EXPECT_EQ(window()->completion_row(), 3);  // disabled rows are not skipped
  key(Qt::Key_Return);
  EXPECT_EQ(chosen.count(), 0);  // but not chosen
  key(Qt::Key_Right);
  EXPECT_EQ(step.count(), 0);  // no menu of the bar: passed on
  key(Qt::Key_Down);
  key(Qt::Key_Right);
  ASSERT_EQ(chosen.count(), 1);  // a submenu row opens by Right
  EXPECT_EQ(chosen.at(0).at(0).toInt(), 4);
  key(Qt::Key_Down);
  key(Qt::Key_Down);
  EXPECT_EQ(window()->completion_row(), 5);  // the last row stays
  key(Qt::Key_Return);
  EXPECT_EQ(chosen.last().at(0).toInt(), 5);
  key(Qt::Key_Up);
  EXPECT_EQ(window()->completion_row(), 4);
  // Letters go to the application; with Control held they do not.
  typed.clear();
  key(Qt::Key_A);
  key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(typed, QStringList{"a"});
  key(Qt::Key_Escape);
  ASSERT_EQ(close.count(), 1);
  EXPECT_EQ(close.at(0).at(0).toBool(), true);
  // Right and Left step through the bar's menus while one of them is open.
  window()->set_open_menu(2);
  window()->set_completion_row(0);
  key(Qt::Key_Right);
  key(Qt::Key_Left);
  ASSERT_EQ(step.count(), 2);
  EXPECT_EQ(step.at(0).at(0).toInt(), 1);
  EXPECT_EQ(step.at(1).at(0).toInt(), -1);
}

TEST_F(MainWindowFrame, PopupMenuPlaceAndTheHighlightInView) {
  open({1000, 700});
  window()->set_popup_rows(menu_rows(30, {}, window()));
  window()->set_popup_height(popup_menu_height(window()->popup_rows(), 700));
  window()->set_popup_x(900);
  window()->set_popup_y(50);
  window()->set_popup_is_menu(true);
  window()->set_popup_menu_open(true);
  settle();
  EXPECT_EQ(rect("popupFrame"), QRectF(692, 8, 300, 684));  // pushed in from the right and the bottom
  // The popup's own bar (the displays have bars of the same name).
  QQuickItem* bar = item("popupFrame")->findChild<QQuickItem*>("verticalBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->height(), 676);
  // Down to the last row: the list scrolls with the highlight.
  QQuickItem* list = item("popupList");
  for (int i = 0; i < 30; ++i) QTest::keyClick(view_.get(), Qt::Key_Down);
  settle();
  EXPECT_EQ(window()->completion_row(), 29);
  const double y = list->property("contentY").toDouble() - list->property("originY").toDouble();
  EXPECT_GE(29 * 32, y);
  EXPECT_LE(30 * 32, y + list->height() + 0.5);
  // Back to the top.
  for (int i = 0; i < 30; ++i) QTest::keyClick(view_.get(), Qt::Key_Up);
  settle();
  EXPECT_LE(list->property("contentY").toDouble() - list->property("originY").toDouble(), 0.5);
  // A press outside closes; the menu itself keeps its presses.
  QSignalSpy close(window(), &MainWindow::close_popup_menu);
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(400, 400));
  ASSERT_EQ(close.count(), 1);
  EXPECT_EQ(close.at(0).at(0).toBool(), true);
}

TEST_F(MainWindowFrame, ThreeRowsAndASeparatorMakeA115PixelFrame) {
  open();
  window()->set_popup_rows(menu_rows(4, {2}, window()));
  window()->set_popup_height(popup_menu_height(window()->popup_rows(), 840));
  window()->set_popup_x(100);
  window()->set_popup_y(100);
  window()->set_popup_menu_open(true);
  settle();
  EXPECT_EQ(rect("popupFrame"), QRectF(100, 100, 300, 115));
  EXPECT_FALSE(item("verticalBar")->isVisible());
}

// A menu as wide as its widest row needs, measured as the rows are made:
// no row is elided, marks, shortcut and chevron included, in the row's own
// font too; a short menu keeps 300 px, and a menu never passes the window.
TEST_F(MainWindowFrame, APopupMenuIsAsWideAsItsWidestRow) {
  open({1000, 700});
  auto* model = new RecordListModel<MenuRow>(window());
  std::vector<MenuRow> rows(5);
  rows[0].label = QStringLiteral("Copy to the other display with options…");
  rows[0].shortcut = QStringLiteral("Ctrl+Shift+Alt+C");
  rows[1].label = QStringLiteral("オプションを指定してもう一方の表示にコピー");
  rows[1].submenu = true;
  rows[2].separator = true;
  rows[3].label = QStringLiteral("Open with this window from now on, every time");
  rows[3].font = QStringLiteral("DejaVu Serif");
  rows[4].label = QStringLiteral("Short");
  model->set_rows(rows);
  const Theme* theme = globals()->theme();
  const double width = popup_menu_width(model, theme->text_font(), theme->scale(), 1000);
  EXPECT_GT(width, 300);
  window()->set_popup_rows(model);
  window()->set_popup_height(popup_menu_height(model, 700));
  window()->set_popup_width(width);
  window()->set_popup_x(900);
  window()->set_popup_y(50);
  window()->set_popup_menu_open(true);
  settle();
  EXPECT_EQ(rect("popupFrame"), QRectF(1000 - width - 8, 50, width, popup_menu_height(model, 700)));
  int labels = 0;
  std::function<void(QQuickItem*)> look = [&](QQuickItem* at) {
    for (QQuickItem* child : at->childItems()) look(child);
    if (!at->inherits("QQuickText") || !at->isVisible() || at->property("text").toString().isEmpty()) return;
    ++labels;
    EXPECT_FALSE(at->property("truncated").toBool()) << at->property("text").toString().toStdString();
    EXPECT_LE(at->implicitWidth(), at->width() + 0.5) << at->property("text").toString().toStdString();
  };
  look(item("popupList"));
  EXPECT_GE(labels, 5);  // four labels and the shortcut

  RecordListModel<MenuRow> short_rows;
  short_rows.set_rows(std::vector<MenuRow>(3));
  EXPECT_EQ(popup_menu_width(&short_rows, theme->text_font(), theme->scale(), 1000), 300);
  EXPECT_EQ(popup_menu_width(nullptr, theme->text_font(), theme->scale(), 1000), 300);
  EXPECT_EQ(popup_menu_width(model, theme->text_font(), theme->scale(), 400), 388);  // the window less 12 px
  EXPECT_EQ(popup_menu_width(model, theme->text_font(), theme->scale(), 200), 300);  // a tiny window: as before
}

TEST_F(MainWindowFrame, TipsPlaceThemselves) {
  open({1000, 720});
  TooltipState* tip = globals()->tooltip_state();
  tip->set_text("Refresh");
  tip->set_x(900);
  tip->set_y(100);
  tip->set_visible(true);
  settle();
  QRectF at = rect("tooltip");
  EXPECT_EQ(at.x(), std::min(900.0, 1000 - at.width() - 4));
  EXPECT_EQ(at.y(), 100);
  tip->set_x(0);
  tip->set_y(710);
  settle();
  at = rect("tooltip");
  EXPECT_EQ(at.topLeft(), QPointF(4, 710 - at.height() - 40));  // flipped above
  // A long text wraps at 320 px: the tip is 336 wide.
  tip->set_text(QString("A long explanation of what this button does ").repeated(4));
  settle();
  EXPECT_EQ(rect("tooltip").width(), 336);
  EXPECT_GT(rect("tooltip").height(), 40);

  InfoTipState* info = globals()->info_tip_state();
  info->set_title("report.pdf");
  info->set_text("Size: 1.2 MB\nModified: today");
  info->set_x(100);
  info->set_y(100);
  info->set_shown(true);
  settle();
  at = rect("infoTip");
  EXPECT_EQ(at.topLeft(), QPointF(116, 120));
  const double one = at.height();
  info->set_text("Size: 1.2 MB\nModified: today\nType: PDF");
  settle();
  EXPECT_GT(rect("infoTip").height(), one);  // a new line grows it at once
  info->set_title(QString("very long name ").repeated(20));
  settle();
  EXPECT_EQ(rect("infoTip").width(), 360);
}

TEST_F(MainWindowFrame, DarkFlagReachesTheThemeAndTheApplicationOnce) {
  open();
  QSignalSpy backdrop(window(), &MainWindow::apply_backdrop);
  window()->set_theme_mode(2);
  window()->set_theme_mode(2);
  EXPECT_TRUE(globals()->theme()->dark());
  window()->set_theme_mode(1);
  EXPECT_FALSE(globals()->theme()->dark());
  ASSERT_EQ(backdrop.count(), 2);
  EXPECT_EQ(backdrop.at(0).at(0).toBool(), true);
  EXPECT_EQ(backdrop.at(1).at(0).toBool(), false);
}

TEST_F(MainWindowFrame, RevisionSendsTheKeyboardToTheTopOverlayElseTheDisplay) {
  open();
  // The display's file list itself takes it, so that its keys work.
  auto list_of = [&](const char* display) { return find("file_focus", item(display)); };
  UiRevision* revision = globals()->ui_revision();
  revision->set_revision(revision->revision() + 1);
  ASSERT_NE(list_of("display0"), nullptr);
  EXPECT_TRUE(list_of("display0")->hasActiveFocus());
  window()->set_popup_rows(menu_rows(3, {}, window()));
  window()->set_popup_height(106);
  window()->set_popup_is_menu(true);
  window()->set_popup_menu_open(true);
  settle();
  EXPECT_TRUE(item("popupScope")->hasActiveFocus());
  item("display1")->forceActiveFocus();
  revision->set_revision(revision->revision() + 1);
  EXPECT_TRUE(item("popupScope")->hasActiveFocus());
  window()->set_popup_menu_open(false);
  revision->set_revision(revision->revision() + 1);
  EXPECT_TRUE(list_of("display0")->hasActiveFocus());
}

TEST_F(MainWindowFrame, BackdropsTakeTheHoverAndAltAloneTogglesTheMenuBar) {
  window()->set_menu_titles(text_model({"File", "Edit"}, window()));
  open();
  QQuickItem* title = item("menuTitle1");
  const QPoint over = title->mapToScene(QPointF(6, 6)).toPoint();
  QTest::mouseMove(view_.get(), over);
  EXPECT_EQ(title->property("color").value<QColor>(), globals()->theme()->fill_hover());
  // A context menu's backdrop covers the menu bar too, hover included.
  QTest::mouseMove(view_.get(), QPoint(700, 500));
  window()->set_popup_height(74);
  window()->set_popup_x(600);
  window()->set_popup_y(300);
  window()->set_popup_menu_open(true);
  settle();
  QTest::mouseMove(view_.get(), over);
  EXPECT_EQ(title->property("color").value<QColor>(), QColor(Qt::transparent));
  window()->set_popup_menu_open(false);
  settle();

  QSignalSpy toggle(window(), &MainWindow::toggle_menubar_after_alt);
  view_->rootObject()->forceActiveFocus();
  QTest::keyClick(view_.get(), Qt::Key_Alt);
  EXPECT_EQ(toggle.count(), 1);
  QTest::keyPress(view_.get(), Qt::Key_Alt);
  QTest::keyClick(view_.get(), Qt::Key_F, Qt::AltModifier);
  QTest::keyRelease(view_.get(), Qt::Key_Alt);
  EXPECT_EQ(toggle.count(), 1);  // not with another key in between
}

// A question card holds the keyboard from its opening to its close: its
// default button has it, Tab and Shift+Tab go round the card's own controls,
// a list that asks for it behind the card doesn't get it, and at the close
// the list it came from has it again.
TEST_F(MainWindowFrame, AQuestionCardHoldsTheKeyboardUntilItCloses) {
  open();
  QQuickItem* list = find("file_focus", item("display1"));
  ASSERT_NE(list, nullptr);
  list->forceActiveFocus();
  QQmlComponent card(engine_.get());
  card.setData(R"(import QtQuick
    import Orvanel.Ui
    DialogFrame {
      title: "Question"
      default_button: ok
      onDeclined: MainWindow.answer_delete_confirmation(false)
      CheckBox { objectName: "cardCheck"; x: 24; y: 24; text: "For the rest" }
      footer_end: [
        Button { objectName: "cardCancel"; text: "Cancel" },
        Button { id: ok; objectName: "cardOk"; text: "OK"; onClicked: MainWindow.answer_delete_confirmation(true) }
      ]
    })", QUrl("file:///question.qml"));
  ASSERT_TRUE(card.isReady()) << card.errorString().toStdString();
  QQuickItem* host = card_host(card);
  ASSERT_NE(host, nullptr);
  QSignalSpy answer(window(), &MainWindow::answer_delete_confirmation);
  host->setProperty("open", true);
  settle();
  EXPECT_TRUE(item("cardOk")->hasActiveFocus());
  // Round the card: OK, then its first control, Cancel, OK; Shift+Tab back.
  for (const char* next : {"cardCheck", "cardCancel", "cardOk", "cardCheck"}) {
    QTest::keyClick(view_.get(), Qt::Key_Tab);
    EXPECT_TRUE(item(next)->hasActiveFocus()) << next;
  }
  QTest::keyClick(view_.get(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_TRUE(item("cardOk")->hasActiveFocus());
  QTest::keyClick(view_.get(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_TRUE(item("cardCancel")->hasActiveFocus());
  // Behind the card, a list that asks for the keyboard lets it be; one that
  // took it gives it back to where it was in the card.
  auto* record = static_cast<ObjectListModel<DisplayRow>*>(window()->displays_model())->at(0);
  record->set_focus_serial(record->focus_serial() + 1);
  settle();
  EXPECT_TRUE(item("cardCancel")->hasActiveFocus());
  find("file_focus", item("display0"))->forceActiveFocus();
  EXPECT_TRUE(QTest::qWaitFor([&] { return item("cardCancel")->hasActiveFocus(); }, kPatienceMs));
  // Return on the focused button gives its answer; the list has the keyboard again.
  QTest::keyClick(view_.get(), Qt::Key_Tab);
  QTest::keyClick(view_.get(), Qt::Key_Return);
  ASSERT_EQ(answer.count(), 1);
  EXPECT_EQ(answer.at(0).at(0).toBool(), true);
  host->setProperty("open", false);
  settle();
  EXPECT_TRUE(list->hasActiveFocus());
}

// A card in a host among the window's dialogs, as the dialogs of later areas sit there.
TEST_F(MainWindowFrame, DialogInAHostTakesTheKeyboardAndGetsItBack) {
  open();
  QQmlComponent card(engine_.get());
  card.setData(R"(import QtQuick
    import Orvanel.Ui
    DialogFrame {
      id: frame
      title: "Card"
      first_focus: field
      onDeclined: MainWindow.answer_delete_confirmation(false)
      TextField { id: field; objectName: "cardField"; x: 24; y: 24; width: 300; onEscape_pressed: frame.declined() }
    })", QUrl("file:///card.qml"));
  ASSERT_TRUE(card.isReady()) << card.errorString().toStdString();
  QQuickItem* host = card_host(card);
  ASSERT_NE(host, nullptr);
  QSignalSpy answer(window(), &MainWindow::answer_delete_confirmation);
  host->setProperty("open", true);
  settle();
  QQuickItem* field = item("cardField");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->property("input").value<QQuickItem*>()->hasActiveFocus());
  QTest::keyClick(view_.get(), Qt::Key_A);
  QTest::keyClick(view_.get(), Qt::Key_B);
  EXPECT_EQ(field->property("text").toString(), "ab");
  // The window sends the focus back: the dialog itself has it, not its field.
  item("display0")->forceActiveFocus();
  UiRevision* revision = globals()->ui_revision();
  revision->set_revision(revision->revision() + 1);
  EXPECT_TRUE(item("dialogKeys")->hasActiveFocus());
  QTest::keyClick(view_.get(), Qt::Key_C);
  EXPECT_EQ(field->property("text").toString(), "ab");
  QTest::keyClick(view_.get(), Qt::Key_Escape);
  ASSERT_EQ(answer.count(), 1);
  EXPECT_EQ(answer.at(0).at(0).toBool(), false);
  // Reopened by false then true: a fresh card.
  host->setProperty("open", false);
  host->setProperty("open", true);
  settle();
  EXPECT_EQ(item("cardField")->property("text").toString(), "");
  // A popup menu opened from the dialog lies above it and takes the keyboard.
  window()->set_popup_height(74);
  window()->set_popup_x(500);
  window()->set_popup_y(300);
  window()->set_popup_is_menu(true);
  window()->set_popup_menu_open(true);
  settle();
  EXPECT_TRUE(item("popupScope")->hasActiveFocus());
  QSignalSpy close(window(), &MainWindow::close_popup_menu);
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, QPoint(100, 400));
  EXPECT_EQ(close.count(), 1);  // the popup's backdrop, not the dialog's, took the press
}

// A dialog has its host only while it is open, and the hosts lie in the
// window's order of dialogs whichever opened first: the one above gets the
// keyboard when the window sends it back, and the other one once that closes.
TEST_F(MainWindowFrame, DialogHostsLieInTheWindowsOrderWhicheverOpensFirst) {
  open();
  EXPECT_EQ(find("addFavoriteHost"), nullptr);
  EXPECT_EQ(find("failureHost"), nullptr);
  UiRevision* revision = globals()->ui_revision();
  // The failure dialog, later in the order, opens first.
  window()->set_failure_open(true);
  settle();
  window()->set_add_favorite_open(true);
  settle();
  QQuickItem* failure = item("failureHost");
  QQuickItem* favorite = item("addFavoriteHost");
  ASSERT_TRUE(failure && favorite);
  // Drawn, pressed and read out in that order: in the dialogs' layer and
  // among the accessible objects of the window.
  QQuickItem* layer = item("hostedDialogs");
  auto place = [&](QQuickItem* host) {
    while (host && host->parentItem() != layer) host = host->parentItem();
    return layer->childItems().indexOf(host);
  };
  EXPECT_LT(place(favorite), place(failure));
  // Each over the whole window, from its corner.
  for (QQuickItem* host : {favorite, failure}) {
    EXPECT_EQ(QRectF(host->mapToScene(QPointF()), host->size()), QRectF(QPointF(), layer->size()))
        << host->objectName().toStdString();
  }
  QStringList read;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* at) {
    for (int i = 0; at && i < at->childCount(); ++i) {
      QAccessibleInterface* child = at->child(i);
      for (QObject* o = child ? child->object() : nullptr; o; o = o->parent()) {
        if ((o == favorite || o == failure) && !read.contains(o->objectName())) read << o->objectName();
      }
      walk(child);
    }
  };
  walk(QAccessible::queryAccessibleInterface(view_.get()));
  EXPECT_EQ(read, (QStringList{"addFavoriteHost", "failureHost"}));
  revision->set_revision(revision->revision() + 1);
  EXPECT_TRUE(keyboard_in("failureHost"));
  window()->set_failure_open(false);
  settle();
  EXPECT_EQ(find("failureHost"), nullptr);
  revision->set_revision(revision->revision() + 1);
  EXPECT_TRUE(keyboard_in("addFavoriteHost"));
  window()->set_add_favorite_open(false);
  settle();
  EXPECT_EQ(find("addFavoriteHost"), nullptr);
}

// A dialog's host lies among the hosts the window keeps by its place in the
// order of dialogs, and below what the program lays over the dialogs, even
// when that was laid first.
TEST_F(MainWindowFrame, DialogHostsLieAmongTheKeptOnesAndBelowWhatIsLaidOverThem) {
  open();
  QQmlComponent card(engine_.get());
  card.setData("import QtQuick\nItem { objectName: \"laidCard\" }", QUrl("file:///laid_card.qml"));
  ASSERT_TRUE(card.isReady()) << card.errorString().toStdString();
  QQuickItem* laid = card_host(card);
  ASSERT_NE(laid, nullptr);
  // The kept ones are made at their first opening, after what is laid over them.
  window()->set_view_menu_open(true);
  globals()->metadata_state()->set_open(true);
  globals()->main_state()->set_switcher_open(true);
  settle();
  window()->set_view_menu_open(false);
  globals()->metadata_state()->set_open(false);
  globals()->main_state()->set_switcher_open(false);
  settle();
  // The last in the order first, then one between the kept ones.
  window()->set_apps_open(true);
  settle();
  window()->set_failure_open(true);
  settle();
  QQuickItem* layer = item("hostedDialogs");
  const QList<QQuickItem*> children = layer->childItems();
  QList<qsizetype> places;
  for (const char* name : {"folderFormatHost", "failureHost", "tabSwitcherHost", "metadataHost", "appChooserHost"})
    places.push_back(children.indexOf(item(QString::fromLatin1(name))));
  places.push_back(children.indexOf(laid));
  EXPECT_GE(places[0], 0);
  for (qsizetype i = 1; i < places.size(); ++i) EXPECT_LT(places[i - 1], places[i]) << i;
  // Closed, a host leaves the layer; the others keep their order.
  window()->set_failure_open(false);
  settle();
  EXPECT_EQ(find("failureHost"), nullptr);
  EXPECT_LT(layer->childItems().indexOf(item("metadataHost")), layer->childItems().indexOf(item("appChooserHost")));
  window()->set_apps_open(false);
  settle();
}

// The dialogs opened often are made at their first opening, whatever stage
// of its opening the window is at, and kept outside the window's items (so
// off the accessibility bus) between openings; a window that never opens
// one holds none of it.
TEST_F(MainWindowFrame, DialogsOpenedOftenAreMadeAtTheirFirstOpeningAndKeptOutsideTheWindow) {
  open();
  struct Case {
    const char* host;
    const char* dialog;
    std::function<void(bool)> set_open;
  };
  const Case cases[] = {
      {"folderFormatHost", "folderFormatDialog", [&](bool on) { window()->set_view_menu_open(on); }},
      {"preferencesHost", "preferencesDialog", [&](bool on) { globals()->prefs_state()->set_shown_flag(on); }},
      {"tabSwitcherHost", "tabSwitcher", [&](bool on) { globals()->main_state()->set_switcher_open(on); }},
      {"metadataHost", "metadataViewer", [&](bool on) { globals()->metadata_state()->set_open(on); }},
  };
  auto built = [&](const char* host) {
    QQuickItem* at = find(QString::fromLatin1(host));
    return at ? at->property("built").value<QQuickItem*>() : nullptr;
  };
  // Past every stage of the window's opening, idle: none is made yet, nor
  // its host, nor is any of their types loaded.
  window()->set_opening_stage(1);
  window()->set_opening_stage(2);
  settle();
  for (const Case& c : cases) {
    EXPECT_EQ(find(QString::fromLatin1(c.host)), nullptr) << c.host;
    EXPECT_EQ(view_->rootObject()->findChild<QObject*>(QString::fromLatin1(c.dialog)), nullptr) << c.dialog;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    c.set_open(true);
    settle();
    QQuickItem* made = built(c.host);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(find(c.dialog), made);
    EXPECT_TRUE(made->isVisible());
    EXPECT_TRUE(keyboard_in(c.dialog));
    // The others are still not made.
    for (const Case& other : cases) {
      if (&other > &c) {
        EXPECT_EQ(built(other.host), nullptr) << other.host;
      }
    }
    // Closed, it leaves the window's items (so the accessibility bus) but is kept.
    c.set_open(false);
    settle();
    EXPECT_EQ(find(c.dialog), nullptr);
    EXPECT_EQ(built(c.host), made);
    // Opened again, it is the same dialog, back in the window with the keyboard.
    c.set_open(true);
    settle();
    EXPECT_EQ(find(c.dialog), made);
    EXPECT_TRUE(keyboard_in(c.dialog));
    c.set_open(false);
    settle();
    EXPECT_EQ(find(c.dialog), nullptr);
  }
  EXPECT_FALSE(item("metadataHost")->isVisible());
}

}  // namespace
}  // namespace orv::ui
