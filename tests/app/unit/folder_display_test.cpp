// A folder in a real window on the offscreen platform: the listing worker,
// the rows the display shows, its status texts and its listing panels.
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "store/collections.h"
#include "store/test_hooks.h"
#include "app/base/command_ids.h"
#include "app/base/labels.h"
#include "app/base/notices.h"
#include "app/base/test_hooks.h"
#include "app/display/pictures.h"
#include "app/startup.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/display_rows.h"
#include "app/window/display_rows.h"
#include "app/display/folder_read.h"
#include "app/display/navigation.h"
#include "app/display/row_actions.h"
#include "app/tab/tab_view.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "core/format.h"
#include "core/path.h"
#include "store/labels.h"
#include "store/maintenance.h"
#include "store/store.h"
#include "sys/faults.h"
#include "support/temp_dir.h"
#include "sys/test_hooks.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

class FolderDisplay : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
    load_labels(store_);
    store::load_collections(store_);
  }
  void TearDown() override {
    WindowTest::TearDown();
    reset_labels_for_testing();
    store::reset_collections_for_testing();
  }

  WindowRef open(const std::string& folder) { return WindowTest::open(folder, std::nullopt, false); }
  static bool listed(WindowState& w, size_t display = 0) {
    return QTest::qWaitFor([&] { return display_active_tab(w, display)->loaded; }, 20000);
  }
  static ui::DisplayRow* row(WindowState& w, size_t display = 0) { return w.displays_model->at(int(display)); }
  static std::vector<std::string> names(WindowState& w, size_t display = 0) {
    std::vector<std::string> out;
    ui::ListRowModel* rows = row(w, display)->rows_model();
    for (int i = 0; i < rows->rowCount(); ++i) out.push_back(rows->row(i).name.toStdString());
    return out;
  }

  store::Store store_;
  test::TempDir dir_;
};

TEST_F(FolderDisplay, FoldersFirstInNaturalOrder) {
  for (const char* f : {"file10.txt", "file9.txt", "File2.txt", "b.txt"}) dir_.write(f, "x");
  for (const char* d : {"A10", "a9", "B"}) dir_.mkdir(d);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w && listed(*w));
  EXPECT_EQ(names(*w), (std::vector<std::string>{"a9", "A10", "B", "b.txt", "File2.txt", "file9.txt", "file10.txt"}));
  ui::DisplayRow* d = row(*w);
  EXPECT_EQ(d->listing_state(), 0);
  EXPECT_EQ(d->status_text(), QStringLiteral("7 items"));
  // The free space agrees with the file system's own figures (in 1024-based units, as df -h).
  struct statvfs fs {};
  ASSERT_EQ(statvfs(dir_.host().c_str(), &fs), 0);
  const QStringList parts = d->free_text().split(QStringLiteral(" free of "));
  ASSERT_EQ(parts.size(), 2) << d->free_text().toStdString();
  auto near = [](const QString& text, double bytes) {
    const double shown = text.section(u' ', 0, 0).toDouble();
    const QString unit = text.section(u' ', 1, 1);
    const double scale = unit == u"GB" ? 1024.0 * 1024 * 1024 : unit == u"TB" ? 1024.0 * 1024 * 1024 * 1024
                       : unit == u"MB" ? 1024.0 * 1024 : 1024.0;
    return std::abs(shown - bytes / scale) <= std::max(0.06 * shown, 1.0);
  };
  EXPECT_TRUE(near(parts[0], double(fs.f_bavail) * double(fs.f_frsize))) << d->free_text().toStdString();
  EXPECT_TRUE(near(parts[1], double(fs.f_blocks) * double(fs.f_frsize))) << d->free_text().toStdString();
  EXPECT_GT(d->used_fraction(), 0.0);
  EXPECT_EQ(d->columns_model()->rows().size(), 4u);
  EXPECT_TRUE(d->rows_model()->row(0).is_folder);
  EXPECT_EQ(w->face->title(), QString::fromStdString(dir_.win().substr(dir_.win().rfind('\\') + 1)) +
                                  QStringLiteral(" – Orvanel"));
}

