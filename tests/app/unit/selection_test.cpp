// The selection of a tab: clicks with Shift, Ctrl and the secondary button,
// the deferred single selection of a press on a selected item, keyboard
// moves, rubber bands in each view (grouped too), the names kept as "the
// previous selection", the row updates one by one or all at once, and the
// selections by pattern, type, other folder, empty folder, name and path.
#include <gtest/gtest.h>

#include <map>

#include "app/base/test_hooks.h"
#include "app/tab/rows.h"
#include "app/tab/selection.h"
#include "core/path.h"
#include "support/temp_dir.h"
#include "ui/display_models.h"
#include "ui/test_hooks.h"

namespace orv::app {
namespace {

ListedEntry item(const std::string& name, bool folder = false) {
  ListedEntry e;
  e.facts.name = name;
  e.facts.is_dir = folder;
  e.location = core::Location::parse("C:\\x\\" + name);
  return e;
}

// Entries are named e0, e1 and so on, and the flag list gets the same length. Tests that fill the
// entries themselves start from tab_of(0) and must size the flags on their own.
std::unique_ptr<Tab> tab_of(size_t n) {
  auto tab = std::make_unique<Tab>();
  tab->format = core::default_folder_format();
  for (size_t i = 0; i < n; ++i) tab->entries.push_back(item("e" + std::to_string(i)));
  tab->selection.selected.assign(n, false);
  return tab;
}

// "x.x." style: x for a selected entry.
std::string marks(const Tab& tab) {
  std::string out;
  for (bool b : tab.selection.selected) out += b ? 'x' : '.';
  return out;
}

// Writes the flags directly, so the anchor, the focus and the previous names stay as they were.
// The string must not be longer than the flag list, as the index is not checked.
void set_marks(Tab& tab, const std::string& m) {
  for (size_t i = 0; i < m.size(); ++i) tab.selection.selected[i] = m[i] == 'x';
}

// Runs a series of presses on six entries and checks the marks, the focus, the anchor and the
// pressed entry together, since one click can move some of these and leave others: a secondary
// click inside the group moves the focus to 1 but keeps the anchor at 0.
TEST(Selection, ClicksTable) {
  struct Press {
    size_t entry;
    bool secondary, shift, ctrl;
  };
  struct Case {
    const char* what;
    const char* start;
    std::optional<size_t> anchor;
    std::vector<Press> presses;
    const char* result;
    // The pressed entry is set in just one case, the plain click on one of several selected
    // entries, where the choice between group and single entry waits for the release.
    std::optional<size_t> focus, anchor_after, pressed;
  };
  const Case cases[] = {
      {"plain click", "......", std::nullopt, {{2, false, false, false}}, "..x...", 2, 2, std::nullopt},
      {"plain click replaces", "xx....", 0, {{4, false, false, false}}, "....x.", 4, 4, std::nullopt},
      {"click on one of several keeps them", "xxx...", 0, {{1, false, false, false}}, "xxx...", 1, 1, 1},
      {"shift with no anchor selects only it", "x.....", std::nullopt, {{3, false, true, false}}, "...x..", 3,
       std::nullopt, std::nullopt},
      {"shift from the anchor", "......", std::nullopt, {{1, false, false, false}, {4, false, true, false}}, ".xxxx.",
       4, 1, std::nullopt},
      {"shift upwards", "......", std::nullopt, {{4, false, false, false}, {2, false, true, false}}, "..xxx.", 2, 4,
       std::nullopt},
      {"ctrl+shift adds the range", "x.....", std::nullopt, {{2, false, false, true}, {4, false, true, true}},
       "x.xxx.", 4, 2, std::nullopt},
      {"ctrl flips", "x.x...", 0, {{2, false, false, true}}, "x.....", 2, 2, std::nullopt},
      {"ctrl adds", "x.....", 0, {{5, false, false, true}}, "x....x", 5, 5, std::nullopt},
      {"secondary on a selected item keeps the group", "xxx...", 0, {{1, true, false, false}}, "xxx...", 1, 0,
       std::nullopt},
      {"secondary on another item selects it alone", "xxx...", 0, {{4, true, false, false}}, "....x.", 4, 4,
       std::nullopt},
      {"secondary goes before shift", "xxx...", 0, {{1, true, true, false}}, "xxx...", 1, 0, std::nullopt},
      {"an index past the end does nothing", "x.....", 0, {{9, false, false, false}}, "x.....", std::nullopt, 0,
       std::nullopt},
  };
  for (const Case& c : cases) {
    auto tab = tab_of(6);
    set_marks(*tab, c.start);
    tab->selection.anchor = c.anchor;
    // All presses of a case go to the same tab, so the anchor left by one serves the next: a click
    // on 1 sets it, and Shift on 4 then selects 1 to 4 while the anchor stays at 1.
    for (const Press& p : c.presses) tab_click_item(*tab, p.entry, p.secondary, p.shift, p.ctrl);
    EXPECT_EQ(marks(*tab), c.result) << c.what;
    EXPECT_EQ(tab->selection.focus, c.focus) << c.what;
    EXPECT_EQ(tab->selection.anchor, c.anchor_after) << c.what;
    EXPECT_EQ(tab->selection.pressed, c.pressed) << c.what;
  }
}

TEST(Selection, ReleaseOnThePressedItemLeavesItAlone) {
  auto tab = tab_of(5);
  set_marks(*tab, "xxxx.");
  tab_click_item(*tab, 2, false, false, false);
  EXPECT_EQ(marks(*tab), "xxxx.");  // a drag from here takes the group
  // The press has to be remembered, since the release narrows the selection to this entry and then
  // clears it.
  ASSERT_EQ(tab->selection.pressed, 2u);
  tab_release_item(*tab, 2);
  EXPECT_EQ(marks(*tab), "..x..");
  EXPECT_FALSE(tab->selection.pressed);
  EXPECT_EQ(tab->selection.focus, 2u);
}

// A target past the end is brought back to the last entry, 99 becoming 5, whereas a click past the
// end is ignored. Moving with Ctrl alone leaves the anchor behind: in the last case it is still 0
// when Ctrl+Shift reaches 3, so entries 0 to 3 are selected, not just 0, 2 and 3.
TEST(Selection, KeyboardMoves) {
  struct Move {
    size_t target;
    bool shift, ctrl;
  };
  struct Case {
    const char* what;
    std::vector<Move> moves;
    const char* result;
    size_t focus;
  };
  const Case cases[] = {
      {"past the end focuses the last", {{99, false, false}}, ".....x", 5},
      {"ctrl alone moves only the cursor", {{1, false, false}, {3, false, true}}, ".x....", 3},
      {"two shift moves down", {{1, false, false}, {2, true, false}, {3, true, false}}, ".xxx..", 3},
      {"ctrl+shift keeps what was selected", {{0, false, false}, {2, false, true}, {3, true, true}}, "xxxx..", 3},
  };
  for (const Case& c : cases) {
    auto tab = tab_of(6);
    for (const Move& m : c.moves) tab_move_focus(*tab, m.target, m.shift, m.ctrl);
    EXPECT_EQ(marks(*tab), c.result) << c.what;
    EXPECT_EQ(tab->selection.focus, c.focus) << c.what;
    // Each move also asks the view to scroll to the entry that got the focus.
    EXPECT_EQ(tab->status.scroll_to, c.focus) << c.what;
  }
  auto empty = tab_of(0);
  // With no entries there is no last one to fall back on, so the focus stays unset.
  tab_move_focus(*empty, 3, false, false);
  EXPECT_FALSE(empty->selection.focus);
}

// The previous names are replaced only when a selection that was not empty really changes;
// otherwise an empty or repeated step would wipe out what the user could return to.
TEST(Selection, PreviousKeepsTheNamesBeforeAChange) {
  auto tab = tab_of(4);
  tab->selection.previous = {"old"};
  tab_select_all(*tab);  // from nothing: previous stays
  EXPECT_EQ(tab->selection.previous, std::vector<std::string>{"old"});
  tab_select_all(*tab);  // changes no flag
  EXPECT_EQ(tab->selection.previous, std::vector<std::string>{"old"});
  // All four names are stored, e1 among them, because they are taken before the flag is flipped.
  tab_click_item(*tab, 1, false, false, true);  // ctrl: e1 off
  EXPECT_EQ(tab->selection.previous, (std::vector<std::string>{"e0", "e1", "e2", "e3"}));
  // "What was selected before", twice, comes back to where it started.
  const auto before = marks(*tab);
  // The names are copied into a container of their own for the call, which itself replaces the
  // previous names. It selects all four and stores e0, e2 and e3, so the second call returns to
  // "x.xx".
  tab_select_names(*tab, {tab->selection.previous.begin(), tab->selection.previous.end()});
  EXPECT_EQ(marks(*tab), "xxxx");
  tab_select_names(*tab, {tab->selection.previous.begin(), tab->selection.previous.end()});
  EXPECT_EQ(marks(*tab), before);
}

TEST(Selection, RowsOneByOneOrAllAtOnceEndTheSame) {
  for (size_t changing : {size_t(2000), size_t(2001)}) {
    auto tab = tab_of(2500);
    ui::ListRowModel model;
    // The tab keeps a plain pointer to a model that lives in this loop's scope and is destroyed
    // before the tab, which is why it is set back to null at the end.
    tab->rows_model = &model;
    // The rows are filled before the signals are connected, so that the first fill is not counted
    // as a change or a reset.
    tab_rebuild_rows(*tab);
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b,
                                                                   const QList<int>& roles) {
      // Counts rows, not signals: 2000 signals of one row and one signal spanning 2000 rows give
      // the same sum. The total must match the rows changed, with the selected role as the only
      // one reported.
      changes += b.row() - a.row() + 1;
      EXPECT_EQ(roles, QList<int>{ui::selected_role(model)});
    });
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    tab_select_paths(*tab, [&] {
      std::set<std::string> keys;
      // The set holds path keys rather than the paths as written, so each one goes through
      // path_key first.
      for (size_t i = 0; i < changing; ++i) keys.insert(core::path_key(tab->entries[i].location.text()));
      return keys;
    }());
    EXPECT_EQ(changes, int(changing)) << changing;
    EXPECT_EQ(resets, 0) << changing;
    for (int r = 0; r < model.rowCount(); ++r) ASSERT_EQ(model.selected(r), size_t(r) < changing) << changing << " " << r;
    // The focus lands on the first selected entry.
    EXPECT_EQ(tab->selection.focus, 0u);
    tab->rows_model = nullptr;
  }
}

