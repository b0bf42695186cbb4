// The folder tree in a real window on the offscreen platform: following a
// deep folder without taking the keyboard, opening a clicked row, the
// expander, "Collapse every branch", a tree for each display, the width kept
// within half the window, a new subfolder and a new drive appearing, and the
// thumbnails of two windows on one folder.
#include <QCoreApplication>
#include <QQuickItem>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <gtest/gtest.h>

#include "store/collections.h"
#include "store/test_hooks.h"
#include "app/base/drives.h"
#include "app/base/labels.h"
#include "app/base/test_hooks.h"
#include "app/display/pictures.h"
#include "app/base/settings.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/window/display_rows.h"
#include "app/tree/tree.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "store/remote.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

class TreeWindow : public WindowTest {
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
    sys::set_drives_for_testing({});
  }

  WindowRef open(const std::string& folder, std::optional<std::string> second = std::nullopt) {
    return WindowTest::open(folder, second, false);
  }
  static ui::RecordListModel<ui::TreeRow>* rows(WindowState& w, size_t tree = 0) {
    return static_cast<ui::RecordListModel<ui::TreeRow>*>(tree == 0 ? w.face->tree_area_model()
                                                                     : w.face->open_model());
  }
  // The row (of the window's tree model) that is selected, with its path.
  static std::optional<std::string> selected_path(WindowState& w, size_t display = 0) {
    const FolderTree& t = tree_of_display(w, display).tree;
    if (!t.selected) return std::nullopt;
    return t.nodes[*t.selected].path;
  }
  static std::optional<size_t> row_of(WindowState& w, const std::string& path, size_t display = 0) {
    const FolderTree& t = tree_of_display(w, display).tree;
    for (size_t i = 0; i < t.nodes.size(); ++i)
      if (t.nodes[i].path == path) return i;
    return std::nullopt;
  }

  // The visual item of that name under `root`, or null.
  static QQuickItem* item_named(QQuickItem* root, const char* name) {
    if (!root) return nullptr;
    if (root->objectName() == QLatin1String(name)) return root;
    for (QQuickItem* child : root->childItems())
      if (QQuickItem* found = item_named(child, name)) return found;
    return nullptr;
  }

  store::Store store_;
  test::TempDir dir_;
};

TEST_F(TreeWindow, FollowsADeepFolderAndCentresItWithoutTakingFocus) {
  dir_.mkdir("a/b/c/d");
  dir_.mkdir("a/other");
  const std::string deep = dir_.win_path("a/b/c/d");
  WindowRef w = open(deep);
  ASSERT_TRUE(w);
  // The folder of each row the tree asks to be centred, as it asks: the rows
  // of the folders on the way (temp folders of other runs among them) may
  // change afterwards, since the tree follows them on disk.
  std::vector<std::string> revealed;
  const auto note_reveal = [&] {
    const FolderTree& now = tree_of_display(*w, 0).tree;
    const int row = w->face->tree_reveal_row();
    revealed.push_back(row >= 0 && size_t(row) < now.nodes.size() ? now.nodes[size_t(row)].path : "");
  };
  if (w->face->tree_reveal_serial() > 0) note_reveal();
  QObject listening;  // the connection ends with the test, before `revealed`
  QObject::connect(w->face, &ui::MainWindow::tree_reveal_serialChanged, &listening, note_reveal);
  ASSERT_TRUE(QTest::qWaitFor([&] { return selected_path(*w) == deep; }, 60000));
  const FolderTree& t = tree_of_display(*w, 0).tree;
  // The branch on the way is expanded; the selected row is the current one,
  // shown selected and asked to be centred.
  for (const char* step : {"a", "a/b", "a/b/c"}) EXPECT_TRUE(t.nodes[*row_of(*w, dir_.win_path(step))].expanded) << step;
  EXPECT_EQ(w->face->tree_edit_b(), int(*t.selected));
  EXPECT_TRUE(rows(*w)->rows()[*t.selected].selected);
  ASSERT_FALSE(revealed.empty());
  EXPECT_EQ(revealed.back(), deep);
  EXPECT_TRUE(w->face->tree_focus());
  EXPECT_GT(w->face->tree_reveal_serial(), 0);
  EXPECT_EQ(w->face->tree_serial(), 0) << "following never asks for the keyboard";
  // The tree's list never has the focus after following.
  QQuickItem* list = item_named(w->view->rootObject(), "folderTreeScope");
  ASSERT_TRUE(list);
  QCoreApplication::processEvents();
  std::string chain;
  for (QQuickItem* i = w->view->activeFocusItem(); i; i = i->parentItem())
    chain += std::string(i->metaObject()->className()) + ":" + i->objectName().toStdString() + " < ";
  EXPECT_FALSE(list->hasActiveFocus()) << chain;
  EXPECT_GT(rows(*w)->rowCount(), 5);
  EXPECT_GT(w->face->tree_content_width(), 76.0);
}

