// A main window's own record on the offscreen platform: what a session
// opens, window keys, tabs and their snapshots, results applied only to the
// newest read of a tab that is still there, the selection a read in place
// keeps, the notice bar, the status texts of a tab, and the slots in which
// features keep their state in the window.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include "app/base/test_hooks.h"
#include "app/startup.h"
#include "app/base/job_engine.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/display/listing.h"
#include "app/display/navigation.h"
#include "app/tab/status.h"
#include "app/window/window.h"
#include "app/window/window_jobs.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/window_slots.h"
#include "core/format.h"
#include "core/path.h"
#include "jobs/engine.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "support/locations.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

class WindowRecord : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
  }

  WindowRef open(const std::optional<records::Session>& session, std::optional<std::string> folder = std::nullopt) {
    auto w = open_window(session, folder, std::nullopt, std::nullopt);
    EXPECT_TRUE(w) << (w ? "" : w.error());
    return w ? *w : nullptr;
  }
  static bool listed(WindowState& w, size_t display = 0) {
    return QTest::qWaitFor([&] { return display_active_tab(w, display)->loaded; }, 20000);
  }
  static std::vector<std::string> names(WindowState& w, size_t display = 0) {
    std::vector<std::string> out;
    ui::ListRowModel* rows = w.displays_model->at(int(display))->rows_model();
    for (int i = 0; i < rows->rowCount(); ++i) out.push_back(rows->row(i).name.toStdString());
    return out;
  }
  records::DisplaySnap display_of(std::initializer_list<std::string> folders, uint64_t current = 0) {
    records::DisplaySnap snap;
    for (const std::string& f : folders) snap.tabs.push_back(records::TabSnapshot{dir_.win_path(f), false, {}});
    snap.current = current;
    return snap;
  }

  store::Store store_;
  test::TempDir dir_;
};

TEST_F(WindowRecord, SplitFromTheSessionWithinItsBounds) {
  struct Case {
    std::optional<float> split;
    float expected;
  };
  for (const Case& c : {Case{0.04f, 0.5f}, Case{0.96f, 0.5f}, Case{std::nullopt, 0.5f}, Case{0.05f, 0.05f},
                        Case{0.95f, 0.95f}, Case{0.3f, 0.3f}}) {
    records::Session s;
    s.split = c.split;
    s.path = dir_.win();
    WindowRef w = open(s);
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->split, c.expected);
    EXPECT_FLOAT_EQ(float(w->face->split()), c.expected);
    w->view->close();
  }
}

TEST_F(WindowRecord, SizeAndPositionOnlyWhenWhole) {
  struct Case {
    std::optional<uint32_t> width, height;
    int expected_width, expected_height;
  };
  for (const Case& c : {Case{600, 400, 720, 480}, Case{1000, 700, 1000, 700}, Case{1000, std::nullopt, 1360, 840}}) {
    records::Session s;
    s.width = c.width;
    s.height = c.height;
    s.path = dir_.win();
    WindowRef w = open(s);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->view->width(), c.expected_width);
    EXPECT_EQ(w->view->height(), c.expected_height);
    w->view->close();
  }
  records::Session s;
  s.path = dir_.win();
  s.x = 40;  // without y: no position from the session
  WindowRef w = open(s);
  ASSERT_TRUE(w);
  EXPECT_NE(w->view->x(), 40);
}