TEST(Selection, RubberBands) {
  struct Case {
    const char* what;
    core::ViewMode view;
    size_t per_row;
    const char* start;
    bool ctrl;
    // Rows and columns of the band, both ends included. They are signed and may lie outside the
    // view: rows -3 to 0 select entry 0 alone, and 6 to 40 select 6 and 7.
    long r0, r1, c0, c1;
    const char* result;
  };
  // In the List view the items run down the columns, so an entry is column * 3 + row: rows 1 to 2
  // of columns 1 to 2 give 4, 5, 7 and 8, and 8 does not exist. In the icon view it is row * 4 +
  // column: rows 0 to 1 of columns 1 to 2 give 1, 2, 5 and 6.
  const Case cases[] = {
      {"details rows", core::ViewMode::Details, 1, "x.......", false, 2, 4, 0, 0, "..xxx..."},
      {"details rows past the end", core::ViewMode::Details, 1, "........", false, 6, 40, 0, 3, "......xx"},
      {"details above the top", core::ViewMode::Details, 1, "........", false, -3, 0, 0, 0, "x......."},
      {"ctrl flips against the press", core::ViewMode::Details, 1, "xx......", false, 0, 2, 0, 0, "xxx....."},
      {"ctrl band over two selected and one not", core::ViewMode::Details, 1, "xx......", true, 0, 2, 0, 0,
       "..x....."},
      {"list columns of three", core::ViewMode::List, 3, "........", false, 1, 2, 1, 2, "....xx.x"},
      {"icons four a row", core::ViewMode::LargeIcons, 4, "........", false, 0, 1, 1, 2, ".xx..xx."},
      {"icons past the last column", core::ViewMode::LargeIcons, 4, "........", false, 1, 1, 3, 9, ".......x"},
  };
  for (const Case& c : cases) {
    auto tab = tab_of(8);
    tab->format.view = c.view;
    tab->items_per_row = uint32_t(c.per_row);
    set_marks(*tab, c.start);
    // Must come before the band is drawn, as it fixes the selection the band works from: the
    // current one with Ctrl, an empty one without. With Ctrl, "xx......" and rows 0 to 2 turn 0
    // and 1 off and 2 on.
    tab_start_rectangle(*tab, c.ctrl, false);
    tab_select_rectangle(*tab, c.per_row, c.view, c.r0, c.r1, c.c0, c.c1);
    EXPECT_EQ(marks(*tab), c.result) << c.what;
    // Shrinking the band to nothing gives back the selection of the press.
    tab_select_rectangle(*tab, c.per_row, c.view, 50, 50, 50, 50);
    EXPECT_EQ(marks(*tab), c.ctrl ? c.start : std::string(8, '.')) << c.what;
  }
}