TEST_F(TreeWindow, RowsOfThePcTheBinNetworkAndDrivesShowTheirIcons) {
  sys::set_drives_for_testing({{'C', "/", "", "ext4"}});
  dir_.mkdir("a/b");
  const std::string deep = dir_.win_path("a/b");
  // Which rows take the icon of their path; the others draw the folder glyph.
  const std::tuple<std::string, unsigned, bool> table[] = {
      {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", 0, true}, {"::{645FF040-5081-101B-9F08-00AA002F954E}", 3, true},
      {"group:ftp", 0, false},  {"group:favorites", 0, false}, {"C:", 1, true}, {"d:\\", 2, true},
      {"C:\\x", 1, false},      {deep, 0, true},               {deep, 3, false},
      {std::string(kNetworkPath), 1, true}, {"ftp://example.org/pub", 2, false}};
  for (const auto& [path, level, shown] : table) EXPECT_EQ(tree_row_has_icon(path, level), shown) << path << " " << level;

  WindowRef w = open(deep);
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return selected_path(*w) == deep; }, 60000));
  auto icon_of = [&](const std::string& path) {
    auto at = row_of(*w, path);
    return at ? rows(*w)->rows()[*at].icon : QImage();
  };
  for (const char* shell : {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", "::{645FF040-5081-101B-9F08-00AA002F954E}",
                            "::{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}", "C:\\"})
    EXPECT_TRUE(QTest::qWaitFor([&] { return icon_of(shell).width() == 16; }, 20000)) << shell;
  EXPECT_TRUE(icon_of(deep).isNull()) << "a plain folder deep down draws the folder glyph";
}

TEST_F(TreeWindow, OptionsMenuSwitchesSectionsAndTheFtpSectionFollowsTheSites) {
  dir_.mkdir("here");
  const std::string here = dir_.win_path("here");
  ASSERT_TRUE(set_setting_bool("tree.ftp", true));
  ASSERT_TRUE(set_setting_bool("tree.libraries", false));
  WindowRef w = open(here);
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return selected_path(*w) == here; }, 60000));
  auto menu = [&] {
    std::vector<std::pair<std::string, bool>> out;
    auto* model = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w->face->popup_rows());
    if (w->face->popup_menu_open() && model)
      for (const ui::MenuRow& r : model->rows()) out.emplace_back(r.separator ? "-" : r.label.toStdString(), r.checked);
    return out;
  };
  emit w->globals->main_state()->tree_options_menu(10, 10);
  const auto rows_shown = menu();
  ASSERT_EQ(rows_shown.size(), 7u);
  const char* labels[] = {"Favorites", "Recent", "OneDrive", "FTP sites", "Libraries", "-", "A tree for each display"};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(rows_shown[i].first, labels[i]);
  EXPECT_TRUE(rows_shown[3].second) << "FTP sites checked";
  EXPECT_FALSE(rows_shown[4].second) << "Libraries not checked";

  // Sites saved later show in the FTP section once the trees are refreshed:
  // a folder of sites with its site, and a site outside any folder.
  store::FtpFolder folder{"f1", std::nullopt, "Work"};
  ASSERT_TRUE(store::store_save_ftp_folder(store_, folder));
  store::FtpSite box{"s1", std::string("f1"), "box", "", "ftp", "box.example", 21, "", "anonymous", {}, "", "inherit"};
  store::FtpSite solo{"s2", std::nullopt, "solo", "", "sftp", "solo.example", 2222, "me", "password", {}, "", "inherit"};
  ASSERT_TRUE(store::store_save_ftp_site(store_, box));
  ASSERT_TRUE(store::store_save_ftp_site(store_, solo));
  refresh_ftp_trees();
  auto ftp = row_of(*w, "group:ftp");
  ASSERT_TRUE(ftp);
  expand_tree_node(*w, 0, *ftp);
  ASSERT_TRUE(row_of(*w, "group:ftp:f1"));
  ASSERT_TRUE(row_of(*w, "sftp://solo.example:2222"));
  expand_tree_node(*w, 0, *row_of(*w, "group:ftp:f1"));
  EXPECT_TRUE(row_of(*w, "ftp://box.example"));
  EXPECT_TRUE(rows(*w)->rows()[*row_of(*w, "sftp://solo.example:2222")].ftp);
  // A deleted site goes from the open section.
  ASSERT_TRUE(store::store_delete_ftp_site(store_, "s2"));
  refresh_ftp_trees();
  EXPECT_FALSE(row_of(*w, "sftp://solo.example:2222"));
  EXPECT_TRUE(row_of(*w, "group:ftp:f1"));

  // Unchecking "FTP sites" takes the section away; "Libraries" adds its row.
  emit w->globals->main_state()->tree_options_menu(10, 10);
  emit w->face->popup_choose(3);
  EXPECT_FALSE(row_of(*w, "group:ftp"));
  emit w->globals->main_state()->tree_options_menu(10, 10);
  EXPECT_FALSE(menu()[3].second);
  emit w->face->popup_choose(4);
  EXPECT_TRUE(row_of(*w, "::{031E4825-7B94-4DC3-B131-E946B44C8DD5}"));
  // "A tree for each display" gives each display its own tree.
  EXPECT_FALSE(w->face->tree_per_display());
  emit w->globals->main_state()->tree_options_menu(10, 10);
  emit w->face->popup_choose(6);
  EXPECT_TRUE(w->face->tree_per_display());
  EXPECT_TRUE(row_of(*w, "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", 0));
  ASSERT_TRUE(set_setting_bool("tree.per_display", false));
  ASSERT_TRUE(set_setting_bool("tree.ftp", true));
  ASSERT_TRUE(set_setting_bool("tree.libraries", false));
}