TEST_F(WindowRecord, DisplaysAndTabsFromTheSession) {
  for (const char* f : {"a", "b", "c", "d"}) dir_.mkdir(f);
  records::Session s;
  s.displays = {display_of({"a", "b"}, 7), display_of({"c"}), display_of({"d"})};
  s.active = 5;
  s.split = 0.25f;
  s.tree_visible = false;
  WindowRef w = open(s);
  ASSERT_TRUE(w);
  // Two displays at most; indices past the end take the last one.
  ASSERT_EQ(w->displays.size(), 2u);
  EXPECT_EQ(w->displays[0].tabs.size(), 2u);
  EXPECT_EQ(w->displays[0].active, 1u);
  EXPECT_EQ(w->active_display, 1u);
  EXPECT_EQ(display_active_tab(*w, 5)->location.text(), dir_.win_path("c"));
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), dir_.win_path("b"));
  EXPECT_FALSE(w->tree_shown);

  // A folder given sets the session's displays aside but keeps its look.
  WindowRef on_folder = open(s, dir_.win_path("d"));
  ASSERT_TRUE(on_folder);
  ASSERT_EQ(on_folder->displays.size(), 1u);
  EXPECT_EQ(display_active_tab(*on_folder, 0)->location.text(), dir_.win_path("d"));
  EXPECT_FLOAT_EQ(on_folder->split, 0.25f);
  EXPECT_FALSE(on_folder->tree_shown);
  EXPECT_EQ(on_folder->active_display, 0u);

  // A display whose tabs all fail gets one tab on the home folder.
  records::Session empty_tabs;
  empty_tabs.displays = {records::DisplaySnap{{records::TabSnapshot{"   ", false, {}}}, 0}};
  WindowRef home = open(empty_tabs);
  ASSERT_TRUE(home);
  EXPECT_EQ(display_active_tab(*home, 0)->location.text(), home_folder());
  // Nothing at all: the home folder too.
  WindowRef bare = open(std::nullopt);
  ASSERT_TRUE(bare);
  EXPECT_EQ(display_active_tab(*bare, 0)->location.text(), home_folder());
}

TEST_F(WindowRecord, KeysAndTabIdsOnlyGrow) {
  WindowRef a = open(std::nullopt, dir_.win());
  WindowRef b = open(std::nullopt, dir_.win());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->window_key, a->window_key + 1);
  const uint64_t closed = a->window_key;
  a->view->close();
  WindowRef c = open(std::nullopt, dir_.win());
  EXPECT_EQ(c->window_key, b->window_key + 1);
  EXPECT_FALSE(window_by_key(closed));
  EXPECT_TRUE(window_by_key(b->window_key));
  const TabRef t1 = create_tab("C:\\x");
  const TabRef t2 = create_tab("C:\\x");
  EXPECT_EQ(t2->id, t1->id + 1);
}

// A window is closed once: the quit after the last window asks every window
// to close again, and a second request for one already closing tells its
// features nothing twice and saves no second session.
TEST_F(WindowRecord, ASecondCloseRequestFindsTheWindowGone) {
  WindowRef a = open(std::nullopt, dir_.win());
  WindowRef b = open(std::nullopt, dir_.win());
  ASSERT_TRUE(a && b);
  int told = 0;
  // The first request comes as the title bar's does (a close event from the
  // window system); the second while it is still being handled, as the quit's.
  a->listeners.closing.push_back([&told](WindowState& w) {
    if (++told == 1) w.view->close();
  });
  QCloseEvent request;
  QCoreApplication::sendEvent(a->view.get(), &request);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(window_by_key(a->window_key));
  EXPECT_TRUE(window_by_key(b->window_key));
  b->view->close();
}

// A feature's state as the window keeps it: it counts the ones alive and
// notes, as it goes, whether its window still had the text slot. Each test
// has its own kind (Tag), so windows that other tests closed count apart.
template <int Tag>
struct Counted {
  static inline int alive = 0;
  static inline std::vector<std::string> gone;
  int value = 0;
  WindowSlots* owner = nullptr;
  Counted() { ++alive; }
  ~Counted() {
    --alive;
    gone.push_back(owner && owner->find<std::string>() ? "counted, text still there" : "counted");
  }
};

TEST(WindowSlots, MadeOnFirstUseOnePerTypeDroppedAloneLastMadeGoesFirst) {
  using CountedSlot = Counted<1>;
  {
    WindowSlots held;
    EXPECT_EQ(held.find<CountedSlot>(), nullptr);
    EXPECT_EQ(CountedSlot::alive, 0);
    CountedSlot& made = held.get<CountedSlot>();
    made.value = 7;
    made.owner = &held;
    EXPECT_EQ(&held.get<CountedSlot>(), &made);
    EXPECT_EQ(held.find<CountedSlot>(), &made);
    EXPECT_EQ(CountedSlot::alive, 1);
    held.get<std::string>() = "text";  // another type, a slot of its own
    EXPECT_EQ(held.get<CountedSlot>().value, 7);
    held.drop<CountedSlot>();
    EXPECT_EQ(CountedSlot::alive, 0);
    EXPECT_EQ(held.find<CountedSlot>(), nullptr);
    ASSERT_NE(held.find<std::string>(), nullptr);
    EXPECT_EQ(*held.find<std::string>(), "text");
    EXPECT_EQ(held.get<CountedSlot>().value, 0);  // made afresh
    held.get<CountedSlot>().owner = &held;
    held.drop<int>();  // none made: nothing happens
    EXPECT_EQ(CountedSlot::alive, 1);
  }
  // Made after the text, the counted slot went first, the text still there;
  // made before it, the counted slot goes last.
  {
    WindowSlots held;
    held.get<CountedSlot>().owner = &held;
    held.get<std::string>() = "made after";
  }
  EXPECT_EQ(CountedSlot::alive, 0);
  EXPECT_EQ(CountedSlot::gone,
            (std::vector<std::string>{"counted, text still there", "counted, text still there", "counted"}));
}