TEST(Selection, BandInAGroupedIconView) {
  // Two groups (3 and 2 entries), four cells a line: heading line, e0 e1 e2
  // and a filler, heading line, e3 e4.
  auto tab = tab_of(5);
  tab->format.view = core::ViewMode::LargeIcons;
  tab->items_per_row = 4;
  // Each group gives its first entry and its count: A covers e0 to e2, B covers e3 and e4. The
  // lines are therefore 0 for heading A, 1 for its entries, 2 for heading B and 3 for B's.
  tab->groups = {EntryGroup{"A", 0, 3, false}, EntryGroup{"B", 3, 2, false}};
  tab->selection.focus = 1;
  tab_start_rectangle(*tab, false, false);
  tab_select_rectangle(*tab, 4, tab->format.view, 2, 2, 0, 3);  // the second heading only
  EXPECT_EQ(marks(*tab), ".....");
  // A band that touches no entry leaves the focus where it was.
  EXPECT_EQ(tab->selection.focus, 1u);
  tab_select_rectangle(*tab, 4, tab->format.view, 1, 3, 2, 3);  // e2, the filler, e3's column 2..3: nothing of B
  EXPECT_EQ(marks(*tab), "..x..");
  tab_select_rectangle(*tab, 4, tab->format.view, 1, 3, 0, 1);
  EXPECT_EQ(marks(*tab), "xx.xx");
  // The focus follows the band to the last entry it covers, here e4.
  EXPECT_EQ(tab->selection.focus, 4u);
  // Details with groups: rows map through the headings.
  tab->format.view = core::ViewMode::Details;
  // The marks are still "xx.xx" from the icon view, so a new band has to begin to clear them.
  tab_start_rectangle(*tab, false, false);
  // Here every entry has its own line: 0 is heading A, 1 to 3 are e0 to e2, 4 is heading B and 5
  // is e3. The heading inside the band selects nothing.
  tab_select_rectangle(*tab, 1, tab->format.view, 2, 5, 0, 0);  // e1, e2, heading B, e3
  EXPECT_EQ(marks(*tab), ".xxx.");
}

