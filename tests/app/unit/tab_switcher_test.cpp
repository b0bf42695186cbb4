// The Ctrl+Tab switcher in a real offscreen window: the order of the tabs
// after tabs were used, opened and closed, what its rows show, the ends of
// the switcher (keys, Ctrl let go, a tab opened or closed meanwhile), and
// the highlighted row kept in view.
#include <QCoreApplication>
#include <QQuickItem>
#include <gtest/gtest.h>

#include "app/base/command_ids.h"
#include "app/base/test_hooks.h"
#include "app/display/navigation.h"
#include "app/navigation/tab_switcher.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "support/temp_dir.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// Runs the switcher in a real window and checks it from both ends: what the window state holds and
// what the panel shows. A command or a key opens it, the test moves the highlight through the
// state or by keys, and the end comes from the switcher_closed signal, a key or the Ctrl probe.
// The probe reads ctrl_, so that one flag decides whether a command opens the panel or switches at
// once. Most tests start from three_tabs(), whose rows read B, A, C, the latest use first.
class TabSwitcher : public WindowTest {
 public:
  // A path in the temporary folder in its Windows form, which is the form leaf() can split at its
  // backslashes.
  std::string p(const std::string& rel) const { return dir_.win_path(rel); }

 protected:
  void SetUp() override {
    for (const char* f : {"A", "B", "C", "D"}) dir_.mkdir(f);
    // The lambda reads ctrl_ each time it is asked, so a test can let go of Ctrl in the middle of
    // its run by setting the flag.
    set_ctrl_held_probe([this] { return ctrl_; });
  }
  void TearDown() override {
    // The probe holds this fixture's address, so it is emptied before the fixture goes; left in
    // place, it could be asked after the object is gone.
    set_ctrl_held_probe({});
    WindowTest::TearDown();
  }
  // A in display 0; B and C in display 1, used in the order C, A, B.
  WindowRef three_tabs() {
    // Hands back the empty reference when the window doesn't open, so callers assert on it before
    // use.
    WindowRef w = open(p("A"), p("B"), false);
    if (!w) return w;
    // C lands after B as tab 1 of display 1. Each activation below moves its tab to the front of
    // the use order: C, then A C, then B A C. It leaves B active in display 1.
    open_tab_at(*w, 1, p("C"), true);
    activate_tab(*w, 1, 1);  // C
    activate_tab(*w, 0, 0);  // A
    activate_tab(*w, 1, 0);            // B
    return w;
  }
  // With no backslash rfind gives npos, and npos + 1 wraps to 0, so the whole text comes back.
  static std::string leaf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }
  // Entries name a tab by display and index, which hold only while no tab opens or closes, so they
  // are turned into folder names at once.
  static std::vector<std::string> order(WindowState& w) {
    std::vector<std::string> out;
    for (const SwitcherEntry& e : switcher_order(w)) out.push_back(leaf(w.displays[e.display].tabs[e.tab]->location.text()));
    return out;
  }
  // A missing model, or one of another record type, gives an empty list, which the size checks in
  // the tests then catch.
  static std::vector<ui::SwitcherRow> rows(WindowState& w) {
    auto* model = dynamic_cast<ui::RecordListModel<ui::SwitcherRow>*>(w.globals->main_state()->switcher_rows());
    return model ? model->rows() : std::vector<ui::SwitcherRow>{};
  }
  // An item by its name through the visual tree (list rows included).
  static QQuickItem* visual(QQuickItem* item, const QString& name) {
    // Depth first, and the first match wins. It follows childItems(), the visual parents, because
    // rows a list view makes need not be reachable through QObject children.
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
      if (QQuickItem* found = visual(child, name)) return found;
    return nullptr;
  }
  // The active tab of the active display only; the other display has an active tab too, which
  // doesn't count here.
  static std::string active(WindowState& w) { return leaf(display_active_tab(w, w.active_display)->location.text()); }

  // True keeps the panel open after a command. False makes the same command switch without showing
  // it.
  bool ctrl_ = true;
  test::TempDir dir_;
};

