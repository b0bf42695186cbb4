// Getting around in a real offscreen window: history steps and their menu,
// going up, the listing panel's actions, tabs (switch, close, reopen, lock,
// moves), the path box's completions and typed locations, passwords kept
// out of locations, access letters of popup menus, and the pipe's go and
// new-tab.
#include <QAccessible>
#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <thread>
#include <unistd.h>

#include "app/base/test_hooks.h"
#include "app/pipe_commands.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/window/display_rows.h"
#include "app/tab/format_rules.h"
#include "app/tab/rows.h"
#include "app/tab/selection.h"
#include "app/display/display_format.h"
#include "app/display/navigation.h"
#include "app/navigation/nav_menus.h"
#include "app/navigation/path_box.h"
#include "app/window/popup_menu.h"
#include "app/navigation/tab_drag.h"
#include "app/display/typed_location.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "core/path.h"
#include "sys/paths.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"
#include "records/folder_format.h"
#include "shell/shell_folders.h"
#include "store/formats.h"
#include "store/places.h"
#include "store/store.h"
#include "support/fake_peers.h"
#include "support/temp_dir.h"
#include "ui/display_models.h"
#include "ui/keys.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

// The texts of history entries, nearest last.
std::vector<std::string> texts(const core::LocationStack& entries) {
  std::vector<std::string> out;
  for (size_t i = 0; i < entries.size(); ++i) out.push_back(entries[i].text());
  return out;
}

class Navigation : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
  }
  WindowRef open(const std::string& folder) { return WindowTest::open(folder, std::nullopt, false); }
  static std::string at(WindowState& w, size_t display = 0) { return display_active_tab(w, display)->location.text(); }
  std::string p(const std::string& rel) const { return dir_.win_path(rel); }
  // The store in a file (its path), as the program has it: visits are written on a worker.
  std::string use_store_file() {
    const std::string file = dir_.host_path("store.db");
    auto on_disk = store::open_store(file);
    EXPECT_TRUE(on_disk) << on_disk.error().text();
    if (on_disk) store_ = std::move(*on_disk);
    use_store(store_);
    return file;
  }
  std::vector<std::string> recent() const {
    return store::store_recent_folders(store_, 10).value_or(std::vector<std::string>{});
  }

  store::Store store_;
  test::TempDir dir_;
};

// A folder's visit is written without holding the window: while another
// connection holds the database's write lock (as a busy disk holds a commit),
// the folder opens at once and its visit is kept once the lock ends, in the
// order of the visits.
TEST_F(Navigation, VisitsAreKeptWithoutHoldingTheWindow) {
  const std::string file = use_store_file();
  for (const char* f : {"a", "b", "c", "d"}) dir_.mkdir(f);
  WindowRef w = open(p("a"));
  ASSERT_TRUE(w);
  open_location(*w, 0, p("b"), HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return !recent().empty() && recent().front() == p("b"); }));
  auto other = store::open_store(file);
  ASSERT_TRUE(other);
  {
    store::StoreLock writing(*other);
    ASSERT_TRUE(writing->exec("BEGIN IMMEDIATE; UPDATE folder_visits SET visit_count = visit_count;"));
    for (const char* f : {"c", "d"}) open_location(*w, 0, p(f), HistoryMode::New);
    EXPECT_EQ(at(*w), p("d"));
    EXPECT_TRUE(writing->exec("ROLLBACK;"));
  }
  EXPECT_TRUE(wait_for([&] { return recent().size() >= 3 && recent().front() == p("d"); }));
  const std::vector<std::string> order = recent();
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3), (std::vector<std::string>{p("d"), p("c"), p("b")}));
}

TEST_F(Navigation, ClearingTheRecentListRightAfterAVisitClearsThatVisitToo) {
  const std::string file = use_store_file();
  for (const char* f : {"a", "b", "c"}) dir_.mkdir(f);
  WindowRef w = open(p("a"));
  ASSERT_TRUE(w);
  open_location(*w, 0, p("b"), HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return !recent().empty() && recent().front() == p("b"); }));
  // Another connection writes while the user opens c, so its visit is still
  // on its way when the user clears the list from the recent folders menu.
  auto other = store::open_store(file);
  ASSERT_TRUE(other);
  store::StoreLock writing(*other);
  ASSERT_TRUE(writing->exec("BEGIN IMMEDIATE; UPDATE folder_visits SET visit_count = visit_count;"));
  open_location(*w, 0, p("c"), HistoryMode::New);
  std::thread done([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    (void)writing->exec("ROLLBACK;");
  });
  show_recent_folders_menu(*w, 0, 10, 10);
  done.join();
  auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_TRUE(rows);
  int clear = -1;
  for (size_t i = 0; i < rows->rows().size(); ++i)
    if (rows->rows()[i].label == QStringLiteral("Clear the list")) clear = int(i);
  ASSERT_GE(clear, 0);
  emit w->face->popup_choose(clear);
  EXPECT_EQ(w->face->notice_title().toStdString(), "Recent list cleared");
  wait_for_folder_visits();
  QTest::qWait(200);
  EXPECT_EQ(recent(), std::vector<std::string>{}) << "a visit written after the clearing shows again";
}

TEST_F(Navigation, HistoryStepsBackAndForward) {
  for (const char* f : {"a", "b", "c", "d"}) dir_.mkdir(f);
  WindowRef w = open(p("a"));
  ASSERT_TRUE(w);
  for (const char* f : {"b", "d", "c"}) open_location(*w, 0, p(f), HistoryMode::New);
  TabRef tab = display_active_tab(*w, 0);
  step_history(*w, 0, false, 1);
  EXPECT_EQ(at(*w), p("d"));
  EXPECT_EQ(texts(tab->history.forward), std::vector<std::string>{p("c")});
  step_history(*w, 0, false, 1);
  EXPECT_EQ(at(*w), p("b"));
  EXPECT_EQ(texts(tab->history.forward), (std::vector<std::string>{p("c"), p("d")}));
  // Two steps: the one passed over is the nearest on the other side.
  step_history(*w, 0, true, 2);
  EXPECT_EQ(at(*w), p("c"));
  EXPECT_TRUE(tab->history.forward.empty());
  EXPECT_EQ(texts(tab->history.back), (std::vector<std::string>{p("a"), p("b"), p("d")}));
  // More steps than entries stop at the oldest.
  step_history(*w, 0, false, 99);
  EXPECT_EQ(at(*w), p("a"));
  EXPECT_TRUE(tab->history.back.empty());
  EXPECT_EQ(texts(tab->history.forward), (std::vector<std::string>{p("c"), p("d"), p("b")}));
  step_history(*w, 0, true, 1);
  EXPECT_EQ(at(*w), p("b"));
  // The same folder written otherwise records nothing.
  const size_t back = tab->history.back.size();
  open_location(*w, 0, p("b") + "\\", HistoryMode::New);
  EXPECT_EQ(tab->history.back.size(), back);
}

TEST_F(Navigation, HistoryMenuShowsFifteenNearestFirstAndStepsToTheChosenRow) {
  for (int i = 0; i < 20; ++i) dir_.mkdir("f" + std::to_string(i));
  WindowRef w = open(p("f0"));
  ASSERT_TRUE(w);
  for (int i = 1; i < 20; ++i) open_location(*w, 0, p("f" + std::to_string(i)), HistoryMode::New);
  // An empty forward list shows no menu.
  emit w->face->history_menu(0, true, 10, 10);
  EXPECT_FALSE(w->face->popup_menu_open());
  emit w->face->history_menu(0, false, 10, 10);
  ASSERT_TRUE(w->face->popup_menu_open());
  auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->rows().size(), 15u);
  EXPECT_EQ(rows->rows()[0].label.toStdString(), "f18");
  EXPECT_EQ(rows->rows()[14].label.toStdString(), "f4");
  emit w->face->popup_choose(2);
  EXPECT_FALSE(w->face->popup_menu_open());
  EXPECT_EQ(at(*w), p("f16"));
  EXPECT_EQ(texts(display_active_tab(*w, 0)->history.forward), (std::vector<std::string>{p("f19"), p("f18"), p("f17")}));
  emit w->face->step_history_b(0, true, 1);
  EXPECT_EQ(at(*w), p("f17"));
}

TEST_F(Navigation, UpSelectsTheFolderLeftAndTheMissingFolderPanelGoesUp) {
  dir_.mkdir("a/b");
  WindowRef w = open(p("a/b"));
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));
  emit w->face->go_up(0);
  EXPECT_EQ(at(*w), p("a"));
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_EQ(tab->entries.size(), 1u);
  EXPECT_TRUE(tab->selection.selected[0]);

  // A folder that doesn't exist: the panel's action opens its parent.
  open_location(*w, 0, p("a/gone"), HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));
  EXPECT_EQ(display_active_tab(*w, 0)->status.panel_action_code, PanelAction::GoUp);
  emit w->face->panel_action(0);
  EXPECT_EQ(at(*w), p("a"));
  // Out-of-range displays do nothing.
  emit w->face->go_up(5);
  emit w->face->step_history(-1, false, 1);
  EXPECT_EQ(at(*w), p("a"));
}

// The item of that name among the visual children of `item`.
QQuickItem* item_named(QQuickItem* item, const QString& name) {
  if (!item || item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = item_named(child, name)) return found;
  return nullptr;
}

