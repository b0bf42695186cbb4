// The tab menu (its rows and what they do, tab groups, recently closed),
// the crumb context menu, the recent folders menu, the "Go to path" prompt
// and the navigation lock, in a real offscreen window over temp folders.
#include <QClipboard>
#include <filesystem>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "app/base/command_ids.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/tab/format_rules.h"
#include "app/tab/location_text.h"
#include "app/navigation/nav_menus.h"
#include "app/display/navigation.h"
#include "app/display/typed_location.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "core/path.h"
#include "store/places.h"
#include "store/saved.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// gtest builds a new fixture object for each test, so the tests share neither the store nor the
// temp folder. The static helpers read what the window shows at the moment of the call; a test
// calls them again after an action, since the results are copies.
class NavMenus : public WindowTest {
 protected:
  void SetUp() override {
    // The store lives in memory and is installed before a test body runs, so the windows, which
    // are opened from the bodies, start with no saved groups, aliases or formats of the user.
    store_ = *store::open_store_in_memory();
    use_store(store_);
  }
  // Hides the base class's open and fixes its third argument to false for the tests here. Without
  // a second folder the window has one display; with one it has two, display 0 on the first folder
  // and display 1 on the second.
  WindowRef open(const std::string& folder, std::optional<std::string> second = std::nullopt) {
    return WindowTest::open(folder, second, false);
  }
  // Copies the rows of the popup menu that is open now. An empty result means that no menu is open
  // or that the popup holds another kind of rows, so comparing with a non-empty list also checks
  // that the menu opened.
  static std::vector<ui::MenuRow> menu(WindowState& w) {
    if (!w.face->popup_menu_open()) return {};
    auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows());
    return rows ? rows->rows() : std::vector<ui::MenuRow>{};
  }
  // Separators stay in the list as "-", so a position here is the same number that popup_choose
  // takes. In the tab menu "Lock tab" is 6, because the separator at 5 counts.
  static std::vector<std::string> labels(WindowState& w) {
    std::vector<std::string> out;
    for (const ui::MenuRow& r : menu(w)) out.push_back(r.separator ? "-" : r.label.toStdString());
    return out;
  }
  // The tabs of one display in order, as location text. The display index isn't checked, so it
  // must name a display the window has.
  static std::vector<std::string> locations(WindowState& w, size_t display) {
    std::vector<std::string> out;
    for (const TabRef& t : w.displays[display].tabs) out.push_back(t->location.text());
    return out;
  }
  static std::string at(WindowState& w, size_t display = 0) { return display_active_tab(w, display)->location.text(); }
  // The Windows form of a path in the temp folder, which is the form that tab locations are
  // compared in. Text meant for the user, such as the clipboard and the alias panel, is compared
  // with the host form instead.
  std::string p(const std::string& rel) const { return dir_.win_path(rel); }
  // The same path as the window shows it.
  std::string h(const std::string& rel) const { return dir_.host_path(rel); }

  // Kept as a member so that a test can also read back what a menu wrote, without going through
  // the window.
  store::Store store_;
  test::TempDir dir_;
};

// The result is what remains of the path after the folder and its separator. Letter case is
// ignored, also outside ASCII (Ä and ä). The match must end at a separator, so C:\DataX\a is not
// in C:\Data, and an empty remainder counts as no result. A null rest in the table stands for no
// result.
TEST(NavLock, StripFolderPrefix) {
  struct Case {
    const char *path, *folder, *rest;
  } cases[] = {
      {R"(C:\Data\Sub)", R"(C:\data)", "Sub"},
      {R"(C:\Data\Sub\Deeper)", R"(C:\DATA)", R"(Sub\Deeper)"},
      {R"(C:\Data)", R"(C:\Data)", nullptr},
      {R"(C:\DataX\a)", R"(C:\Data)", nullptr},
      {R"(C:\Data\)", R"(C:\Data)", nullptr},
      {R"(C:\Ärger\x)", R"(C:\äRGER)", "x"},
      {R"(C:\Ä\x)", "C:\\\xC3", nullptr},  // the folder ends inside a character
  };
  // The last row guards against comparing bytes alone: C3 is the first of the two UTF-8 bytes of
  // Ä, so a byte comparison would match and leave a remainder that starts in the middle of a
  // character.
  for (const Case& c : cases) {
    auto rest = strip_folder_prefix(c.path, c.folder);
    if (c.rest) {
      ASSERT_TRUE(rest) << c.path;
      EXPECT_EQ(*rest, c.rest);
    } else {
      EXPECT_FALSE(rest) << c.path;
    }
  }
}

// The arguments are the folder one display left, the folder it went to and the folder the other
// display shows. The result is where the other display should go, or nothing if it should stay.
TEST(NavLock, FollowNavigation) {
  test::TempDir d;
  d.mkdir("A/B/C");
  d.mkdir("X/B/C");
  d.mkdir("X/Y/Z");
  d.mkdir("Q");
  auto p = [&](const std::string& rel) { return d.win_path(rel); };
  // Down: the other display takes the same steps when they exist.
  EXPECT_EQ(follow_navigation(p("A"), p("A/B/C"), p("X")), p("X/B/C"));
  EXPECT_EQ(follow_navigation(p("A") + "\\", p("a/B"), p("X")), p("X/B"));
  // Q has no B inside, so there is no matching folder to go to and the other display stays.
  EXPECT_FALSE(follow_navigation(p("A"), p("A/B/C"), p("Q")));
  // Up: as many levels as the display went up.
  EXPECT_EQ(follow_navigation(p("A/B/C"), p("A"), p("X/Y/Z")), p("X"));
  // The count of levels matters here, not their names: A\B to A is one level, so X\Y\Z goes to
  // X\Y. The line before goes up two levels and ends at X.
  EXPECT_EQ(follow_navigation(p("A/B"), p("A"), p("X/Y/Z")), p("X/Y"));
  const std::string root = p("X").substr(0, 3);  // the drive, "C:\\"
  // Two levels up from a drive root leads nowhere, so the result is nothing rather than the root
  // itself.
  EXPECT_FALSE(follow_navigation(root + "a\\b\\c", root + "a", root));
  // Unrelated folders, and another display that shows no folder on disk.
  EXPECT_FALSE(follow_navigation(p("A"), p("Q"), p("X")));
  EXPECT_FALSE(follow_navigation(p("A"), p("A/B"), p("gone")));
}

