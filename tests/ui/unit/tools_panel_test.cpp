// The tool band, its three panels and the archive dialog in a real window on
// the offscreen platform: sizes by tool, the parts that come and go with the
// state, which callbacks the controls raise and in what order, the status
// lines' choice of text and colour, and the row layout they share.
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ui/cell_row.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/translations.h"
#include "ui/window_engine.h"
#include "patience.h"

namespace orv::ui {
namespace {


// Each cell comes back as a pair of its x and its width. With the second number as the start width
// of a cell that isn't fixed, the widths sum to 892 and the seven gaps of 8 add 56, so 948 is
// taken. A row of 1200 has 252 to share out and one of 1250 has 302, split 2 to 3 between the two
// stretching cells.
TEST(CellRowLayout, FixedOwnAndStretchingCells) {
  // The find panel's first row: 72 fixed, name (120, 2), 190 fixed, a button,
  // a title, folders (120, 3), two buttons.
  const std::vector<CellSize> row{{72, 0, 0, 0},    {-1, 120, 300, 2}, {190, 0, 0, 0}, {-1, 90, 90, 0},
                                  {-1, 20, 20, 0},  {-1, 120, 400, 3}, {-1, 100, 100, 0}, {-1, 180, 180, 0}};
  auto narrow = lay_out_cells(row, 1200, 8);
  auto wide = lay_out_cells(row, 1250, 8);
  EXPECT_DOUBLE_EQ(narrow[0].second, 72);
  // The second cell starts after the first and one gap: 72 + 8.
  EXPECT_DOUBLE_EQ(narrow[1].first, 80);
  // Fifty pixels more: two parts to the name field, three to the folders field.
  EXPECT_DOUBLE_EQ(wide[1].second - narrow[1].second, 20);
  EXPECT_DOUBLE_EQ(wide[5].second - narrow[5].second, 30);
  EXPECT_DOUBLE_EQ(wide[2].second, 190);
  // The last cell ends at the row's end.
  EXPECT_DOUBLE_EQ(wide.back().first + wide.back().second, 1250);
  // Too narrow: every cell keeps its start width and the row runs past its end.
  auto tight = lay_out_cells(row, 500, 8);
  EXPECT_DOUBLE_EQ(tight[1].second, 120);
  // The start widths and gaps need 948, so a width of 500 can't hold them.
  EXPECT_GT(tight.back().first + tight.back().second, 500);
  EXPECT_TRUE(lay_out_cells({}, 100, 8).empty());
}

// Holds one engine and one window per test. A test usually sets the state through tools() or
// archive(), calls open(), and then finds the controls by object name, works them with real mouse
// and key events, and reads the state or the signals back. State can also change after open();
// settle() then lets the window catch up.
class ToolBand : public testing::Test {
 protected:
  // Sets only state and builds no window, so that a test can still choose the panel, the rows or
  // the language before open() loads the QML.
  void SetUp() override {
    engine_ = new_window_engine();
    tools()->set_panel_open(true);
    tools()->set_find_kind_label("Files and folders");
    tools()->set_find_name_mode_label("Text or wildcards");
    tools()->set_sync_direction_text("Left to right (right matches left)");
    tools()->set_sync_filter_text("Filter: none");
    tools()->set_dupes_label("Contents (exact)");
  }
  // Returns void because the ASSERT_ macros leave the function with a plain return. Call it before
  // item(), rect() or click(), which all need view_.
  void open(const QString& component = "tools/ToolPanelColumn.qml", QSize size = {1360, 360}) {
    view_ = std::make_unique<QQuickView>(engine_.get(), nullptr);
    // The root item takes the window's size, so the size passed in decides how wide the rows are.
    // The height the band asks for is read separately, as implicitHeight.
    view_->setResizeMode(QQuickView::SizeRootObjectToView);
    view_->setSource(component_url(component));
    ASSERT_EQ(view_->status(), QQuickView::Ready);
    view_->resize(size);
    view_->show();
    view_->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get(), kPatienceMs));
    // Keys reach a focused item only in an active window, so being exposed isn't enough for the
    // tests that type.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view_.get(), kPatienceMs));
  }
  ToolsState* tools() { return SharedGlobals::of(engine_.get())->tools_state(); }
  ArchiveState* archive() { return SharedGlobals::of(engine_.get())->archive_state(); }
  // Searches depth first through childItems, the visual tree, and returns the first match, hidden
  // items included. Without a start item it begins at the root.
  QQuickItem* find(const QString& name, QQuickItem* from = nullptr) {
    if (!from) from = view_->rootObject();
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems())
      if (QQuickItem* found = find(name, child)) return found;
    return nullptr;
  }
  // Runs the pending events first, so that items made by a state change can be found. A missing
  // name is recorded as a failure and null is returned, which rect() allows for.
  QQuickItem* item(const QString& name) {
    QCoreApplication::processEvents();
    QQuickItem* found = find(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  // False both for an item that isn't there and for one that is hidden, itself or through a
  // parent, so a panel may be unloaded or just made invisible.
  bool exists(const QString& name) {
    QCoreApplication::processEvents();
    QQuickItem* found = find(name);
    return found && found->isVisible();
  }
  // In scene coordinates, which are also the window coordinates that the mouse events take. An
  // item that wasn't found gives an empty rectangle.
  QRectF rect(const QString& name) {
    QQuickItem* i = item(name);
    return i ? QRectF(i->mapToScene(QPointF(0, 0)), i->size()) : QRectF();
  }
  void click(const QString& name) {
    QRectF r = rect(name);
    QTest::mouseClick(view_.get(), Qt::LeftButton, {}, r.center().toPoint());
  }
  // Sends one key click per character to whatever has the focus, so the field must be focused
  // first.
  void type(const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(view_.get(), *c);
  }
  // One change can queue further events, such as a new layout after a binding, so this goes round
  // five times with a short wait in each.
  void settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(5);
    }
  }

  std::unique_ptr<QQmlEngine> engine_;
  // Declared after engine_ and so destroyed before it: the view uses the engine but doesn't own
  // it.
  std::unique_ptr<QQuickView> view_;
};