TEST(Selection, SecondaryPressOnTheBackgroundKeepsTheSelection) {
  auto tab = tab_of(3);
  set_marks(*tab, "x.x");
  tab_start_rectangle(*tab, false, true);
  EXPECT_EQ(marks(*tab), "x.x");
  // No base means that no band was begun, so the press changes nothing; the primary press below
  // does clear the marks.
  EXPECT_FALSE(tab->selection.band_base);
  tab_start_rectangle(*tab, false, false);
  EXPECT_EQ(marks(*tab), "...");
}

TEST(Selection, ByPatternTypeAndOtherFolder) {
  auto tab = tab_of(0);
  tab->entries = {item("a.txt"), item("b.TXT"), item("c.jpg"), item("d", true), item("e", true), item("f")};
  // The entries were replaced by hand, so the flags must be brought to the same length before
  // anything is marked.
  tab->selection.selected.assign(6, false);

  tab_select_by_pattern(*tab, core::plain_name_filter("*.txt"), core::plain_name_filter("b*"));
  EXPECT_EQ(marks(*tab), "x.....");  // b.TXT matched both: ends deselected

  set_marks(*tab, "...x..");
  // The type comes from what is already selected: a folder brings in the other folder but not "f",
  // which has no extension, and "a.txt" brings in "b.TXT" whatever the letter case. With nothing
  // selected there is no type to follow and nothing changes.
  tab_select_same_type(*tab);
  EXPECT_EQ(marks(*tab), "...xx.");
  set_marks(*tab, "x.....");
  tab_select_same_type(*tab);
  EXPECT_EQ(marks(*tab), "xx....");
  set_marks(*tab, "......");
  tab_select_same_type(*tab);
  EXPECT_EQ(marks(*tab), "......");

  tab->entries[0].facts.modified = 10000;
  tab->entries[1].facts.modified = 10000;
  NameDates other;
  other.add("A.TXT", 8000);
  other.add("b.txt", 7999);
  other.add("d", 0);
  // The last argument picks the comparison: 0 selects names that the other folder has too, 1 those
  // it lacks, and 2 those that are newer here.
  tab_select_by_other_folder(*tab, other, 0);
  EXPECT_EQ(marks(*tab), "xx.x..");
  tab_select_by_other_folder(*tab, other, 1);
  EXPECT_EQ(marks(*tab), "..x.xx");
  tab_select_by_other_folder(*tab, other, 2);  // 2000 ms newer is not newer; 2001 is
  // "a.txt" is 10000 - 8000 = 2000 ms newer and stays out; "b.TXT" is 10000 - 7999 = 2001 ms newer
  // and is selected.
  EXPECT_EQ(marks(*tab), ".x....");

  // An entry needs to match only one of the patterns. The count returned is that of the matches,
  // and the new selection replaces the old, so a pattern without matches clears it.
  EXPECT_EQ(tab_select_wildcards(*tab, {"*.TXT", "c*"}), 3u);
  EXPECT_EQ(marks(*tab), "xxx...");
  EXPECT_EQ(tab_select_wildcards(*tab, {"*.none"}), 0u);
  EXPECT_EQ(marks(*tab), "......");

  tab_select_all(*tab);
  tab_deselect_paths(*tab, {"C:\\x\\a.txt", "C:\\x\\f"});
  EXPECT_EQ(marks(*tab), ".xxxx.");
}