TEST_F(NavMenus, TheLockedOtherDisplayFollowsIntoAndOutOfFolders) {
  dir_.mkdir("A/B/C");
  dir_.mkdir("X/B/C");
  WindowRef w = open(p("A"), p("X"));
  ASSERT_TRUE(w);
  ASSERT_EQ(w->displays.size(), 2u);
  // Off: nothing follows.
  open_location(*w, 0, p("A/B"), HistoryMode::New);
  EXPECT_EQ(at(*w, 1), p("X"));
  // Returns display 0 to A, so that the displays stand at A and X again when the lock is turned
  // on.
  go_up(*w, 0);
  // Reads the lock through the command's checked state, the same state a menu or button would
  // show, and not through a field of the window.
  const auto locked = [&] {
    CommandState s;
    command_state(*w, cmd::kNavLock, s);
    return s.checked;
  };
  run_command(*w, cmd::kNavLock);
  ASSERT_TRUE(locked());
  // Two levels in one move: the remainder B\C is applied as a whole to X.
  open_location(*w, 0, p("A/B/C"), HistoryMode::New);
  EXPECT_EQ(at(*w, 1), p("X/B/C"));
  // The follower's own move is not followed back.
  EXPECT_EQ(at(*w, 0), p("A/B/C"));
  // The lock works in both directions. Here display 1 leads, and its one level up takes display 0
  // from A\B\C to A\B.
  go_up(*w, 1);
  EXPECT_EQ(at(*w, 0), p("A/B"));
  EXPECT_EQ(at(*w, 1), p("X/B"));
  // This also shows that following adds a step to the follower's own history: display 0 came to
  // A\B by following, and one step back is A\B\C. That is a move down by C, so display 1 goes from
  // X\B to X\B\C.
  step_history(*w, 0, false, 1);  // Back to A\B\C
  EXPECT_EQ(at(*w, 1), p("X/B/C"));
  open_location(*w, 0, p("X"), HistoryMode::New);  // unrelated: stays
  EXPECT_EQ(at(*w, 1), p("X/B/C"));
  run_command(*w, cmd::kNavLock);
  EXPECT_FALSE(locked());
}

TEST_F(NavMenus, TabMenuRowsAndWhenTheyAreDisabled) {
  for (const char* f : {"a", "b", "c"}) dir_.mkdir(f);
  WindowRef w = open(p("a"));
  ASSERT_TRUE(w);
  show_tab_menu(*w, 0, 0, 10, 10);
  // The row numbers used in these tests are positions in this list, separators included: 2 and 3
  // act on the other display, 6 locks, 9 closes, 10 to 12 close other tabs, 14 opens the groups
  // and 15 the closed tabs. A row added in the middle shifts the numbers in the other tests too.
  const std::vector<std::string> want{"New tab", "Duplicate tab", "Duplicate in the other display",
                                      "Move to the other display", "Move to a new window", "-", "Lock tab",
                                      "Add to Favorites…", "-", "Close tab", "Close other tabs",
                                      "Close tabs to the left", "Close tabs to the right", "-", "Tab groups",
                                      "Recently closed"};
  EXPECT_EQ(labels(*w), want);
  // Collects positions rather than labels, so that a whole menu state can be compared in one line.
  auto disabled = [&] {
    std::vector<int> out;
    const auto rows = menu(*w);
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].disabled) out.push_back(int(i));
    return out;
  };
  // One display, one tab, nothing closed yet.
  EXPECT_EQ(disabled(), (std::vector<int>{2, 3, 4, 9, 10, 11, 12, 15}));
  EXPECT_EQ(menu(*w)[0].shortcut.toStdString(), "Ctrl+T");
  EXPECT_EQ(menu(*w)[9].shortcut.toStdString(), "Ctrl+W");
  EXPECT_TRUE(menu(*w)[14].submenu);

  open_tab_at(*w, 0, p("b"), true);
  open_tab_at(*w, 0, p("c"), true);  // a, b, c
  // Lock the middle tab through its row.
  show_tab_menu(*w, 0, 1, 10, 10);
  // Sends the signal that a click on the row would send, so the menu's real handler runs.
  emit w->face->popup_choose(6);
  EXPECT_TRUE(w->displays[0].tabs[1]->locked);
  // The check mark is read from a menu opened anew, since the rows are built from the state of the
  // tab.
  show_tab_menu(*w, 0, 1, 10, 10);
  EXPECT_TRUE(menu(*w)[6].checked);
  // For the locked middle tab of three: 2 and 3 are off because there is no other display, 9
  // because the tab is locked, 15 because nothing was closed. Rows 10 to 12 are on, as there are
  // tabs on both sides.
  EXPECT_EQ(disabled(), (std::vector<int>{2, 3, 9, 15}));
  show_tab_menu(*w, 0, 2, 10, 10);
  // The last tab isn't locked, so it can be closed and 9 is on, but it has no tab to its right, so
  // 12 is off.
  EXPECT_EQ(disabled(), (std::vector<int>{2, 3, 12, 15}));
  // A row chosen after its tab moved does nothing.
  show_tab_menu(*w, 0, 2, 10, 10);
  // The menu was opened for the tab at index 2. After the move another tab stands there, and
  // "Close tab" must not close that one, so the count stays at three.
  move_tab(*w, 0, 2, 0, 0);
  emit w->face->popup_choose(9);
  EXPECT_EQ(w->displays[0].tabs.size(), 3u);
  // Stale indexes show nothing.
  w->face->set_popup_menu_open(false);
  // Display 0 has three tabs and the window has no display 3. The menu was closed first, so an
  // open menu could come only from these two calls.
  show_tab_menu(*w, 0, 7, 10, 10);
  show_tab_menu(*w, 3, 0, 10, 10);
  EXPECT_FALSE(w->face->popup_menu_open());
}