TEST_F(ToolBand, EachToolHasItsBandAndPanel) {
  open();
  struct Case {
    int kind;
    double band;
    const char* panel;
    const char* title;
  };
  // All four kinds run in the same window, so each step also checks that the panel of the kind
  // before has gone. Kind 3 keeps the height and title of the duplicates but shows none of the
  // three panels.
  for (const Case& c : {Case{0, 300, "findPanel", "Find"}, Case{1, 360, "syncPanel", "Synchronize"},
                        Case{2, 200, "duplicatesPanel", "Duplicates"}, Case{3, 200, nullptr, "Duplicates"}}) {
    tools()->set_panel_kind(c.kind);
    settle();
    EXPECT_DOUBLE_EQ(view_->rootObject()->implicitHeight(), c.band) << c.kind;
    EXPECT_DOUBLE_EQ(rect("toolCard").height(), c.band - 8);
    EXPECT_DOUBLE_EQ(rect("toolCard").x(), 8);
    EXPECT_EQ(view_->rootObject()->property("title").toString(), c.title);
    EXPECT_EQ(exists("findPanel"), c.kind == 0);
    EXPECT_EQ(exists("syncPanel"), c.kind == 1);
    EXPECT_EQ(exists("duplicatesPanel"), c.kind == 2);
    if (c.panel) {
      // The panel fills the card below the 28-px tab row, 12 px in at the sides and below.
      QRectF p = rect(c.panel), card = rect("toolCard");
      EXPECT_DOUBLE_EQ(p.x(), card.x() + 12);
      EXPECT_DOUBLE_EQ(p.width(), card.width() - 24);
      EXPECT_DOUBLE_EQ(p.y(), card.y() + 44);
      // For the find band of 300 the card is 292 high and the panel 292 - 44 - 12 = 236.
      EXPECT_DOUBLE_EQ(p.height(), c.band - 8 - 44 - 12);
    }
    EXPECT_EQ(item("findTab")->property("checked").toBool(), c.kind == 0);
    EXPECT_EQ(item("dupesTab")->property("checked").toBool(), c.kind == 2);
  }
}