// Comparing with the other display: an exact name first, one that differs
// only in case when there is none; of two items of one name the later.
TEST(Selection, TheOtherDisplaysNamesMatchExactlyBeforeInAnyCase) {
  struct Item {
    const char* name;
    int64_t modified;
  };
  struct Case {
    const char* what;
    // "Later" means later in this order, not a later date: "notes.md" has no exact partner, and of
    // "Notes.md" at 9000 and "NOTES.md" at 1000 the second counts, which makes the entry at 5000
    // newer.
    std::vector<Item> other;  // in the other tab's order
    std::vector<Item> here;
    const char* also;         // mode 0
    const char* newer;        // mode 2
  };
  const Case cases[] = {
      {"both spellings there: each finds its own", {{"a.txt", 1000}, {"A.txt", 9000}},
       {{"a.txt", 5000}, {"A.txt", 5000}}, "xx", "x."},
      {"the same, the other order", {{"A.txt", 9000}, {"a.txt", 1000}},
       {{"a.txt", 5000}, {"A.txt", 5000}}, "xx", "x."},
      {"only another spelling there: it is found", {{"README", 1000}}, {{"readme", 5000}, {"ReadMe", 2000}}, "xx",
       "x."},
      {"no exact spelling there: the later of the others counts", {{"Notes.md", 9000}, {"NOTES.md", 1000}},
       {{"notes.md", 5000}, {"Notes.md", 5000}}, "xx", "x."},
      {"one name in two folders: the later counts", {{"x.log", 1000}, {"x.log", 9000}}, {{"x.log", 5000}}, "x", "."},
      {"nothing like it there", {{"a.txt", 0}}, {{"b.txt", 5000}, {"ä.txt", 5000}}, "..", ".."},
      {"letters beyond ASCII fold too", {{"ÄRGER.TXT", 1000}}, {{"ärger.txt", 5000}}, "x", "x"},
  };
  for (const Case& c : cases) {
    auto other = tab_of(0);
    for (const Item& i : c.other) {
      other->entries.push_back(item(i.name));
      other->entries.back().facts.modified = i.modified;
    }
    // Items aside (filtered out, in collapsed groups) count as well: put the last one there.
    if (other->entries.size() > 1) {
      // The item moved aside was the last, and it still has to count as the later one, so the
      // filtered items must rank after the listed ones when the names are collected.
      other->filtered_out.push_back(other->entries.back());
      other->entries.pop_back();
    }
    auto here = tab_of(0);
    for (const Item& i : c.here) {
      here->entries.push_back(item(i.name));
      here->entries.back().facts.modified = i.modified;
    }
    here->selection.selected.assign(here->entries.size(), false);
    const NameDates dates = tab_name_dates(*other);
    tab_select_by_other_folder(*here, dates, 0);
    EXPECT_EQ(marks(*here), c.also) << c.what;
    tab_select_by_other_folder(*here, dates, 1);
    // The names missing there are exactly the ones not found by mode 0, so the expected marks are
    // the same string with each mark flipped.
    std::string missing = c.also;
    for (char& m : missing) m = m == 'x' ? '.' : 'x';
    EXPECT_EQ(marks(*here), missing) << c.what;
    tab_select_by_other_folder(*here, dates, 2);
    EXPECT_EQ(marks(*here), c.newer) << c.what;
  }
}

