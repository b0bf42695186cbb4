// Drops onto the window and the item menu's choosers: the rules as tables,
// and a real window on the offscreen platform with real folders, a zip made
// by Python's zipfile, the real job engine and a store file that the
// sqlite3 program reads and changes beside the window.
#include <QQuickItem>
#include <QTest>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "store/collections.h"
#include "store/test_hooks.h"
#include "app/base/command_ids.h"
#include "app/base/job_engine.h"
#include "app/base/labels.h"
#include "app/base/settings.h"
#include "app/base/test_hooks.h"
#include "app/display/navigation.h"
#include "app/drops/drop_rules.h"
#include "app/drops/drops.h"
#include "app/items/item_menu.h"
#include "app/jobs/jobs_window.h"
#include "app/tab/location_text.h"
#include "app/tab/rows.h"
#include "app/tree/tree.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/prompt.h"
#include "app/window/window_list.h"
#include "app/window/wiring.h"
#include "core/path.h"
#include "vfs/listing.h"
#include "shell/drag_drop.h"
#include "store/jobs.h"
#include "store/labels.h"
#include "store/store.h"
#include "sys/error.h"
#include "support/locations.h"
#include "support/set_up.h"
#include "support/temp_dir.h"
#include "ui/surfaces_gen.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;
using shell::MK_ALT;
using shell::MK_CONTROL;
using shell::MK_RBUTTON;
using shell::MK_SHIFT;

// --- the rules -------------------------------------------------------------