TEST_F(NavMenus, CloseOtherTabsKeepsLockedOnesAndRemembersTheClosedInOrder) {
  for (const char* f : {"A", "B", "C", "D"}) dir_.mkdir(f);
  WindowRef w = open(p("A"));
  ASSERT_TRUE(w);
  for (const char* f : {"B", "C", "D"}) {
    // A new tab opens after the active one. With the last tab active, the order becomes A, B, C,
    // D, which the index numbers below rely on.
    w->displays[0].active = w->displays[0].tabs.size() - 1;
    open_tab_at(*w, 0, p(f), true);
  }
  ASSERT_EQ(locations(*w, 0), (std::vector<std::string>{p("A"), p("B"), p("C"), p("D")}));
  w->displays[0].tabs[1]->locked = true;
  switch_tab(*w, 0, 3);  // D active: it closes, so C becomes active
  // Keeps the tab at index 2, which is C. Of the others, A and D close and B stays because it is
  // locked.
  close_other_tabs(*w, 0, 2, CloseMode::Others);
  EXPECT_EQ(locations(*w, 0), (std::vector<std::string>{p("B"), p("C")}));
  ASSERT_EQ(w->closed_tabs.size(), 2u);
  // Closed tabs are added at the back from left to right, so the newest is last. The menu of
  // closed tabs reads this list from the back.
  EXPECT_EQ(w->closed_tabs[0].snapshot.path, p("A"));
  EXPECT_EQ(w->closed_tabs[1].snapshot.path, p("D"));
  EXPECT_EQ(at(*w), p("C"));

  // Left and right of a tab; the active one stays active when it stays.
  open_tab_at(*w, 0, p("D"), false);  // B, C, D
  switch_tab(*w, 0, 0);
  close_other_tabs(*w, 0, 1, CloseMode::Right);
  EXPECT_EQ(locations(*w, 0), (std::vector<std::string>{p("B"), p("C")}));
  EXPECT_EQ(at(*w), p("B"));
  close_other_tabs(*w, 0, 1, CloseMode::Left);  // B is locked: stays
  EXPECT_EQ(locations(*w, 0), (std::vector<std::string>{p("B"), p("C")}));
  // The two from before plus D, closed from the right. The close to the left had only the locked B
  // in reach and adds nothing.
  EXPECT_EQ(w->closed_tabs.size(), 3u);
}

TEST_F(NavMenus, RecentlyClosedOffersTheNewestTwentyAndReopensTheChosen) {
  // Five more than the menu lists, so that the limit of twenty shows.
  for (int i = 0; i < 25; ++i) dir_.mkdir("f" + std::to_string(i));
  dir_.mkdir("home");
  WindowRef w = open(p("home"));
  ASSERT_TRUE(w);
  for (int i = 0; i < 25; ++i) {
    open_tab_at(*w, 0, p("f" + std::to_string(i)), true);
    // The new tab was made active, so this closes it and leaves home as the one tab. The closed
    // list ends up as f0 to f24, with f24 at the back.
    close_tab(*w, 0, w->displays[0].active);
  }
  ASSERT_EQ(w->closed_tabs.size(), 25u);
  show_tab_menu(*w, 0, 0, 10, 10);
  EXPECT_FALSE(menu(*w)[15].disabled);
  // The row opens its own list in place of the tab menu, so menu() returns the closed tabs from
  // here on.
  emit w->face->popup_choose(15);
  const auto rows = menu(*w);
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[0].label.toStdString(), "f24");
  // The newest row alone shows the shortcut; the second row is checked to have none.
  EXPECT_EQ(rows[0].shortcut.toStdString(), "Ctrl+Shift+T");
  EXPECT_EQ(rows[1].shortcut.toStdString(), "");
  // Row n shows f(24 - n): row 19 is f5, the last one within the limit, and row 2, chosen below,
  // is f22.
  EXPECT_EQ(rows[19].label.toStdString(), "f5");
  emit w->face->popup_choose(2);
  EXPECT_EQ(at(*w), p("f22"));
  EXPECT_EQ(w->closed_tabs.size(), 24u);
  // Reopening takes the chosen tab out of the middle of the list. The newer f24 and f23 stay, so
  // f24 is still at the back.
  EXPECT_EQ(w->closed_tabs.back().snapshot.path, p("f24"));
}