TEST_F(FolderDisplay, PanelsOfHiddenEmptyAndMissingFolders) {
  dir_.mkdir("hidden");
  for (int i = 0; i < 41; ++i) dir_.write("hidden/.h" + std::to_string(i), "");
  dir_.mkdir("empty");
  struct Case {
    std::string folder;
    int state;
    const char* title;
    const char* hint;
    const char* action;
  };
  const Case cases[] = {
      {"hidden", 2, "Nothing to show here", "41 hidden items aren't shown.", ""},
      {"empty", 2, "This folder is empty", "Drop files here, or paste with Ctrl+V.", ""},
      {"gone", 3, "This folder doesn't exist", "It may have been moved, renamed or deleted.", "Go up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    WindowRef w = open(dir_.win_path(c.folder));
    ASSERT_TRUE(w && listed(*w));
    ui::DisplayRow* d = row(*w);
    EXPECT_EQ(d->listing_state(), c.state);
    EXPECT_EQ(d->panel_title(), QString::fromUtf8(c.title));
    EXPECT_EQ(d->panel_hint(), QString::fromUtf8(c.hint));
    EXPECT_EQ(d->panel_action(), QString::fromUtf8(c.action));
    EXPECT_EQ(d->panel_is_failure(), c.state == 3);
    EXPECT_EQ(d->rows_model()->rowCount(), 0);
  }
  // 40 names and the rest counted.
  WindowRef w = all_windows().front();
  ui::DisplayRow* d = row(*w);
  EXPECT_EQ(d->hidden_count(), 41);
  const QStringList tip = d->hidden_tip().split(u'\n');
  ASSERT_EQ(tip.size(), 41);
  EXPECT_EQ(tip.back(), QStringLiteral("and 1 more"));
  // "Go up" opens the parent folder.
  WindowRef gone = all_windows().back();
  gone->face->panel_action(0);
  ASSERT_TRUE(listed(*gone));
  EXPECT_EQ(display_active_tab(*gone, 0)->location.text(), dir_.win());
  EXPECT_EQ(row(*gone)->listing_state(), 0);
}

TEST_F(FolderDisplay, FolderSizesArriveInTheRows) {
  dir_.write("sub/a.bin", std::string(1000, 'a'));
  dir_.write("sub/inner/b.bin", std::string(2500, 'b'));
  dir_.mkdir("none");
  dir_.write("top.txt", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w && listed(*w));
  // Folders are measured after the listing, one by one, into their rows.
  auto size_of = [&](const std::string& name) {
    ui::ListRowModel* rows = row(*w)->rows_model();
    for (int i = 0; i < rows->rowCount(); ++i)
      if (rows->row(i).name.toStdString() == name) return rows->row(i).size.toStdString();
    return std::string();
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return !size_of("sub").empty() && !size_of("none").empty(); }, 20000));
  EXPECT_EQ(size_of("sub"), core::format_size_kb(3500));
  EXPECT_EQ(size_of("none"), core::format_size_kb(0));
  TabRef tab = display_active_tab(*w, 0);
  EXPECT_EQ(tab->folder_sizes.at(dir_.win_path("sub")), 3500u);
  // A read in place keeps what was measured and measures only what is new.
  dir_.write("later/c.bin", std::string(10, 'c'));
  start_folder_read(*w, tab, {}, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !size_of("later").empty(); }, 20000));
  EXPECT_EQ(size_of("sub"), core::format_size_kb(3500));
  EXPECT_EQ(size_of("later"), core::format_size_kb(10));
}