TEST(DropRules, TheEffectOfKeysPlacesAndVolumes) {
  // The volumes are told to drop_effect by a flag, so the drive letters are plain text here and
  // needn't exist. Both files lie in C:\a: a drop there does nothing, in any capitals and even
  // with Ctrl, but one item from elsewhere makes it a move again. A folder is refused inside
  // itself by whole path parts, so C:\a\sub2 doesn't count as inside C:\a\sub.
  const std::vector<std::string> files{R"(C:\a\x.txt)", R"(C:\a\y.txt)"};
  const std::vector<std::string> folder{R"(C:\a\sub)"};
  struct Case {
    const char* what;
    std::vector<std::string> paths;
    std::string target;
    uint32_t keys;
    bool same_volume;
    uint32_t effect;
  } cases[] = {
      {"no key, one volume: move", files, R"(C:\b)", 0, true, kDropMove},
      {"no key, another volume: copy", files, R"(D:\b)", 0, false, kDropCopy},
      {"Ctrl copies on one volume", files, R"(C:\b)", MK_CONTROL, true, kDropCopy},
      {"Shift moves across volumes", files, R"(D:\b)", MK_SHIFT, false, kDropMove},
      {"Alt does nothing", files, R"(C:\b)", MK_ALT, true, kDropNone},
      {"Ctrl with Shift does nothing", files, R"(C:\b)", MK_CONTROL | MK_SHIFT, true, kDropNone},
      {"Ctrl with Alt does nothing", files, R"(C:\b)", MK_CONTROL | MK_ALT, true, kDropNone},
      {"the right button alone keeps the effect", files, R"(C:\b)", MK_RBUTTON, true, kDropMove},
      {"into their own folder: nothing", files, R"(C:\a)", 0, true, kDropNone},
      {"into their own folder in other capitals: nothing", files, R"(c:\A)", MK_CONTROL, true, kDropNone},
      {"one of them elsewhere: a move", {R"(C:\a\x.txt)", R"(C:\c\z.txt)"}, R"(C:\a)", 0, true, kDropMove},
      {"a folder into itself", folder, R"(C:\a\sub)", 0, true, kDropNone},
      {"a folder into a folder inside it", folder, R"(C:\a\sub\deeper)", MK_CONTROL, true, kDropNone},
      {"a folder into a sibling of a similar name", folder, R"(C:\a\sub2)", 0, true, kDropMove},
      {"a drive root has no parent", {R"(D:\)"}, R"(C:\b)", 0, false, kDropCopy},
      {"no target", files, "", 0, true, kDropNone},
      {"no paths", {}, R"(C:\b)", 0, true, kDropNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(drop_effect(c.paths, c.target, c.keys, c.same_volume), c.effect);
  }
}

TEST(DropRules, VolumesAreTheSameWhenBothAreUnknownOrEqualInAnyCase) {
  using V = std::optional<std::string>;
  // nullopt stands for a volume that isn't known. Two unknown ones count as the same, while one
  // unknown beside a known one doesn't, whichever side it is on.
  EXPECT_TRUE(same_drop_volume(V(R"(C:\)"), V(R"(c:\)")));
  EXPECT_TRUE(same_drop_volume(std::nullopt, std::nullopt));
  EXPECT_FALSE(same_drop_volume(V(R"(C:\)"), V(R"(D:\)")));
  EXPECT_FALSE(same_drop_volume(V(R"(C:\)"), std::nullopt));
  EXPECT_FALSE(same_drop_volume(std::nullopt, V(R"(C:\)")));
}

// Folds label, check mark and separator into one text per row, so that a single comparison covers
// the rows, their order and which one is checked.
std::vector<std::string> row_texts(const std::vector<ChoiceRow>& rows) {
  std::vector<std::string> out;
  for (const ChoiceRow& r : rows) out.push_back(r.separator ? "-" : (r.checked ? "✓ " : "") + r.label);
  return out;
}

TEST(DropRules, TheDropMenuByTheItemsKinds) {
  using Rows = std::vector<std::string>;
  struct Case {
    const char* what;
    std::vector<std::string> paths;
    std::vector<bool> folders;
    uint32_t effect;
    Rows rows;
  } cases[] = {
      {"two folders, moving", {R"(C:\a\f)", R"(C:\a\g)"}, {true, true}, kDropMove,
       {"Copy here", "✓ Move here", "Make symbolic links here", "Make junctions here", "-", "Cancel"}},
      {"two files, copying", {R"(C:\a\x)", R"(C:\a\y)"}, {false, false}, kDropCopy,
       {"✓ Copy here", "Move here", "Make symbolic links here", "Make hard links here", "-", "Cancel"}},
      {"a file and a folder", {R"(C:\a\x)", R"(C:\a\f)"}, {false, true}, kDropMove,
       {"Copy here", "✓ Move here", "Make symbolic links here", "-", "Cancel"}},
      {"one folder", {R"(C:\a\f)"}, {true}, kDropCopy,
       {"✓ Copy here", "Move here", "Make a symbolic link here", "Make a junction here", "-", "Cancel"}},
      {"one file", {R"(C:\a\x)"}, {false}, kDropMove,
       {"Copy here", "✓ Move here", "Make a symbolic link here", "Make a hard link here", "-", "Cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // `folders` runs beside the paths, one flag for each. Hard links are offered when all items
    // are files and junctions when all are folders; a mix leaves the symbolic links. The effect
    // only moves the check mark, and the wording follows the number of items.
    const auto rows = drop_menu_rows(locs(c.paths), c.folders, loc(R"(C:\t)"), c.effect);
    EXPECT_EQ(row_texts(rows), c.rows);
    // Each row but the separator and Cancel carries its job for the target.
    for (const ChoiceRow& r : rows) {
      // The separator and Cancel must carry no job; every other row must have one, checked before
      // it is opened below.
      if (r.separator || r.label == "Cancel") {
        EXPECT_FALSE(r.job);
        continue;
      }
      ASSERT_TRUE(r.job);
      // The branches tell the job kinds apart by the shape of their fields. The one whose `dest`
      // has text() must stand first, as such a job also meets the looser test after it. A job
      // without a destination and sources ends in the last branch and fails the test.
      std::visit(
          [&](const auto& spec) {
            if constexpr (requires { spec.dest.text(); spec.sources; }) {
              EXPECT_EQ(spec.dest.text(), R"(C:\t)");
              EXPECT_EQ(jobs::texts_of(spec.sources), c.paths);
            } else if constexpr (requires { spec.dest; spec.sources; }) {
              EXPECT_EQ(spec.dest, R"(C:\t)");
              EXPECT_EQ(spec.sources, c.paths);
            } else {
              ADD_FAILURE() << "not a copy, move or link job";
            }
          },
          *r.job);
    }
  }
  // The link rows make the kind they name.
  const auto rows = drop_menu_rows(locs({R"(C:\a\f)"}), {true}, loc(R"(C:\t)"), kDropMove);
  // For one folder the rows are copy, move, symbolic link and junction, at 0 to 3. std::get throws
  // when the job is of another kind, so a wrong job fails here too.
  EXPECT_EQ(std::get<jobs::spec::Link>(*rows[2].job).kind, vfs::LinkKind::Symbolic);
  EXPECT_EQ(std::get<jobs::spec::Link>(*rows[3].job).kind, vfs::LinkKind::Junction);
  EXPECT_TRUE(std::holds_alternative<jobs::spec::Move>(*rows[1].job));
}

TEST(DropRules, TheLinkChooserOffersWhatFitsPlaceByPlace) {
  using Rows = std::vector<std::string>;
  // A place with a name gives rows "in" that name; nullopt gives rows that say "here". The rows
  // are grouped by place with a separator between the groups, so a single place has none.
  const LinkPlace other{loc(R"(C:\other)"), "other"}, here{loc(R"(C:\here)"), std::nullopt};
  struct Case {
    const char* what;
    std::vector<bool> folders;
    std::vector<LinkPlace> places;
    Rows rows;
  } cases[] = {
      {"two folders and a file, both places", {true, true, false}, {other, here},
       {"Symbolic link in other", "-", "Symbolic link here"}},
      {"only files", {false, false}, {other, here},
       {"Symbolic link in other", "Hard link in other", "-", "Symbolic link here", "Hard link here"}},
      {"only folders, here only", {true}, {here}, {"Symbolic link here", "Junction here"}},
      {"no place", {false}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The paths are all the same text: what is offered depends on the flags and the places, and
    // the paths only have to match the flags in number.
    std::vector<std::string> paths(c.folders.size(), R"(C:\x\item)");
    const auto rows = link_rows(locs(paths), c.folders, c.places);
    EXPECT_EQ(row_texts(rows), c.rows);
    for (const ChoiceRow& r : rows)
      if (!r.separator) {
        EXPECT_TRUE(std::holds_alternative<jobs::spec::Link>(*r.job));
      }
  }
  // One file and two places give five rows: symbolic and hard link in other at 0 and 1, the
  // separator at 2, symbolic and hard link here at 3 and 4.
  const auto rows = link_rows(locs({R"(C:\x\a)"}), {false}, {other, here});
  EXPECT_EQ(std::get<jobs::spec::Link>(*rows[0].job).dest.text(), R"(C:\other)");
  EXPECT_EQ(std::get<jobs::spec::Link>(*rows[1].job).kind, vfs::LinkKind::Hard);
  EXPECT_EQ(std::get<jobs::spec::Link>(*rows[3].job).dest.text(), R"(C:\here)");
}

TEST(DropRules, TheLabelChooserChecksTheLabelAllItemsShare) {
  using N = std::optional<std::string>;
  // A label counts as common when every item has it. An item without a label breaks that wherever
  // it stands in the list, and an empty list has none, so the chooser then checks nothing.
  struct Case {
    const char* what;
    std::vector<N> names;
    N common;
  } cases[] = {
      {"both Important", {N("Important"), N("Important")}, N("Important")},
      {"one without a label", {N("Important"), std::nullopt}, std::nullopt},
      {"the first without a label", {std::nullopt, N("Important")}, std::nullopt},
      {"two labels", {N("Blue"), N("Green")}, std::nullopt},
      {"none has one", {std::nullopt, std::nullopt}, std::nullopt},
      {"no items", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(common_label_name(c.names), c.common);
  }
  // The check mark is found by the label's name while the row carries its id. The last row has no
  // id but a flag of its own, so that taking the label off can't be mistaken for a separator,
  // which has no id either.
  const std::vector<LabelChoice> labels{{"1", "Important"}, {"2", "Orange"}};
  const auto rows = label_rows(labels, N("Orange"));
  EXPECT_EQ(row_texts(rows), (std::vector<std::string>{"Important", "✓ Orange", "-", "No label"}));
  EXPECT_EQ(rows[0].label_id, N("1"));
  EXPECT_TRUE(rows[3].no_label);
  EXPECT_FALSE(rows[3].label_id);
}

TEST(DropRules, TheCollectionPromptAndItsNotice) {
  EXPECT_EQ(collection_prompt_label({}),
            "A name for a new collection. It opens from Quick access › Collections; the files stay where they are.");
  EXPECT_EQ(collection_prompt_label({"Home", "Work"}), "A collection's name, or a new one. You have: Home, Work.");
  // The number named is that of the items added and not of those given: 3 given and 2 added say "2
  // items". When none was added, the number given chooses between "It was" and "They were".
  struct Case {
    size_t given, added;
    const char* detail;
  } cases[] = {
      {1, 1, "1 item added. Open it from Quick access › Collections."},
      {3, 2, "2 items added. Open it from Quick access › Collections."},
      {1, 0, "It was there already. Open it from Quick access › Collections."},
      {3, 0, "They were all there already. Open it from Quick access › Collections."},
  };
  for (const Case& c : cases) EXPECT_EQ(collection_added_detail(c.given, c.added), c.detail);
}

// --- the window ------------------------------------------------------------

class Drops : public WindowTest {
 protected:
  // The store is a file, unlike one in memory, because sql() opens it by its path from another
  // program. use_store comes before the labels and collections are loaded, and both are kept
  // outside the window, which is why TearDown resets them. Display 1 usually shows src_ with two
  // files and a folder, display 2 shows dst_ with the folder inbox and a file.
  void SetUp() override {
    fs::create_directories(dir_.host_path("store"));
    store_path_ = dir_.host_path("store/orvanel.db");
    auto opened = store::open_store(store_path_);
    ASSERT_TRUE(opened);
    store_ = *opened;
    use_store(store_);
    load_labels(store_);
    store::load_collections(store_);
    src_.write("one.txt", "first");
    src_.write("two.txt", "second");
    src_.mkdir("folder");
    dst_.mkdir("inbox");
    dst_.write("plain.txt", "p");
  }
  void TearDown() override {
    // The test's clock reads a local variable of the test body, which is gone by now. It has to be
    // taken out before the base's teardown, so that nothing run there can ask it for the time.
    set_drop_clock_for_testing({});
    WindowTest::TearDown();
    reset_labels_for_testing();
    store::reset_collections_for_testing();
  }

  // The scene point at the middle of the tagged item of that place.
  static std::optional<QPointF> place_point(WindowState& w, int kind, int display, int index) {
    // Kinds as the tests use them: 1 a row, 2 a display's free space, 3 a tab, 4 a tree row, 5 a
    // crumb. Displays count from 0, and the free space has the index -1. The first match in
    // depth-first order wins, and whatever lies under a hidden item is skipped with it.
    std::optional<QPointF> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (!item || found || !item->isVisible()) return;
      // An item without these properties gives 0 for each of them, so kind 0 would match nearly
      // anything: the kinds asked for start at 1.
      if (item->property("probe_kind").toInt() == kind && item->property("probe_display").toInt() == display &&
          item->property("probe_index").toInt() == index) {
        found = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        return;
      }
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(w.view->rootObject());
    return found;
  }
  // The row of the entry of that name in the display's active tab.
  static int row_of(WindowState& w, size_t display, const std::string& name) {
    // An entry's index isn't its row: entry_row turns one into the other and gives nothing for an
    // entry that isn't shown. -1 then stands both for such an entry and for a name not in the
    // folder.
    TabRef tab = display_active_tab(w, display);
    for (size_t i = 0; i < tab->entries.size(); ++i)
      if (tab->entries[i].name() == name)
        if (auto row = entry_row(*tab, i)) return int(*row);
    return -1;
  }
  static shell::DropEvent event_at(QPointF at, std::vector<std::string> paths, uint32_t keys = shell::MK_LBUTTON,
                                   uint32_t allowed = shell::DROPEFFECT_COPY | shell::DROPEFFECT_MOVE |
                                                      shell::DROPEFFECT_LINK) {
    // The scene point is cut to whole numbers, which is harmless for the middle of an item. By
    // default the left button is held and the source allows copy, move and link, so that a test
    // names just what differs.
    return shell::DropEvent{std::move(paths), int32_t(at.x()), int32_t(at.y()), keys, allowed};
  }
  // The scene point at the middle of the row of that name in the display, taken
  // when it is used: a job's end opens its notice above the displays, which
  // moves their rows down (and its closing moves them back).
  static QPointF row_point(WindowState& w, int display, const std::string& name) {
    // A missing row is reported as a failure, but the function still has to return a point: (-1,
    // -1) lies outside the window, where there is nothing to drop on.
    const std::optional<QPointF> at = place_point(w, 1, display, row_of(w, size_t(display), name));
    EXPECT_TRUE(at) << name << " isn't drawn in display " << display;
    return at.value_or(QPointF(-1, -1));
  }
  // Waits for the window's jobs to end: their ends' notices are open then.
  static bool jobs_ended(WindowState& w) {
    return wait_for([&] { return job_rows(w).empty(); });
  }
  // Waits for the rows of both displays to be drawn.
  static bool drawn(WindowState& w, int display, const std::string& name) {
    return wait_for([&] {
      // An entry can be listed before the view has made an item for it. Tests take the value of
      // place_point straight after this wait, which is why it asks for both the row and its point.
      const int row = row_of(w, size_t(display), name);
      return row >= 0 && place_point(w, 1, display, row).has_value();
    });
  }
  std::string sql(const std::string& query) {
    // The query goes through the shell in double quotes: it may hold single quotes, as SQL texts
    // need, but a double quote, a $ or a backtick would be taken by the shell. The program is a
    // process of its own and sees what has been committed, so the answer tells what is in the
    // file.
    const std::string out = dir_.host_path("store/out.txt");
    const std::string cmd = "sqlite3 '" + store_path_ + "' \"" + query + "\" > '" + out + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string text = test::read_file(out);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  test::TempDir dir_, src_, dst_;
  std::string store_path_;
  store::Store store_;
};

TEST_F(Drops, AFileDroppedOntoAFolderRowOfTheOtherDisplayMovesOrCopies) {
  WindowRef w = open(src_.win(), dst_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 1)->loaded; }));
  ASSERT_TRUE(drawn(*w, 1, "inbox"));
  const QPointF inbox = *place_point(*w, 1, 1, row_of(*w, 1, "inbox"));
  const QPointF plain = *place_point(*w, 1, 1, row_of(*w, 1, "plain.txt"));
  const std::vector<std::string> one{src_.win_path("one.txt")};

  // Onto a file row, with Alt, or onto the items' own folder: nothing.
  EXPECT_EQ(drag_over_window(*w, event_at(plain, one)), 0u);
  EXPECT_FALSE(current_drop_target(*w));
  EXPECT_EQ(drag_over_window(*w, event_at(inbox, one, shell::MK_LBUTTON | MK_ALT)), 0u);
  // Onto the folder row: a move on one volume, its row marked as the target.
  EXPECT_EQ(drag_over_window(*w, event_at(inbox, one)), uint32_t(kDropMove));
  EXPECT_EQ(current_drop_target(*w), dst_.win_path("inbox"));
  // The probe holds what is marked under the pointer: hit_b is the kind, hit_c the display and
  // hit_a the index. Here that is a row (1) of the second display (1).
  ui::HitProbe* probe = w->globals->hit_probe();
  EXPECT_TRUE(probe->active());
  EXPECT_EQ(std::tuple(probe->hit_b(), probe->hit_c(), probe->hit_a()), std::tuple(1, 1, row_of(*w, 1, "inbox")));
  // Ctrl copies; a source that allows only copying gets a copy.
  EXPECT_EQ(drag_over_window(*w, event_at(inbox, one, shell::MK_LBUTTON | MK_CONTROL)), uint32_t(kDropCopy));
  // The keys ask for a move, which this source doesn't allow, and a copy takes its place. A source
  // that allows nothing but links gets no drop at all: a link isn't chosen in place of a move.
  EXPECT_EQ(drag_over_window(*w, event_at(inbox, one, shell::MK_LBUTTON, shell::DROPEFFECT_COPY)),
            uint32_t(kDropCopy));
  EXPECT_EQ(drag_over_window(*w, event_at(inbox, one, shell::MK_LBUTTON, shell::DROPEFFECT_LINK)), 0u);
  // Leaving ends the marks.
  drag_leave_window(*w);
  EXPECT_FALSE(probe->active());
  EXPECT_FALSE(current_drop_target(*w));

  // The drop moves the file.
  EXPECT_EQ(drag_over_window(*w, event_at(inbox, one)), uint32_t(kDropMove));
  drop_on_window(*w, event_at(inbox, one), kDropMove);
  EXPECT_FALSE(probe->active());
  // Both halves are waited for, since the file can be in its new folder a moment before the old
  // one is gone. A copy made by mistake would run out the wait.
  ASSERT_TRUE(wait_for([&] { return fs::exists(dst_.host_path("inbox/one.txt")) && !fs::exists(src_.host_path("one.txt")); }));
  EXPECT_EQ(test::read_file(dst_.host_path("inbox/one.txt")), "first");

  // With Ctrl the drop copies; the free space of a display takes its folder.
  ASSERT_TRUE(jobs_ended(*w));
  ASSERT_TRUE(drawn(*w, 0, "two.txt"));
  ASSERT_TRUE(drawn(*w, 1, "plain.txt"));
  // Only the x of this point is used. The area's middle may lie on a row, so the y is taken 200
  // below plain.txt, the last row of display 2 at this time.
  const std::optional<QPointF> free_space = place_point(*w, 2, 1, -1);
  ASSERT_TRUE(free_space);
  const std::vector<std::string> two{src_.win_path("two.txt")};
  // Below the rows of display 2 lies its free space.
  const QPointF below(free_space->x(), row_point(*w, 1, "plain.txt").y() + 200);
  EXPECT_EQ(drag_over_window(*w, event_at(below, two, shell::MK_LBUTTON | MK_CONTROL)), uint32_t(kDropCopy));
  EXPECT_EQ(current_drop_target(*w), dst_.win());
  drop_on_window(*w, event_at(below, two, shell::MK_LBUTTON | MK_CONTROL), kDropCopy);
  ASSERT_TRUE(wait_for([&] { return fs::exists(dst_.host_path("two.txt")); }));
  EXPECT_TRUE(fs::exists(src_.host_path("two.txt")));
}

TEST_F(Drops, TabsCrumbsAndTheTreeTakeDropsAndAHoveredTabBecomesCurrent) {
  // The clock stands still unless the test moves it. The hover starts at 1000; at 1499 the tab is
  // still in the background and at 1500, after 500, it becomes current. A switch therefore needs
  // another drag event after that time, and the test sends one.
  int64_t now = 1000;
  set_drop_clock_for_testing([&] { return now; });
  WindowRef w = open(src_.win(), dst_.win());
  ASSERT_TRUE(w);
  open_tab_at(*w, 1, dst_.win_path("inbox"), false);
  ASSERT_EQ(w->displays[1].tabs.size(), 2u);
  ASSERT_EQ(w->displays[1].active, 0u);
  ASSERT_TRUE(wait_for([&] { return place_point(*w, 3, 1, 1).has_value(); }));
  const QPointF tab = *place_point(*w, 3, 1, 1);
  const std::vector<std::string> one{src_.win_path("one.txt")};
  EXPECT_EQ(drag_over_window(*w, event_at(tab, one)), uint32_t(kDropMove));
  EXPECT_EQ(current_drop_target(*w), dst_.win_path("inbox"));
  now += 499;
  drag_over_window(*w, event_at(tab, one));
  EXPECT_EQ(w->displays[1].active, 0u);
  now += 1;
  drag_over_window(*w, event_at(tab, one));
  EXPECT_EQ(w->displays[1].active, 1u);
  // Another place forgets the hover: coming back starts the half second anew.
  switch_tab(*w, 1, 0);
  // The crumb belongs to the other display, so the pointer has truly left the tab. The second
  // hover starts at 1500 and is asked about at 1600, when 100 have passed; counted from the first
  // hover it would be 600 and switch.
  const std::optional<QPointF> crumb = place_point(*w, 5, 0, 0);
  ASSERT_TRUE(crumb);
  drag_over_window(*w, event_at(*crumb, one));
  drag_over_window(*w, event_at(tab, one));
  now += 100;
  drag_over_window(*w, event_at(tab, one));
  EXPECT_EQ(w->displays[1].active, 0u);
  drag_leave_window(*w);

  // A crumb under the pointer stands for its folder: the one before the last of display 2.
  const std::vector<core::Crumb> crumbs = location_crumbs(dst_.win());
  ASSERT_GE(crumbs.size(), 2u);
  // Of the folder's crumbs the last is the folder itself, so this index is its parent. The same
  // index is used for the crumb drawn in the bar and for its path in `crumbs`.
  const int before_last = int(crumbs.size()) - 2;
  // Once the bar has laid its crumbs out side by side: each starts where the one before ends.
  auto laid_out = [&] {
    double end = -1;
    for (int i = 0; i <= before_last + 1; ++i) {
      // The middles have to rise from crumb to crumb by at least 10. Crumbs not placed yet lie on
      // one another, and a point taken then would hit the wrong one. The last crumb has no next
      // one, so a missing `right` is allowed while a missing `mid` isn't.
      const auto mid = place_point(*w, 5, 1, i), right = place_point(*w, 5, 1, i + 1);
      if (!mid) return false;
      if (right && right->x() - mid->x() < 10) return false;
      if (mid->x() <= end) return false;
      end = mid->x();
    }
    return true;
  };
  // Asks for a new frame, as items are laid out when a frame is prepared and nothing else here may
  // call for one.
  w->view->requestUpdate();
  ASSERT_TRUE(wait_for(laid_out));
  // Ctrl fixes the effect as a copy, so the expected value doesn't hang on which volume the parent
  // folder is on.
  EXPECT_EQ(drag_over_window(*w, event_at(*place_point(*w, 5, 1, before_last), one, shell::MK_LBUTTON | MK_CONTROL)),
            uint32_t(kDropCopy));
  EXPECT_EQ(current_drop_target(*w), crumbs[size_t(before_last)].path);
  ui::HitProbe* probe = w->globals->hit_probe();
  EXPECT_EQ(std::tuple(probe->hit_b(), probe->hit_c(), probe->hit_a()), std::tuple(5, 1, before_last));
  drag_leave_window(*w);
  // A tree row stands for its folder; a row past the last, nothing.
  ASSERT_TRUE(w->state_slots.find<TreeRowFolders>());
  std::optional<int> tree_row;
  // The tree fills while the events run, so all rows are searched again on each turn of the wait.
  // The paths are compared by their keys, since the tree may spell the same folder in other
  // capitals.
  ASSERT_TRUE(wait_for([&] {
    for (int r = 0; r < 2000 && !tree_row; ++r)
      if (auto folder = tree_row_folder(*w, 0, size_t(r)); folder && core::path_key(*folder) == core::path_key(src_.win()))
        tree_row = r;
    return tree_row.has_value();
  }));
  // A spot is a kind, a display and an index, as the probe has them. The three after it name a
  // tree row, a tab and a list row that don't exist, and each has to give no folder rather than
  // the nearest one.
  EXPECT_EQ(drop_place_folder(*w, DropSpot{4, 0, *tree_row}), src_.win());
  EXPECT_FALSE(drop_place_folder(*w, DropSpot{4, 0, 100000}));
  EXPECT_FALSE(drop_place_folder(*w, DropSpot{3, 1, 7}));
  EXPECT_FALSE(drop_place_folder(*w, DropSpot{1, 1, -1}));
}

TEST_F(Drops, ATreeRowUnderTheDragPutsItsDisplaysTreeInUse) {
  // Set before the window opens, so that it starts with a tree for each display. Further down the
  // setting changes under an open window, which then needs apply_tree_per_display.
  ASSERT_TRUE(set_setting_bool("tree.per_display", true));
  WindowRef w = open(src_.win(), dst_.win());
  ASSERT_TRUE(w);
  // The row of the folder in the tree of that display and the middle of its
  // drawn row, looked for together while the tree fills (rows may move).
  auto tree_place = [&](size_t display, const std::string& folder) -> std::optional<std::pair<int, QPointF>> {
    std::optional<std::pair<int, QPointF>> found;
    EXPECT_TRUE(wait_for([&] {
      // One search per turn of the wait: the loop ends at the first row without a folder, which is
      // the end of the tree. A row that is found but not drawn is scrolled into view and looked
      // for again on the next turn. Row and point come from the same turn, so that they belong
      // together.
      for (int r = 0; r < 2000; ++r) {
        auto f = tree_row_folder(*w, display, size_t(r));
        if (!f) break;
        if (core::path_key(*f) != core::path_key(folder)) continue;
        if (auto at = place_point(*w, 4, int(display), r))
          found = std::pair(r, *at);
        else
          reveal_tree_row(*w, display, size_t(r), false);  // scrolled into view (the temp folder is deep)
        break;
      }
      return found.has_value();
    })) << folder << " in tree " << display;
    return found;
  };
  const auto second_place = tree_place(1, dst_.win());
  const auto first_place = tree_place(0, src_.win());
  ASSERT_TRUE(second_place && first_place);
  const auto [dst_row, second] = *second_place;
  const QPointF first = first_place->second;
  const std::vector<std::string> one{src_.win_path("one.txt")};
  ui::HitProbe* probe = w->globals->hit_probe();
  // Over the second display's tree: its tree is in use (its display active), its row the target.
  EXPECT_EQ(drag_over_window(*w, event_at(second, one)), uint32_t(kDropMove));
  EXPECT_EQ(w->active_display, 1u);
  EXPECT_EQ(current_drop_target(*w), dst_.win());
  EXPECT_EQ(std::tuple(probe->hit_b(), probe->hit_c(), probe->hit_a()), std::tuple(4, 1, dst_row));
  // Over the first display's tree on the items' own folder: no drop, yet that tree is in use again.
  EXPECT_EQ(drag_over_window(*w, event_at(first, one)), 0u);
  EXPECT_EQ(std::tuple(probe->hit_b(), probe->hit_c()), std::tuple(0, -1));  // no drop, no mark
  EXPECT_EQ(w->active_display, 0u);
  EXPECT_FALSE(current_drop_target(*w));
  // Back on the second tree, the drop moves the file into the row's folder.
  EXPECT_EQ(drag_over_window(*w, event_at(second, one)), uint32_t(kDropMove));
  EXPECT_EQ(w->active_display, 1u);
  drop_on_window(*w, event_at(second, one), kDropMove);
  ASSERT_TRUE(wait_for([&] { return fs::exists(dst_.host_path("one.txt")) && !fs::exists(src_.host_path("one.txt")); }));

  // One tree for both displays: hovering it leaves the active display alone.
  ASSERT_TRUE(set_setting_bool("tree.per_display", false));
  apply_tree_per_display(*w);
  ASSERT_FALSE(trees_per_display(*w));
  // Looked up anew, because the points found before belong to the two trees.
  const auto shared_place = tree_place(0, dst_.win());
  ASSERT_TRUE(shared_place);
  const QPointF shared = shared_place->second;
  const std::vector<std::string> two{src_.win_path("two.txt")};
  EXPECT_EQ(drag_over_window(*w, event_at(shared, two)), uint32_t(kDropMove));
  // The second display was left active above and the shared tree is asked for as that of display
  // 0. A hover that still changed the active display would give 0 here.
  EXPECT_EQ(w->active_display, 1u);
  EXPECT_EQ(current_drop_target(*w), dst_.win());
  drag_leave_window(*w);
}

TEST_F(Drops, AFolderInsideAZipAndACollectionTakeNothing) {
  // The folders are written into the zip as entries of their own, before the file in them. The
  // steps are joined with &&, so the check of the result covers each of them. `inner` also stays
  // on disk in dst_, but display 2 opens box.zip itself, so its row is the one in the zip.
  const std::string zip = dst_.host_path("box.zip");
  const std::string cmd = "cd '" + dst_.host() + "' && mkdir -p inner/sub && echo x > inner/sub/f && "
                          "python3 -c \"import zipfile; z=zipfile.ZipFile('box.zip','w'); "
                          "z.write('inner'); z.write('inner/sub'); z.write('inner/sub/f'); z.close()\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  WindowRef w = open(src_.win(), dst_.win_path("box.zip"));
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 1)->loaded && row_of(*w, 1, "inner") >= 0; }));
  EXPECT_FALSE(drop_place_folder(*w, DropSpot{1, 1, row_of(*w, 1, "inner")}));
  EXPECT_FALSE(drop_place_folder(*w, DropSpot{2, 1, -1}));
  // The location is put in place without going there, as the question is about the location alone.
  // Neither the free space nor the tab of a collection may stand for a folder, since a collection
  // is a list of items kept elsewhere.
  display_active_tab(*w, 1)->location = vfs::location_of("coll://");
  EXPECT_FALSE(drop_place_folder(*w, DropSpot{2, 1, -1}));
  EXPECT_FALSE(drop_place_folder(*w, DropSpot{3, 1, 0}));
}