TEST_F(WindowRecord, AFeaturesSlotIsItsWindowsOwnAndGoesWithIt) {
  using CountedSlot = Counted<2>;
  WindowRef a = open(std::nullopt, dir_.win());
  WindowRef b = open(std::nullopt, dir_.win());
  ASSERT_TRUE(a && b);
  a->state_slots.get<CountedSlot>().value = 1;
  EXPECT_EQ(b->state_slots.find<CountedSlot>(), nullptr);
  b->state_slots.get<CountedSlot>().value = 2;
  EXPECT_EQ(a->state_slots.get<CountedSlot>().value, 1);
  EXPECT_EQ(CountedSlot::alive, 2);
  a->view->close();
  a.reset();
  EXPECT_TRUE(QTest::qWaitFor([] { return CountedSlot::alive == 1; }, 20000));
  EXPECT_EQ(b->state_slots.get<CountedSlot>().value, 2);
  WindowRef c = open(std::nullopt, dir_.win());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->state_slots.find<CountedSlot>(), nullptr);  // nothing of the closed window's
  EXPECT_EQ(c->state_slots.get<CountedSlot>().value, 0);
}

TEST(TabModel, TrailKeptOnlyAlongTheWayBack) {
  struct Case {
    std::optional<std::string> trail;
    const char *from, *to;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {std::nullopt, "C:\\a\\b", "C:\\a", "C:\\a\\b"},
      {"C:\\a\\b", "C:\\a", "C:\\", "C:\\a\\b"},
      {"C:\\a\\b", "C:\\", "D:\\", std::nullopt},
      {"C:\\a\\b", "C:\\", "C:\\a", "C:\\a\\b"},
      {"C:\\a\\b", "C:\\a", "C:\\A\\B", std::nullopt},
      {"C:\\a\\b", "C:\\a", "C:\\a\\c", std::nullopt},
      {std::nullopt, "", "C:\\a", std::nullopt},
  };
  const auto at = [](const std::string& text) { return core::Location::parse(text); };
  for (const Case& c : cases) {
    const std::optional<core::Location> trail = c.trail ? std::optional(at(*c.trail)) : std::nullopt;
    const std::optional<core::Location> next = next_trail(trail, at(c.from), at(c.to));
    EXPECT_EQ(next ? std::optional(next->text()) : std::nullopt, c.expected) << c.from << " -> " << c.to;
  }
}

TEST(TabModel, SnapshotsKeepOnlyAFormatSetInTheTab) {
  const TabRef plain = tab_from_snapshot("C:\\a", records::TabSnapshot{"C:\\a", true, std::nullopt});
  EXPECT_TRUE(plain->locked);
  EXPECT_EQ(plain->format, core::default_folder_format());
  EXPECT_EQ(tab_snapshot(*plain), (records::TabSnapshot{"C:\\a", true, std::nullopt}));

  core::FolderFormat own = core::default_folder_format();
  own.view = core::ViewMode::Thumbnails;
  own.thumb_size = 9999;  // made regular on the way in
  const TabRef kept = tab_from_snapshot("C:\\a", records::TabSnapshot{"C:\\a", false, own});
  EXPECT_TRUE(kept->format_set_in_tab);
  EXPECT_EQ(kept->format.thumb_size, core::kMaxThumbSize);
  const records::TabSnapshot again = tab_snapshot(*kept);
  ASSERT_TRUE(again.format);
  EXPECT_EQ(*again.format, kept->format);
  EXPECT_EQ(tab_from_snapshot("C:\\a", again)->format, kept->format);
}