// The row a line of the Details view shows: the line holds it.
QQuickItem* line_row(QQuickItem* line) {
  auto* row = line->property("row_item").value<QQuickItem*>();
  return row ? row : line;
}

// The rows of the lines the Details view shows (not of those waiting in its
// pool), by row.
std::map<int, QQuickItem*> shown_lines(QQuickItem* view) {
  std::map<int, QQuickItem*> lines;
  auto* content = view->property("contentItem").value<QQuickItem*>();
  for (QQuickItem* line : content ? content->childItems() : QList<QQuickItem*>{})
    if (line->objectName() == QLatin1String("details_line") && line->isVisible())
      lines[line->property("row_index").toInt()] = line_row(line);
  return lines;
}

// The names of the list's items that assistive technology meets on screen, sorted.
std::vector<QString> item_names(QQuickItem* view) {
  std::vector<QString> names;
  std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* a, int depth) {
    for (int i = 0; a && i < a->childCount(); ++i) {
      QAccessibleInterface* c = a->child(i);
      if (c && c->role() == QAccessible::ListItem) {
        if (!c->state().invisible) names.push_back(c->text(QAccessible::Name));
      } else if (c && depth < 3) {
        walk(c, depth + 1);
      }
    }
  };
  walk(QAccessible::queryAccessibleInterface(view), 0);
  std::sort(names.begin(), names.end());
  return names;
}

// A folder's row has its expander, a button for assistive technology named
// for what a press does, which opens the folder in the list and closes it
// again, as wide as its band and a row high; a file's row has none.
TEST_F(Navigation, AFolderRowsExpanderOpensAndClosesItHere) {
  dir_.mkdir("Alpha");
  dir_.write("Alpha/inner.txt", "x");
  dir_.write("b.txt", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));
  QQuickItem* view = item_named(w->view->contentItem(), "details_view");
  ASSERT_TRUE(view);
  ASSERT_TRUE(wait_for([&] { return shown_lines(view).size() == 2; }));
  // The row's buttons for assistive technology, and the expander items it shows.
  auto buttons = [&](int row) {
    std::vector<QAccessibleInterface*> out;
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(shown_lines(view).at(row));
    for (int i = 0; element && i < element->childCount(); ++i)
      if (QAccessibleInterface* c = element->child(i); c && c->role() == QAccessible::Button) out.push_back(c);
    return out;
  };
  std::function<QQuickItem*(QQuickItem*)> expander = [&](QQuickItem* item) -> QQuickItem* {
    for (QQuickItem* c : item->childItems()) {
      if (c->inherits("orv::ui::FolderExpander")) return c;
      if (QQuickItem* found = expander(c)) return found;
    }
    return nullptr;
  };
  EXPECT_TRUE(buttons(1).empty());
  QQuickItem* file_expander = expander(shown_lines(view).at(1));
  EXPECT_TRUE(!file_expander || !file_expander->isVisible());
  QQuickItem* folder_expander = expander(shown_lines(view).at(0));
  ASSERT_TRUE(folder_expander);
  EXPECT_TRUE(folder_expander->isVisible());
  EXPECT_EQ(folder_expander->width(), 16);
  EXPECT_EQ(folder_expander->height(), shown_lines(view).at(0)->height());
  for (const auto& [name, lines] : {std::pair{"Close Alpha here", 3u}, std::pair{"Open Alpha here", 2u}}) {
    SCOPED_TRACE(name);
    const auto before = buttons(0);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0]->text(QAccessible::Name), lines == 3 ? "Open Alpha here" : "Close Alpha here");
    QAccessibleActionInterface* actions = before[0]->actionInterface();
    ASSERT_TRUE(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(wait_for([&] { return shown_lines(view).size() == lines; }));
    ASSERT_TRUE(wait_for([&] {
      const auto now = buttons(0);
      return now.size() == 1 && now[0]->text(QAccessible::Name) == QLatin1String(name);
    }));
    EXPECT_EQ(folder_expander->property("expanded").toBool(), lines == 3);
  }
}

// A selected row shows the mark at its left (3 by 16 px) while it is
// selected, and no other row shows one.
TEST_F(Navigation, ASelectedRowShowsItsMarkWhileSelected) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) dir_.write(name, "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));
  QQuickItem* view = item_named(w->view->contentItem(), "details_view");
  ASSERT_TRUE(view);
  ASSERT_TRUE(wait_for([&] { return shown_lines(view).size() == 3; }));
  std::function<bool(QQuickItem*)> has_mark = [&](QQuickItem* item) {
    for (QQuickItem* c : item->childItems()) {
      if (!c->isVisible()) continue;
      if (c->width() == 3 && c->height() == 16) return true;
      if (has_mark(c)) return true;
    }
    return false;
  };
  auto marked = [&] {
    std::vector<int> rows;
    for (const auto& [row, line] : shown_lines(view))
      if (has_mark(line)) rows.push_back(row);
    return rows;
  };
  EXPECT_TRUE(marked().empty());
  TabRef tab = display_active_tab(*w, 0);
  struct Step {
    const char* what;
    size_t entry;
    size_t marks;
  };
  const Step steps[] = {{"one selected", 1, 1}, {"two selected", 2, 2}, {"one again", 1, 1}, {"none", 2, 0}};
  for (const Step& s : steps) {
    tab_toggle_item(*tab, s.entry);
    refresh_display(*w, 0);
    EXPECT_TRUE(wait_for([&] { return marked().size() == s.marks; })) << s.what << ": " << marked().size();
    // Without groups a row shows the entry of its index.
    for (int row : marked()) EXPECT_TRUE(tab->selection.selected[size_t(row)]) << s.what << " " << row;
  }
}

// A new folder takes the lines the last one's list showed, and shows as a
// folder opened afresh: from its top, nothing selected, no row current, each
// line (and the item assistive technology meets) named after the row it now
// shows; the keys then start from its first row.
TEST_F(Navigation, ANewFolderShowsFromItsTopInTheLinesTheLastOneHad) {
  struct Case {
    const char* what;
    int before, after;  // the folders' items
  } cases[] = {{"to fewer items", 80, 5}, {"to more items", 3, 80}, {"to as many", 80, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    auto fill = [&](const char* folder, int count) {
      dir.mkdir(folder);
      for (int i = 0; i < count; ++i) dir.write(std::string(folder) + "/" + folder + "_" + std::to_string(100 + i) + ".txt");
    };
    fill("a", c.before);
    fill("b", c.after);
    WindowRef w = WindowTest::open(dir.win_path("a"));
    ASSERT_TRUE(w);
    auto press = [&](int key) {
      return w->face->key_pressed(0, ui::key_text(key, {}), false, false, false);
    };
    QQuickItem* view = item_named(w->view->contentItem(), "details_view");
    ASSERT_TRUE(view);
    // The last folder scrolled to its end, its last item selected.
    ASSERT_TRUE(press(Qt::Key_End));
    ASSERT_TRUE(wait_for([&] { return shown_lines(view).contains(c.before - 1); }));
    if (c.before > 40) {
      EXPECT_GT(view->property("contentY").toDouble(), view->property("originY").toDouble());
    }
    std::vector<QPointer<QQuickItem>> before;
    for (const auto& [row, line] : shown_lines(view)) before.emplace_back(line);

    open_location(*w, 0, dir.win_path("b"), HistoryMode::New);
    TabRef tab = display_active_tab(*w, 0);
    ASSERT_TRUE(wait_for([&] {
      return tab->loaded && tab->location.text() == dir.win_path("b") && shown_lines(view).contains(0);
    }));
    QTest::qWait(50);
    EXPECT_DOUBLE_EQ(view->property("contentY").toDouble(), view->property("originY").toDouble());
    EXPECT_EQ(std::count(tab->selection.selected.begin(), tab->selection.selected.end(), true), 0);
    EXPECT_FALSE(tab->selection.focus);
    EXPECT_EQ(w->displays_model->at(0)->current_row(), -1);
    const std::map<int, QQuickItem*> lines = shown_lines(view);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.begin()->first, 0);
    EXPECT_EQ(lines.rbegin()->first, int(lines.size()) - 1) << "the lines show the rows from the first on";
    std::vector<QString> names;
    size_t kept = 0;
    for (const auto& [row, line] : lines) {
      const QString name = QString::fromStdString(tab->entries[size_t(row)].name());
      names.push_back(name);
      EXPECT_FALSE(line->property("selected").toBool()) << row;
      QAccessibleInterface* item = QAccessible::queryAccessibleInterface(line);
      ASSERT_TRUE(item);
      EXPECT_EQ(item->text(QAccessible::Name), name) << row;
      EXPECT_FALSE(item->state().selected) << row;
      kept += size_t(std::count(before.begin(), before.end(), line));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(item_names(view), names);
    EXPECT_EQ(kept, std::min(before.size(), lines.size())) << "lines made anew where the last folder's would do";

    // The keys: Down takes the first row, End the last, brought into view.
    ASSERT_TRUE(press(Qt::Key_Down));
    ASSERT_TRUE(wait_for([&] { return shown_lines(view)[0]->property("selected").toBool(); }));
    EXPECT_EQ(tab->selection.focus, std::optional<size_t>(0));
    EXPECT_EQ(w->displays_model->at(0)->current_row(), 0);
    ASSERT_TRUE(press(Qt::Key_End));
    ASSERT_TRUE(wait_for([&] {
      const auto now = shown_lines(view);
      return now.contains(c.after - 1) && now.at(c.after - 1)->property("selected").toBool();
    }));
    QAccessibleInterface* last = QAccessible::queryAccessibleInterface(shown_lines(view).at(c.after - 1));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text(QAccessible::Name), QString("b_%1.txt").arg(100 + c.after - 1));
    EXPECT_TRUE(last->state().selected);
    EXPECT_EQ(w->displays_model->at(0)->current_row(), c.after - 1);
    w->view->close();
    QCoreApplication::processEvents();
  }
}