TEST_F(Drops, ARightButtonDropShowsTheDropMenuAndItsLinksAreMade) {
  src_.mkdir("second");
  WindowRef w = open(src_.win(), dst_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 1)->loaded; }));
  ASSERT_TRUE(drawn(*w, 1, "inbox"));
  const QPointF inbox = *place_point(*w, 1, 1, row_of(*w, 1, "inbox"));
  const std::vector<std::string> folders{src_.win_path("folder"), src_.win_path("second")};
  // The right button is the only key state, so the effect is that of no key, a move on one volume.
  // The difference comes at the drop, which opens the menu and starts no job.
  const uint32_t right = MK_RBUTTON;
  EXPECT_EQ(drag_over_window(*w, event_at(inbox, folders, right)), uint32_t(kDropMove));
  EXPECT_EQ(current_drop_target(*w), dst_.win_path("inbox"));
  drop_on_window(*w, event_at(inbox, folders, right), kDropMove);
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"Copy here", "Move here", "Make symbolic links here",
                                                        "Make junctions here", "-", "Cancel"}));
  // Nothing moved yet; the junctions are symbolic links to the folders.
  EXPECT_TRUE(fs::exists(src_.host_path("folder")));
  // The index counts from 0 in the list checked above, so 3 is "Make junctions here". For the two
  // files further down the same index is the row for hard links.
  emit w->face->popup_choose(3);
  ASSERT_TRUE(wait_for([&] { return fs::is_symlink(dst_.host_path("inbox/second")); }));
  ASSERT_TRUE(wait_for([&] { return fs::is_symlink(dst_.host_path("inbox/folder")); }));
  // The link's text may end in a slash that host_path doesn't have. All but the first character
  // may be cut, so a link to "/" would stay whole.
  std::string points_at = fs::read_symlink(dst_.host_path("inbox/folder")).string();
  while (points_at.size() > 1 && points_at.back() == '/') points_at.pop_back();
  EXPECT_EQ(points_at, src_.host_path("folder"));
  EXPECT_TRUE(fs::is_directory(src_.host_path("second")));

  // Two files: hard links. The links job's end opened its notice, which moved
  // the rows down: the drop goes where the folder's row is now.
  ASSERT_TRUE(jobs_ended(*w));
  ASSERT_TRUE(drawn(*w, 1, "inbox"));
  const QPointF inbox_now = row_point(*w, 1, "inbox");
  const std::vector<std::string> files{src_.win_path("one.txt"), src_.win_path("two.txt")};
  EXPECT_EQ(drag_over_window(*w, event_at(inbox_now, files, right)), uint32_t(kDropMove));
  EXPECT_EQ(current_drop_target(*w), dst_.win_path("inbox"));
  drop_on_window(*w, event_at(inbox_now, files, right), kDropMove);
  const auto labels = popup_labels(*w);
  ASSERT_EQ(labels.size(), 6u);
  EXPECT_EQ(labels[3], "Make hard links here");
  emit w->face->popup_choose(3);
  // The second file is waited for before the first is counted. A count of 2 is the source's own
  // name and the new one; a copy would leave it at 1.
  ASSERT_TRUE(wait_for([&] { return fs::exists(dst_.host_path("inbox/two.txt")); }));
  EXPECT_EQ(fs::hard_link_count(src_.host_path("one.txt")), 2u);
}