TEST(TabModel, FolderTreeOnlyInPlainDetails) {
  test::TempDir dir;
  dir.write("b.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));  // an empty zip
  struct Case {
    const char* what;
    std::string location;
    core::ViewMode view;
    bool grouped;
    FlatView flat;
    bool expected;
  };
  const Case cases[] = {
      {"plain", "C:\\a", core::ViewMode::Details, false, FlatView::Off, true},
      {"list", "C:\\a", core::ViewMode::List, false, FlatView::Off, false},
      {"grouped", "C:\\a", core::ViewMode::Details, true, FlatView::Off, false},
      {"flat", "C:\\a", core::ViewMode::Details, false, FlatView::FilesOnly, false},
      {"zip", dir.win_path("b.zip/c"), core::ViewMode::Details, false, FlatView::Off, false},
      {"collection", "coll://Mine", core::ViewMode::Details, false, FlatView::Off, false},
      {"shell", "::{645FF040-5081-101B-9F08-00AA002F954E}", core::ViewMode::Details, false, FlatView::Off, false},
      {"server", "sftp://host/dir", core::ViewMode::Details, false, FlatView::Off, false},
  };
  for (const Case& c : cases) {
    const TabRef tab = create_tab(c.location);
    tab->format.view = c.view;
    if (c.grouped) tab->format.group_by = core::GroupBy::Type;
    tab->flat_view = c.flat;
    EXPECT_EQ(tab_allows_folder_tree(*tab), c.expected) << c.what;
  }
}

ListingResult result_for(const WindowState& w, const Tab& tab, uint64_t generation, const std::string& location) {
  ListingRequest r;
  r.location = vfs::location_of(location);
  r.format = tab.format;
  ListingResult out;
  out.read = read_location(r);
  out.location = r.location;
  out.tab_id = tab.id;
  out.generation = generation;
  out.window_key = w.window_key;
  return out;
}

TEST_F(WindowRecord, OnlyTheNewestReadOfAnOpenTabIsApplied) {
  dir_.write("now/new.txt", "x");
  dir_.write("before/old.txt", "x");
  WindowRef w = open(std::nullopt, dir_.win_path("now"));
  ASSERT_TRUE(w && listed(*w));
  TabRef tab = display_active_tab(*w, 0);
  // Two reads in quick succession: the first result, arriving last, is dropped.
  const uint64_t first = tab->generation + 1;
  tab->generation += 2;
  apply_listing(*w, result_for(*w, *tab, first + 1, dir_.win_path("now")));
  apply_listing(*w, result_for(*w, *tab, first, dir_.win_path("before")));
  EXPECT_EQ(names(*w), (std::vector<std::string>{"new.txt"}));

  // A result for a closed tab, or for a window gone, changes nothing.
  TabRef other = create_tab(dir_.win_path("before"));
  w->displays[0].tabs.push_back(other);
  ListingResult late = result_for(*w, *other, other->generation, dir_.win_path("before"));
  w->displays[0].tabs.pop_back();
  apply_listing(*w, std::move(late));
  EXPECT_FALSE(other->loaded);
  ListingResult orphan = result_for(*w, *tab, tab->generation, dir_.win_path("before"));
  orphan.window_key = w->window_key + 1000;
  take_listing(std::move(orphan));
  EXPECT_EQ(names(*w), (std::vector<std::string>{"new.txt"}));
}

TEST_F(WindowRecord, ReadInPlaceKeepsSelectionAndFocusAFreshOneSelectsTheNamesGiven) {
  for (const char* f : {"a.txt", "b.txt", "c.txt"}) dir_.write(f, "x");
  WindowRef w = open(std::nullopt, dir_.win());
  ASSERT_TRUE(w && listed(*w));
  TabRef tab = display_active_tab(*w, 0);
  tab->selection.selected = {false, true, false};
  tab->selection.focus = 2;
  dir_.write("0.txt", "x");  // goes first, so every index moves
  start_folder_read(*w, tab, {}, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tab->entries.size() == 4; }, 20000));
  EXPECT_EQ(tab->selection.selected, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(tab->selection.focus, 3u);
  EXPECT_EQ(tab->status.status_text, "1 of 4 items selected · " + core::format_size(1));

  // A fresh read selects only the names given, in any letter case; focus on the first.
  tab->loaded = false;
  start_folder_read(*w, tab, {"C.TXT", "a.txt"}, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tab->loaded; }, 20000));
  EXPECT_EQ(tab->selection.selected, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(tab->selection.focus, 1u);
  EXPECT_TRUE(w->displays_model->at(0)->rows_model()->selected(1));
  EXPECT_FALSE(w->displays_model->at(0)->rows_model()->selected(2));
  // A fresh read without names selects nothing.
  tab->loaded = false;
  start_folder_read(*w, tab, {}, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tab->loaded; }, 20000));
  EXPECT_EQ(tab->selection.selected, (std::vector<bool>(4, false)));
  EXPECT_FALSE(tab->selection.focus);
}

