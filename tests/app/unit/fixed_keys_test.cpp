// The keys the file list answers itself, row by row, each pressed through the
// window's whole key handling (the text the markup makes of the Qt key, then
// every handler in order) on a real offscreen window with two displays. A row
// whose feature this program doesn't have yet is marked as waiting: its key
// must do nothing, without a notice or a menu.
#include <QTest>
#include <functional>
#include <map>
#include <gtest/gtest.h>

#include "app/base/key_combos.h"
#include "app/display/navigation.h"
#include "app/display/display_format.h"
#include "app/display/row_actions.h"
#include "app/unit/window_fixture.h"
#include "app/window/display_rows.h"
#include "app/window/window.h"
#include "support/temp_dir.h"
#include "ui/display_models.h"
#include "ui/keys.h"
#include "ui/objects_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// Two folders and four files in "top", with one more file inside "a" for the rows that open a
// folder in place. Each test has its own store and folder.
class FixedKeys : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
    for (const char* f : {"a", "b"}) dir_.mkdir(std::string("top/") + f);
    for (const char* f : {"c.txt", "d.txt", "e.txt", "f.txt"}) dir_.write(std::string("top/") + f, "x");
    // Without this file, opening "a" in place would add no row and couldn't be told from a key
    // that did nothing.
    dir_.write("top/a/g.txt", "x");
  }
  std::string p(const std::string& rel) const { return dir_.win_path(rel); }

  store::Store store_;
  test::TempDir dir_;
};

// What a window shows that a key may change, to see that a waiting key changes none of it.
struct Seen {
  std::string location;
  size_t display = 0, tabs = 0;
  std::optional<size_t> focus;
  std::vector<bool> selected;
  bool popup = false, notice = false, confirm = false, editing = false;
  // A count of menu requests, so asking for the same menu a second time shows as a change too.
  int menu_serial = 0;
  // Compares every member, so anything added to the struct is checked without further work.
  bool operator==(const Seen&) const = default;
};

// The tab is the first display's, where the keys are pressed, while active_display tells whether
// the focus went to the other one.
Seen seen(WindowState& w) {
  TabRef tab = display_active_tab(w, 0);
  return Seen{tab->location.text(),
              w.active_display,
              w.displays[0].tabs.size(),
              tab->selection.focus,
              tab->selection.selected,
              w.face->popup_menu_open(),
              w.face->notice_open(),
              w.face->confirm_open(),
              tab->address_editing,
              w.face->menu_open_request_serial()};
}

// The shown entries' names, two spaces a level down.
std::vector<std::string> shown_names(WindowState& w) {
  std::vector<std::string> out;
  // The indent makes a folder opened in place visible in a plain list of names: "  g.txt" right
  // after "a".
  for (const ListedEntry& e : display_active_tab(w, 0)->entries) out.push_back(std::string(2 * e.depth, ' ') + e.name());
  return out;
}

// Presses the key in the first display as the markup passes it on.
bool press(WindowState& w, int qt_key, Qt::KeyboardModifiers mods, const QString& text = {}) {
  // The same conversion the markup uses, so a key that turns into the wrong text fails here as it
  // would for a user. The result says whether some handler took the key.
  const QString key = ui::key_text(qt_key, text, mods);
  return w.face->key_pressed(0, key, mods & Qt::ControlModifier, mods & Qt::ShiftModifier, mods & Qt::AltModifier);
}