TEST_F(Drops, TheItemMenuOffersCollectionsLabelsAndLinks) {
  WindowRef w = open(src_.win(), dst_.win());
  ASSERT_TRUE(w);
  select(*w, {"one.txt"});
  std::vector<std::string> labels;
  for (const ui::MenuRow& r : item_menu_rows(*w, 0).rows) labels.push_back(r.label.toStdString());
  for (const char* want : {"Add to a collection…", "Label…", "Make a link…"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), want), labels.end()) << want;
}

// The companion tool installed in a temp folder: its registry viewer is a
// small script that writes the arguments it was started with.
class RegistryViewer {
 public:
  // Holds the folder by reference, so the TempDir has to be declared before the viewer and outlive
  // it. The environment variables count for the whole process and are therefore taken back in the
  // destructor.
  explicit RegistryViewer(const test::TempDir& dir) : dir_(dir) {
    dir_.write("tool/PowerToys.exe", "");
    // The script writes its arguments to args.tmp, one on each line, and then renames the file.
    // args.txt thus appears complete, and started() can't be true while args() would still read
    // half a text.
    dir_.write("tool/WinUI3Apps/PowerToys.RegistryPreview.exe",
               "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir_.host_path("args.tmp") + "'\nmv '" +
                   dir_.host_path("args.tmp") + "' '" + dir_.host_path("args.txt") + "'\n");
    runnable(true);
    enable(true);
    setenv("ORVANEL_POWERTOYS_DIR", dir_.host_path("tool").c_str(), 1);
    setenv("ORVANEL_POWERTOYS_SETTINGS", dir_.host_path("settings").c_str(), 1);
  }
  ~RegistryViewer() {
    unsetenv("ORVANEL_POWERTOYS_DIR");
    unsetenv("ORVANEL_POWERTOYS_SETTINGS");
  }
  // Only the viewer's own switch changes. The second module stays on, so a row that goes away does
  // so for this module and not because all are off.
  void enable(bool on) const {
    dir_.write("settings/settings.json", std::string("{\"enabled\":{\"RegistryPreview\":") + (on ? "true" : "false") +
                                             ",\"Peek\":true}}");
  }
  void runnable(bool on) const {
    // Without the right to execute, starting the script fails with EACCES, the very reason the
    // last part of the test looks for in the notice.
    fs::permissions(dir_.host_path("tool/WinUI3Apps/PowerToys.RegistryPreview.exe"),
                    on ? fs::perms(0755) : fs::perms(0644));
  }
  std::string args() const { return test::read_file(dir_.host_path("args.txt")); }
  bool started() const { return fs::exists(dir_.host_path("args.txt")); }