TEST_F(WindowRecord, FolderWatchFollowsTheShownTabUntilItStops) {
  dir_.write("a.txt", "x");
  WindowRef w = open(std::nullopt, dir_.win());
  ASSERT_TRUE(w && listed(*w));
  TabRef tab = display_active_tab(*w, 0);
  // A watch asked for and stopped before it is set up never arrives.
  stop_tab_watch(*tab);
  QTest::qWait(300);
  EXPECT_FALSE(tab->watcher);
  // A read in place asks again; a change then gives a read of its own.
  start_folder_read(*w, tab, {}, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tab->watcher.has_value(); }, 20000));
  dir_.write("b.txt", "x");
  ASSERT_TRUE(QTest::qWaitFor([&] { return tab->entries.size() == 2; }, 20000));
  // Stopped: changes go unseen.
  stop_tab_watch(*tab);
  EXPECT_FALSE(tab->watcher);
  dir_.write("c.txt", "x");
  QTest::qWait(600);
  EXPECT_EQ(tab->entries.size(), 2u);
}

// An item made after the folder was read but before its rows are applied
// still shows: the watch is set up before the read, not after it.
TEST_F(WindowRecord, AChangeBetweenTheReadAndItsRowsStillShows) {
  dir_.write("a.txt", "x");
  WindowRef w = open(std::nullopt, dir_.win());
  ASSERT_TRUE(w && listed(*w));
  TabRef tab = display_active_tab(*w, 0);
  for (const bool fresh : {true, false}) {
    const std::string made = fresh ? "b.txt" : "c.txt";
    if (!fresh) stop_tab_watch(*tab);  // a read in place of an unwatched folder watches it
    tab->loaded = false;
    start_folder_read(*w, tab, {}, fresh);
    // The UI thread is kept busy while the worker reads; the rows wait for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    dir_.write(made, "x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->loaded; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tab->entries.size() == (fresh ? 2u : 3u); }, 20000))
        << made << (fresh ? " after a fresh read" : " after a read in place");
    EXPECT_TRUE(tab->watching);
  }
}