// Runs a table of keys, each in a new window, then compares it with the program's own list of
// fixed keys in both directions.
TEST_F(FixedKeys, EveryKeyOfTheTableDoesWhatItSays) {
  using Check = std::function<void(WindowState&, const Seen& before)>;
  // One key press: how to set it up, what Qt reports for it and what must be true afterwards. A
  // key may have several rows when its effect depends on the view or the focused item.
  struct Row {
    const char* keys;
    const char* says;
    int qt_key;
    Qt::KeyboardModifiers mods;
    // The character Qt sends along with the key, empty for most; Enter brings "\r" and Alt+F an
    // "f".
    QString text;
    std::function<void(WindowState&)> prepare;  // beyond "c.txt" focused and selected
    Check check;
    const char* waiting_for = nullptr;  // the feature the key waits for
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier,
                              alt = Qt::AltModifier;
  // The serial must have grown by exactly one. The index alone wouldn't do, since menu 0 could be
  // what the window reports before any request.
  auto menu = [](int index) {
    return [index](WindowState& w, const Seen& before) {
      EXPECT_EQ(w.face->menu_open_request(), index);
      EXPECT_EQ(w.face->menu_open_request_serial(), before.menu_serial + 1);
    };
  };
  // The focus is optional, and an empty one equals no index, so a lost focus fails the check as
  // well.
  auto focus_at = [](size_t entry) {
    return [entry](WindowState& w, const Seen&) { EXPECT_EQ(display_active_tab(w, 0)->selection.focus, entry); };
  };
  auto list_view = [](WindowState& w) { set_display_view_mode(w, 0, core::ViewMode::List); };
  auto in_folder_a = [this](WindowState& w) {
    // HistoryMode::New leaves "top" in the tab's history, which gives Backspace a place to go back
    // to. The wait keeps the key from arriving while the folder still loads.
    open_location(w, 0, p("top/a"), HistoryMode::New);
    ASSERT_TRUE(wait_for([&] { return display_active_tab(w, 0)->loaded; }));
  };
  auto details_on_a = [this](WindowState& w) {
    set_display_view_mode(w, 0, core::ViewMode::Details);
    select(w, {"a"});
  };
  // Compares the whole snapshot taken just before the key.
  auto nothing = [](WindowState& w, const Seen& before) { EXPECT_EQ(seen(w), before); };
  // Folder "a" opened in place shows its items after it, one level down.
  static const std::vector<std::string> top_names{"a", "b", "c.txt", "d.txt", "e.txt", "f.txt"};
  // Static, so the lambdas in the table can use these lists without capturing them.
  static const std::vector<std::string> a_opened{"a", "  g.txt", "b", "c.txt", "d.txt", "e.txt", "f.txt"};
  auto details_on_open_a = [this, details_on_a](WindowState& w) {
    details_on_a(w);
    // Expanding loads on its own time, so the setup waits until g.txt is listed. "a" is then
    // selected again, so that the key meets the open folder with the focus on it.
    set_folder_expanded(w, 0, 0, ExpandMode::Expand);
    ASSERT_TRUE(wait_for([&] { return shown_names(w) == a_opened; }));
    select(w, {"a"});
  };
  // The tab switcher must not stay open after a quick press; only the active display changes.
  auto other_display = [](WindowState& w, const Seen&) {
    EXPECT_EQ(w.active_display, 1u);
    EXPECT_FALSE(w.globals->main_state()->switcher_open());
  };
  // Entries in natural order, folders first: a, b, c.txt (2), d.txt, e.txt, f.txt (5).
  const std::vector<Row> rows = {
      {"F2", "Rename in place", Qt::Key_F2, none, {}, {},
       [](WindowState& w, const Seen&) { EXPECT_GE(w.displays_model->at(0)->rename_row(), 0); }},
      {"F10", "The File menu", Qt::Key_F10, none, {}, {}, menu(0)},
      {"Alt+F", "The File menu", Qt::Key_F, alt, "f", {}, menu(0)},
      {"Alt+E", "The Edit menu", Qt::Key_E, alt, "e", {}, menu(1)},
      {"Alt+V", "The View menu", Qt::Key_V, alt, "v", {}, menu(2)},
      {"Alt+G", "The Go menu", Qt::Key_G, alt, "g", {}, menu(3)},
      {"Alt+T", "The Tools menu", Qt::Key_T, alt, "t", {}, menu(4)},
      {"Alt+H", "The Help menu", Qt::Key_H, alt, "h", {}, menu(5)},
      {"Del", "Delete", Qt::Key_Delete, none, {}, {},
       [](WindowState& w, const Seen&) {
         EXPECT_TRUE(w.face->confirm_open());
         EXPECT_FALSE(w.face->confirm_permanent());
       }},
      {"Shift+Del", "Delete for good", Qt::Key_Delete, shift, {}, {},
       [](WindowState& w, const Seen&) {
         // Both delete rows stop at the question, so no file is removed; what differs is whether
         // it asks about deleting for good.
         EXPECT_TRUE(w.face->confirm_open());
         EXPECT_TRUE(w.face->confirm_permanent());
       }},
      {"Enter", "Open", Qt::Key_Return, none, "\r",
       [this](WindowState& w) { select(w, {"b"}); },
       [this](WindowState& w, const Seen&) { EXPECT_EQ(display_active_tab(w, 0)->location.text(), p("top/b")); }},
      {"Backspace", "Back (or Up: Preferences > Navigation)", Qt::Key_Backspace, none, {}, in_folder_a,
       [this](WindowState& w, const Seen&) { EXPECT_EQ(display_active_tab(w, 0)->location.text(), p("top")); }},
      // Pressed and let go at once: the tab used before, here the other display's.
      {"Ctrl+Tab", "Switch tabs", Qt::Key_Tab, ctrl, {}, {}, other_display},
      {"Ctrl+Shift+Tab", "Switch tabs", Qt::Key_Backtab, ctrl | shift, {}, {}, other_display},
      {"Ctrl+L", "Type a path", Qt::Key_L, ctrl, {}, {},
       [this](WindowState& w, const Seen&) {
         // The path to edit appears in the host's own form, while the tab's location is kept in
         // the Windows form that p() gives.
         EXPECT_TRUE(display_active_tab(w, 0)->address_editing);
         EXPECT_EQ(w.displays_model->at(0)->address_text().toStdString(), dir_.host_path("top"));
       }},
      {"Ctrl+D", "Add to Favorites", Qt::Key_D, ctrl, {}, {},
       [](WindowState& w, const Seen&) {
         EXPECT_TRUE(w.face->add_favorite_open());
         EXPECT_EQ(w.face->add_favorite_name().toStdString(), "top");
       }},
      {"Ctrl+Shift+T", "Reopen a closed tab", Qt::Key_T, ctrl | shift, {},
       [this](WindowState& w) {
         // Opens a second tab and closes it again, which leaves one tab and one entry to reopen.
         open_tab_at(w, 0, p("top/a"), true);
         close_tab(w, 0, w.displays[0].active);
         ASSERT_EQ(w.displays[0].tabs.size(), 1u);
       },
       [this](WindowState& w, const Seen&) {
         EXPECT_EQ(w.displays[0].tabs.size(), 2u);
         EXPECT_EQ(display_active_tab(w, 0)->location.text(), p("top/a"));
         // Reopening uses the entry up, so pressing the key again wouldn't bring the same tab back
         // twice.
         EXPECT_TRUE(w.closed_tabs.empty());
       }},
      {"Ctrl+Space", "Toggle the selection", Qt::Key_Space, ctrl, " ", {},
       [](WindowState& w, const Seen&) {
         TabRef tab = display_active_tab(w, 0);
         // c.txt is entry 2 and began selected, so one toggle clears it. The focus stays here,
         // unlike with Insert, which moves on to 3.
         EXPECT_FALSE(tab->selection.selected[2]);
         EXPECT_EQ(tab->selection.focus, 2u);
       }},
      {"Insert", "Toggle the selection and move on", Qt::Key_Insert, none, {}, {},
       [](WindowState& w, const Seen&) {
         TabRef tab = display_active_tab(w, 0);
         EXPECT_FALSE(tab->selection.selected[2]);
         EXPECT_EQ(tab->selection.focus, 3u);
       }},
      {"Tab", "The other display", Qt::Key_Tab, none, {}, {},
       [](WindowState& w, const Seen&) { EXPECT_EQ(w.active_display, 1u); }},
      {"Esc", "Close or cancel", Qt::Key_Escape, none, {}, {},
       [](WindowState& w, const Seen&) {
         // Goes over every item, so it would also catch a key that moved the selection and didn't
         // clear it.
         for (bool s : display_active_tab(w, 0)->selection.selected) EXPECT_FALSE(s);
       }},
      {"Up", "Move the focus", Qt::Key_Up, none, {}, {}, focus_at(1)},
      {"Down", "Move the focus", Qt::Key_Down, none, {}, {}, focus_at(3)},
      {"Left", "Move the focus", Qt::Key_Left, none, {}, list_view,
       [](WindowState& w, const Seen&) { EXPECT_LT(*display_active_tab(w, 0)->selection.focus, 2u); }},
      {"Right", "Move the focus", Qt::Key_Right, none, {}, list_view,
       [](WindowState& w, const Seen&) { EXPECT_GT(*display_active_tab(w, 0)->selection.focus, 2u); }},
      {"Right", "Open the folder in place (Details view)", Qt::Key_Right, none, {}, details_on_a,
       [](WindowState& w, const Seen&) { EXPECT_TRUE(wait_for([&] { return shown_names(w) == a_opened; })); }},
      {"Right", "Nothing more on an open folder (Details view)", Qt::Key_Right, none, {}, details_on_open_a,
       [](WindowState& w, const Seen&) {
         EXPECT_EQ(shown_names(w), a_opened);
         EXPECT_EQ(display_active_tab(w, 0)->selection.focus, 0u);
       }},
      {"Left", "Close the open folder (Details view)", Qt::Key_Left, none, {}, details_on_open_a,
       [](WindowState& w, const Seen&) { EXPECT_TRUE(wait_for([&] { return shown_names(w) == top_names; })); }},
      {"Left", "Up to the folder it was opened in (Details view)", Qt::Key_Left, none, {},
       [&](WindowState& w) {
         // Starts on g.txt at index 1, inside the opened folder. Left must move to "a" at index 0
         // and leave it open; a second press would be the one that closes it.
         details_on_open_a(w);
         select(w, {"g.txt"});
       },
       [](WindowState& w, const Seen&) {
         EXPECT_EQ(display_active_tab(w, 0)->selection.focus, 0u);
         EXPECT_EQ(shown_names(w), a_opened);
       }},
      {"Left", "Nothing to close at the top (Details view)", Qt::Key_Left, none, {}, details_on_a, nothing},
      {"Left", "Nothing to close on a file (Details view)", Qt::Key_Left, none, {},
       [](WindowState& w) { set_display_view_mode(w, 0, core::ViewMode::Details); }, nothing},
      {"Home", "First item", Qt::Key_Home, none, {}, {}, focus_at(0)},
      {"End", "Last item", Qt::Key_End, none, {}, {}, focus_at(5)},
      {"PageUp", "A page up", Qt::Key_PageUp, none, {}, {},
       [](WindowState& w, const Seen&) { EXPECT_LT(*display_active_tab(w, 0)->selection.focus, 2u); }},
      {"PageDown", "A page down", Qt::Key_PageDown, none, {}, {},
       [](WindowState& w, const Seen&) { EXPECT_GT(*display_active_tab(w, 0)->selection.focus, 2u); }},
  };
  // The first row of each key is what the key does in general: whether the window took it.
  std::map<std::string, std::pair<std::string, bool>> first_of_key;
  // Each row gets a new window, so no row depends on what the one before left behind.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.keys) + " (" + row.says + ")" +
                 (row.waiting_for ? std::string(", waiting for ") + row.waiting_for : ""));
    WindowRef w = WindowTest::open(p("top"), p("top"));
    ASSERT_TRUE(w);
    // The indices in the table count on these six entries, so a different listing ends the test
    // here and not in a row of confusing failures.
    ASSERT_EQ(display_active_tab(*w, 0)->entries.size(), 6u);
    select(*w, {"c.txt"});
    if (row.prepare) row.prepare(*w);
    // Taken after the preparation, so only what the key itself does counts as a change.
    const Seen before = seen(*w);
    const bool taken = press(*w, row.qt_key, row.mods, row.text);
    // try_emplace keeps the first row of a key and ignores later ones. "Left" is therefore held to
    // "Move the focus", and not to its Details rows, where there may be nothing to do.
    first_of_key.try_emplace(row.keys, row.says, taken);
    // Lets work the key has queued run before the check looks at the window.
    QCoreApplication::processEvents();
    row.check(*w, before);
    if (row.waiting_for) {
      EXPECT_FALSE(w->face->notice_open());
    }
    // Closed, and its events run, before the next window opens, so two windows never share the
    // store or the folder.
    w->view->close();
    QCoreApplication::processEvents();
  }
  // The table of fixed keys the Customize pages warn about is the keys pressed here: the same
  // keys, each described as it behaves, and each taken by the window (none falls through).
  std::map<std::string, std::string> listed;
  // The first half of the comparison: each listed key must have been pressed above, carry the same
  // description and have been taken. emplace reports false for a key already there, which finds a
  // key listed twice.
  for (const FixedKey& k : fixed_keys()) {
    const std::string keys(k.keys);
    SCOPED_TRACE(keys);
    EXPECT_TRUE(listed.emplace(keys, std::string(k.description)).second) << "listed twice";
    auto it = first_of_key.find(keys);
    // An ASSERT, because the lines after it read through the iterator.
    ASSERT_NE(it, first_of_key.end()) << "a fixed key the window doesn't answer here";
    EXPECT_EQ(it->second.first, std::string(k.description));
    EXPECT_TRUE(it->second.second) << "the window let the key through";
  }
  // The other half: a key pressed above but absent from the list would be one the Customize pages
  // give no warning about.
  for (const auto& [keys, said] : first_of_key) EXPECT_TRUE(listed.contains(keys)) << keys << " is not a fixed key";
}

}  // namespace
}  // namespace orv::app