// Each case works on a window of its own, because the use order is kept per window and one case's
// uses would shift the next one's rows.
TEST_F(TabSwitcher, OrderFollowsUseAcrossDisplays) {
  struct Case {
    const char* what;
    std::function<void(TabSwitcher&, WindowState&)> then;
    std::vector<std::string> want;
  } cases[] = {
      {"used C, A, B", [](TabSwitcher&, WindowState&) {}, {"B", "A", "C"}},
      {"then A again", [](TabSwitcher&, WindowState& w) { activate_tab(w, 0, 0); }, {"A", "B", "C"}},
      {"a tab opened behind, never active, comes last",
       [](TabSwitcher& t, WindowState& w) { open_tab_at(w, 0, t.p("D"), false); }, {"B", "A", "C", "D"}},
      {"a closed tab leaves no row",
       [](TabSwitcher&, WindowState& w) { close_tab(w, 1, 1); },  // C
       {"B", "A"}},
      {"reopened, it is new again: active, so first",
       [](TabSwitcher&, WindowState& w) {
         // Closing C first also guarantees that closed_tabs isn't empty, which the size() - 1
         // below relies on.
         close_tab(w, 1, 1);
         reopen_closed_tab(w, w.closed_tabs.size() - 1);
       },
       {"C", "B", "A"}},
  };
  for (const Case& c : cases) {
    WindowRef w = three_tabs();
    ASSERT_TRUE(w);
    c.then(*this, *w);
    EXPECT_EQ(order(*w), c.want) << c.what;
    // The window is closed and its waiting events are run before the next case opens another.
    w->view->close();
    QCoreApplication::processEvents();
  }
}

TEST_F(TabSwitcher, TabsClosedLeaveNoUseBehind) {
  // Tabs opened, used and closed again, as in long use: the window keeps the
  // use of the tabs it has, not of every tab it ever had.
  WindowRef w = three_tabs();
  ASSERT_TRUE(w);
  for (int i = 0; i < 50; ++i) {
    open_tab_at(*w, i % 2, p("D"), true);
    // D was opened as the active tab of this display, so disp.active is D's index whatever stood
    // before it. The rounds alternate between display 0 and display 1.
    Display& disp = w->displays[size_t(i % 2)];
    close_tab(*w, size_t(i % 2), disp.active);
    // Each round ends on B, so B must come first once the loop is over.
    activate_tab(*w, 1, 0);  // B
  }
  const std::vector<std::string> now = order(*w);
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[0], "B");
  // Fifty tabs were used and closed; had their ids stayed, the list would be far longer than the
  // three tabs left.
  EXPECT_LE(w->recent_tab_ids.size(), 3u);
}

TEST_F(TabSwitcher, RowsShowTitlesPathsDisplaysAndLocks) {
  WindowRef w = three_tabs();
  ASSERT_TRUE(w);
  // Set before the command, since the rows are read after the opening. This tab is A, the second
  // row of B, A, C, hence the check on r[1].
  w->displays[0].tabs[0]->locked = true;
  ui::MainState* m = w->globals->main_state();
  run_command(*w, cmd::kTabSwitcher);
  ASSERT_TRUE(m->switcher_open());
  // Forwards starts on row 1, the tab used before the active one, so a single press goes back to
  // it.
  EXPECT_EQ(m->switcher_selected(), 1);
  const auto r = rows(*w);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].title.toStdString(), "B");
  EXPECT_EQ(r[0].path.toStdString(), dir_.host_path("B"));  // as this machine names it
  EXPECT_EQ(r[0].display_label.toStdString(), "Right display");
  EXPECT_EQ(r[1].display_label.toStdString(), "Left display");
  EXPECT_TRUE(r[1].locked);
  EXPECT_FALSE(r[2].locked);
  emit m->switcher_closed(false);
  EXPECT_FALSE(m->switcher_open());
  EXPECT_EQ(active(*w), "B");

  // Stacked displays are the top and the bottom one; with one display no row names one.
  run_command(*w, cmd::kLayoutFlip);
  // Backwards starts on the last row: 2 of the rows 0 to 2.
  run_command(*w, cmd::kTabSwitcherBack);
  EXPECT_EQ(m->switcher_selected(), 2);
  EXPECT_EQ(rows(*w)[0].display_label.toStdString(), "Bottom display");
  EXPECT_EQ(rows(*w)[1].display_label.toStdString(), "Top display");
  emit m->switcher_closed(false);
  run_command(*w, cmd::kDual);
  ASSERT_EQ(w->displays.size(), 1u);
  // Gives the one display left another tab, because the switcher doesn't open for a single one.
  open_tab_at(*w, 0, p("D"), true);
  run_command(*w, cmd::kTabSwitcher);
  for (const ui::SwitcherRow& row : rows(*w)) EXPECT_EQ(row.display_label.toStdString(), "");
  emit m->switcher_closed(false);
}