// A rename job of the window that starts at once holds its watch of the
// folder until it ends, however it ends (done, failed): what another program
// changed meanwhile shows once it ends, and the watch is back for what changes
// after. One that has to wait its turn (behind a paused copy on the same
// disk) holds nothing while it waits, so the folder still shows what changes
// there, and the watch stays whole when it is cancelled or runs.
TEST_F(WindowRecord, ARenameJobHoldsTheFolderWatchUntilItEnds) {
  dir_.mkdir("shown");
  dir_.mkdir("elsewhere");
  dir_.write("turn.txt", "x");
  const std::string folder = dir_.win_path("shown");
  WindowRef w = open(std::nullopt, folder);
  ASSERT_TRUE(w && listed(*w));
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return tab->watcher.has_value(); }, 20000));
  auto shows = [&](const std::string& name) {
    return std::any_of(tab->entries.begin(), tab->entries.end(), [&](const ListedEntry& e) { return e.name() == name; });
  };
  struct Case {
    const char* what;
    const char* from;  // renamed to "<from> renamed"
    bool waits;        // queued behind a paused copy on the same disk
    bool cancel;       // stopped while it waits its turn
  };
  for (const Case& c : {Case{"done", "done.txt", false, false}, Case{"failed", "missing.txt", false, false},
                        Case{"waits, then done", "waits.txt", true, false},
                        Case{"waits, cancelled", "cancelled.txt", true, true}}) {
    if (std::string(c.from) != "missing.txt") {
      dir_.write(std::string("shown/") + c.from, "x");
      ASSERT_TRUE(QTest::qWaitFor([&] { return shows(c.from); }, 20000)) << c.what;
    }
    const std::string outside = std::string("outside ") + c.what, later = std::string("later ") + c.what;
    std::optional<std::string> turn;
    if (c.waits) {
      w->next_job_paused = true;
      turn = submit_window_job(*w, jobs::spec::Copy{locs({dir_.win_path("turn.txt")}), loc(dir_.win_path("elsewhere"))});
      ASSERT_TRUE(turn) << c.what;
    }
    const std::string from = folder + "\\" + c.from;
    auto id = submit_job_holding_watches(*w, jobs::spec::Rename{loc_pairs({{from, from + " renamed"}})}, {folder});
    ASSERT_TRUE(id) << c.what;
    // Checked before the UI thread can hear of the job's end.
    EXPECT_EQ(folder_watch_held(*w, core::path_key(folder)), !c.waits) << c.what;
    dir_.write("shown/" + outside, "x");
    if (c.waits) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return shows(outside); }, 20000)) << c.what << ": not told while it waits";
      if (c.cancel) engine_cancel(*id);
      jobs::set_job_paused(*job_engine(), *turn, false);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !folder_watch_held(*w, core::path_key(folder)); }, 20000)) << c.what;
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(outside); }, 20000)) << c.what;
    const bool done = !c.cancel && std::string(c.from) != "missing.txt";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(std::string(c.from) + " renamed") == done; }, 20000)) << c.what;
    dir_.write("shown/" + later, "x");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(later); }, 20000)) << c.what << ": the watch back";
    if (c.waits) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(dir_.host_path("elsewhere/turn.txt")); }, 20000));
      std::filesystem::remove(dir_.host_path("elsewhere/turn.txt"));
    }
  }
  EXPECT_TRUE(w->watch_holds.empty());
}

// Which paths run into an archive is asked of the disk when the tab goes to
// a location, once: reads of the same location go by that answer, and only
// going there again asks anew. The text stays as it was given.
TEST_F(WindowRecord, ATabsLocationIsMadeWhenItGoesThereNotAtEachRead) {
  dir_.write("b.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));  // an empty zip
  WindowRef w = open(std::nullopt, dir_.win());
  ASSERT_TRUE(w && listed(*w));
  TabRef tab = display_active_tab(*w, 0);
  const std::string zip = dir_.win_path("b.zip");
  open_location(*w, 0, zip, HistoryMode::New);
  ASSERT_TRUE(listed(*w));
  EXPECT_EQ(tab->location.kind(), core::LocationKind::Archive);
  EXPECT_EQ(tab->location.archive_file(), zip);
  EXPECT_EQ(tab->location.inner_path(), "");
  EXPECT_EQ(tab_snapshot(*tab).path, zip);

  // A folder of the same name in its place: a read keeps the archive.
  ASSERT_TRUE(std::filesystem::remove(dir_.host_path("b.zip")));
  dir_.write("b.zip/x.txt", "x");
  tab->loaded = false;
  start_folder_read(*w, tab, {}, true);
  ASSERT_TRUE(listed(*w));
  EXPECT_EQ(tab->location.kind(), core::LocationKind::Archive);
  EXPECT_TRUE(names(*w).empty());

  // Going there again reads the disk anew: now a folder with its file.
  open_location(*w, 0, zip, HistoryMode::New);
  ASSERT_TRUE(listed(*w));
  EXPECT_EQ(tab->location.kind(), core::LocationKind::Local);
  EXPECT_EQ(tab->location.text(), zip);
  EXPECT_EQ(names(*w), (std::vector<std::string>{"x.txt"}));
}

TEST_F(WindowRecord, AReadWithoutAThreadFailsWithTryAgain) {
  dir_.write("a.txt", "x");
  WindowRef w = open(std::nullopt, dir_.win());
  ASSERT_TRUE(w && listed(*w));
  TabRef tab = display_active_tab(*w, 0);
  fail_worker_starts_for_testing("Resource temporarily unavailable");
  start_folder_read(*w, tab, {}, true);
  fail_worker_starts_for_testing(std::nullopt);
  ui::DisplayRow* d = w->displays_model->at(0);
  EXPECT_EQ(d->listing_state(), 3);
  EXPECT_EQ(d->panel_title(), QStringLiteral("This folder couldn't be read"));
  EXPECT_EQ(d->panel_hint(), QStringLiteral("Resource temporarily unavailable."));
  EXPECT_EQ(d->panel_action(), QStringLiteral("Try again"));
  EXPECT_FALSE(tab->progress_timer && tab->progress_timer->isActive());
  w->face->panel_action(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->listing_state() == 0; }, 20000));
  EXPECT_EQ(names(*w), (std::vector<std::string>{"a.txt"}));
}