TEST_F(ToolBand, TabsWriteTheKindThenAskForTheToolbarsAndEscapeCloses) {
  open();
  QSignalSpy refresh(tools(), &ToolsState::toolbar_refresh);
  QSignalSpy close(tools(), &ToolsState::close);
  // Starts at a value that is no kind. The handler reads the state while the signal is being
  // raised, so a 1 here proves that the kind was written before the toolbars were asked for;
  // reading it after the click couldn't show the order.
  int kind_when_refreshed = -1;
  QObject::connect(tools(), &ToolsState::toolbar_refresh, [&] { kind_when_refreshed = tools()->panel_kind(); });
  click("syncTab");
  EXPECT_EQ(tools()->panel_kind(), 1);
  EXPECT_EQ(refresh.count(), 1);
  EXPECT_EQ(kind_when_refreshed, 1);
  click("syncTab");  // the checked one again: written and told again
  EXPECT_EQ(refresh.count(), 2);
  click("closeToolPanel");
  EXPECT_EQ(close.count(), 1);
  EXPECT_TRUE(tools()->panel_open());  // the application closes it
  // Escape in a field closes; so does Escape that no control takes.
  item("syncLeft")->property("input").value<QQuickItem*>()->forceActiveFocus();
  QTest::keyClick(view_.get(), Qt::Key_Escape);
  EXPECT_EQ(close.count(), 2);
  item("syncCompare")->forceActiveFocus();
  QTest::keyClick(view_.get(), Qt::Key_Escape);
  EXPECT_EQ(close.count(), 3);
  // A key other than Escape must leave the count alone.
  QTest::keyClick(view_.get(), Qt::Key_A);
  EXPECT_EQ(close.count(), 3);
}

TEST_F(ToolBand, FindPartsComeAndGoWithTheState) {
  tools()->set_panel_kind(0);
  open("tools/ToolPanelColumn.qml", {1360, 300});
  EXPECT_FALSE(exists("findDateFrom"));
  EXPECT_FALSE(exists("findSizeFrom"));
  tools()->set_find_date_custom(true);
  tools()->set_find_size_on(true);
  settle();
  EXPECT_TRUE(exists("findDateFrom"));
  EXPECT_TRUE(exists("findDateTo"));
  EXPECT_TRUE(exists("findSizeFrom"));
  // Switching the size test on brings only its first field; the second stays hidden.
  EXPECT_FALSE(exists("findSizeTo"));
  EXPECT_DOUBLE_EQ(rect("findDateFrom").width(), 110);
  EXPECT_DOUBLE_EQ(rect("findSizeFrom").width(), 96);
  // The name-mode choice is 190 px, the name field takes two parts of the
  // spare width and the folders field three.
  EXPECT_DOUBLE_EQ(rect("findNameMode").width(), 190);
  // The start width of 120 is taken off both fields, which leaves just their shares of the spare
  // width. Three parts against two is the 1.5 below.
  const double name = rect("findName").width() - 120, folders = rect("findFolder").width() - 120;
  EXPECT_NEAR(folders / name, 1.5, 0.01);

  // A filter in place of the simple tests.
  EXPECT_FALSE(exists("findEditFilter"));
  tools()->set_find_advanced(true);
  settle();
  EXPECT_TRUE(exists("findEditFilter"));
  EXPECT_FALSE(item("findName")->isEnabled());
  EXPECT_FALSE(item("findNameMode")->isEnabled());
  // The filter replaces the name tests but not the place to search, so the folder field stays
  // usable until the search is limited to the results.
  EXPECT_TRUE(item("findFolder")->isEnabled());
  // Only in the results: shown checked only while there are results.
  tools()->set_find_extra_option(true);
  settle();
  EXPECT_FALSE(item("findFolder")->isEnabled());
  EXPECT_FALSE(item("findInResults")->isEnabled());
  // The option is on in the state, yet the box shows 0 because this test never supplies any
  // results.
  EXPECT_EQ(item("findInResults")->property("state").toInt(), 0);

  EXPECT_TRUE(exists("findStart"));
  tools()->set_find_running(true);
  settle();
  EXPECT_TRUE(exists("findStop"));
  EXPECT_FALSE(exists("findStart"));
}