TEST_F(NavMenus, TabGroupsAreSavedOpenedAndDeleted) {
  for (const char* f : {"a", "b", "c", "z"}) dir_.mkdir(f);
  WindowRef w = open(p("a"));
  ASSERT_TRUE(w);
  open_tab_at(*w, 0, p("b"), true);
  open_tab_at(*w, 0, p("c"), true);  // a, b, c
  ui::MainState* m = w->globals->main_state();
  show_tab_menu(*w, 0, 0, 10, 10);
  emit w->face->popup_choose(14);
  EXPECT_EQ(labels(*w), (std::vector<std::string>{"No saved groups yet", "-", "Save these tabs as a group…",
                                                  "Delete a group"}));
  EXPECT_TRUE(menu(*w)[3].disabled);
  // Row 2 is the save row, since the separator at 1 counts.
  emit w->face->popup_choose(2);
  ASSERT_TRUE(m->prompt_open());
  EXPECT_EQ(m->prompt_label().toStdString(),
            "A name for the 3 tabs in this display. A group with the same name is replaced.");
  // Blanks alone count as no name. The prompt stays open with the error, so the next name is typed
  // into the same prompt.
  m->set_prompt_text("   ");
  m->prompt_done(true);
  EXPECT_TRUE(m->prompt_open());
  EXPECT_EQ(m->prompt_error().toStdString(), "Type a name for the group.");
  // The blanks around the name are dropped before it is saved, as the name read from the store
  // shows.
  m->set_prompt_text("  Holiday ");
  m->prompt_done(true);
  EXPECT_FALSE(m->prompt_open());
  EXPECT_EQ(w->face->notice_title().toStdString(), "Tab group saved");
  auto groups = store::store_list_tab_groups(store_);
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->size(), 1u);
  EXPECT_EQ((*groups)[0].name, "Holiday");

  // Opened in a display showing only z: a, b, c follow z, and a is active.
  for (int i = 0; i < 2; ++i) close_tab(*w, 0, 0);
  // a and b were closed above, so the one tab left shows c. Opening z in it gives a display with a
  // single tab.
  open_location(*w, 0, p("z"), HistoryMode::New);
  ASSERT_EQ(locations(*w, 0), std::vector<std::string>{p("z")});
  show_tab_menu(*w, 0, 0, 10, 10);
  emit w->face->popup_choose(14);
  ASSERT_EQ(labels(*w).at(0), "Holiday");
  // The shortcut column of a group's row holds its number of tabs.
  EXPECT_EQ(menu(*w)[0].shortcut.toStdString(), "3 tabs");
  emit w->face->popup_choose(0);
  EXPECT_EQ(locations(*w, 0), (std::vector<std::string>{p("z"), p("a"), p("b"), p("c")}));
  // The group is added after z at index 0, so its first tab, a, has index 1.
  EXPECT_EQ(w->displays[0].active, 1u);

  // Deleting.
  show_tab_menu(*w, 0, 0, 10, 10);
  emit w->face->popup_choose(14);
  // With one group saved, its row takes the place of the "No saved groups yet" row, so the delete
  // row is still number 3. It opens a further list with the groups alone.
  emit w->face->popup_choose(3);
  ASSERT_EQ(labels(*w), std::vector<std::string>{"Holiday"});
  EXPECT_TRUE(menu(*w)[0].danger);
  emit w->face->popup_choose(0);
  EXPECT_EQ(w->face->notice_title().toStdString(), "Tab group deleted");
  EXPECT_EQ(w->face->notice_message().toStdString(), "“Holiday” is gone. Its folders weren't touched.");
  // Read from the store itself, so that a notice without a real delete would not pass.
  EXPECT_TRUE(store::store_list_tab_groups(store_)->empty());
}

TEST_F(NavMenus, DuplicateAndMoveToTheOtherDisplay) {
  for (const char* f : {"a", "b", "x"}) dir_.mkdir(f);
  WindowRef w = open(p("a"), p("x"));
  ASSERT_TRUE(w);
  open_location(*w, 0, p("b"), HistoryMode::New);  // a in the history
  // A locked source shows two things: locking doesn't prevent duplicating, and the copy starts
  // unlocked.
  display_active_tab(*w, 0)->locked = true;
  show_tab_menu(*w, 0, 0, 10, 10);
  emit w->face->popup_choose(2);  // duplicate in the other display
  EXPECT_EQ(locations(*w, 1), (std::vector<std::string>{p("x"), p("b")}));
  EXPECT_EQ(w->active_display, 1u);
  TabRef copy = display_active_tab(*w, 1);
  // The copy takes the tab's history along: a is still one step back from b.
  ASSERT_EQ(copy->history.back.size(), 1u);
  EXPECT_EQ(copy->history.back[0].text(), p("a"));
  EXPECT_FALSE(copy->locked);
  // Moved to the end of the other display.
  show_tab_menu(*w, 1, 0, 10, 10);
  // Row 3 moves the tab at index 0 of display 1, which is x. Display 1 keeps the copy of b, so it
  // isn't left without tabs, and display 0 becomes active with x at index 1.
  emit w->face->popup_choose(3);
  EXPECT_EQ(locations(*w, 0), (std::vector<std::string>{p("b"), p("x")}));
  EXPECT_EQ(locations(*w, 1), std::vector<std::string>{p("b")});
  EXPECT_EQ(w->active_display, 0u);
  EXPECT_EQ(w->displays[0].active, 1u);
}

TEST_F(NavMenus, CrumbContextMenu) {
  dir_.mkdir("a/b");
  WindowRef w = open(p("a/b"));
  ASSERT_TRUE(w);
  const auto crumbs = location_crumbs(p("a/b"));
  // The number of crumbs depends on how deep the temp folder lies, so the test counts from the
  // end: last is b, the shown folder, and last - 1 is a.
  const int last = int(crumbs.size()) - 1;
  emit w->face->show_crumb_context_menu(0, last - 1, 10, 10);
  EXPECT_EQ(labels(*w), (std::vector<std::string>{"Copy path", "Copy folder name", "Go to path…", "Open in a new tab"}));
  emit w->face->popup_choose(0);
  // This machine's path, as other programs and the user read it.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), dir_.host_path("a"));
  EXPECT_EQ(w->face->notice_title().toStdString(), "Copied the path");
  EXPECT_EQ(w->face->notice_message().toStdString(), dir_.host_path("a"));
  emit w->face->show_crumb_context_menu(0, last, 10, 10);
  emit w->face->popup_choose(1);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "b");
  // A new tab after the active one, not made active.
  emit w->face->show_crumb_context_menu(0, last - 1, 10, 10);
  emit w->face->popup_choose(3);
  EXPECT_EQ(locations(*w, 0), (std::vector<std::string>{p("a/b"), p("a")}));
  EXPECT_EQ(at(*w), p("a/b"));
  // Go to path starts with the crumb's path.
  emit w->face->show_crumb_context_menu(0, last - 1, 10, 10);
  emit w->face->popup_choose(2);
  ui::MainState* m = w->globals->main_state();
  ASSERT_TRUE(m->prompt_open());
  EXPECT_EQ(m->prompt_title().toStdString(), "Go to path");
  EXPECT_EQ(m->prompt_text().toStdString(), dir_.host_path("a"));
  // Accepts the prefilled text unchanged, so the host form put into the prompt must also be
  // understood when it is read back.
  m->prompt_done(true);
  EXPECT_FALSE(m->prompt_open());
  EXPECT_EQ(at(*w), p("a"));
  // Out of range: no menu.
  emit w->face->show_crumb_context_menu(0, last + 1, 10, 10);
  // The call before names one crumb too many in a real display; this one names a display that
  // isn't there.
  emit w->face->show_crumb_context_menu(4, 0, 10, 10);
  EXPECT_FALSE(w->face->popup_menu_open());
}