 private:
  const test::TempDir& dir_;
};

TEST_F(Drops, OneRegistryFileOpensInTheCompanionToolsViewer) {
  src_.write("keys.reg", "Windows Registry Editor Version 5.00\r\n");
  src_.write("MORE.REG", "Windows Registry Editor Version 5.00\r\n");
  src_.write("keys.reg.txt", "");
  src_.mkdir("in.reg");
  test::TempDir tool;
  RegistryViewer viewer(tool);
  WindowRef w = open(src_.win(), dst_.win());
  ASSERT_TRUE(w);
  const std::string row = "Open in Registry Preview";
  // Tells three results apart: 0 the row is missing, 1 it is there with a separator right after
  // it, 2 it is there in another place. Expecting 1 checks the place as well as the offer.
  auto offered = [&](const std::vector<std::string>& names) {
    select(*w, names);
    const BuiltMenu menu = item_menu_rows(*w, 0);
    // The companion's row is the last of the program's own rows.
    for (size_t i = 0; i < menu.rows.size(); ++i)
      if (menu.rows[i].label.toStdString() == row)
        return i + 1 < menu.rows.size() && menu.rows[i + 1].separator ? 1 : 2;
    return 0;
  };
  struct Case {
    std::vector<std::string> names;
    int offered;  // 0 no, 1 yes (the last own row)
  };
  // The ending counts in any capitals, for one file at a time. A folder called in.reg, two
  // registry files together and a name that merely has .reg in the middle get no row.
  const Case cases[] = {
      {{"keys.reg"}, 1}, {{"MORE.REG"}, 1}, {{"in.reg"}, 0},
      {{"keys.reg", "MORE.REG"}, 0}, {{"keys.reg.txt"}, 0}, {{"one.txt"}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(offered(c.names), c.offered) << c.names.front() << " of " << c.names.size();
  // Its module turned off, or the viewer not installed: not offered.
  viewer.enable(false);
  EXPECT_EQ(offered({"keys.reg"}), 0);
  viewer.enable(true);
  // Takes the tool away behind the viewer's back by unsetting the variable it set. It is set again
  // two lines down, because the steps after that start the viewer.
  unsetenv("ORVANEL_POWERTOYS_DIR");
  EXPECT_EQ(offered({"keys.reg"}), 0);
  setenv("ORVANEL_POWERTOYS_DIR", tool.host_path("tool").c_str(), 1);

  // Chosen: the viewer starts with the file's own path as its only argument.
  auto choose = [&] {
    select(*w, {"keys.reg"});
    // The menu is built anew each time, and its actions run beside its rows: the index of the
    // label is that of the action. If the row is missing nothing runs, and the checks after it
    // fail.
    BuiltMenu menu = item_menu_rows(*w, 0);
    for (size_t i = 0; i < menu.rows.size(); ++i)
      if (menu.rows[i].label.toStdString() == row) menu.actions[i](*w);
  };
  choose();
  ASSERT_TRUE(wait_for([&] { return viewer.started(); }));
  EXPECT_EQ(viewer.args(), src_.host_path("keys.reg") + "\n");
  EXPECT_NE(w->face->notice_title().toStdString(), "Registry Preview didn't start");

  // A viewer that can't be run: the notice says so, with the system's reason.
  fs::remove(tool.host_path("args.txt"));
  viewer.runnable(false);
  choose();
  EXPECT_EQ(w->face->notice_title().toStdString(), "Registry Preview didn't start");
  EXPECT_EQ(w->face->notice_message().toStdString(), sys::system_message(sys::from_errno(EACCES)));
  EXPECT_FALSE(viewer.started());
}

TEST_F(Drops, AddingToACollection) {
  WindowRef w = open(src_.win(), dst_.win());
  ASSERT_TRUE(w);
  ui::MainState* m = w->globals->main_state();
  // Types the text and confirms it. An answer that is refused leaves the prompt open with its
  // error, so the next one goes into the same prompt without opening it again.
  auto answer = [&](const std::string& text) {
    m->set_prompt_text(QString::fromStdString(text));
    window_prompt_done(*w, true);
  };
  const std::vector<std::string> one{src_.win_path("one.txt")};
  prompt_add_to_collection(*w, one);
  ASSERT_TRUE(m->prompt_open());
  EXPECT_EQ(m->prompt_title().toStdString(), "Add to a collection");
  EXPECT_EQ(m->prompt_label().toStdString(),
            "A name for a new collection. It opens from Quick access › Collections; the files stay where they are.");
  EXPECT_EQ(m->prompt_text().toStdString(), "");
  // Blanks alone count as no name. The next two are refused for other reasons: a name the program
  // keeps for itself, matched in any capitals, and a name with a slash. "Work" is then taken by
  // the same prompt.
  answer("  ");
  EXPECT_EQ(m->prompt_error().toStdString(), "Type a collection's name.");
  answer("DUPLICATES");
  EXPECT_EQ(m->prompt_error().toStdString(), "“DUPLICATES” is Orvanel's own; pick another name");
  answer("a/b");
  EXPECT_TRUE(m->prompt_open());
  answer("Work");
  EXPECT_FALSE(m->prompt_open());
  EXPECT_EQ(w->face->notice_title().toStdString(), "Added to Work");
  EXPECT_EQ(w->face->notice_message().toStdString(), "1 item added. Open it from Quick access › Collections.");
  // Counted by another program, so the item has to be committed to the file and not just held in
  // memory. The second round below must leave this number as it is.
  EXPECT_EQ(sql("SELECT count(*) FROM collection_items"), "1");
  // Again: there already; the prompt offers the last collection and names those there are.
  prompt_add_to_collection(*w, one);
  EXPECT_EQ(m->prompt_text().toStdString(), "Work");
  EXPECT_EQ(m->prompt_label().toStdString(), "A collection's name, or a new one. You have: Work.");
  answer("Work");
  EXPECT_EQ(w->face->notice_message().toStdString(), "It was there already. Open it from Quick access › Collections.");
  EXPECT_EQ(sql("SELECT count(*) FROM collection_items"), "1");
}

TEST_F(Drops, LabelsAreChangedWithTheirUndoRecordAndShowInEveryWindow) {
  // The undo job reads the store the job engine was made with: the labels go there.
  ensure_job_engine();
  // SetUp has loaded the labels of store_, so they are dropped and read again from the engine's
  // store. Otherwise the ids in memory would be those of one store and the assignments would land
  // in another.
  const store::Store engine_store = job_engine()->store;
  use_store(engine_store);
  reset_labels_for_testing();
  load_labels(engine_store);
  // Counts the items under src_ alone, because the engine's store isn't the one made for this test
  // and may hold other paths. An empty id counts any label; a store that can't be read counts as
  // 0.
  auto assigned = [&](const std::string& label_id) {
    size_t n = 0;
    for (const auto& [path, id] : store::store_list_label_assignments(engine_store).value_or(
             std::vector<std::pair<std::string, std::string>>{}))
      if (path.starts_with(src_.win()) && (label_id.empty() || id == label_id)) ++n;
    return n;
  };
  WindowRef w = open(src_.win(), dst_.win());
  WindowRef second = open(src_.win());
  ASSERT_TRUE(w && second);
  const std::vector<std::string> both{src_.win_path("one.txt"), src_.win_path("two.txt")};
  std::optional<std::string> important;
  for (const Label& l : labels_snapshot())
    if (l.name == "Important") important = l.id;
  ASSERT_TRUE(important);

  auto checked = [&] {
    std::vector<std::string> out;
    auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
    for (const ui::MenuRow& r : rows ? rows->rows() : std::vector<ui::MenuRow>{})
      if (r.checked) out.push_back(r.label.toStdString());
    return out;
  };
  // The chooser: six labels, a separator, "No label"; nothing checked yet.
  show_label_chooser(*w, both, 20, 30);
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"Important", "Orange", "Yellow", "Green", "Blue", "Purple",
                                                        "-", "No label"}));
  EXPECT_TRUE(checked().empty());
  emit w->face->popup_choose(0);
  EXPECT_EQ(assigned(*important), 2u);
  // Asks for the newest entry only. It has no job, since labels are changed without one, and keeps
  // under "before" what each of the two items had, which is what the undo puts back.
  const auto undo = store::store_list_undo_entries(engine_store, 1);
  ASSERT_TRUE(undo && undo->size() == 1u);
  EXPECT_EQ((*undo)[0].action, "label");
  EXPECT_FALSE((*undo)[0].job_id);
  EXPECT_EQ((*undo)[0].items["before"].size(), 2u);
  EXPECT_EQ(label_for_path(both[1])->name, "Important");
  // Both windows list the folder again and draw the label.
  auto row_colour = [&](WindowState& window, const std::string& name) {
    // 0 stands for no label and equally for an item that isn't listed or has no row. The wait for
    // a colour other than 0 is thus also a wait for the folder to be listed again.
    TabRef tab = display_active_tab(window, 0);
    for (size_t i = 0; i < tab->entries.size(); ++i)
      if (tab->entries[i].name() == name) {
        const auto row = entry_row(*tab, i);
        return row ? window.displays_model->at(0)->rows_model()->row(int(*row)).label_colour : 0u;
      }
    return 0u;
  };
  EXPECT_TRUE(wait_for([&] { return row_colour(*w, "one.txt") != 0 && row_colour(*second, "two.txt") != 0; }));
  // With both Important the chooser checks it.
  show_label_chooser(*w, both, 20, 30);
  EXPECT_EQ(checked(), std::vector<std::string>{"Important"});

  // Ctrl+Z puts the labels back.
  run_command(*w, cmd::kUndo);
  // The undo runs as a job, so its result is waited for: first in the store, then in memory and in
  // the rows of the second window, which didn't give the command.
  EXPECT_TRUE(wait_for([&] { return assigned("") == 0; }));
  EXPECT_TRUE(wait_for([&] { return !label_for_path(both[0]) && row_colour(*second, "one.txt") == 0; }));

  // A store that takes the change but not its undo record changes nothing.
  use_store(store_);
  reset_labels_for_testing();
  load_labels(store_);
  for (const Label& l : labels_snapshot())
    if (l.name == "Important") important = l.id;
  // The trigger makes SQLite refuse each new undo record with the text "no room". The label itself
  // could be written, so the 0 below shows that both belong together: when the record fails, the
  // assignment doesn't stay. The copy in memory must be without it too.
  sql("CREATE TRIGGER refuse_undo BEFORE INSERT ON undo_entries BEGIN SELECT RAISE(ABORT, 'no room'); END;");
  set_label_for_selection(*w, both, important);
  EXPECT_EQ(w->face->notice_title().toStdString(), "Couldn't change the label");
  EXPECT_NE(w->face->notice_message().toStdString().find("no room"), std::string::npos);
  EXPECT_EQ(sql("SELECT count(*) FROM label_assignments"), "0");
  EXPECT_FALSE(label_for_path(both[0]));
}