TEST_F(FolderDisplay, GroupHeadingsCollapseAndFoldersOpenInPlace) {
  for (const char* f : {"a.txt", "b.txt", "c.png"}) dir_.write(f, "x");
  dir_.write("sub/inner.txt", "x");
  dir_.write("sub/deeper/d.txt", "x");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w && listed(*w));
  TabRef tab = display_active_tab(*w, 0);

  // A folder's expander opens it in place, and again closes it with what
  // was opened below it.
  ASSERT_EQ(names(*w).front(), "sub");
  w->face->set_folder_expanded(0, 0, 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return names(*w).size() == 6; }, 20000));
  EXPECT_EQ(names(*w), (std::vector<std::string>{"sub", "deeper", "inner.txt", "a.txt", "b.txt", "c.png"}));
  EXPECT_TRUE(row(*w)->rows_model()->row(0).expanded);
  EXPECT_EQ(row(*w)->rows_model()->row(1).depth, 1);
  w->face->set_folder_expanded(0, 1, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return names(*w).size() == 7; }, 20000));
  w->face->set_folder_expanded(0, 0, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return names(*w).size() == 4; }, 20000));
  EXPECT_TRUE(tab->expanded.empty());

  // A namesake in another case is another folder: opening "Sub" leaves "sub" shut.
  dir_.write("Sub/upper.txt", "x");
  start_folder_read(*w, tab, {}, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return names(*w).size() == 5; }, 20000));
  const std::vector<std::string> before_open = names(*w);
  const size_t upper = size_t(std::find(before_open.begin(), before_open.end(), "Sub") - before_open.begin());
  ASSERT_LT(upper, before_open.size());
  w->face->set_folder_expanded(0, int(upper), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return names(*w).size() == 6; }, 20000));
  const std::vector<std::string> shown = names(*w);
  const auto at = std::find(shown.begin(), shown.end(), "Sub");
  ASSERT_NE(at, shown.end());
  ASSERT_NE(at + 1, shown.end());
  EXPECT_EQ(*(at + 1), "upper.txt");
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "inner.txt"), 0);
  w->face->set_folder_expanded(0, int(at - shown.begin()), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return names(*w).size() == 5; }, 20000));
  std::filesystem::remove_all(dir_.host_path("Sub"));
  start_folder_read(*w, tab, {}, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return names(*w).size() == 4; }, 20000));

  // Grouped by type: a click on a heading collapses its group; its items
  // still count in the status.
  tab->format.group_by = core::GroupBy::Type;
  apply_tab_view(*tab, true);
  refresh_display(*w, 0);
  ASSERT_EQ(tab->groups.size(), 3u);
  const int before = row(*w)->rows_model()->rowCount();
  EXPECT_EQ(before, 3 + 4);
  size_t last_heading = 0;
  for (int i = 0; i < before; ++i)
    if (row(*w)->rows_model()->row(i).is_heading) last_heading = size_t(i);
  ASSERT_GT(last_heading, 0u);
  const std::string label = tab->groups[2].label;
  const size_t items_in_last = tab->groups[2].count;
  w->face->toggle_group_collapsed(0, int(last_heading));
  EXPECT_EQ(row(*w)->rows_model()->rowCount(), before - int(items_in_last));
  EXPECT_TRUE(row(*w)->rows_model()->row(int(last_heading)).collapsed);
  EXPECT_EQ(row(*w)->status_text(), QStringLiteral("4 items"));
  // A row that is no heading changes nothing; the heading again expands.
  w->face->toggle_group_collapsed(0, 1);
  EXPECT_TRUE(tab->collapsed_groups.contains(label));
  w->face->toggle_group_collapsed(0, int(last_heading));
  EXPECT_EQ(row(*w)->rows_model()->rowCount(), before);
  EXPECT_FALSE(tab->collapsed_groups.contains(label));
}

// F5 asks again for the overlay pictures of the folder's items (another
// program may have changed what they show), never for those of a folder
// whose name only begins the same.
TEST_F(FolderDisplay, RefreshAsksAgainForTheOverlaysOfItsItems) {
  dir_.write("work/a.txt");
  dir_.write("work-other/b.txt");
  WindowRef w = open(dir_.win_path("work"));
  ASSERT_TRUE(w);
  ASSERT_TRUE(listed(*w));
  hold_picture_workers_for_testing(true);
  const std::string inside = "16|false|" + core::path_key(dir_.win_path("work\\a.txt")) + "|ov";
  const std::string beside = "16|false|" + core::path_key(dir_.win_path("work-other\\b.txt")) + "|ov";
  QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
  cache_image(inside, picture);
  cache_image(beside, picture);
  run_command(*w, cmd::kRefresh);
  EXPECT_FALSE(lookup_image_cache(inside));
  EXPECT_TRUE(lookup_image_cache(beside));
  hold_picture_workers_for_testing(false);
  ASSERT_TRUE(listed(*w));
}

TEST_F(FolderDisplay, AccessDeniedOffersTryAgainWhichReadsAgain) {
  dir_.write("locked/inside.txt", "x");
  WindowRef w;
  {
    sys::ScopedFault denied({.op = "list", .path_prefix = dir_.win_path("locked")});
    w = open(dir_.win_path("locked"));
    ASSERT_TRUE(w && listed(*w));
    ui::DisplayRow* d = row(*w);
    EXPECT_EQ(d->listing_state(), 3);
    EXPECT_EQ(d->panel_title(), QStringLiteral("You don't have access to this folder"));
    EXPECT_EQ(d->panel_action(), QStringLiteral("Try again"));
    EXPECT_TRUE(d->free_text().isEmpty());
  }
  w->face->panel_action(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return row(*w)->listing_state() == 0; }, 20000));
  EXPECT_EQ(names(*w), (std::vector<std::string>{"inside.txt"}));
}