TEST_F(NavMenus, GoToPathPromptRefusesWhatDoesNotOpen) {
  dir_.mkdir("a/sub");
  dir_.write("a/file.txt", "x");
  WindowRef w = open(p("a"));
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  run_command(*w, cmd::kGoto);
  ASSERT_TRUE(m->prompt_open());
  EXPECT_EQ(m->prompt_text().toStdString(), dir_.host_path("a"));
  struct Case {
    std::string typed, error;
  } refused[] = {
      {"  \"\"  ", "Type a folder or a file."},
      {"", "Type a folder or a file."},
      {p("nope"), "Can't find “" + p("nope") + "”. Check the spelling and try again."},
  };
  // A refusal leaves the prompt open, so the three texts go into the same prompt one after the
  // other. Blanks and a pair of quotes with nothing between them count as empty.
  for (const Case& c : refused) {
    m->set_prompt_text(QString::fromStdString(c.typed));
    m->prompt_done(true);
    EXPECT_TRUE(m->prompt_open()) << c.typed;
    EXPECT_EQ(m->prompt_error().toStdString(), c.error) << c.typed;
  }
  // Quotes around a path are taken off. The path of a file is accepted and shows the folder that
  // holds it, so the display stays at a.
  m->set_prompt_text(QString::fromStdString("\"" + p("a/file.txt") + "\""));
  m->prompt_done(true);
  EXPECT_FALSE(m->prompt_open());
  EXPECT_EQ(at(*w), p("a"));
  m->set_prompt_text("x");
  run_command(*w, cmd::kGoto);
  // A bare name is looked up from the folder the display shows, so "sub" opens a\sub.
  m->set_prompt_text("sub");
  m->prompt_done(true);
  EXPECT_EQ(at(*w), p("a/sub"));
}

TEST_F(NavMenus, RecentFoldersMenuLeavesTheShownFolderOut) {
  // 22 folders, because the menu lists twenty and leaves the shown one out: with r21 shown, r20 to
  // r1 fill it.
  for (int i = 0; i < 22; ++i) dir_.mkdir("r" + std::to_string(i));
  WindowRef w = open(p("r0"));
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  // Gives the menu an empty list to start from, so its first row is the placeholder and there is
  // nothing to clear.
  ASSERT_TRUE(store::store_hide_recent_folders(store_));
  emit m->recent_menu(0, 10, 10);
  EXPECT_EQ(labels(*w), (std::vector<std::string>{"No other folders yet", "-", "Clear the list", "Folder aliases…"}));
  EXPECT_TRUE(menu(*w)[0].disabled);
  EXPECT_TRUE(menu(*w)[2].disabled);
  EXPECT_FALSE(menu(*w)[3].disabled);
  for (int i = 1; i < 22; ++i) open_location(*w, 0, p("r" + std::to_string(i)), HistoryMode::New);
  emit m->recent_menu(0, 10, 10);
  auto l = labels(*w);
  // Twenty folders, the separator, "Clear the list" at 21 and "Folder aliases…" at 22.
  ASSERT_EQ(l.size(), 23u);
  EXPECT_EQ(l[0], "r20");  // r21 shows
  EXPECT_EQ(l[19], "r1");
  // Row n shows r(20 - n) with the newest first, so row 3 is r17.
  emit w->face->popup_choose(3);
  EXPECT_EQ(at(*w), p("r17"));
  emit m->recent_menu(0, 10, 10);
  // Now r17 is shown and left out, while r21 is listed again. That makes twenty folders as before,
  // so the clear row is still 21.
  emit w->face->popup_choose(21);  // Clear the list
  EXPECT_EQ(w->face->notice_title().toStdString(), "Recent list cleared");
  emit m->recent_menu(0, 10, 10);
  EXPECT_EQ(labels(*w).at(0), "No other folders yet");
  w->face->set_popup_menu_open(false);
  emit m->recent_menu(5, 10, 10);
  EXPECT_FALSE(w->face->popup_menu_open());
}

TEST_F(NavMenus, PlacesMenuOpensTheChosenPlaceInTheActiveDisplay) {
  dir_.mkdir("home/Documents");
  dir_.mkdir("home/Pictures");
  dir_.mkdir("config");
  dir_.mkdir("elsewhere");
  // The standard folders come from this home folder while the test runs.
  struct Env {
    std::string name;
    // Empty if the variable wasn't set. The destructor then removes the variable, which is not the
    // same as setting it to an empty text.
    std::optional<std::string> old;
    Env(std::string n, const std::string& value) : name(std::move(n)) {
      if (const char* v = std::getenv(name.c_str())) old = v;
      ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~Env() { old ? (void)::setenv(name.c_str(), old->c_str(), 1) : (void)::unsetenv(name.c_str()); }
  };
  // Set before the window opens and restored when the test ends, also when an ASSERT returns
  // early, since the destructors run then too.
  Env home("HOME", dir_.host_path("home")), config("XDG_CONFIG_HOME", dir_.host_path("config"));
  WindowRef w = open(p("elsewhere"), p("elsewhere"));
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  emit m->places_menu(10, 10);
  EXPECT_EQ(labels(*w), (std::vector<std::string>{"Home", "Documents", "Pictures", "Computer", "Recycle Bin",
                                                  "Network", "Collections"}));
  emit w->face->popup_choose(1);
  EXPECT_EQ(at(*w, 0), p("home/Documents"));
  // The chosen place opens in the active display, as a new step of its history.
  activate_display(*w, 1);
  emit m->places_menu(10, 10);
  emit w->face->popup_choose(3);
  // Computer isn't a folder on disk, so its location is a shell name and not a path.
  EXPECT_EQ(at(*w, 1), "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
  EXPECT_EQ(at(*w, 0), p("home/Documents"));
  ASSERT_EQ(display_active_tab(*w, 1)->history.back.size(), 1u);
  EXPECT_EQ(display_active_tab(*w, 1)->history.back[0].text(), p("elsewhere"));
  // The icons are asked for once and show when the menu opens again.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    // The rows keep the icons they were built with, so each pass of the wait opens the menu anew
    // to pick up those that have arrived since.
    emit m->places_menu(10, 10);
    const auto rows = menu(*w);
    // The size is checked first, so that the positions after it exist.
    return rows.size() == 7 && !rows[0].icon.isNull() && !rows[3].icon.isNull() && !rows[5].icon.isNull();
  }, 20000));
  EXPECT_TRUE(menu(*w)[6].icon.isNull()) << "Collections has no icon";
  // Collections opens the list of every collection; so does the command of that name.
  emit w->face->popup_choose(6);
  // Row 6 could be chosen without opening the menu, because the last pass of the wait left it
  // open.
  EXPECT_EQ(at(*w, 1), "coll://");
  activate_display(*w, 0);
  run_command(*w, cmd::kCollections);
  EXPECT_EQ(at(*w, 0), "coll://");
}