// The colour of a line's frame (its first child).
QColor frame_colour(QQuickItem* line) {
  const auto children = line->childItems();
  return children.isEmpty() ? QColor() : children.first()->property("color").value<QColor>();
}

// A line that comes to show another item takes that item's look at once: a
// selected line that shows an unselected item doesn't fade from the selection
// colour, whether another folder's rows took the place of the rows it showed
// or the line was taken from the view's pool while scrolling.
TEST_F(Navigation, ALineShowingAnotherItemTakesItsLookAtOnce) {
  enum class Way { AnotherFolder, Scrolling };
  for (Way way : {Way::AnotherFolder, Way::Scrolling}) {
    SCOPED_TRACE(way == Way::AnotherFolder ? "another folder" : "scrolling");
    test::TempDir dir;
    for (const char* folder : {"a", "b"}) {
      dir.mkdir(folder);
      for (int i = 0; i < 200; ++i) dir.write(std::string(folder) + "/" + folder + "_" + std::to_string(100 + i) + ".txt");
    }
    WindowRef w = WindowTest::open(dir.win_path("a"));
    ASSERT_TRUE(w);
    // With motion on, as the desktop may ask.
    w->globals->theme()->set_reduce_motion(false);
    w->face->set_reduce_motion(false);
    QQuickItem* view = item_named(w->view->contentItem(), "details_view");
    ASSERT_TRUE(view);
    TabRef tab = display_active_tab(*w, 0);
    ASSERT_TRUE(wait_for([&] { return tab->loaded && shown_lines(view).contains(0); }));
    // The rows on screen selected (but the last, which may be cut), the others not.
    const int marked = int(shown_lines(view).size()) - 1;
    ASSERT_GT(marked, 3);
    ASSERT_TRUE(w->face->key_pressed(0, ui::key_text(Qt::Key_Home, {}), false, false, false));
    for (int i = 1; i < marked; ++i)
      ASSERT_TRUE(w->face->key_pressed(0, ui::key_text(Qt::Key_Down, {}), false, true, false));
    ASSERT_TRUE(wait_for([&] {
      const auto lines = shown_lines(view);
      for (int i = 0; i < marked; ++i)
        if (!lines.contains(i) || !lines.at(i)->property("selected").toBool()) return false;
      return true;
    }));
    QTest::qWait(300);  // the selection's own fade has ended
    const QColor selected = frame_colour(shown_lines(view).begin()->second);
    ASSERT_TRUE(selected.isValid());
    ASSERT_GT(selected.alpha(), 0);

    // Each line's colour read as it shows its new item, before any frame.
    std::vector<QString> faded;
    auto look = [&](QQuickItem* line) {
      QQuickItem* row = line_row(line);
      if (line->isVisible() && !row->property("selected").toBool() && frame_colour(row) == selected)
        faded.push_back(line->property("row_index").toString());
    };
    std::vector<QMetaObject::Connection> hooks;
    if (way == Way::AnotherFolder) {
      hooks.push_back(QObject::connect(tab->rows_model.data(), &QAbstractItemModel::dataChanged, view, [&] {
        for (const auto& [row, line] : shown_lines(view)) look(line);
      }));
      open_location(*w, 0, dir.win_path("b"), HistoryMode::New);
      ASSERT_TRUE(wait_for([&] { return tab->loaded && tab->location.text() == dir.win_path("b"); }));
    } else {
      auto* content = view->property("contentItem").value<QQuickItem*>();
      for (QQuickItem* line : content->childItems())
        hooks.push_back(QObject::connect(line, &QQuickItem::visibleChanged, view, [&look, line] { look(line); }));
      // The wheel turned until the lines of the selected rows show others
      // (the selection left as it is).
      const QPointF at = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
      ASSERT_TRUE(wait_for([&] {
        QWheelEvent turn(at, w->view->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                         false);
        QCoreApplication::sendEvent(w->view.get(), &turn);
        return shown_lines(view).begin()->first >= marked;
      }));
    }
    for (const auto& h : hooks) QObject::disconnect(h);
    EXPECT_TRUE(faded.empty()) << "lines still in the selection's colour: " << faded.size();
  }
}

// While a folder's rows are read, the Details view makes the rows of a page
// of lines ahead (none where a page of lines is there already): the lines the
// new rows need take those, each named after the item it shows, and those
// left over go a little after the rows came.
TEST_F(Navigation, TheRowsMadeWhileAFolderIsReadAreTheOnesItsNewLinesShow) {
  test::TempDir dir;
  auto fill = [&](const char* folder, int count) {
    dir.mkdir(folder);
    for (int i = 0; i < count; ++i) dir.write(std::string(folder) + "/" + folder + "_" + std::to_string(100 + i) + ".txt");
  };
  fill("one", 1);
  fill("many", 80);
  fill("two", 2);
  WindowRef w = WindowTest::open(dir.win_path("one"));
  ASSERT_TRUE(w);
  QQuickItem* view = item_named(w->view->contentItem(), "details_view");
  ASSERT_TRUE(view);
  QQuickItem* pane = view;
  QQuickItem* spares = nullptr;
  while (pane && !spares) {
    pane = pane->parentItem();
    for (QQuickItem* child : pane ? pane->childItems() : QList<QQuickItem*>{})
      if (child->objectName() == QLatin1String("spare_rows")) spares = child;
  }
  ASSERT_TRUE(spares);
  // The lines a view from its top shows, the last one cut.
  const int page = int(std::ceil(view->height() / pane->property("density_row").toDouble()));
  ASSERT_GT(page, 5);
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_TRUE(wait_for([&] { return tab->loaded && shown_lines(view).size() == 1; }));
  const auto await_then_open = [&](const char* folder) {
    tab_await_rows(*tab);
    // One line is there: the rows for the rest of a page.
    EXPECT_TRUE(wait_for([&] { return int(spares->childItems().size()) == page - 1; }));
    QTest::qWait(20);
    std::vector<QPointer<QQuickItem>> made;
    for (QQuickItem* row : spares->childItems()) made.emplace_back(row);
    open_location(*w, 0, dir.win_path(folder), HistoryMode::New);
    EXPECT_TRUE(wait_for([&] {
      return tab->loaded && tab->location.text() == dir.win_path(folder) && shown_lines(view).contains(0);
    }));
    return made;
  };

  const std::vector<QPointer<QQuickItem>> made = await_then_open("many");
  const std::map<int, QQuickItem*> lines = shown_lines(view);
  ASSERT_EQ(int(lines.size()), page);
  int taken = 0;
  for (const auto& [row, line] : lines) {
    taken += int(std::count(made.begin(), made.end(), line));
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(line);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(QAccessible::Name), QString::fromStdString(tab->entries[size_t(row)].name())) << row;
  }
  EXPECT_EQ(taken, page - 1) << "each new line takes a row made ahead";
  EXPECT_TRUE(spares->childItems().isEmpty());
  // A page of lines there already: nothing is made.
  tab_await_rows(*tab);
  QTest::qWait(100);
  EXPECT_TRUE(spares->childItems().isEmpty());

  // Another view: the Details lines go, and the rows they took with them.
  set_display_view_mode(*w, 0, core::ViewMode::List);
  EXPECT_TRUE(wait_for([&] {
    return std::all_of(made.begin(), made.end(), [](const auto& row) { return row.isNull(); });
  })) << "a row taken by a line outlives it";
  set_display_view_mode(*w, 0, core::ViewMode::Details);

  // Back to one line, then to a folder of two: the rows not taken go.
  open_location(*w, 0, dir.win_path("one"), HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return tab->loaded && shown_lines(view).size() == 1; }));
  const std::vector<QPointer<QQuickItem>> unused = await_then_open("two");
  EXPECT_EQ(shown_lines(view).size(), 2u);
  EXPECT_TRUE(wait_for([&] { return std::all_of(unused.begin(), unused.end(), [&](const auto& row) {
    return row.isNull() || row->parentItem() != spares;
  }); }));
  EXPECT_TRUE(wait_for([&] { return spares->childItems().isEmpty(); }));
  w->view->close();
  QCoreApplication::processEvents();
}


TEST_F(Navigation, ClosingATabActivatesItsNeighbour) {
  struct Case {
    size_t active, closed, left, expected;
  };
  for (const Case& c : {Case{0, 0, 2, 0}, Case{2, 2, 2, 1}, Case{1, 1, 2, 0}, Case{2, 0, 2, 1}, Case{0, 2, 2, 0},
                        Case{1, 2, 2, 1}})
    EXPECT_EQ(active_after_close(c.active, c.closed, c.left), c.expected)
        << c.active << " " << c.closed << " " << c.left;
}