TEST_F(FolderDisplay, StartNoticesCountTheJobsThatDidNotFinish) {
  struct Case {
    int64_t jobs;
    const char* title;
  };
  for (const Case& c : {Case{1, "1 job didn't finish"}, Case{3, "3 jobs didn't finish"}}) {
    add_start_notice(StartNotice{NoticeKind::Warning, interrupted_jobs_title(c.jobs), "detail"});
    WindowRef w = open(dir_.win());
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->face->notice_open());
    EXPECT_EQ(w->face->notice_title().toStdString(), c.title);
    EXPECT_EQ(w->face->notice_kind(), int(NoticeKind::Warning));
    // Warnings stay until dismissed; the close button hides it.
    w->face->dismiss_notice();
    EXPECT_FALSE(w->face->notice_open());
  }
}

TEST_F(FolderDisplay, StartNoticesFollowOneAnotherAndNoneIsLost) {
  add_start_notice(StartNotice{NoticeKind::Warning, interrupted_jobs_title(2), "detail"});
  add_start_notice(StartNotice{NoticeKind::Error, "Couldn't restore your backup", "why"});
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  EXPECT_EQ(w->face->notice_title().toStdString(), "2 jobs didn't finish");
  // Closing one shows the next, in the order the start-up left them.
  w->face->dismiss_notice();
  EXPECT_TRUE(w->face->notice_open());
  EXPECT_EQ(w->face->notice_title().toStdString(), "Couldn't restore your backup");
  EXPECT_EQ(w->face->notice_kind(), int(NoticeKind::Error));
  w->face->dismiss_notice();
  EXPECT_FALSE(w->face->notice_open());
}

// The jobs the last run left unfinished are named with their destinations,
// and the notice says when Undo takes back what they finished.
TEST_F(FolderDisplay, StartNoticeNamesEachJobThatDidNotFinishWithItsDestination) {
  // Stored in the Windows form, shown as this machine names it.
  const std::string dest = dir_.win_path("to"), shown = dir_.host_path("to");
  struct Case {
    std::vector<store::InterruptedJob> jobs;
    const char* title;
    std::string message;
  };
  const std::string closed = "Orvanel closed while they were running. Check the destination folders.";
  const std::string closed_one = "Orvanel closed while it was running. Check the destination folder.";
  const Case cases[] = {
      {{{"j1", "copy", dest, true}, {"j2", "delete", std::nullopt, false}},
       "2 jobs didn't finish",
       "Copy to " + shown + "\nDelete permanently\n" + closed + " Undo takes back what they finished."},
      // One job is spoken of as one.
      {{{"j3", "extract", dest, false}}, "1 job didn't finish", "Extract to " + shown + "\n" + closed_one},
      {{{"j7", "copy", dest, true, 3}}, "1 job didn't finish",
       "Copy to " + shown + " (3 items finished)\n" + closed_one + " Undo takes back what it finished."},
      // What the start found of the items they named ahead, and the partial files it removed.
      {{{"j4", "copy", dest, true, 12, 1}, {"j5", "move", dest, false, 0, 0}, {"j6", "copy", dest, false, std::nullopt, 2}},
       "3 jobs didn't finish",
       "Copy to " + shown + " (12 items finished, 1 unfinished file removed)\nMove to " + shown +
           " (nothing finished)\nCopy to " + shown + " (2 unfinished files removed)\n" + closed +
           " Undo takes back what they finished."},
      // A job whose folder was moved or replaced before the start: nothing in it was touched.
      {{{"j8", "copy", dest, false, 2, 0, true}},
       "1 job didn't finish",
       "Copy to " + shown + " (2 items finished, its folder was moved or replaced since, so nothing in it was touched)\n" +
           closed_one},
  };
  for (const Case& c : cases) {
    add_start_notice(interrupted_jobs_notice(c.jobs));
    WindowRef w = open(dir_.win());
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->face->notice_open());
    EXPECT_EQ(w->face->notice_kind(), int(NoticeKind::Warning));
    EXPECT_EQ(w->face->notice_title().toStdString(), c.title);
    EXPECT_EQ(w->face->notice_message().toStdString(), c.message);
    w->face->dismiss_notice();
  }
}