TEST_F(NavMenus, FormatWritersStoreAndReloadTheRules) {
  dir_.mkdir("Photos/2024");
  dir_.mkdir("other");
  const std::string photos = p("Photos"), other = p("other");
  core::FolderFormat thumbs;
  thumbs.view = core::ViewMode::Thumbnails;
  core::FolderFormat tiles;
  tiles.view = core::ViewMode::Tiles;
  core::FolderFormat list;
  list.view = core::ViewMode::List;
  // choose_format gets a location but no store. A changed answer right after a write therefore
  // shows that the writer renewed the rules in use as well as the stored ones.
  auto chosen = [](const std::string& path) { return choose_format(vfs::location_of(path)); };

  // The blanks around the pattern are dropped and letter case is ignored, so this matches the
  // folder Photos.
  ASSERT_TRUE(save_pattern_format(store_, "  *\\PHOTOS  ", thumbs));
  EXPECT_EQ(chosen(photos).source, FormatSource::Pattern);
  EXPECT_EQ(chosen(photos).format.view, core::ViewMode::Thumbnails);
  EXPECT_EQ(chosen(other).source, FormatSource::BuiltIn);
  // The same pattern in other letter case replaces it; a regular expression after "re:".
  ASSERT_TRUE(save_pattern_format(store_, "*\\photos", tiles));
  EXPECT_EQ(store::store_list_folder_formats(store_)->size(), 1u);
  EXPECT_EQ(chosen(photos).format.view, core::ViewMode::Tiles);
  // The blank after "re:" isn't part of the expression; with it, a path ending in \other would not
  // match.
  ASSERT_TRUE(save_pattern_format(store_, "re: other$", list));
  EXPECT_EQ(chosen(other).source, FormatSource::Pattern);
  // The answer names the rule it came from by source, origin and kind, and these three are what
  // forget_source_format needs to remove that rule.
  const ChosenFormat by_pattern = chosen(other);
  ASSERT_TRUE(forget_source_format(store_, other, by_pattern.source, by_pattern.origin, by_pattern.kind));
  EXPECT_EQ(chosen(other).source, FormatSource::BuiltIn);

  // A folder's own, with its subfolders; then the remembered one of another folder.
  ASSERT_TRUE(store_folder_format(store_, photos, true, list));
  // The folder's own format wins over the pattern that still matches it. The true in the call
  // extends it to subfolders, where it is reported as coming from an ancestor.
  EXPECT_EQ(chosen(photos).source, FormatSource::OwnSaved);
  EXPECT_EQ(chosen(p("Photos/2024")).source, FormatSource::Ancestor);
  ASSERT_TRUE(remember_folder_format(store_, other, thumbs));
  EXPECT_EQ(chosen(other).source, FormatSource::Remembered);
  ASSERT_TRUE(forget_source_format(store_, other, FormatSource::Remembered, "", std::nullopt));
  EXPECT_EQ(chosen(other).source, FormatSource::BuiltIn);
  ASSERT_TRUE(forget_source_format(store_, photos, FormatSource::OwnSaved, "", std::nullopt));
  // Forgetting removes one layer only: the pattern saved earlier is still stored and applies
  // again.
  EXPECT_EQ(chosen(photos).source, FormatSource::Pattern);

  // Every collection; the default.
  ASSERT_TRUE(save_kind_format(store_, core::AutoFormatKind::Collection, tiles));
  EXPECT_EQ(chosen("coll://Trip").source, FormatSource::Automatic);
  // No folder at all means the default for every folder without a closer rule, so other now gets
  // it instead of the built-in format.
  ASSERT_TRUE(store_folder_format(store_, std::nullopt, false, thumbs));
  EXPECT_EQ(chosen(other).source, FormatSource::Default);
  ASSERT_TRUE(forget_source_format(store_, "coll://Trip", FormatSource::Automatic, "", core::AutoFormatKind::Collection));
  // Without the rule for collections, a collection falls back to the default saved just above.
  EXPECT_EQ(chosen("coll://Trip").source, FormatSource::Default);
}