TEST_F(Navigation, TabsSwitchCloseAndComeBackWithTheirLock) {
  for (const char* f : {"a", "b", "c"}) dir_.mkdir(f);
  WindowRef w = open(p("a"));
  ASSERT_TRUE(w);
  open_tab_at(*w, 0, p("b"), true);
  open_tab_at(*w, 0, p("c"), true);
  Display& disp = w->displays[0];
  ASSERT_EQ(disp.tabs.size(), 3u);
  EXPECT_EQ(disp.active, 2u);
  emit w->face->switch_tab(0, 0);
  EXPECT_EQ(disp.active, 0u);
  emit w->face->switch_tab(0, 7);  // past the end
  EXPECT_EQ(disp.active, 0u);
  // A locked tab stays, and opens another folder in a new tab after itself.
  disp.tabs[0]->locked = true;
  emit w->face->close_tab(0, 0);
  EXPECT_EQ(disp.tabs.size(), 3u);
  open_location(*w, 0, p("c"), HistoryMode::New);
  ASSERT_EQ(disp.tabs.size(), 4u);
  EXPECT_EQ(disp.active, 1u);
  EXPECT_EQ(disp.tabs[0]->location.text(), p("a"));
  EXPECT_EQ(disp.tabs[1]->location.text(), p("c"));
  // Closing the first of two keeps the other; the last one never closes.
  emit w->face->switch_tab(0, 0);
  disp.tabs[0]->locked = false;
  emit w->face->close_tab(0, 0);
  EXPECT_EQ(disp.tabs.size(), 3u);
  EXPECT_EQ(disp.active, 0u);
  ASSERT_EQ(w->closed_tabs.size(), 1u);
  emit w->face->close_tab(0, 0);
  emit w->face->close_tab(0, 0);
  EXPECT_EQ(disp.tabs.size(), 1u);
  emit w->face->close_tab(0, 0);
  EXPECT_EQ(disp.tabs.size(), 1u);
  // Reopening takes the most recent first.
  reopen_closed_tab(*w, w->closed_tabs.size() - 1);
  EXPECT_EQ(disp.tabs.size(), 2u);
  EXPECT_EQ(at(*w), p("b"));
  // "+" opens a tab on the active folder.
  emit w->face->new_tab_requested(0);
  EXPECT_EQ(disp.tabs.size(), 3u);
  EXPECT_EQ(at(*w), p("b"));
  emit w->face->new_tab_requested(3);
  EXPECT_EQ(disp.tabs.size(), 3u);
}

TEST_F(Navigation, AClosedLockedTabComesBackLockedInTheLastDisplay) {
  for (const char* f : {"a", "b"}) dir_.mkdir(f);
  auto opened = open_window(std::nullopt, p("a"), p("b"), std::nullopt);
  ASSERT_TRUE(opened);
  WindowState& w = **opened;
  ASSERT_EQ(w.displays.size(), 2u);
  open_tab_at(w, 1, p("a"), true);
  close_tab(w, 1, 0);
  ASSERT_EQ(w.closed_tabs.size(), 1u);
  w.closed_tabs[0].snapshot.locked = true;
  w.displays.pop_back();  // back to one display
  w.active_display = 0;
  reopen_closed_tab(w, 0);
  EXPECT_TRUE(w.closed_tabs.empty());
  ASSERT_EQ(w.displays[0].tabs.size(), 2u);
  EXPECT_TRUE(display_active_tab(w, 0)->locked);
  EXPECT_EQ(at(w), p("b"));
  reopen_closed_tab(w, 0);  // nothing left
  EXPECT_EQ(w.displays[0].tabs.size(), 2u);
}

TEST_F(Navigation, TheNewestClosedTabsAreKept) {
  for (const char* f : {"a", "b"}) dir_.mkdir(f);
  auto opened = open_window(std::nullopt, p("a"), std::nullopt, std::nullopt);
  ASSERT_TRUE(opened.has_value());
  WindowState& w = **opened;
  for (size_t i = 0; i < kClosedTabsKept + 30; ++i) {
    open_tab_at(w, 0, p(i % 2 ? "b" : "a"), true);
    close_tab(w, 0, w.displays[0].active);
  }
  ASSERT_EQ(w.closed_tabs.size(), kClosedTabsKept);
  // The last one closed was on "b" (an odd turn), the oldest kept on "a".
  EXPECT_EQ(w.closed_tabs.back().snapshot.path, p("b"));
  EXPECT_EQ(w.closed_tabs.front().snapshot.path, p("a"));
}

TEST_F(Navigation, TabsMoveWithinAndBetweenDisplays) {
  for (const char* f : {"a", "b", "c"}) dir_.mkdir(f);
  auto opened = open_window(std::nullopt, p("a"), p("b"), std::nullopt);
  ASSERT_TRUE(opened);
  WindowState& w = **opened;
  open_tab_at(w, 0, p("c"), true);  // display 0: a, c
  move_tab(w, 0, 1, 0, 0);          // c before a
  EXPECT_EQ(w.displays[0].tabs[0]->location.text(), p("c"));
  EXPECT_EQ(w.displays[0].tabs[w.displays[0].active]->location.text(), p("c"));
  move_tab(w, 0, 0, 1, 1);  // c to the end of display 1
  ASSERT_EQ(w.displays[0].tabs.size(), 1u);
  ASSERT_EQ(w.displays[1].tabs.size(), 2u);
  EXPECT_EQ(w.displays[1].tabs[1]->location.text(), p("c"));
  EXPECT_EQ(w.active_display, 1u);
  // A display keeps its last tab.
  move_tab(w, 0, 0, 1, 0);
  EXPECT_EQ(w.displays[0].tabs.size(), 1u);
  // The drop slot: left half before the tab, right half after it.
  EXPECT_EQ(tab_drop_slot(ProbeHit{3, 0, 2, 10, 100}), 2);
  EXPECT_EQ(tab_drop_slot(ProbeHit{3, 0, 2, 60, 100}), 3);
}

TEST_F(Navigation, CompletionsAreFoldersInNaturalOrderAtMostForty) {
  for (const char* f : {"a10", "a2", "A3", "b1", ".a-hidden"}) dir_.mkdir(std::string("top/") + f);
  dir_.write("top/a1.txt", "x");
  for (int i = 0; i < 60; ++i) dir_.mkdir("many/x" + std::to_string(i));
  const std::string top = p("top") + "\\";
  struct Case {
    std::string prefix;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{"a", {"a2", "A3", "a10"}}, Case{"", {"a2", "A3", "a10", "b1"}}, Case{"A1", {"a10"}},
                        Case{"z", {}}}) {
    std::vector<std::string> expected;
    for (const std::string& n : c.names) expected.push_back(top + n);
    EXPECT_EQ(list_completions(top, c.prefix), expected) << c.prefix;
  }
  const auto many = list_completions(p("many") + "\\", "x");
  ASSERT_EQ(many.size(), 40u);
  EXPECT_EQ(many[0], p("many") + "\\x0");
  EXPECT_EQ(many[2], p("many") + "\\x2");
  EXPECT_EQ(many[10], p("many") + "\\x10");
  EXPECT_TRUE(list_completions(p("nothing") + "\\", "").empty());
}

TEST_F(Navigation, CompletionsFollowChangesOfAFolderWhoseNamesAreKept) {
  for (const char* f : {"c1", "c20", "d1"}) dir_.mkdir(std::string("kept/") + f);
  // A folder last changed an hour ago: its names are kept between keystrokes.
  const std::filesystem::path host = dir_.host_path("kept");
  std::filesystem::last_write_time(host, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const std::string kept = p("kept") + "\\";
  auto names = [&](const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& path : list_completions(kept, prefix)) out.push_back(path.substr(kept.size()));
    return out;
  };
  EXPECT_EQ(names("c"), (std::vector<std::string>{"c1", "c20"}));
  EXPECT_EQ(names("c2"), (std::vector<std::string>{"c20"}));
  // Each change of the folder is seen at the next keystroke.
  dir_.mkdir("kept/c3");
  EXPECT_EQ(names("c"), (std::vector<std::string>{"c1", "c3", "c20"}));
  std::filesystem::last_write_time(host, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(names("c"), (std::vector<std::string>{"c1", "c3", "c20"}));
  std::filesystem::rename(host / "c1", host / "e1");
  EXPECT_EQ(names("c"), (std::vector<std::string>{"c3", "c20"}));
  std::filesystem::remove(host / "c20");
  EXPECT_EQ(names(""), (std::vector<std::string>{"c3", "d1", "e1"}));
  // Another folder is its own.
  EXPECT_TRUE(list_completions(p("kept\\c3") + "\\", "").empty());
}

TEST_F(Navigation, PathBoxCompletesAndOpensTheHighlightedFolder) {
  for (const char* f : {"a1", "a2", "b"}) dir_.mkdir(std::string("top/") + f);
  WindowRef w = open(p("top"));
  ASSERT_TRUE(w);
  emit w->face->path_edit_begin(0);
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_TRUE(tab->address_editing);
  EXPECT_EQ(w->displays_model->at(0)->address_text().toStdString(), dir_.host_path("top"));  // as this machine names it
  // Up and Down aren't taken while no completions show.
  EXPECT_FALSE(w->face->completion_key(0, QString(QChar(0xF701))));
  emit w->face->path_text_changed(0, QString::fromStdString(p("top") + "/a"));
  ASSERT_TRUE(wait_for([&] { return w->face->popup_menu_open(); }));
  EXPECT_FALSE(w->face->popup_is_menu());  // the box keeps the keyboard
  auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->rows().size(), 2u);
  EXPECT_EQ(w->face->completion_row(), -1);
  EXPECT_TRUE(w->face->completion_key(0, QString(QChar(0xF701))));
  EXPECT_TRUE(w->face->completion_key(0, QString(QChar(0xF701))));
  EXPECT_TRUE(w->face->completion_key(0, QString(QChar(0xF701))));
  EXPECT_EQ(w->face->completion_row(), 1);  // stays on the last
  EXPECT_FALSE(w->face->completion_key(0, QStringLiteral("a")));
  emit w->face->path_submitted(0, QString::fromStdString(p("top") + "/a"));
  EXPECT_FALSE(w->face->popup_menu_open());
  EXPECT_FALSE(tab->address_editing);
  EXPECT_EQ(at(*w), p("top/a2"));

  // A text without a separator closes the list; Escape ends without moving.
  emit w->face->path_edit_begin(0);
  emit w->face->path_text_changed(0, QString::fromStdString(p("top") + "\\"));
  ASSERT_TRUE(wait_for([&] { return w->face->popup_menu_open(); }, 5000))
      << display_active_tab(*w, 0)->address_editing << " " << at(*w) << " rename " << w->displays_model->at(0)->rename_row()
      << " tree " << w->face->tree_rename_row() << " " << w->face->tree2_rename_row();
  emit w->face->path_text_changed(0, QStringLiteral("%TEMP%"));
  EXPECT_FALSE(w->face->popup_menu_open());
  emit w->face->path_edit_end(0);
  EXPECT_FALSE(display_active_tab(*w, 0)->address_editing);
  EXPECT_EQ(at(*w), p("top/a2"));
}