TEST_F(TreeWindow, ClickOpensExpanderTogglesCollapseAllKeepsThisPc) {
  dir_.mkdir("one/inner");
  dir_.mkdir("two");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return selected_path(*w) == dir_.win(); }, 20000));
  // The folder's row lists its subfolders once expanded.
  const size_t here = *row_of(*w, dir_.win());
  w->face->tree_expander_clicked(0, int(here));
  ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*w, dir_.win_path("two")).has_value(); }, 20000));
  EXPECT_TRUE(tree_of_display(*w, 0).tree.nodes[here].expanded);
  // A click opens the row's folder in the display.
  w->face->tree_row_clicked(0, int(*row_of(*w, dir_.win_path("two"))));
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), dir_.win_path("two"));
  EXPECT_EQ(selected_path(*w), dir_.win_path("two"));
  // Dragged out of the window: a folder row gives its folder; This PC, a
  // drive root and a row that isn't there give nothing.
  EXPECT_EQ(tree_row_drag_path(*w, 0, here), dir_.win());
  const FolderTree& before = tree_of_display(*w, 0).tree;
  const size_t pc = *row_of(*w, std::string(kThisPcPath));
  EXPECT_FALSE(tree_row_drag_path(*w, 0, pc));
  ASSERT_LT(pc + 1, before.nodes.size());
  ASSERT_EQ(before.nodes[pc + 1].level, 1u) << "a drive below This PC";
  EXPECT_FALSE(tree_row_drag_path(*w, 0, pc + 1)) << before.nodes[pc + 1].path;
  EXPECT_FALSE(tree_row_drag_path(*w, 0, 100000));
  // The expander collapses it again.
  w->face->tree_expander_clicked(0, int(here));
  EXPECT_FALSE(row_of(*w, dir_.win_path("two")));
  // Stale rows and displays do nothing.
  const size_t count = tree_of_display(*w, 0).tree.nodes.size();
  w->face->tree_row_clicked(0, 100000);
  w->face->tree_expander_clicked(5, 0);
  w->face->tree_row_clicked(-1, 0);
  EXPECT_EQ(tree_of_display(*w, 0).tree.nodes.size(), count);
  // Collapse every branch: only This PC stays open, the tree goes to its top.
  w->globals->main_state()->tree_collapse_all(0);
  const FolderTree& t = tree_of_display(*w, 0).tree;
  for (const TreeNode& n : t.nodes) EXPECT_EQ(n.expanded, n.path == kThisPcPath) << n.path;
  EXPECT_EQ(w->face->tree_reveal_row(), 0);
  EXPECT_FALSE(w->face->tree_focus());
}