// The choice must follow the tab and not its row number. In the case with D opened meanwhile, row
// 1 was A at the opening; the order is now D, B, A, C, where row 1 would be B, yet A is wanted.
// With the chosen C closed, or an index past the rows, the active tab B stays. In the last case A
// has become active, and accepting row 0 brings back B together with its display.
TEST_F(TabSwitcher, EndsSwitchToTheChosenTabByItsId) {
  struct Case {
    const char* what;
    int select;  // -1: leave the starting row
    std::function<void(TabSwitcher&, WindowState&)> meanwhile;
    bool accepted;
    std::string want;
  } cases[] = {
      {"accepted on the starting row", -1, {}, true, "A"},
      {"cancelled", -1, {}, false, "B"},
      {"moved to C", 2, {}, true, "C"},
      {"a tab opened meanwhile", -1, [](TabSwitcher& t, WindowState& w) { open_tab_at(w, 0, t.p("D"), true); }, true, "A"},
      {"the chosen tab closed meanwhile", 2,
       [](TabSwitcher&, WindowState& w) {
         activate_tab(w, 1, 0);
         close_tab(w, 1, 1);
       },
       true, "B"},
      {"an index past the rows", 7, {}, true, "B"},
      {"the active tab in the other display", 0, [](TabSwitcher&, WindowState& w) { activate_display(w, 0); }, true, "B"},
  };
  for (const Case& c : cases) {
    WindowRef w = three_tabs();
    ASSERT_TRUE(w);
    ui::MainState* m = w->globals->main_state();
    run_command(*w, cmd::kTabSwitcher);
    ASSERT_TRUE(m->switcher_open()) << c.what;
    if (c.select >= 0) m->set_switcher_selected(c.select);
    // Most cases leave this empty, and calling an empty std::function throws.
    if (c.meanwhile) c.meanwhile(*this, *w);
    emit m->switcher_closed(c.accepted);
    EXPECT_FALSE(m->switcher_open()) << c.what;
    EXPECT_EQ(active(*w), c.want) << c.what;
    w->view->close();
    QCoreApplication::processEvents();
  }
}

TEST_F(TabSwitcher, AQuickPressSwitchesAtOnceAndOneTabDoesNothing) {
  // Ctrl counts as already let go when the command runs, as after a quick tap.
  ctrl_ = false;
  WindowRef w = three_tabs();
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  // From B, A, C forwards takes row 1, A. The order is then A, B, C, so backwards takes its last
  // row, C.
  run_command(*w, cmd::kTabSwitcher);
  EXPECT_FALSE(m->switcher_open());
  EXPECT_EQ(active(*w), "A");
  run_command(*w, cmd::kTabSwitcherBack);  // the last row: C
  EXPECT_EQ(active(*w), "C");
  w->view->close();

  // Held again, so that the switcher staying shut below is due to the single tab and not to the
  // probe.
  ctrl_ = true;
  WindowRef one = open(p("A"), std::nullopt, false);
  ASSERT_TRUE(one);
  run_command(*one, cmd::kTabSwitcher);
  EXPECT_FALSE(one->globals->main_state()->switcher_open());

  // Ctrl let go before the panel had the keyboard: it ends as chosen.
  open_tab_at(*one, 0, p("B"), true);
  run_command(*one, cmd::kTabSwitcher);
  ASSERT_TRUE(one->globals->main_state()->switcher_open());
  // Only the probe changes and no key event is sent, so the switcher must notice by itself; that
  // takes some turns of the event loop, hence the wait. The rows were B, A with A highlighted.
  ctrl_ = false;
  EXPECT_TRUE(wait_for([&] { return !one->globals->main_state()->switcher_open(); }));
  EXPECT_EQ(active(*one), "A");
}