TEST_F(WindowRecord, NoticesReplaceEachOtherAndOnlyInfoAndSuccessHide) {
  WindowRef w = open(std::nullopt, dir_.win());
  ASSERT_TRUE(w);
  ui::MainWindow* face = w->face;
  show_notice(*w, NoticeKind::Info, "first", "detail");
  EXPECT_TRUE(face->notice_open());
  EXPECT_TRUE(w->notice.timer->isActive());
  EXPECT_GT(w->notice.timer->remainingTime(), kNoticeHideMs - 1000);
  // An error shown while the info's timer runs stays up.
  show_notice(*w, NoticeKind::Error, "broken", "detail");
  EXPECT_FALSE(w->notice.timer->isActive());
  EXPECT_EQ(face->notice_kind(), 3);
  EXPECT_EQ(face->notice_title(), QStringLiteral("broken"));
  EXPECT_TRUE(face->notice_action().isEmpty());

  // A notice's own action runs once; the next notice drops it.
  int runs = 0;
  show_notice_with_action(*w, NoticeKind::Success, "done", "", "Again", [&](WindowState&) { ++runs; });
  EXPECT_TRUE(w->notice.timer->isActive());
  face->notice_action_clicked();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(face->notice_open());
  face->notice_action_clicked();
  EXPECT_EQ(runs, 1);
  show_notice_with_action(*w, NoticeKind::Warning, "w", "", "Again", [&](WindowState&) { ++runs; });
  dismiss_notice(*w);  // closing keeps the action for the button
  show_notice(*w, NoticeKind::Info, "plain", "", "Again");
  face->notice_action_clicked();
  EXPECT_EQ(runs, 1);

  // The timer hides the bar of an info notice.
  show_notice(*w, NoticeKind::Info, "soon gone", "");
  w->notice.timer->start(10);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !face->notice_open(); }, 5000));
}

ListedEntry entry(const std::string& name, bool folder, uint64_t size = 0) {
  ListedEntry e;
  e.facts.name = name;
  e.facts.is_dir = folder;
  e.facts.size = size;
  e.location = core::Location::parse("C:\\x\\" + name);
  return e;
}

TEST(TabStatusTexts, ItemsShownAndCollapsedCount) {
  Tab tab;
  tab_update_status(tab);
  EXPECT_EQ(tab.status.status_text, "0 items");
  EXPECT_EQ(tab.status.free_text, "");
  EXPECT_EQ(tab.status.used_fraction, 0.0f);

  tab.entries.push_back(entry("one", false, 1));
  tab.collapsed_entries.push_back(entry("two", false, 1));
  tab_update_status(tab);
  EXPECT_EQ(tab.status.status_text, "2 items");
}