// A collapse lets the rows below the folder go: out of the tree by then, none
// of them takes the focus look while the tree has the keyboard and no row is
// current (as while the display shows a server folder).
TEST_F(TreeWindow, RowsLeavingTheTreeTakeNoFocusLook) {
  for (int i = 0; i < 8; ++i) dir_.mkdir("top/sub" + std::to_string(i));
  WindowRef w = open(dir_.win_path("top"));
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return selected_path(*w) == dir_.win_path("top"); }, 20000));
  const size_t here = *row_of(*w, dir_.win_path("top"));
  if (!tree_of_display(*w, 0).tree.nodes[here].expanded) w->face->tree_expander_clicked(0, int(here));
  ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*w, dir_.win_path("top/sub7")).has_value(); }, 20000));
  QQuickWindow* window = w->view.get();
  window->requestActivate();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActive(); }, 20000));
  w->face->set_tree_serial(w->face->tree_serial() + 1);
  std::vector<QPointer<QQuickItem>> shown;  // the tree's rows
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* from) {
    if (from->metaObject()->indexOfProperty("show_focus") >= 0 && from->metaObject()->indexOfProperty("is_current") >= 0)
      shown.emplace_back(from);
    for (QQuickItem* child : from->childItems()) walk(child);
  };
  ASSERT_TRUE(QTest::qWaitFor([&] {
    shown.clear();
    walk(window->contentItem());
    return shown.size() >= 9 && shown.front()->property("tree_focused").toBool();
  }, 20000));
  w->face->set_tree_edit_b(-1);
  // Looked at as the rows go, while their items are still there.
  int focused_then = -1;
  auto look = [&] {
    focused_then = std::max(focused_then, 0);
    int focused = 0;
    for (const QPointer<QQuickItem>& r : shown)
      if (r && r->property("show_focus").toBool()) ++focused;
    focused_then = std::max(focused_then, focused);
  };
  QObject::connect(rows(*w), &QAbstractItemModel::modelReset, window, look);
  QObject::connect(rows(*w), &QAbstractItemModel::rowsRemoved, window, look);
  w->face->tree_expander_clicked(0, int(here));
  ASSERT_FALSE(row_of(*w, dir_.win_path("top/sub7")));
  EXPECT_EQ(focused_then, 0);
}

TEST_F(TreeWindow, ATreeForEachDisplayFollowsItsOwnFolder) {
  ASSERT_TRUE(set_setting_bool("tree.per_display", true));
  dir_.mkdir("left/x");
  dir_.mkdir("right/y");
  WindowRef w = open(dir_.win_path("left/x"), dir_.win_path("right/y"));
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->face->tree_per_display());
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return selected_path(*w, 0) == dir_.win_path("left/x") && selected_path(*w, 1) == dir_.win_path("right/y");
  }, 20000));
  EXPECT_GT(rows(*w, 1)->rowCount(), 0);
  EXPECT_EQ(w->face->tree2_edit_b(), int(*tree_of_display(*w, 1).tree.selected));
  // Two panes, one in each display's area.
  QQuickItem* root = w->view->rootObject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return item_named(root, "displayTree1") != nullptr; }, 5000));
  EXPECT_TRUE(item_named(root, "displayTree0"));
  EXPECT_FALSE(item_named(root, "treeColumn") && item_named(root, "treeColumn")->childItems().size() > 0);
  // A click in the second tree works in the second display.
  w->face->tree_row_clicked(1, int(*row_of(*w, dir_.win_path("right"), 1)));
  EXPECT_EQ(w->active_display, 1u);
  EXPECT_EQ(display_active_tab(*w, 1)->location.text(), dir_.win_path("right"));
  EXPECT_EQ(display_active_tab(*w, 0)->location.text(), dir_.win_path("left/x"));
}

TEST_F(TreeWindow, StoredWidthIsKeptButShownAtMostHalfTheWindow) {
  ASSERT_TRUE(set_setting_f32("tree.width", 4000));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  EXPECT_DOUBLE_EQ(w->face->tree_width(), w->view->width() / 2.0);
  EXPECT_EQ(get_setting_f32("tree.width"), 4000.0f);
  w->view->resize(900, 700);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w->face->tree_width() == 450.0; }, 5000)) << w->face->tree_width();
  struct Case {
    double asked, window, shown;
  };
  for (const Case& c : {Case{100, 1200, 140}, Case{2000, 1200, 600}, Case{300, 250, 140}, Case{-50, 800, 140}})
    EXPECT_DOUBLE_EQ(clamp_tree_width(c.asked, c.window), c.shown) << c.asked << " in " << c.window;
}