TEST_F(FolderDisplay, NewStoreHasTheSixLabelsAndAStoredLabelMarksItsRow) {
  std::vector<std::string> names_of;
  for (const Label& l : labels_snapshot()) names_of.push_back(l.name);
  EXPECT_EQ(names_of, (std::vector<std::string>{"Important", "Orange", "Yellow", "Green", "Blue", "Purple"}));
  dir_.write("marked.txt", "x");
  dir_.write("plain.txt", "x");
  const Label green = labels_snapshot()[3];
  ASSERT_TRUE(store::store_set_label_for_paths(store_, {dir_.win_path("MARKED.TXT")}, green.id));
  load_labels(store_);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w && listed(*w));
  ui::ListRowModel* rows = row(*w)->rows_model();
  ASSERT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(rows->row(0).label.toStdString(), "Green");
  EXPECT_EQ(rows->row(0).label_colour, packed_label_colour("#107c10"));
  EXPECT_EQ(rows->row(1).label_colour, 0u);
}

// A folder change lets the rows shown go: out of the list by then, none of
// them takes the focus look (each would make its focus ring for nothing on
// its way out), while the list has the keyboard and no row is current.
TEST_F(FolderDisplay, RowsLeavingTheListTakeNoFocusLook) {
  for (int i = 0; i < 20; ++i) dir_.write("a/f" + std::to_string(i) + ".txt", "x");
  for (int i = 0; i < 20; ++i) dir_.write("b/g" + std::to_string(i) + ".txt", "x");
  WindowRef w = open(dir_.win_path("a"));
  ASSERT_TRUE(w && listed(*w));
  QQuickWindow* window = w->view.get();
  window->requestActivate();
  ASSERT_TRUE(wait_for([&] { return window->isActive(); }));
  std::vector<QPointer<QQuickItem>> shown;  // the rows of the Details view
  QQuickItem* list = nullptr;
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* from) {
    if (from->objectName() == QStringLiteral("file_focus")) list = from;
    if (from->metaObject()->indexOfProperty("show_expanders") >= 0 && from->metaObject()->indexOfProperty("focused") >= 0)
      shown.emplace_back(from);
    for (QQuickItem* child : from->childItems()) walk(child);
  };
  ASSERT_TRUE(wait_for([&] {
    shown.clear();
    walk(window->contentItem());
    return list && list->hasActiveFocus() && shown.size() >= 20;
  }));
  ASSERT_EQ(row(*w)->current_row(), -1);
  // Looked at as the list takes the new folder's rows in (anew or in place of the old ones), while the old rows
  // are still there.
  int focused_then = -1;
  const auto look = [&] {
    focused_then = std::max(focused_then, 0);
    for (const QPointer<QQuickItem>& r : shown)
      if (r && r->property("focused").toBool()) ++focused_then;
  };
  QObject::connect(row(*w)->rows_model(), &QAbstractItemModel::modelReset, window, look);
  QObject::connect(row(*w)->rows_model(), &QAbstractItemModel::dataChanged, window, look);
  open_location(*w, 0, dir_.win_path("b"), HistoryMode::New);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded && names(*w).front() == "g0.txt"; }));
  EXPECT_EQ(focused_then, 0);
}