// The highlight starts on row 1 of B, A, C. Tab goes to 2 and wraps to 0, Up wraps to 2, Shift
// turns Down round to 1, and Backtab goes to 0. The letter, F5, Delete and Shift alone leave it at
// 0, and the last Down puts it on 1, which is A.
TEST_F(TabSwitcher, KeysMoveTheHighlightAndCtrlLetGoSwitches) {
  WindowRef w = three_tabs();
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  // Ctrl+Tab from the file list opens it.
  EXPECT_TRUE(w->face->key_pressed(int(w->active_display), QStringLiteral("\t"), true, false, false));
  ASSERT_TRUE(m->switcher_open());
  // The keys below go to the window, so the switcher's item has to exist before the first one is
  // sent.
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "tabSwitcher") != nullptr; }));
  QWindow* win = w->view.get();
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int want;
  } steps[] = {
      {Qt::Key_Tab, Qt::ControlModifier, 2},  {Qt::Key_Tab, Qt::ControlModifier, 0},
      {Qt::Key_Up, Qt::ControlModifier, 2},   {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, 1},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
      {Qt::Key_A, Qt::ControlModifier, 0},    {Qt::Key_F5, Qt::ControlModifier, 0},
      {Qt::Key_Delete, Qt::ControlModifier, 0}, {Qt::Key_Shift, Qt::ControlModifier, 0},
      {Qt::Key_Down, Qt::ControlModifier, 1},
  };
  for (const Step& s : steps) {
    click_key(win, s.key, s.mods);
    EXPECT_TRUE(m->switcher_open()) << s.key;
    EXPECT_EQ(m->switcher_selected(), s.want) << s.key;
  }
  // Moving the highlight activates nothing; the switch comes only when Ctrl goes up.
  EXPECT_EQ(active(*w), "B");
  click_key(win, Qt::Key_Control);
  EXPECT_FALSE(m->switcher_open());
  EXPECT_EQ(active(*w), "A");

  // The order is now A, B, C with B highlighted: Escape leaves A active, and Return in the next
  // opening switches to B.
  run_command(*w, cmd::kTabSwitcher);
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "tabSwitcher") != nullptr; }));
  click_key(win, Qt::Key_Escape);
  EXPECT_FALSE(m->switcher_open());
  EXPECT_EQ(active(*w), "A");
  run_command(*w, cmd::kTabSwitcher);
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "tabSwitcher") != nullptr; }));
  click_key(win, Qt::Key_Return);
  EXPECT_FALSE(m->switcher_open());
  EXPECT_EQ(active(*w), "B");
}

