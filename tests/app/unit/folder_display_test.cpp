// A folder in a real window on the offscreen platform: the listing worker,
// the rows the display shows, its status texts and its listing panels.
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "app/collections.h"
#include "app/labels.h"
#include "app/ui_thread.h"
#include "app/window/display_rows.h"
#include "app/window/folder_read.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

class FolderDisplay : public testing::Test {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    store::set_ui_store(store_);
    load_labels(store_);
    load_collections(store_);
    set_ui_loop(QCoreApplication::instance());
  }
  void TearDown() override {
    for (const WindowRef& w : all_windows()) w->view->close();
    QCoreApplication::processEvents();
    reset_labels_for_testing();
    reset_collections_for_testing();
  }

  WindowRef open(const std::string& folder) {
    auto w = open_window(std::nullopt, folder, std::nullopt, std::nullopt);
    EXPECT_TRUE(w) << (w ? "" : w.error());
    return w ? *w : nullptr;
  }
  static bool listed(WindowState& w, size_t display = 0) {
    return QTest::qWaitFor([&] { return pane_active_tab(w, display)->loaded; }, 20000);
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
  EXPECT_TRUE(d->free_text().contains(QStringLiteral(" free of "))) << d->free_text().toStdString();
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
  EXPECT_EQ(pane_active_tab(*gone, 0)->location, dir_.win());
  EXPECT_EQ(row(*gone)->listing_state(), 0);
}

}  // namespace
}  // namespace orv::app