TEST_F(Navigation, OnlyTheNewestCompletionRequestShows) {
  for (const char* f : {"a1", "b1"}) dir_.mkdir(std::string("top/") + f);
  WindowRef w = open(p("top"));
  ASSERT_TRUE(w);
  emit w->face->path_edit_begin(0);
  // Two requests before either answer arrives: only the second one's shows.
  emit w->face->path_text_changed(0, QString::fromStdString(p("top") + "\\a"));
  emit w->face->path_text_changed(0, QString::fromStdString(p("top") + "\\b"));
  ASSERT_TRUE(wait_for([&] { return w->face->popup_menu_open(); }));
  QTest::qWait(200);
  auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->rows().size(), 1u);
  EXPECT_EQ(rows->rows()[0].label.toStdString(), dir_.host_path("top/b1"));
  // No worker: no menu.
  emit w->face->path_edit_end(0);
  emit w->face->path_edit_begin(0);
  fail_worker_starts_for_testing("no threads");
  emit w->face->path_text_changed(0, QString::fromStdString(p("top") + "\\a"));
  QTest::qWait(100);
  fail_worker_starts_for_testing(std::nullopt);
  EXPECT_FALSE(w->face->popup_menu_open());
}

TEST_F(Navigation, TypedLocationsOpenWhatTheyName) {
  dir_.mkdir("top/sub");
  dir_.write("top/file.txt", "x");
  WindowRef w = open(p("top"));
  ASSERT_TRUE(w);
  std::string forward = p("top/sub");
  std::replace(forward.begin(), forward.end(), '\\', '/');
  std::string lower_drive = forward;
  lower_drive[0] = char(std::tolower(lower_drive[0]));
  struct Case {
    std::string typed;
    bool ok;
    std::string location;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{forward, true, p("top/sub"), {}},
                        Case{"\"" + p("top/sub") + "\"", true, p("top/sub"), {}},
                        Case{"  sub  ", true, p("top/sub"), {}},
                        Case{p("top/file.txt"), true, p("top"), {"file.txt"}},
                        Case{p("top/none"), false, "", {}},
                        Case{"/no-such-alias", false, "", {}},
                        // A server's address opens as typed, without its password; a shell place as it stands.
                        Case{"ftp://me:secret@host/pub", true, "ftp://me@host/pub", {}},
                        Case{"SFTP://[::1]:2222/", true, "SFTP://[::1]:2222/", {}},
                        Case{std::string(core::kComputerPath), true, std::string(core::kComputerPath), {}},
                        // A scheme without a server opens as it stands: its listing tells it isn't there.
                        Case{"ftp://", true, "ftp://", {}}}) {
    const TypedTarget t = resolve_typed_location(*w, 0, c.typed);
    EXPECT_EQ(t.ok, c.ok) << c.typed;
    if (c.ok) {
      EXPECT_EQ(core::path_key(t.location.text()), core::path_key(c.location)) << c.typed;
      EXPECT_EQ(t.names, c.names) << c.typed;
    }
  }
  const TypedTarget lower = resolve_typed_location(*w, 0, lower_drive);
  EXPECT_TRUE(lower.ok) << lower_drive << " " << lower.title;
  const TypedTarget alias = resolve_typed_location(*w, 0, "/no-such-alias");
  EXPECT_EQ(alias.title, "There's no alias “/no-such-alias”");
  EXPECT_TRUE(alias.detail.starts_with("Built in: /home, /desktop, /documents")) << alias.detail;
  const TypedTarget missing = resolve_typed_location(*w, 0, p("top/none"));
  EXPECT_EQ(missing.title, "Can't find “" + p("top/none") + "”");
  // Variables and the user's aliases.
  ::setenv("ORV_NAV_TEST", dir_.host().c_str(), 1);
  const TypedTarget var = resolve_typed_location(*w, 0, "%ORV_NAV_TEST%\\top");
  EXPECT_TRUE(var.ok);
  EXPECT_EQ(core::path_key(var.location.text()), core::path_key(p("top")));
  ASSERT_TRUE(store::store_save_alias(store_, "work", p("top/sub")));
  const TypedTarget user = resolve_typed_location(*w, 0, "/Work");
  EXPECT_TRUE(user.ok);
  EXPECT_EQ(user.location.text(), p("top/sub"));
  // A problem shows as an error notice; a text of quotes and blanks does nothing.
  go_to_typed_path(*w, 0, " \"\" ");
  EXPECT_FALSE(w->face->notice_open());
  go_to_typed_path(*w, 0, "/no-such-alias");
  EXPECT_TRUE(w->face->notice_open());
  EXPECT_EQ(w->face->notice_title().toStdString(), "There's no alias “/no-such-alias”");
}

// A typed path is looked at once and read as a location once on its way in:
// the location comes back with its parts (an archive file and the folder
// inside it), and no step of the way stats what is there again.
TEST_F(Navigation, ATypedPathIsLookedAtOnceAndComesBackAsItsLocation) {
  dir_.mkdir("top/sub");
  ASSERT_EQ(std::system(("cd '" + dir_.host() + "' && mkdir -p in && echo x > in/f && bsdtar -a -cf z.zip in && rm -r in").c_str()), 0);
  WindowRef w = open(p("top"));
  ASSERT_TRUE(w);
  struct Case {
    std::string typed;
    std::string watched;  // the stats of this path and below are counted
    std::string location, archive, inner;
    std::vector<std::string> names;
    int stats;
  };
  for (const Case& c : {
           Case{dir_.host() + "/top/sub", p("top/sub"), p("top/sub"), "", "", {}, 1},
           Case{p("top/sub"), p("top/sub"), p("top/sub"), "", "", {}, 1},
           Case{"sub", p("top/sub"), p("top/sub"), "", "", {}, 1},
           // Into the archive: the path itself, then the archive file once (and twice more where the
           // archive's listing is read, to tell a file inside it from a folder).
           Case{dir_.host() + "/z.zip/in", p("z.zip"), p("z.zip") + "\\in", p("z.zip"), "in", {}, 4},
           Case{p("z.zip") + "\\in\\f", p("z.zip"), p("z.zip") + "\\in", p("z.zip"), "in", {"f"}, 4},
           Case{p("z.zip") + "\\", p("z.zip"), p("z.zip"), p("z.zip"), "", {}, 2},
       }) {
    int stats = 0;
    sys::ScopedFault counted({.op = "stat", .path_prefix = c.watched, .act = [&] { ++stats; }});
    const TypedTarget t = resolve_typed_location(*w, 0, c.typed);
    EXPECT_TRUE(t.ok) << c.typed << ": " << t.title;
    EXPECT_EQ(t.location.text(), c.location) << c.typed;
    EXPECT_EQ(t.location.archive_file(), c.archive) << c.typed;
    EXPECT_EQ(t.location.inner_path(), c.inner) << c.typed;
    EXPECT_EQ(t.names, c.names) << c.typed;
    EXPECT_EQ(stats, c.stats) << c.typed;
  }
}