TEST_F(Drops, MakeALinkOffersThePlacesThatFit) {
  WindowRef w = open(src_.win(), dst_.win());
  ASSERT_TRUE(w);
  // A folder and a file together rule out junctions and hard links, so one row is left for each
  // place. The other display's folder comes first, under its own name, and then the display the
  // items are in.
  const std::vector<std::string> mixed{src_.win_path("folder"), src_.win_path("one.txt")};
  show_link_chooser(*w, 0, mixed, 10, 10);
  const std::string title = core::path_leaf_name(dst_.win());
  EXPECT_EQ(popup_labels(*w), (std::vector<std::string>{"Symbolic link in " + title, "-", "Symbolic link here"}));
  emit w->face->popup_choose(0);
  ASSERT_TRUE(wait_for([&] { return fs::is_symlink(dst_.host_path("one.txt")) && fs::is_symlink(dst_.host_path("folder")); }));

  // Both displays inside places that hold no links: a notice, no menu.
  w->face->set_popup_menu_open(false);
  display_active_tab(*w, 0)->location = vfs::location_of("coll://");
  display_active_tab(*w, 1)->location = vfs::location_of("coll://Work");
  show_link_chooser(*w, 0, mixed, 10, 10);
  EXPECT_EQ(w->face->notice_title().toStdString(), "No link fits");
  EXPECT_FALSE(w->face->popup_menu_open());
}