TEST_F(NavMenus, AliasChecks) {
  dir_.mkdir("target");
  dir_.write("file.txt", "x");
  // The links are made with host paths, as std::filesystem works on the real disk and not with the
  // Windows form.
  std::filesystem::create_directory_symlink(dir_.host_path("target"), dir_.host_path("to-target"));
  std::filesystem::create_symlink(dir_.host_path("file.txt"), dir_.host_path("to-file"));
  const std::string folder = p("target");
  const std::string no_folder = "There's no folder at “" + p("file.txt") + "”.";
  const std::string bad_name = "Use letters, digits, - and _ only, up to 64 of them.";
  // An empty refusal means that the alias is accepted. The built-in names are matched without
  // regard to case, but the message repeats the name as typed.
  struct Case {
    std::string name, target, refusal;
  } cases[] = {
      {"  /proj ", folder, ""},
      {"\\\\proj-2_x", folder, ""},
      {std::string(64, 'a'), folder, ""},
      {std::string(65, 'a'), folder, bad_name},
      {"my proj", folder, bad_name},
      {"a\u00B7b", folder, bad_name},
      {"  / ", folder, "Type a name for the alias."},
      {"DOWNLOADS", folder, "/DOWNLOADS is built in. Pick another name."},
      {"/Home", folder, "/Home is built in. Pick another name."},
      {"proj", "  ", "Type the folder it goes to."},
      {"proj", p("file.txt"), no_folder},
      {"proj", p("gone"), "There's no folder at “" + p("gone") + "”."},
      {"rb", "::{645FF040-5081-101B-9F08-00AA002F954E}", ""},
      {"computer2", " " + std::string(kThisPcPath) + " ", ""},
      {"net", std::string(kNetworkPath), ""},
      {"mine", "coll://Mine", "There's no folder at “coll://Mine”."},
      // A link to a folder is a folder; a link to a file is not.
      {"linked", p("to-target"), ""},
      {"linked", p("to-file"), "There's no folder at “" + p("to-file") + "”."},
      {"far", "ftp://example.org/pub", "There's no folder at “ftp://example.org/pub”."},
      // The host's own form of a folder is taken too; a refusal names it as typed.
      {"host", " " + dir_.host_path("target") + " ", ""},
      {"host", "file://" + dir_.host_path("target"), ""},
      {"host", dir_.host_path("file.txt"), "There's no folder at “" + dir_.host_path("file.txt") + "”."},
  };
  // Blanks and leading slashes or backslashes are dropped before the name is judged, so "  / "
  // counts as no name. 64 letters pass and 65 don't. The target must be a folder or one of the
  // listed shell places; a collection or an ftp address is refused like a missing folder.
  for (const Case& c : cases) EXPECT_EQ(check_folder_alias(c.name, c.target), c.refusal) << c.name << " " << c.target;
}

TEST_F(NavMenus, AliasesPanelSavesPicksDeletesAndGoes) {
  dir_.mkdir("one");
  dir_.mkdir("two");
  WindowRef w = open(p("one"));
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  emit m->recent_menu(0, 10, 10);
  const auto l = labels(*w);
  // "Folder aliases…" is the last row however many recent folders are listed, so it is found from
  // the end.
  emit w->face->popup_choose(int(l.size()) - 1);  // Folder aliases…
  ASSERT_TRUE(m->aliases_open());
  EXPECT_EQ(m->alias_target().toStdString(), h("one"));
  // Reads what the panel lists, as name=folder. The folder is in the host form, even where the
  // test typed the Windows form.
  auto rows = [&] {
    std::vector<std::string> out;
    auto* model = dynamic_cast<ui::RecordListModel<ui::AliasEntry>*>(m->aliases());
    if (model)
      for (const ui::AliasEntry& e : model->rows()) out.push_back(e.name.toStdString() + "=" + e.target.toStdString());
    return out;
  };
  EXPECT_TRUE(rows().empty());
  m->set_alias_name(" /proj ");
  emit m->alias_save();
  EXPECT_EQ(m->alias_error().toStdString(), "");
  // After a save the name is emptied and the folder goes back to the one the display shows, ready
  // for the next alias.
  EXPECT_EQ(m->alias_name().toStdString(), "");
  EXPECT_EQ(m->alias_target().toStdString(), h("one"));
  EXPECT_EQ(rows(), std::vector<std::string>{"proj=" + h("one")});
  // The same name again replaces its folder.
  m->set_alias_name("proj");
  m->set_alias_target(QString::fromStdString(p("two")));
  emit m->alias_save();
  m->set_alias_name("Downloads");
  emit m->alias_save();
  EXPECT_EQ(m->alias_error().toStdString(), "/Downloads is built in. Pick another name.");
  // The refused name changed nothing, while the save before it replaced the folder of proj without
  // adding a row.
  EXPECT_EQ(rows(), std::vector<std::string>{"proj=" + h("two")});
  // A typed alias now opens its folder.
  m->set_alias_name("aa");
  m->set_alias_target(QString::fromStdString(p("one")));
  emit m->alias_save();
  // Rows are in order of name, not of saving: aa was saved last and comes first. The row numbers
  // below rely on this.
  ASSERT_EQ(rows(), (std::vector<std::string>{"aa=" + h("one"), "proj=" + h("two")}));
  emit m->alias_pick(1);
  EXPECT_EQ(m->alias_name().toStdString(), "proj");
  EXPECT_EQ(m->alias_target().toStdString(), h("two"));
  // There is no row 7, so the fields keep what the pick of row 1 put there.
  emit m->alias_pick(7);
  EXPECT_EQ(m->alias_name().toStdString(), "proj");
  emit m->alias_delete(0);
  EXPECT_EQ(rows(), std::vector<std::string>{"proj=" + h("two")});
  emit m->alias_delete(5);
  EXPECT_EQ(rows().size(), 1u);
  emit m->alias_go(0);
  EXPECT_FALSE(m->aliases_open());
  EXPECT_EQ(at(*w), p("two"));
  open_location(*w, 0, p("one"), HistoryMode::New);
  // The leading slash marks an alias, and its name is found without regard to case.
  go_to_typed_path(*w, 0, "/PROJ");
  EXPECT_EQ(at(*w), p("two"));
}