TEST_F(ToolBand, FindFieldsWriteTheirMembersAndEnterStarts) {
  tools()->set_panel_kind(0);
  tools()->set_find_flag(false);
  open("tools/ToolPanelColumn.qml", {1360, 300});
  QSignalSpy start(tools(), &ToolsState::find_start);
  QSignalSpy menu(tools(), &ToolsState::find_option_menu);
  // The named item is a wrapper; its input property holds the inner item that takes the keyboard.
  auto* input = item("findName")->property("input").value<QQuickItem*>();
  input->forceActiveFocus();
  type("*.png");
  EXPECT_EQ(tools()->find_name(), "*.png");
  QTest::keyClick(view_.get(), Qt::Key_Return);
  EXPECT_EQ(start.count(), 1);
  EXPECT_FALSE(item("findOtherDisplay")->isEnabled());
  click("findNameMode");
  ASSERT_EQ(menu.count(), 1);
  QRectF mode = rect("findNameMode");
  EXPECT_EQ(menu[0][0].toInt(), 3);
  EXPECT_DOUBLE_EQ(menu[0][1].toDouble(), mode.x());
  // The menu opens at the control's left edge and below it, at least 32 px under its top: a
  // control 28 px high at y 100 would give 132.
  EXPECT_DOUBLE_EQ(menu[0][2].toDouble(), mode.y() + std::max(32.0, mode.height()));
  click("findSubfolders");
  EXPECT_FALSE(tools()->find_subfolders());
}

TEST_F(ToolBand, StatusLinesChooseTheirTextAndColour) {
  tools()->set_panel_kind(1);
  open();
  QQuickItem* status = item("syncStatus");
  // All three texts are set at once and then taken away from the top, which shows the ranking: the
  // message first, then the request to compare again, then the plain status.
  tools()->set_sync_status("12 the same");
  tools()->set_sync_needs_compare(true);
  tools()->set_sync_message("Pick two different folders.");
  settle();
  EXPECT_EQ(status->property("text").toString(), "Pick two different folders.");
  const QColor red = status->property("color").value<QColor>();
  tools()->set_sync_message("");
  settle();
  EXPECT_EQ(status->property("text").toString(), "Options changed: compare again before synchronizing.");
  const QColor amber = status->property("color").value<QColor>();
  tools()->set_sync_needs_compare(false);
  settle();
  EXPECT_EQ(status->property("text").toString(), "12 the same");
  const QColor grey = status->property("color").value<QColor>();
  EXPECT_EQ(red, QColor("#c42b1c"));
  EXPECT_EQ(amber, QColor("#9d5d00"));
  EXPECT_EQ(grey, QColor("#5c5c5c"));
}

TEST_F(ToolBand, SyncButtonsFollowTheStageAndOptionsWriteBeforeTheyTell) {
  tools()->set_panel_kind(1);
  open();
  QSignalSpy changed(tools(), &ToolsState::sync_options_changed);
  QSignalSpy show(tools(), &ToolsState::sync_show_rows);
  // Comparing is offered in stages 0 and 2 and refused in 1 and 3. The stage is printed with a
  // failure, since the line is the same for all four.
  for (int stage : {0, 1, 2, 3}) {
    tools()->set_sync_stage(stage);
    settle();
    EXPECT_EQ(item("syncCompare")->isEnabled(), stage == 0 || stage == 2) << stage;
  }
  // Being able to run isn't enough: the button stays off while the options have changed since the
  // last comparison.
  tools()->set_sync_can_run(true);
  tools()->set_sync_needs_compare(true);
  settle();
  EXPECT_FALSE(item("syncRun")->isEnabled());
  tools()->set_sync_needs_compare(false);
  settle();
  EXPECT_TRUE(item("syncRun")->isEnabled());

  // Starts as the opposite of the expected value, so the check fails if the handler never runs or
  // if it runs before the new value is written.
  bool value_when_told = true;
  QObject::connect(tools(), &ToolsState::sync_options_changed, [&] { value_when_told = tools()->sync_ignore_hour(); });
  click("syncIgnoreHour");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(value_when_told);
  // Hiding matching items only shows the rows again.
  click("syncHideSame");
  EXPECT_FALSE(tools()->sync_view_option());
  EXPECT_EQ(show.count(), 1);
  EXPECT_EQ(changed.count(), 1);

  // Both ways: the two deletion boxes go, and their cells with them.
  const double hour_x = rect("syncIgnoreHour").x();
  tools()->set_sync_two_way(true);
  settle();
  EXPECT_FALSE(exists("syncDeleteOrphans"));
  EXPECT_FALSE(exists("syncDeleteFirst"));
  // Only the direction of the move is checked, because the distance depends on how wide the two
  // removed boxes were.
  EXPECT_LT(rect("syncIgnoreHour").x(), hour_x);
  EXPECT_DOUBLE_EQ(rect("syncDirection").x() - rect("syncPanel").x(), 48);
}