TEST_F(Drops, CloudFilesAreKeptOnTheDeviceOrTheirSpaceFreed) {
  ORV_NEED_PROGRAMS("setfattr");
  src_.write("cloud.txt", "c");
  // The inner double quotes make setfattr store the characters as they stand; without them a value
  // that starts with 0x would be read as hex and stored as bytes. A file system that takes no such
  // attributes skips the test.
  const std::string set = "setfattr -n user.orvanel.attrib -v '\"0x100000\"' '" + src_.host_path("cloud.txt") + "'";
  if (std::system(set.c_str()) != 0) GTEST_SKIP() << "no user attributes here";
  WindowRef w = open(src_.win(), dst_.win());
  ASSERT_TRUE(w);
  auto menu = [&] {
    std::vector<std::string> labels;
    for (const ui::MenuRow& r : item_menu_rows(*w, 0).rows) labels.push_back(r.label.toStdString());
    return labels;
  };
  auto has = [](const std::vector<std::string>& labels, const char* row) {
    return std::find(labels.begin(), labels.end(), row) != labels.end();
  };
  // A file of no cloud offers neither row.
  select(*w, {"one.txt"});
  EXPECT_FALSE(has(menu(), "Always keep on this device"));
  // One cloud file in the selection is enough for both rows, although one.txt beside it has no use
  // for them.
  select(*w, {"one.txt", "cloud.txt"});
  const auto labels = menu();
  EXPECT_TRUE(has(labels, "Always keep on this device"));
  EXPECT_TRUE(has(labels, "Free up space"));
  // Kept, then freed; an item that can't take the change is named and the others keep theirs.
  set_cloud_kept(*w, {src_.win_path("cloud.txt")}, true);
  EXPECT_EQ(w->face->notice_title().toStdString(), "Kept on this device");
  EXPECT_EQ(vfs::cloud_state(src_.win_path("cloud.txt")), core::CloudState::AlwaysOnDevice);
  set_cloud_kept(*w, {src_.win_path("cloud.txt")}, false);
  EXPECT_EQ(w->face->notice_title().toStdString(), "Space freed");
  EXPECT_EQ(vfs::cloud_state(src_.win_path("cloud.txt")), core::CloudState::OnDevice);
  // The missing file stands first on purpose of the order: a loop that stopped at the first
  // failure would leave cloud.txt as it was freed above. The notice names the one that failed.
  set_cloud_kept(*w, {src_.win_path("gone.txt"), src_.win_path("cloud.txt")}, true);
  EXPECT_EQ(w->face->notice_title().toStdString(), "Couldn't change gone.txt");
  EXPECT_EQ(vfs::cloud_state(src_.win_path("cloud.txt")), core::CloudState::AlwaysOnDevice);
}