// Rows are the ones the panel shows: another window may change the stored
// aliases in between, and a row still acts on the alias it showed.
TEST_F(NavMenus, AliasRowsActOnTheAliasThePanelShows) {
  for (const char* f : {"one", "a", "aa", "b"}) dir_.mkdir(f);
  WindowRef w = open(p("one"));
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  // Reads the names from the store and not from the panel, as the two differ on purpose in this
  // test.
  auto stored = [] {
    std::vector<std::string> out;
    const auto listed = store::store_list_aliases(store::ui_store());
    if (listed)
      for (const auto& [name, target] : *listed) out.push_back(name);
    return out;
  };
  struct Case {
    const char* what;
    const char* signal;  // "pick", "delete" or "go"
    int row;
    std::vector<std::string> left;  // the stored names after it
    std::string name, target;       // the fields after a pick
    std::string at;                 // the folder shown after a go
  } cases[] = {
      {"Remove on /b deletes b, not aa", "delete", 1, {"a", "aa"}, "", "", ""},
      {"a click on /b fills b", "pick", 1, {"a", "aa", "b"}, "b", h("b"), ""},
      {"a double click on /b opens b", "go", 1, {"a", "aa", "b"}, "", "", p("b")},
      {"Remove on /a deletes a", "delete", 0, {"aa", "b"}, "", "", ""},
      {"a row past the list does nothing", "delete", 2, {"a", "aa", "b"}, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // stored() returns a copy, so deleting while looping over it is fine. Each case then starts
    // from a and b alone.
    for (const auto& name : stored()) ASSERT_TRUE(store::store_delete_alias(store::ui_store(), name));
    ASSERT_TRUE(store::store_save_alias(store::ui_store(), "a", p("a")));
    ASSERT_TRUE(store::store_save_alias(store::ui_store(), "b", p("b")));
    open_location(*w, 0, p("one"), HistoryMode::New);
    // The panel now shows a and b, so row 1 means b. Once aa is added, position 1 in the store is
    // aa, and using the row number on a fresh list would act on the wrong alias.
    open_folder_aliases(*w, 0);
    ASSERT_TRUE(m->aliases_open());
    // Another window adds "aa", listed between the two.
    ASSERT_TRUE(store::store_save_alias(store::ui_store(), "aa", p("aa")));
    const std::string sig = c.signal;
    if (sig == "pick") emit m->alias_pick(c.row);
    if (sig == "delete") emit m->alias_delete(c.row);
    if (sig == "go") emit m->alias_go(c.row);
    EXPECT_EQ(stored(), c.left);
    if (sig == "pick") {
      EXPECT_EQ(m->alias_name().toStdString(), c.name);
      EXPECT_EQ(m->alias_target().toStdString(), c.target);
    }
    if (sig == "go") {
      EXPECT_FALSE(m->aliases_open());
      EXPECT_EQ(at(*w), c.at);
    }
    // Rows 0 and 1 are the ones the panel showed. Row 2 deletes nothing, so no new listing is
    // expected for it, although the store has a third name by then.
    if (sig == "delete" && size_t(c.row) < 2) {
      // The panel lists the store again.
      auto* model = dynamic_cast<ui::RecordListModel<ui::AliasEntry>*>(m->aliases());
      ASSERT_TRUE(model);
      EXPECT_EQ(model->rows().size(), c.left.size());
    }
    m->aliases_closed();
  }

  // A name gone from the store meanwhile: the panel lists the store again.
  open_folder_aliases(*w, 0);
  ASSERT_TRUE(store::store_delete_alias(store::ui_store(), "a"));
  // Row 0 still shows a, which is gone. The pick fills no field and renews the list instead, which
  // leaves aa and b.
  emit m->alias_pick(0);
  auto* model = dynamic_cast<ui::RecordListModel<ui::AliasEntry>*>(m->aliases());
  ASSERT_TRUE(model);
  ASSERT_EQ(model->rows().size(), 2u);
  EXPECT_EQ(model->rows()[0].name.toStdString(), "aa");
  EXPECT_EQ(m->alias_name().toStdString(), "");
}

TEST_F(NavMenus, AFailedAliasDeleteSaysWhyAndKeepsTheRow) {
  dir_.mkdir("one");
  WindowRef w = open(p("one"));
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  ASSERT_TRUE(store::store_save_alias(store::ui_store(), "proj", p("one")));
  open_folder_aliases(*w, 0);
  // The trigger makes SQLite abort a delete on the table with this message, which gives a real
  // failure at a known place. The lock is held by a temporary, so it is gone before alias_delete
  // needs the store.
  ASSERT_TRUE(store::lock_store(store::ui_store())
                  ->exec("CREATE TRIGGER keep_aliases BEFORE DELETE ON aliases BEGIN SELECT RAISE(ABORT, 'the disk is "
                         "full'); END"));
  emit m->alias_delete(0);
  // Looks for the reason within the text, so other words around it don't matter.
  EXPECT_TRUE(m->alias_error().contains("the disk is full")) << m->alias_error().toStdString();
  auto* model = dynamic_cast<ui::RecordListModel<ui::AliasEntry>*>(m->aliases());
  ASSERT_TRUE(model);
  ASSERT_EQ(model->rows().size(), 1u);
  EXPECT_EQ(model->rows()[0].name.toStdString(), "proj");
  // The row in the panel and the alias in the store are checked apart: a panel that kept its row
  // after a delete that went through would fail here.
  EXPECT_EQ(store::store_list_aliases(store::ui_store())->size(), 1u);
}

// The address bar's "Folders above": the folders above the display's
// folder, the nearest first and This PC last; choosing one opens it, and
// its menu then lists only the levels above it, whatever trail the step up
// left in the address bar.
TEST_F(NavMenus, FoldersAboveListTheLevelsAboveTheFolder) {
  dir_.mkdir("one");
  dir_.mkdir("one/two");
  WindowRef w = open(p("one\\two"));
  ASSERT_TRUE(w);
  std::vector<std::string> above;
  // Inserting at the front turns the crumbs round, so one, the nearest level above two, comes
  // first and the outermost level last.
  for (const core::Crumb& c : location_crumbs(p("one"))) above.insert(above.begin(), c.label);
  emit w->globals->main_state()->crumbs_menu(0, 10, 10);
  ASSERT_TRUE(w->face->popup_menu_open());
  EXPECT_EQ(labels(*w), above);
  emit w->face->popup_choose(0);
  // Waits for the folder to show, since the next menu is built from the folder the display has by
  // then.
  ASSERT_TRUE(wait_for([&] { return at(*w) == p("one"); })) << at(*w);
  // The first entry was one itself. It is now the shown folder and so no longer a level above.
  std::vector<std::string> above_one(above.begin() + 1, above.end());
  emit w->globals->main_state()->crumbs_menu(0, 10, 10);
  EXPECT_EQ(labels(*w), above_one);
}

}  // namespace
}  // namespace orv::app