TEST_F(TabSwitcher, TheHighlightedRowStaysInViewInASmallWindow) {
  WindowRef w = open(p("A"), std::nullopt, false);
  ASSERT_TRUE(w);
  w->view->resize(720, 480);
  ASSERT_TRUE(wait_for([&] { return w->view->rootObject() && w->view->rootObject()->height() == 480; }));
  // With the first tab this makes 30 rows, 0 to 29, too many for a window 480 high.
  for (int i = 0; i < 29; ++i) open_tab_at(*w, 0, p(i % 2 ? "B" : "C"), true);
  ui::MainState* m = w->globals->main_state();
  QWindow* win = w->view.get();
  // Whether the row is made and wholly inside the panel.
  auto in_view = [&](int row) {
    // A row scrolled far away may have no item at all, which counts as out of view.
    QQuickItem* panel = find_item(*w, "switcherPanel");
    QQuickItem* item = panel ? visual(panel, QStringLiteral("switcherRow%1").arg(row)) : nullptr;
    if (!item || !item->isVisible()) return false;
    // Compared in the panel's coordinates, top and bottom both: a row 40 high at y 400 in a panel
    // 432 high ends at 440 and fails.
    const QPointF top = item->mapToItem(panel, QPointF(0, 0));
    return top.y() >= 0 && top.y() + item->height() <= panel->height();
  };
  // The switcher is made at its first opening and kept between openings:
  // each one starts anew, on its first or last row, whatever the last one
  // left scrolled.
  ASSERT_EQ(find_item(*w, "tabSwitcher"), nullptr);
  // The openings run in this order in one window, since each checks what the one before left
  // behind. Up twice goes 1, 0, 29; Down from the last row goes 29, 0.
  struct Opening {
    const char* what;
    const char* command;
    std::vector<Qt::Key> keys;
    std::vector<int> shown;  // rows wholly in view at the end
    int selected;
  } openings[] = {
      {"backwards: the last row", "tab.switcher.back", {}, {29}, 29},
      {"forwards after it: the top", "tab.switcher", {}, {0, 1}, 1},
      {"up around to the last row", "tab.switcher", {Qt::Key_Up, Qt::Key_Up}, {29}, 29},
      {"down around to the first row", "tab.switcher.back", {Qt::Key_Down}, {0}, 0},
      {"forwards again", "tab.switcher", {}, {0, 1}, 1},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.what);
    run_command(*w, o.command);
    ASSERT_TRUE(m->switcher_open());
    ASSERT_EQ(rows(*w).size(), 30u);
    QQuickItem* panel = nullptr;
    // The panel outlives its closing, so finding it isn't enough; it must be visible again.
    ASSERT_TRUE(wait_for([&] { return (panel = find_item(*w, "switcherPanel")) && panel->isVisible(); }));
    EXPECT_EQ(panel->width(), 440);
    EXPECT_LE(panel->height(), 480 - 48);
    for (Qt::Key key : o.keys) click_key(win, key, Qt::ControlModifier);
    EXPECT_EQ(m->switcher_selected(), o.selected);
    // Scrolling can follow the key a little later, so each row is waited for.
    for (int row : o.shown) EXPECT_TRUE(wait_for([&] { return in_view(row); })) << "row " << row;
    // Escape with no modifier: no Ctrl stays held for the tests after this one.
    click_key(win, Qt::Key_Escape);
    EXPECT_FALSE(m->switcher_open());
  }
}

TEST_F(TabSwitcher, KeptRowsShowTheNewOpeningsTabs) {
  // The rows made at one opening show the tabs of the next one: a tab opened,
  // one locked and one closed in between.
  WindowRef w = three_tabs();
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  // Reads the texts from row 0 up and stops at the first number without an item, so a row left
  // over from a longer opening would show up as an extra text.
  auto shown = [&] {
    std::vector<std::string> out;
    for (int row = 0;; ++row) {
      QQuickItem* panel = find_item(*w, "switcherPanel");
      QQuickItem* item = panel ? visual(panel, QStringLiteral("switcherRow%1").arg(row)) : nullptr;
      if (!item) return out;
      out.push_back(item->property("accessible_text").toString().toStdString());
    }
  };
  // The changes add up in one window. Each opening is cancelled, so only the change itself moves
  // the order: D B A C, then C D B A, then C D A.
  struct Between {
    const char* what;
    std::function<void(TabSwitcher&, WindowState&)> change;
    std::vector<std::string> want;
  } steps[] = {
      {"first", [](TabSwitcher&, WindowState&) {}, {"B, Right display", "A, Left display", "C, Right display"}},
      {"a tab opened", [](TabSwitcher& t, WindowState& w) { open_tab_at(w, 0, t.p("D"), true); },
       {"D, Left display", "B, Right display", "A, Left display", "C, Right display"}},
      {"C locked and used", [](TabSwitcher&, WindowState& w) {
         w.displays[1].tabs[1]->locked = true;
         activate_tab(w, 1, 1);
       },
       {"C, Right display, locked", "D, Left display", "B, Right display", "A, Left display"}},
      {"B closed", [](TabSwitcher&, WindowState& w) { close_tab(w, 1, 0); },
       {"C, Right display, locked", "D, Left display", "A, Left display"}},
  };
  for (const Between& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(*this, *w);
    run_command(*w, cmd::kTabSwitcher);
    ASSERT_TRUE(m->switcher_open());
    EXPECT_TRUE(wait_for([&] { return shown() == step.want; }));
    // Asked again because the wait only says yes or no, while this prints the texts that differ.
    EXPECT_EQ(shown(), step.want);
    emit m->switcher_closed(false);
  }
}

}  // namespace
}  // namespace orv::app