TEST_F(TreeWindow, NewSubfolderAndNewDriveAppear) {
  dir_.mkdir("sub");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return selected_path(*w) == dir_.win(); }, 20000));
  w->face->tree_expander_clicked(0, int(*row_of(*w, dir_.win())));
  ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*w, dir_.win_path("sub")).has_value(); }, 20000));
  dir_.mkdir("made later");
  ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*w, dir_.win_path("made later")).has_value(); }, 20000));

  // A drive made visible to the platform layer shows under This PC within a second or so.
  test::TempDir mount;
  start_drive_timer();
  sys::set_drives_for_testing({{'C', "/", "", "ext4"}, {'T', mount.host(), "", "tmpfs"}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*w, "T:\\").has_value(); }, 5000));
  const FolderTree& t = tree_of_display(*w, 0).tree;
  EXPECT_EQ(t.nodes[*row_of(*w, "T:\\")].level, t.nodes[*row_of(*w, std::string(kThisPcPath))].level + 1);
  sys::set_drives_for_testing({{'C', "/", "", "ext4"}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !row_of(*w, "T:\\").has_value(); }, 5000));
  drop_timers();
}

// A folder where another program keeps making and removing files (a busy
// temporary folder): its expanded row and its parent's are listed no more
// while only files change, and a folder made there still shows.
TEST_F(TreeWindow, FilesComingAndGoingListNothingAgain) {
  dir_.mkdir("busy/inner");
  const std::string busy = dir_.win_path("busy");
  WindowRef w = open(busy);
  ASSERT_TRUE(w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return selected_path(*w) == busy; }, 20000));
  w->face->tree_expander_clicked(0, int(*row_of(*w, busy)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*w, dir_.win_path("busy/inner")).has_value(); }, 20000));
  // The watches of the expanded rows are set up on workers: some time for them.
  QTest::qWait(500);
  const std::string parent = dir_.win();
  const uint64_t busy_before = tree_listings_of(busy), parent_before = tree_listings_of(parent);
  std::atomic<bool> done{false};
  std::jthread churn([&] {
    for (int i = 0; !done; ++i) {
      for (const char* folder : {"", "busy"}) {
        const std::string file = dir_.host_path(std::string(folder) + "/f" + std::to_string(i % 5));
        if (FILE* f = std::fopen(file.c_str(), "w")) std::fclose(f);
        std::remove(file.c_str());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  QTest::qWait(1500);
  done = true;
  churn.join();
  QTest::qWait(500);
  EXPECT_EQ(tree_listings_of(busy), busy_before) << "files made and removed listed the folder again";
  EXPECT_EQ(tree_listings_of(parent), parent_before) << "files made and removed listed the parent again";
  dir_.mkdir("busy/made later");
  ASSERT_TRUE(QTest::qWaitFor([&] { return row_of(*w, dir_.win_path("busy/made later")).has_value(); }, 20000));
  EXPECT_LE(tree_listings_of(busy), busy_before + 2);
}

TEST_F(TreeWindow, TwoWindowsOnOneFolderBothGetTheirThumbnails) {
  for (int i = 0; i < 6; ++i)
    ASSERT_EQ(std::system(("convert -size 64x48 xc:orange " + dir_.host_path("p" + std::to_string(i) + ".png")).c_str()), 0);
  // Shared with the maker, which outlives the test when an assertion leaves early.
  auto made = std::make_shared<std::atomic<int>>(0);
  set_picture_maker_for_testing([made](const ImageRequest& r) {
    *made += r.thumbnail;
    return make_item_picture(r);
  });
  struct MakerBack {
    ~MakerBack() {
      set_picture_maker_for_testing(nullptr);
      reset_pictures_for_testing();
    }
  } maker_back;
  WindowRef a = open(dir_.win());
  WindowRef b = open(dir_.win());
  ASSERT_TRUE(a && b);
  for (const WindowRef& w : {a, b}) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return display_active_tab(*w, 0)->loaded; }, 20000));
    display_active_tab(*w, 0)->format.view = core::ViewMode::Thumbnails;
    refresh_display(*w, 0);
  }
  auto filled = [](WindowState& w) {
    ui::TextListModel* images = display_active_tab(w, 0)->images_model;
    if (!images || images->rowCount() != 6) return false;
    for (const QString& url : images->rows())
      if (url.isEmpty()) return false;
    return true;
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return filled(*a) && filled(*b); }, 20000));
  EXPECT_EQ(made->load(), 6) << "each picture made once for both windows";
}

}  // namespace
}  // namespace orv::app