TEST_F(Navigation, HostFormsAndDotStepsOpenTheSamePlace) {
  dir_.mkdir("top/sub");
  dir_.mkdir("top/a b");
  dir_.write("top/file.txt", "x");
  WindowRef w = open(p("top"));
  ASSERT_TRUE(w);
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";
  ::setenv("HOME", dir_.host().c_str(), 1);
  ASSERT_TRUE(store::store_save_alias(store_, "mine", p("top/sub")));
  const std::string host = dir_.host();
  struct Case {
    std::string typed;
    std::string location;  // empty: a problem with `title`
    std::vector<std::string> names;
    std::string title;
  };
  for (const Case& c : {
           Case{host + "/top/sub", p("top/sub"), {}, ""},
           Case{host + "/top/file.txt", p("top"), {"file.txt"}, ""},
           Case{"\"" + host + "/top/a b/\"", p("top/a b"), {}, ""},
           Case{"~", dir_.win(), {}, ""},
           Case{"~/top/sub", p("top/sub"), {}, ""},
           Case{"file://" + host + "/top/a%20b", p("top/a b"), {}, ""},
           Case{"file://localhost" + host + "/top/file.txt", p("top"), {"file.txt"}, ""},
           Case{host + "/top/sub/../../top/./sub", p("top/sub"), {}, ""},
           Case{p("top/sub/../../top/file.txt"), p("top"), {"file.txt"}, ""},
           Case{"sub\\..\\sub\\.", p("top/sub"), {}, ""},
           Case{"..", dir_.win(), {}, ""},
           Case{"/mine", p("top/sub"), {}, ""},
           Case{"/Mine/", p("top/sub"), {}, ""},
           Case{"/nosuchword", "", {}, "There's no alias “/nosuchword”"},
           Case{"/nosuchword/deeper", "", {}, "Can't find “/nosuchword/deeper”"},
           Case{host + "/top/none", "", {}, "Can't find “" + host + "/top/none”"},
           Case{"file://elsewhere/top", "", {}, "Can't find “file://elsewhere/top”"},
           // A shell place opens as it is typed, never as a folder of the current one.
           Case{std::string(kNetworkPath), std::string(kNetworkPath), {}, ""},
           Case{" " + std::string(shell::kRecycleBinPath) + " ", std::string(shell::kRecycleBinPath), {}, ""},
       }) {
    const TypedTarget t = resolve_typed_location(*w, 0, c.typed);
    EXPECT_EQ(t.ok, c.title.empty()) << c.typed << ": " << t.title;
    EXPECT_EQ(t.location.text(), c.location) << c.typed;
    EXPECT_EQ(t.names, c.names) << c.typed;
    if (!c.title.empty()) {
      EXPECT_EQ(t.title, c.title) << c.typed;
    }
  }
  // A folder at the file system's root opens over an alias word of its name; a word naming nothing there
  // is the alias.
  EXPECT_EQ(resolve_typed_location(*w, 0, "/home").location.text(), "C:\\home");
  EXPECT_EQ(resolve_typed_location(*w, 0, "/home/").location.text(), "C:\\home");
  if (::access("/bin", F_OK) == 0) {
    EXPECT_EQ(resolve_typed_location(*w, 0, "/bin").location.text(), "C:\\bin");
  }
  if (::access("/recycle", F_OK) != 0) {
    EXPECT_EQ(resolve_typed_location(*w, 0, "/recycle").location.text(), std::string(shell::kRecycleBinPath));
  }
  // Opening takes the dots out, so history and visits hold the plain form.
  open_location(*w, 0, p("top/sub/../sub/./.."), HistoryMode::New);
  EXPECT_EQ(at(*w), p("top"));
  go_to_typed_path(*w, 0, "~/top/sub/..");
  EXPECT_EQ(at(*w), p("top"));
  open_location(*w, 0, p("top/sub"), HistoryMode::New);
  go_to_typed_path(*w, 0, host + "/top/sub/../a b");
  EXPECT_EQ(at(*w), p("top/a b"));
  EXPECT_EQ(display_active_tab(*w, 0)->history.back.back().text(), p("top/sub"));
  for (const std::string& back : texts(display_active_tab(*w, 0)->history.back))
    EXPECT_EQ(back.find("\\."), std::string::npos) << back;
  EXPECT_EQ(normalize_location("~/top/./sub/"), p("top/sub"));
  EXPECT_EQ(normalize_location("sftp://me@host/a/../b"), "sftp://me@host/b");
  if (old_home) ::setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(Navigation, CompletionsAskTheFolderOfTheTypedText) {
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home ? old_home : "";
  ::setenv("HOME", dir_.host().c_str(), 1);
  struct Case {
    std::string typed;
    std::optional<CompletionAsk> ask;
  };
  for (const Case& c : {
           Case{"C:\\tmp\\x", CompletionAsk{"C:\\tmp\\", "x"}},
           Case{"C:/tmp/x", CompletionAsk{"C:\\tmp\\", "x"}},
           Case{"/tmp/x", CompletionAsk{"C:\\tmp\\", "x"}},
           Case{"/", CompletionAsk{"C:\\", ""}},
           Case{"/ho", CompletionAsk{"C:\\", "ho"}},
           Case{"~/", CompletionAsk{dir_.win() + "\\", ""}},
           Case{"~/to", CompletionAsk{dir_.win() + "\\", "to"}},
           Case{"file:///tmp/a%20b/c", CompletionAsk{"C:\\tmp\\a b\\", "c"}},
           Case{"file://elsewhere/x/y", std::nullopt},
           Case{"~", std::nullopt},
           Case{"sub", std::nullopt},
       }) {
    const auto ask = completion_ask(c.typed);
    ASSERT_EQ(ask.has_value(), c.ask.has_value()) << c.typed;
    if (!ask) continue;
    EXPECT_EQ(ask->folder, c.ask->folder) << c.typed;
    EXPECT_EQ(ask->prefix, c.ask->prefix) << c.typed;
  }
  if (old_home) ::setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(Navigation, PercentVariables) {
  ::setenv("ORV_A", "x", 1);
  ::setenv("ORV_B", "y", 1);
  ::unsetenv("ORV_UNSET");
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"%ORV_A%%ORV_B%", "xy"}, Case{"50%", "50%"}, Case{"%ORV_UNSET%\\a", "%ORV_UNSET%\\a"},
                        Case{"a%%b", "a%%b"}, Case{"%ORV_A", "%ORV_A"}, Case{"C:\\%ORV_A%\\z", "C:\\x\\z"}})
    EXPECT_EQ(expand_percent_vars(c.in), c.out) << c.in;
}

TEST_F(Navigation, APasswordInALocationIsKeptForTheRunOnly) {
  struct Case {
    const char* typed;
    const char* location;
  };
  for (const Case& c : {Case{"sftp://me:secret@127.0.0.1:1/", "sftp://me@127.0.0.1:1/"},
                        Case{"ftp://me:secret@host:21/pub", "ftp://me@host/pub"},
                        Case{"ftp://host/pub", "ftp://host/pub"}, Case{"C:\\a:b@c", "C:\\a:b@c"}})
    EXPECT_EQ(take_out_password(c.typed), c.location) << c.typed;
  EXPECT_EQ(typed_password("sftp://me@127.0.0.1:1/"), std::optional<std::string>("secret"));
  EXPECT_EQ(typed_password("ftp://host/pub"), std::nullopt);
  // Opened in a window, the password reaches no record of the store.
  dir_.mkdir("a");
  WindowRef w = open(p("a"));
  ASSERT_TRUE(w);
  open_location(*w, 0, "sftp://me:secret@127.0.0.1:1/", HistoryMode::New);
  EXPECT_EQ(at(*w), "sftp://me@127.0.0.1:1/");
  save_session(*w);
  auto recent = store::store_recent_folders(store_, 50);
  ASSERT_TRUE(recent);
  for (const std::string& r : *recent) EXPECT_EQ(r.find("secret"), std::string::npos) << r;
  EXPECT_EQ(w->face->title().toStdString().find("secret"), std::string::npos);
}

// Opening a location signs in to nothing and keeps no password: only the
// texts that enter by the path box or the pipe hand theirs to the sign-in.
TEST_F(Navigation, OpeningALocationKeepsNoPassword) {
  dir_.mkdir("a");
  WindowRef w = open(p("a"));
  ASSERT_TRUE(w);
  open_location(*w, 0, "sftp://you:other@127.0.0.1:2/", HistoryMode::New);
  EXPECT_EQ(at(*w), "sftp://you@127.0.0.1:2/");
  open_tab_at(*w, 0, "ftp://them:third@127.0.0.1:3/x", true);
  EXPECT_EQ(at(*w), "ftp://them@127.0.0.1:3/x");
  EXPECT_EQ(typed_password("sftp://you@127.0.0.1:2/"), std::nullopt);
  EXPECT_EQ(typed_password("ftp://them@127.0.0.1:3/x"), std::nullopt);
}

// A server folder whose reading the user left (a greeting that never ends)
// is abandoned with its connection, long before the server gives up.
TEST_F(Navigation, AServerReadLeftBehindEndsWithItsConnection) {
  dir_.mkdir("a");
  test::FakeFtpServer endless({.greeting_lines = 1, .greeting_drip_ms = 100});
  WindowRef w = open(p("a"));
  ASSERT_TRUE(w);
  open_location(*w, 0, "ftp://127.0.0.1:" + std::to_string(endless.port()) + "/", HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return endless.open_connections() == 1; }));
  open_location(*w, 0, p("a"), HistoryMode::New);
  // The server holds the connection for 10 s unless the client closes it.
  EXPECT_TRUE(wait_for([&] { return endless.open_connections() == 0; }, 8000));
  EXPECT_EQ(endless.connections(), 1);
  EXPECT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));
  EXPECT_EQ(at(*w), p("a"));
}