TEST(TabStatusTexts, SelectionFilteredAndFreeSpace) {
  Tab tab;
  tab.entries.push_back(entry("dir", true, 77));
  tab.entries.push_back(entry("a", false, 1500));
  tab.entries.push_back(entry("b", false, 2000));
  for (int i = 0; i < 1231; ++i) tab.entries.push_back(entry("f" + std::to_string(i), false, 1));
  tab.selection.selected.assign(tab.entries.size(), false);
  tab.selection.selected[0] = tab.selection.selected[1] = tab.selection.selected[2] = true;
  tab_update_status(tab);
  // Counts in one form: both numbers in digit groups.
  EXPECT_EQ(tab.status.status_text, "3 of " + core::group_digits(1234) + " items selected · " + core::format_size(3500));
  EXPECT_EQ(tab_selected_paths(tab), (std::vector<std::string>{"C:\\x\\dir", "C:\\x\\a", "C:\\x\\b"}));

  // Only folders selected: no size; the selected count in digit groups.
  for (int i = 0; i < 1000; ++i) tab.entries.push_back(entry("d" + std::to_string(i), true));
  tab.selection.selected.assign(tab.entries.size(), false);
  for (size_t i = 1234; i < tab.entries.size(); ++i) tab.selection.selected[i] = true;
  for (int i = 0; i < 12; ++i) tab.filtered_out.push_back(entry("hid" + std::to_string(i), i % 2 == 0));
  tab_update_status(tab);
  EXPECT_EQ(tab.status.status_text,
            core::group_digits(1000) + " of " + core::group_digits(2234) + " items selected · 12 filtered out");
  const auto [folders, files] = tab_kind_counts(tab);
  EXPECT_EQ(folders, "Folders 1007");
  EXPECT_EQ(files, "Files 1239");

  tab.free_space = vfs::FreeSpace{250, 1000};
  tab_update_status(tab);
  EXPECT_EQ(tab.status.free_text, core::format_size(250) + " free of " + core::format_size(1000));
  EXPECT_FLOAT_EQ(tab.status.used_fraction, 0.75f);
  tab.free_space = vfs::FreeSpace{0, 0};  // no total: nothing to say
  tab_update_status(tab);
  EXPECT_EQ(tab.status.free_text, "");
  EXPECT_EQ(tab.status.used_fraction, 0.0f);
}

TEST(TabStatusTexts, FolderSizesReachHiddenFoldersToo) {
  Tab tab;
  tab.entries = {entry("shown", true)};
  tab.filtered_out = {entry("filtered", true), entry("file", false, 5)};
  tab.collapsed_entries = {entry("collapsed", true)};
  tab.folder_sizes = {{"C:\\x\\shown", 10}, {"C:\\x\\filtered", 2048}, {"C:\\x\\collapsed", 0}, {"C:\\x\\file", 99}};
  tab_apply_folder_sizes(tab);
  EXPECT_EQ(tab.entries[0].size_text, core::format_size_kb(10));
  EXPECT_EQ(tab.filtered_out[0].size_text, core::format_size_kb(2048));
  EXPECT_EQ(tab.filtered_out[0].facts.size, 2048u);
  EXPECT_EQ(tab.filtered_out[1].facts.size, 5u);  // a file keeps its own size
  EXPECT_EQ(tab.collapsed_entries[0].size_text, core::format_size_kb(0));
}

TEST(TabStatusTexts, FolderSizesOfABatchChangeOnlyTheirEntries) {
  Tab tab;
  tab.entries = {entry("a", true), entry("b", true)};
  tab.filtered_out = {entry("c", true)};
  tab.folder_sizes = {{"C:\\x\\a", 10}};
  tab_apply_folder_sizes(tab);
  tab.folder_sizes = {{"C:\\x\\a", 20}, {"C:\\x\\b", 30}, {"C:\\x\\c", 40}};  // "a" changed meanwhile, not in the batch
  const std::unordered_set<std::string> batch{"C:\\x\\b", "C:\\x\\c"};
  tab_apply_folder_sizes(tab, &batch);
  EXPECT_EQ(tab.entries[0].facts.size, 10u);
  EXPECT_EQ(tab.entries[1].size_text, core::format_size_kb(30));
  EXPECT_EQ(tab.filtered_out[0].size_text, core::format_size_kb(40));
}

TEST(QuickFilterError, EmptyAndWildcardTextsWork) {
  EXPECT_EQ(quick_filter_error(QuickFilter{}), "");
  EXPECT_EQ(quick_filter_error(QuickFilter{.text = "*.txt;a?c"}), "");
}

TEST(TimingLine, DurationsInTheCommonDebugForm) {
  struct Case {
    int64_t ns;
    const char* text;
  };
  for (const Case& c : {Case{0, "0ns"}, Case{7, "7ns"}, Case{12'000, "12µs"}, Case{12'500, "12.5µs"},
                        Case{150'000'000, "150ms"}, Case{1'000'001, "1.000001ms"}, Case{1'500'000'000, "1.5s"},
                        Case{2'000'000'000, "2s"}})
    EXPECT_EQ(debug_duration(std::chrono::nanoseconds(c.ns)), c.text);
}

}  // namespace
}  // namespace orv::app