TEST_F(ToolBand, ResultRowsRaiseTheirModelIndex) {
  tools()->set_panel_kind(1);
  auto* rows = new RecordListModel<SyncViewRow>(tools());
  // Rows 0 and 1 have something to do and carry a mark. Row 2 has action 0 and an empty mark, and
  // serves below as the row without a tick box.
  std::vector<SyncViewRow> list(3);
  for (int i = 0; i < 3; ++i) {
    list[i].name = QString("item%1").arg(i);
    list[i].action = i == 2 ? 0 : 4;
    list[i].mark = i == 2 ? "" : "!";
    list[i].reason = "newer on the right";
  }
  list[1].folder = true;
  list[2].reason = "only on the right";
  rows->set_rows(list);
  tools()->set_sync_rows(rows);
  tools()->set_sync_stage(2);
  open();
  settle();
  QSignalSpy toggle(tools(), &ToolsState::sync_toggle_row);
  QSignalSpy opened(tools(), &ToolsState::sync_open_row);
  QQuickItem* view = item("syncRowsView");
  ASSERT_TRUE(view);
  auto* list_view = view;
  // Each row draws the mark it is given, from the top: none for an item on one side only left alone.
  std::map<double, QString> marks;
  // A std::function because the lambda has to call itself by name.
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
    if (at->objectName() == "syncRowMark") marks[at->mapToScene({0, 0}).y()] = at->property("text").toString();
    for (QQuickItem* child : at->childItems()) walk(child);
  };
  walk(view);
  std::vector<QString> drawn;
  for (const auto& [y, mark] : marks) drawn.push_back(mark);
  EXPECT_EQ(drawn, (std::vector<QString>{"!", "!", ""}));
  // Row 1's tick box, 8 px in, centred in the row.
  const double row_height = 28;
  // That is x 18 and y 28 + 14 = 42, in the middle of the second row; the signal must carry index
  // 1, counted from 0.
  QPointF box = list_view->mapToScene(QPointF(8 + 10, row_height + row_height / 2));
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, box.toPoint());
  ASSERT_EQ(toggle.count(), 1);
  EXPECT_EQ(toggle[0][0].toInt(), 1);
  QPointF name = list_view->mapToScene(QPointF(100, 2 * row_height + row_height / 2));
  QTest::mouseDClick(view_.get(), Qt::LeftButton, {}, name.toPoint());
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened[0][0].toInt(), 2);
  // The double click on the name opened row 2 without also ticking it.
  EXPECT_EQ(toggle.count(), 1);
  // A row with nothing to do has no tick box.
  QPointF none = list_view->mapToScene(QPointF(18, 2 * row_height + row_height / 2));
  QTest::mouseClick(view_.get(), Qt::LeftButton, {}, none.toPoint());
  EXPECT_EQ(toggle.count(), 1);
  // With no rows the message tells the stage.
  tools()->set_sync_rows(new RecordListModel<SyncViewRow>(tools()));
  // The list is empty in both stages, so the text can only come from the stage.
  tools()->set_sync_stage(1);
  settle();
  EXPECT_EQ(item("syncMessage")->property("text").toString(), "Comparing…");
  tools()->set_sync_stage(3);
  settle();
  EXPECT_EQ(item("syncMessage")->property("text").toString(), "The two folders already match.");
}

TEST_F(ToolBand, DuplicatesButtonsFollowTheSearch) {
  tools()->set_panel_kind(2);
  open("tools/ToolPanelColumn.qml", {1360, 200});
  EXPECT_FALSE(item("dupesSelect")->isEnabled());
  EXPECT_TRUE(exists("dupesStart"));
  // Found and busy are set together to show that they act apart: results can be selected while a
  // search still runs, and busy alone swaps the start button for the stop button.
  tools()->set_dupes_found(true);
  tools()->set_dupes_busy(true);
  settle();
  EXPECT_TRUE(item("dupesSelect")->isEnabled());
  EXPECT_TRUE(exists("dupesStop"));
  EXPECT_FALSE(exists("dupesStart"));
  // The start's check message wins over the progress.
  tools()->set_dupes_message("Looked at 12 files…");
  // Both texts are set, and the line shows dupes_status; dupes_message holds the progress and
  // gives way to it.
  tools()->set_dupes_status("Type a folder to look in, or press This folder.");
  settle();
  EXPECT_EQ(item("dupesStatus")->property("text").toString(), "Type a folder to look in, or press This folder.");
  EXPECT_DOUBLE_EQ(rect("dupesMatch").width(), 180);
}