TEST_F(Drops, DeleteFilesByNameIsOfferedForRealFolders) {
  WindowRef w = open(src_.win(), dst_.win());
  ASSERT_TRUE(w);
  auto rows = [&] {
    std::vector<std::string> labels;
    for (const ui::MenuRow& r : item_menu_rows(*w, 0).rows) labels.push_back(r.label.toStdString());
    return labels;
  };
  select(*w, {"one.txt"});
  auto labels = rows();
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "Delete files by name…"), labels.end());
  // One folder in the selection brings the row, and the file selected with it doesn't take it
  // away.
  select(*w, {"folder", "one.txt"});
  labels = rows();
  // Gives the number of labels for a row that is missing, which is larger than any real place.
  // That is why the row is asserted to be there before its place is compared. `labels` is captured
  // by reference, so the places are those of the second menu.
  auto at = [&](const char* row) { return std::find(labels.begin(), labels.end(), row) - labels.begin(); };
  ASSERT_NE(at("Delete files by name…"), std::ptrdiff_t(labels.size()));
  // The rows keep their order: collections, labels, links, then deleting by name, then wiping.
  EXPECT_LT(at("Add to a collection…"), at("Label…"));
  EXPECT_LT(at("Label…"), at("Make a link…"));
  EXPECT_LT(at("Make a link…"), at("Delete files by name…"));
  EXPECT_LT(at("Delete files by name…"), at("Wipe permanently…"));
}

}  // namespace
}  // namespace orv::app