TEST_F(Navigation, AccessLettersAreUniqueAndStartWordsFirst) {
  struct Case {
    std::vector<std::string> labels;
    std::vector<std::string> letters;
  };
  for (const Case& c : {Case{{"Open", "Open in new tab", "Copy"}, {"O", "i", "C"}},
                        Case{{"abc", "Abd", "ab"}, {"a", "b", "-"}},
                        Case{{"Go up", "--", "2nd level"}, {"G", "-", "2"}}}) {
    std::vector<ui::MenuRow> rows;
    for (const std::string& l : c.labels) {
      ui::MenuRow r;
      r.label = QString::fromStdString(l);
      rows.push_back(r);
    }
    assign_access_letters(rows);
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(rows[i].letter.isEmpty() ? std::string("-") : rows[i].letter.toStdString(), c.letters[i])
          << c.labels[i];
  }
  std::vector<ui::MenuRow> rows(3);
  rows[0].label = "Back";
  rows[1].label = "Bin";
  rows[1].disabled = true;
  rows[2].separator = true;
  assign_access_letters(rows);
  EXPECT_TRUE(rows[1].letter.isEmpty());
  EXPECT_TRUE(rows[2].letter.isEmpty());
  EXPECT_EQ(row_for_letter(rows, "b"), 0);
  EXPECT_EQ(row_for_letter(rows, "i"), -1);
}

TEST_F(Navigation, TypedLetterPicksItsRowInTheHistoryMenu) {
  for (const char* f : {"alpha", "beta", "gamma"}) dir_.mkdir(f);
  WindowRef w = open(p("alpha"));
  ASSERT_TRUE(w);
  open_location(*w, 0, p("beta"), HistoryMode::New);
  open_location(*w, 0, p("gamma"), HistoryMode::New);
  emit w->face->history_menu(0, false, 10, 10);
  ASSERT_TRUE(w->face->popup_menu_open());
  EXPECT_TRUE(w->face->popup_rows_event(QStringLiteral("A")));
  EXPECT_EQ(at(*w), p("alpha"));
  EXPECT_FALSE(w->face->popup_menu_open());
}

TEST_F(Navigation, TheLastSessionKeepsTheTabsOfBothDisplays) {
  for (const char* f : {"a", "b", "c", "d"}) dir_.mkdir(f);
  auto opened = open_window(std::nullopt, p("a"), p("c"), std::nullopt);
  ASSERT_TRUE(opened);
  WindowRef w = *opened;
  open_tab_at(*w, 0, p("b"), true);
  open_tab_at(*w, 1, p("d"), true);
  display_active_tab(*w, 1)->locked = true;
  open_location(*w, 0, "sftp://me:secret@127.0.0.1:1/", HistoryMode::New);
  w->view->close();  // closing saves the session
  auto last = store::store_load_last_session(store_);
  ASSERT_TRUE(last && *last);
  const records::Session& s = **last;
  ASSERT_EQ(s.displays.size(), 2u);
  ASSERT_EQ(s.displays[0].tabs.size(), 2u);
  EXPECT_EQ(s.displays[0].tabs[1].path, "sftp://me@127.0.0.1:1/");
  ASSERT_EQ(s.displays[1].tabs.size(), 2u);
  EXPECT_EQ(s.displays[1].tabs[1].path, p("d"));
  EXPECT_TRUE(s.displays[1].tabs[1].locked);
  EXPECT_EQ(s.displays[1].current, 1u);
  // The next window from that session shows them.
  auto again = open_window(s, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_TRUE(again);
  ASSERT_EQ((*again)->displays.size(), 2u);
  EXPECT_EQ((*again)->displays[0].tabs[0]->location.text(), p("a"));
  EXPECT_EQ((*again)->displays[1].tabs[1]->location.text(), p("d"));
  EXPECT_TRUE((*again)->displays[1].tabs[1]->locked);
}

TEST_F(Navigation, AStoredFormatOpensItsFolderInItsViewAndTheStripNamesIt) {
  dir_.mkdir("pics");
  dir_.mkdir("other");
  core::FolderFormat f = core::default_folder_format();
  f.view = core::ViewMode::Tiles;
  ASSERT_TRUE(store::store_save_own_folder_format(store_, p("pics"), false, f));
  ASSERT_TRUE(store::store_save_folder_format(store_, "path_pattern", "([", std::string("regex"), f));
  reload_format_rules(store_);
  WindowRef w = open(p("other"));
  ASSERT_TRUE(w);
  EXPECT_EQ(display_active_tab(*w, 0)->format.view, core::ViewMode::Details);
  EXPECT_EQ(w->displays_model->at(0)->format_source().toStdString(), "");
  open_location(*w, 0, p("pics"), HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));
  EXPECT_EQ(display_active_tab(*w, 0)->format.view, core::ViewMode::Tiles);
  EXPECT_EQ(w->displays_model->at(0)->view_mode(), int(core::ViewMode::Tiles));
  EXPECT_EQ(w->displays_model->at(0)->format_source().toStdString(), "Format saved for this folder");
  install_format_rules({});
}

TEST_F(Navigation, PipeGoAndNewTab) {
  for (const char* f : {"a", "b"}) dir_.mkdir(f);
  ASSERT_EQ(std::system(("cd '" + dir_.host() + "' && mkdir -p in && echo x > in/f && bsdtar -a -cf z.zip in && rm -r in").c_str()), 0);
  WindowRef w = open(p("a"));
  ASSERT_TRUE(w);
  struct Case {
    std::vector<std::string> words;
    bool ok;
    std::string text;
  };
  for (const Case& c : {Case{{"go"}, false, "go needs a folder"}, Case{{"new-tab"}, false, "new-tab needs a folder"},
                        Case{{"go", p("missing")}, false, "There's no folder " + dir_.host_path("missing")},
                        Case{{"go", "ftp://host/"}, false, "There's no folder ftp://host/"},
                        Case{{"go", "coll://"}, false, "There's no folder coll://"},
                        Case{{"go", std::string(core::kComputerPath)}, true, ""},
                        Case{{"go", p("z.zip")}, true, ""},
                        Case{{"go", p("z.zip") + "\\in"}, true, ""},
                        Case{{"go", p("b")}, true, ""},
                        Case{{"go", "file://" + dir_.host() + "/a"}, true, ""},
                        Case{{"go", dir_.host() + "/a/../b/."}, true, ""},
                        Case{{"go", "file://elsewhere/a"}, false, "There's no folder file://elsewhere/a"}}) {
    const Reply r = handle_pipe_command(c.words);
    EXPECT_EQ(r.ok, c.ok) << c.words.size();
    EXPECT_EQ(r.text, c.text);
  }
  EXPECT_EQ(handle_pipe_command({"path"}).text, dir_.host_path("b"));  // the answer is a host path
  EXPECT_TRUE(handle_pipe_command({"new-tab", p("a")}).ok);
  EXPECT_EQ(w->displays[0].tabs.size(), 2u);
  EXPECT_EQ(handle_pipe_command({"path"}).text, dir_.host_path("a"));
}

// The answers a script reads name paths as this machine does (host paths, the
// names' real characters); the window's texts come back exactly as shown.
TEST_F(Navigation, PipeAnswersInHostPathsAndShownTextsAsShown) {
  const std::string folder = dir_.host_path("say \"hi\"");
  dir_.write("say \"hi\"/a \"quoted\" name.txt", "x");
  dir_.write("say \"hi\"/b.txt", "y");
  auto stored = sys::to_windows(folder);
  ASSERT_TRUE(stored);
  WindowRef w = open(*stored);
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));
  EXPECT_EQ(handle_pipe_command({"path"}), (Reply{true, folder}));
  EXPECT_EQ(handle_pipe_command({"select", "*.txt"}), (Reply{true, "2 items selected"}));
  EXPECT_EQ(handle_pipe_command({"selected"}), (Reply{true, folder + "/a \"quoted\" name.txt\n" + folder + "/b.txt"}));
  // A name as the answer gave it selects that item again, and so does its carried form.
  EXPECT_EQ(handle_pipe_command({"select", "a \"quoted\" name.txt"}), (Reply{true, "1 item selected"}));
  EXPECT_EQ(handle_pipe_command({"select", "a \uF022quoted\uF022 name.txt"}), (Reply{true, "1 item selected"}));
  EXPECT_EQ(handle_pipe_command({"selected"}), (Reply{true, folder + "/a \"quoted\" name.txt"}));
  EXPECT_EQ(handle_pipe_command({"go", *stored + "\\gone"}),
            (Reply{false, "There's no folder " + folder + "/gone"}));

  // A text shown in the Windows form stays so in the answer: it is the window's fault to be seen.
  QQuickItem* shown = nullptr;
  std::vector<QQuickItem*> todo{w->view->contentItem()};
  while (!todo.empty() && !shown) {
    QQuickItem* item = todo.back();
    todo.pop_back();
    if (item->inherits("QQuickText") && item->isVisible() && !item->property("text").toString().isEmpty()) shown = item;
    for (QQuickItem* child : item->childItems()) todo.push_back(child);
  }
  ASSERT_TRUE(shown);
  const std::string odd = "C:\\tmp\\x \uF022";
  shown->setProperty("text", QString::fromStdString(odd));
  const Reply texts = handle_pipe_command({"texts"});
  EXPECT_TRUE(texts.ok);
  EXPECT_NE((texts.text + "\n").find("\t" + odd + "\n"), std::string::npos) << texts.text;
}

}  // namespace
}  // namespace orv::app