TEST_F(ToolBand, ArchiveDialogCreatesOnlyWithAUsableName) {
  archive()->set_open(true);
  archive()->set_archive_name("report.zip");
  archive()->set_format_name("Zip");
  archive()->set_password_allowed(true);
  open("tools/ArchiveDialog.qml", {1000, 700});
  QSignalSpy accept(archive(), &ArchiveState::accept);
  QSignalSpy changed(archive(), &ArchiveState::target_changed);
  QQuickItem* create = item("archiveCreate");
  EXPECT_TRUE(create->isEnabled());
  // The name field has the keyboard with its whole text selected.
  auto* input = item("archiveName")->property("input").value<QQuickItem*>();
  EXPECT_TRUE(input->hasActiveFocus());
  EXPECT_EQ(input->property("selectedText").toString(), "report.zip");
  // The typed letter replaces the selection, so the name becomes x and not report.zipx, and one
  // edit raises target_changed once.
  type("x");
  EXPECT_EQ(archive()->archive_name(), "x");
  EXPECT_EQ(changed.count(), 1);
  // Any text in the target message, not the name itself, is what turns the button off here.
  archive()->set_target_message("There's already something with that name there");
  settle();
  EXPECT_FALSE(create->isEnabled());
  // Enter still answers; the application refuses.
  QTest::keyClick(view_.get(), Qt::Key_Return);
  ASSERT_EQ(accept.count(), 1);
  EXPECT_TRUE(accept[0][0].toBool());
  archive()->set_target_message("");
  archive()->set_archive_name("");
  settle();
  EXPECT_FALSE(create->isEnabled());
  archive()->set_archive_name("   ");
  settle();
  EXPECT_TRUE(create->isEnabled());
  // A kind without a password.
  QQuickItem* password = item("archivePassword");
  archive()->set_password_allowed(false);
  settle();
  EXPECT_FALSE(password->isEnabled());
  EXPECT_EQ(password->property("placeholder").toString(), "Only zip and 7z archives can have one");
  // The dialog still takes keys after Enter, because accept only reports the answer and nothing
  // here closes it. Escape therefore gives a second signal, this time with false.
  QTest::keyClick(view_.get(), Qt::Key_Escape);
  ASSERT_EQ(accept.count(), 2);
  EXPECT_FALSE(accept[1][0].toBool());
  EXPECT_DOUBLE_EQ(rect("dialogPanel").width(), 480);
  EXPECT_DOUBLE_EQ(rect("archiveKind").width(), 180);
}

TEST_F(ToolBand, ArchiveDialogLabelsEndBeforeTheirFieldsInGerman) {
  archive()->set_open(true);
  archive()->set_archive_name("report.zip");
  archive()->set_format_name("Zip");
  archive()->set_password_allowed(true);
  // Installed before the window opens, so the labels are German from their first layout. The
  // translation outlives this test's window, which is why the last line goes back to English.
  ASSERT_TRUE(install_ui_translations("de"));
  open("tools/ArchiveDialog.qml", {1000, 700});
  // "Komprimierung" is wider than the English labels' column.
  EXPECT_EQ(item("archiveLevelTitle")->property("text").toString(), "Komprimierung");
  for (const auto& [title, field] : {std::pair{"archivePlaceTitle", "archivePlace"}, std::pair{"archiveKindTitle", "archiveKind"},
                                     std::pair{"archiveLevelTitle", "archiveLevel"},
                                     std::pair{"archivePasswordTitle", "archivePassword"}}) {
    QQuickItem* label = item(title);
    // implicitWidth is the room the text wants, even if the item was laid out narrower, so a label
    // that is cut off or runs into its field is noticed. A label at 20 that wants 100 needs its
    // field at 124 or further right.
    EXPECT_LE(rect(title).left() + label->implicitWidth() + 4, rect(field).left()) << title;
  }
  // The longer labels must not widen the dialog: it is 480 wide as in the test above.
  EXPECT_DOUBLE_EQ(rect("dialogPanel").width(), 480);
  install_ui_translations("en");
}

}  // namespace
}  // namespace orv::ui