TEST(Selection, EmptyFolders) {
  test::TempDir dir;
  dir.mkdir("empty");
  // A folder with nothing but a dot file in it is not empty.
  dir.write("hidden/.secret");
  dir.write("full/a.txt");
  auto tab = tab_of(0);
  for (const char* name : {"empty", "hidden", "full"}) {
    ListedEntry e = item(name, true);
    e.location = core::Location::parse(dir.win_path(name));
    tab->entries.push_back(e);
  }
  ListedEntry in_archive = item("inner", true);
  in_archive.location = core::Location::parse(dir.win_path("empty"));  // the same folder, but not on disk
  // The location is that of the folder that does qualify, so the on_disk flag alone must keep this
  // entry out.
  in_archive.on_disk = false;
  tab->entries.push_back(in_archive);
  ListedEntry gone = item("gone", true);
  gone.location = core::Location::parse(dir.win_path("gone"));
  tab->entries.push_back(gone);
  // Everything starts out selected, so the result also shows that entries which do not qualify
  // lose their mark. The folder "gone" is one of them: it does not exist, and that is not taken
  // for empty.
  tab->selection.selected.assign(tab->entries.size(), true);
  tab_select_empty_folders(*tab);
  EXPECT_EQ(marks(*tab), "x....");
}

TEST(Selection, StatusTextFollows) {
  auto tab = tab_of(3);
  tab->entries[0].facts.size = 1024;
  tab_click_item(*tab, 0, false, false, false);
  // The click alone refreshes the status text. Only this part of it is checked, so the wording
  // around it may change.
  EXPECT_NE(tab->status.status_text.find("1 of 3 items selected"), std::string::npos) << tab->status.status_text;
}

}  // namespace
}  // namespace orv::app