namespace orv::app {
namespace {

class FormatRules : public testing::Test {
 protected:
  void SetUp() override { store_ = *store::open_store_in_memory(); }
  void TearDown() override { install_format_rules({}); }
  void save(std::string_view scope, std::string_view pattern, std::optional<std::string> kind, core::ViewMode view) {
    core::FolderFormat f = core::default_folder_format();
    f.view = view;
    ASSERT_TRUE(store::store_save_folder_format(store_, scope, pattern, kind, f));
  }
  void save_own(const std::optional<std::string>& folder, bool subfolders, core::ViewMode view) {
    core::FolderFormat f = core::default_folder_format();
    f.view = view;
    ASSERT_TRUE(store::store_save_own_folder_format(store_, folder, subfolders, f));
  }
  store::Store store_;
};

TEST_F(FormatRules, RulesApplyInTheirFixedOrder) {
  using core::ViewMode;
  save_own("C:\\a", true, ViewMode::List);
  save_own("C:\\a\\b", true, ViewMode::Tiles);
  save_own("C:\\own", false, ViewMode::SmallIcons);
  save_own("C:\\own\\parent", true, ViewMode::Thumbnails);
  save("path_pattern", "*\\Photos", "wildcard", ViewMode::Thumbnails);
  save("path_pattern", "Scans$", "regex", ViewMode::LargeIcons);
  save("path_pattern", "/srv/*/Music", "wildcard", ViewMode::Details);  // as the window shows paths
  save("path_pattern", "([", "regex", ViewMode::Tiles);  // doesn't build: left out
  save("folder_type", "network", std::nullopt, ViewMode::List);
  save_own(std::nullopt, false, ViewMode::SmallIcons);
  reload_format_rules(store_);
  ASSERT_EQ(format_rule_problems().size(), 1u);
  EXPECT_NE(format_rule_problems()[0].find("(["), std::string::npos);
  struct Case {
    std::string path;
    FormatSource source;
    ViewMode view;
    std::string words;
  };
  for (const Case& c : {
           Case{"C:\\a\\b\\c", FormatSource::Ancestor, ViewMode::Tiles, "Format from b"},
           Case{"C:\\a\\x", FormatSource::Ancestor, ViewMode::List, "Format from a"},
           Case{"c:\\A", FormatSource::OwnSaved, ViewMode::List, "Format saved for this folder"},
           Case{"C:\\own", FormatSource::OwnSaved, ViewMode::SmallIcons, "Format saved for this folder"},
           Case{"D:\\Pictures\\Photos\\", FormatSource::Pattern, ViewMode::Thumbnails, "Format for folders like *\\Photos"},
           Case{"d:\\pictures\\photos", FormatSource::Pattern, ViewMode::Thumbnails, "Format for folders like *\\Photos"},
           Case{"D:\\Photos\\2024", FormatSource::Default, ViewMode::SmallIcons, "Default format"},
           Case{"D:\\Scans", FormatSource::Pattern, ViewMode::LargeIcons, "Format for folders like Scans$"},
           Case{"C:\\srv\\band\\Music\\", FormatSource::Pattern, ViewMode::Details, "Format for folders like /srv/*/Music"},
           Case{"C:\\srv\\Music", FormatSource::Default, ViewMode::SmallIcons, "Default format"},
           Case{"\\\\server\\share", FormatSource::Automatic, ViewMode::List, "Format for every network folder"},
       }) {
    const ChosenFormat chosen = choose_format(vfs::location_of(c.path));
    EXPECT_EQ(chosen.source, c.source) << c.path;
    EXPECT_EQ(chosen.format.view, c.view) << c.path;
    EXPECT_EQ(format_source_words(chosen.source, chosen.origin, chosen.kind, false), c.words) << c.path;
  }
  EXPECT_EQ(format_source_words(FormatSource::BuiltIn, "", std::nullopt, true), "Format changed");
  EXPECT_EQ(format_source_words(FormatSource::OwnSaved, "", std::nullopt, true), "Format saved for this folder (changed)");
  install_format_rules({});
  EXPECT_EQ(choose_format(vfs::location_of("C:\\own")).source, FormatSource::BuiltIn);
}

// Which rule wins, each case with its own rules: the longest folder above
// that covers its subfolders, a folder's own rule only for itself, patterns
// (wildcards, and regular expressions searched anywhere, both ignoring case)
// before a remembered format, which applies to its own folder only, then the
// kind of folder, then the user's default.
TEST_F(FormatRules, WhichRuleWins) {
  using core::ViewMode;
  struct Rule {
    const char* scope;  // "own" (a folder's own, "" the default), "own+" (with subfolders), or a stored scope
    std::string pattern;
    std::optional<std::string> kind;
    ViewMode view;
  };
  struct Case {
    std::vector<Rule> rules;
    std::string path;
    FormatSource source;
    ViewMode view;
    std::string origin;
  };
  const std::vector<Rule> nested = {{"own+", "C:\\A", {}, ViewMode::List}, {"own+", "C:\\A\\B", {}, ViewMode::Tiles}};
  std::vector<Rule> nested_own = nested;
  nested_own.push_back({"own", "C:\\A\\B\\C", {}, ViewMode::Thumbnails});
  const std::vector<Rule> kinds = {{"own", "", {}, ViewMode::List}, {"folder_type", "network", {}, ViewMode::Tiles},
                                   {"folder_type", "archive", {}, ViewMode::Thumbnails}};
  const Case cases[] = {
      {nested, "c:\\a\\b\\c\\", FormatSource::Ancestor, ViewMode::Tiles, "C:\\A\\B"},
      {nested_own, "c:\\a\\b\\c\\", FormatSource::OwnSaved, ViewMode::Thumbnails, ""},
      {{{"own", "C:\\A", {}, ViewMode::List}}, "C:\\A\\B", FormatSource::BuiltIn, ViewMode::Details, ""},
      {{{"path_pattern", "C:\\Photos\\*", "wildcard", ViewMode::Tiles}}, "C:\\Photos\\2024\\", FormatSource::Pattern,
       ViewMode::Tiles, "C:\\Photos\\*"},
      {{{"path_pattern", "C:\\Photos\\*", "wildcard", ViewMode::Tiles}}, "C:\\Photos\\2024\\Jan", FormatSource::Pattern,
       ViewMode::Tiles, "C:\\Photos\\*"},
      {{{"path_pattern", "C:\\Photos\\*", "wildcard", ViewMode::Tiles}}, "C:\\Photos", FormatSource::BuiltIn,
       ViewMode::Details, ""},
      {{{"path_pattern", "c:\\photos\\*", "wildcard", ViewMode::Tiles}}, "C:\\PHOTOS\\x", FormatSource::Pattern,
       ViewMode::Tiles, "c:\\photos\\*"},
      {{{"path_pattern", "photos", "regex", ViewMode::Tiles}}, "D:\\My PHOTOS\\x", FormatSource::Pattern, ViewMode::Tiles,
       "photos"},
      {{{"path_pattern", "^photos", "regex", ViewMode::Tiles}}, "D:\\My PHOTOS\\x", FormatSource::BuiltIn,
       ViewMode::Details, ""},
      {{{"automatic", "C:\\P\\x", {}, ViewMode::List}, {"path_pattern", "C:\\P\\*", "wildcard", ViewMode::Tiles}},
       "C:\\P\\X", FormatSource::Pattern, ViewMode::Tiles, "C:\\P\\*"},
      {{{"automatic", "C:\\P", {}, ViewMode::List}}, "C:\\P\\x", FormatSource::BuiltIn, ViewMode::Details, ""},
      {{{"automatic", "c:\\p\\", {}, ViewMode::List}}, "C:\\P", FormatSource::Remembered, ViewMode::List, ""},
      {kinds, "\\\\server\\share\\in", FormatSource::Automatic, ViewMode::Tiles, ""},
      {kinds, "C:\\plain", FormatSource::Default, ViewMode::List, ""},
      {kinds, "coll://x", FormatSource::Default, ViewMode::List, ""},
      {{}, "C:\\", FormatSource::BuiltIn, ViewMode::Details, ""},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const Rule& r : c.rules) {
      if (std::string_view(r.scope).starts_with("own"))
        save_own(r.pattern.empty() ? std::nullopt : std::optional(r.pattern), std::string_view(r.scope) == "own+",
                 r.view);
      else
        save(r.scope, r.pattern, r.kind, r.view);
    }
    reload_format_rules(store_);
    const ChosenFormat chosen = choose_format(vfs::location_of(c.path));
    EXPECT_EQ(chosen.source, c.source) << c.path;
    EXPECT_EQ(chosen.format.view, c.view) << c.path;
    EXPECT_EQ(chosen.origin, c.origin) << c.path;
  }
}

TEST_F(FormatRules, RowsThatDontFitTheirScopeAreLeftOut) {
  struct Case {
    store::FolderFormatRow row;
    bool ok;
  };
  std::string sections;
  records::serialize_folder_format(sections, core::default_folder_format());
  for (const Case& c : {Case{{"user_default", "C:\\x", std::nullopt, false, sections}, false},
                        Case{{"path", std::nullopt, std::nullopt, false, sections}, false},
                        Case{{"folder_type", "floppy", std::nullopt, false, sections}, false},
                        Case{{"path", "C:\\x", std::nullopt, false, "{not json"}, false},
                        Case{{"path_pattern", "a(b", "regex", false, sections}, false},
                        Case{{"path_pattern", "a(b", "wildcard", false, sections}, true},
                        Case{{"user_default", std::nullopt, std::nullopt, false, sections}, true}})
    EXPECT_EQ(compile_format_rule(c.row).has_value(), c.ok) << c.row.scope << " " << c.row.pattern.value_or("-");
}

}  // namespace
}  // namespace orv::app