// A folder read again, and a tab shown again, keep the lines the views have:
// their rows change in place (none at all when the read found nothing new),
// never made anew by a reset; the selection stays, and a tab shown again
// shows its list from the top.
TEST_F(FolderDisplay, RowsReadAgainOrShownAgainChangeInPlace) {
  for (int i = 0; i < 40; ++i) dir_.write("a/f" + std::to_string(10 + i) + ".txt", "x");
  for (int i = 0; i < 40; ++i) dir_.write("b/g" + std::to_string(10 + i) + ".txt", "x");
  WindowRef w = open(dir_.win_path("a"));
  ASSERT_TRUE(w && listed(*w));
  ui::ListRowModel* rows = row(*w)->rows_model();
  int applied = 0;
  w->listeners.listing_applied.push_back([&applied](WindowState&, Tab&, bool) { ++applied; });
  QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
  const auto read_again = [&] {
    const int before = applied;
    run_command(*w, cmd::kRefresh);
    return wait_for([&] { return applied > before; });
  };
  const auto selected_names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < rows->rowCount(); ++i)
      if (rows->selected(i)) out.push_back(rows->row(i).name.toStdString());
    return out;
  };
  select(*w, {"f12.txt"});

  struct Case {
    const char* what;
    std::function<void()> change;
    const char* first, *last;
    int count;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, "f10.txt", "f49.txt", 40},
      {"a file added", [&] { dir_.write("a/f0.txt", "x"); }, "f0.txt", "f49.txt", 41},
      {"files removed", [&] {
         std::filesystem::remove(dir_.host_path("a/f0.txt"));
         std::filesystem::remove(dir_.host_path("a/f49.txt"));
       }, "f10.txt", "f48.txt", 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resets.clear();
    c.change();
    ASSERT_TRUE(read_again());
    const std::vector<std::string> shown = names(*w);
    ASSERT_EQ(int(shown.size()), c.count);
    EXPECT_EQ(shown.front(), c.first);
    EXPECT_EQ(shown.back(), c.last);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(selected_names(), std::vector<std::string>{"f12.txt"});
  }

  // Another tab, scrolled down; the first one shown again is read again too.
  open_tab_at(*w, 0, dir_.win_path("b"), true);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded && names(*w).front() == "g10.txt"; }));
  std::function<QQuickItem*(QQuickItem*)> details = [&](QQuickItem* from) -> QQuickItem* {
    if (from->objectName() == QStringLiteral("details_view")) return from;
    for (QQuickItem* child : from->childItems())
      if (QQuickItem* found = details(child)) return found;
    return nullptr;
  };
  QQuickItem* view = details(w->view->contentItem());
  ASSERT_TRUE(view);
  const auto at = [view](const char* p) { return view->property(p).toDouble(); };
  ASSERT_TRUE(wait_for([&] { return at("contentHeight") > view->height(); }));
  view->setProperty("contentY", at("originY") + at("contentHeight") - view->height());
  ASSERT_GT(at("contentY"), at("originY"));
  resets.clear();
  const int before = applied;
  switch_tab(*w, 0, 0);
  ASSERT_TRUE(wait_for([&] { return applied > before; }));
  EXPECT_EQ(names(*w).front(), "f10.txt");
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(selected_names(), std::vector<std::string>{"f12.txt"});
  EXPECT_TRUE(wait_for([&] { return at("contentY") == at("originY"); }));
}

// A read asked for while a tab's read of a new folder is on its way (a job's
// end, the Recycle Bin read again) takes that read's place as a read of the
// new folder: it keeps nothing of the folder left, neither its selection nor
// the row its focus was on.
TEST_F(FolderDisplay, AReadAskedWhileANewFolderIsReadShowsItAsNew) {
  for (const char* n : {"f10.txt", "f11.txt", "f12.txt"}) dir_.write(std::string("a/") + n, "x");
  for (const char* n : {"g10.txt", "g11.txt", "g12.txt"}) dir_.write(std::string("b/") + n, "x");
  struct Case {
    const char* what;
    std::function<void(WindowState&, const TabRef&)> read_again;
  };
  const Case cases[] = {
      {"read again by the display", [](WindowState& w, const TabRef& tab) { start_folder_read(w, tab, {}, false); }},
      {"a job's end touching it", [&](WindowState&, const TabRef&) { list_touched_folders({dir_.win_path("b")}, {}, std::nullopt); }},
  };
  WindowRef w = open(dir_.win_path("a"));
  ASSERT_TRUE(w && listed(*w));
  std::vector<bool> told_new;
  w->listeners.listing_applied.push_back([&told_new](WindowState&, Tab&, bool fresh) { told_new.push_back(fresh); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_location(*w, 0, dir_.win_path("a"), HistoryMode::New);
    ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded && names(*w).front() == "f10.txt"; }));
    select(*w, {"f12.txt"});
    told_new.clear();
    open_location(*w, 0, dir_.win_path("b"), HistoryMode::New);
    // Asked in the same turn: the new folder's read has not come back yet.
    c.read_again(*w, display_active_tab(*w, 0));
    ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded && !told_new.empty(); }));
    EXPECT_EQ(names(*w), (std::vector<std::string>{"g10.txt", "g11.txt", "g12.txt"}));
    EXPECT_EQ(told_new, std::vector<bool>{true});
    const TabSelection& sel = display_active_tab(*w, 0)->selection;
    EXPECT_EQ(std::count(sel.selected.begin(), sel.selected.end(), true), 0);
  }
}

}  // namespace
}  // namespace orv::app
