// The preview pane in a real main window on the offscreen platform: Alt+P
// shows and hides it, it docks at the right (360 px) or below (280 px), a
// stored height too large for the window is held to the drag limit with the
// displays still shown, and it follows the focus of the active display.
#include <QCoreApplication>
#include <cmath>
#include <limits>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/base/preview_folder.h"
#include "app/base/settings.h"
#include "app/base/ui_thread.h"
#include "app/unit/window_fixture.h"
#include "app/tab/rows.h"
#include "app/viewer/viewer.h"
#include "app/viewer/viewer_content.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "remote/pool.h"
#include "store/remote.h"
#include "store/store.h"
#include "support/remote_servers.h"
#include "support/temp_dir.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

class PreviewWindow : public WindowTest {
 protected:
  void SetUp() override {
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir_.host_path("photo.png"))));
    dir_.write("notes.txt", "hello\n");
  }
  // The copies fetched from servers go as at the program's exit.
  void TearDown() override {
    WindowTest::TearDown();
    remove_preview_folder();
  }
  WindowRef open(const std::string& folder = {}) {
    WindowRef w = WindowTest::open(folder.empty() ? dir_.win() : folder);
    if (!w) return nullptr;
    w->view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w->view.get()));
    return w;
  }
  static QQuickItem* item(WindowState& w, const char* name) {
    return w.view->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
  }
  static void focus(WindowState& w, const std::string& name) {
    TabRef tab = display_active_tab(w, 0);
    tab->selection.selected.assign(tab->entries.size(), false);
    for (size_t i = 0; i < tab->entries.size(); ++i)
      if (tab->entries[i].name() == name) {
        tab->selection.selected[i] = true;
        tab->selection.focus = i;
      }
    tab_put_selection(*tab);
    w.viewer->schedule_preview();
  }

  test::TempDir dir_;
};

// A stored pane size applies only within its bounds, both included; a size
// report that isn't a finite number is stored as null, which the next window
// takes as no size at all.
TEST_F(PreviewWindow, StoredPaneSizesWithinTheirBounds) {
  auto raw = [](const char* key) {
    auto lock = store::lock_store(store::ui_store());
    auto st = lock->prepare(std::string("SELECT value FROM settings WHERE key = '") + key + "'");
    std::string out = "missing";
    if (st && st->step().value_or(false)) out = st->row().text(0);
    return out;
  };
  auto close_every_window = [] {
    for (const WindowRef& w : all_windows()) w->view->close();
    QCoreApplication::processEvents();
  };
  struct Case {
    const char* key;
    float stored;
    double width, height;  // the pane's sizes in the next window
  } cases[] = {
      {"viewer.width", 200, 200, 280},    {"viewer.width", 4000, 4000, 280},  {"viewer.width", 4000.5f, 360, 280},
      {"viewer.width", 150, 360, 280},    {"viewer.width", 199.5f, 360, 280}, {"viewer.height", 150, 360, 150},
      {"viewer.height", 4000, 360, 4000}, {"viewer.height", 149.5f, 360, 280}, {"viewer.height", 4000.5f, 360, 280},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(set_setting_f32(c.key, c.stored));
    WindowRef w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->globals->preview_state()->pane_width(), c.width) << c.key << " " << c.stored;
    EXPECT_EQ(w->globals->preview_state()->pane_height(), c.height) << c.key << " " << c.stored;
    close_every_window();
    for (const char* key : {"viewer.width", "viewer.height"}) ASSERT_TRUE(set_setting_f32(key, std::nanf("")));
  }
  WindowRef w = open();
  ASSERT_TRUE(w);
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    emit w->globals->preview_state()->width_changed(bad);
    EXPECT_EQ(raw("viewer.width"), "null") << bad;
    emit w->globals->preview_state()->height_changed(bad);
    EXPECT_EQ(raw("viewer.height"), "null") << bad;
    emit w->face->tree_width_changed(bad);
    EXPECT_EQ(raw("tree.width"), "null") << bad;
  }
  emit w->globals->preview_state()->width_changed(512);
  EXPECT_EQ(raw("viewer.width"), "512.0");
  close_every_window();
  w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->globals->preview_state()->pane_width(), 512);
  ASSERT_TRUE(set_setting_f32("viewer.width", std::nanf("")));
  close_every_window();
  w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->globals->preview_state()->pane_width(), 360);
  EXPECT_EQ(w->globals->preview_state()->pane_height(), 280);
}

TEST_F(PreviewWindow, AltPDocksAndFollowsTheFocus) {
  WindowRef w = open();
  ASSERT_TRUE(w);
  ui::PreviewState* s = w->globals->preview_state();
  EXPECT_FALSE(s->shown());

  click_key(w->view.get(), Qt::Key_P, Qt::AltModifier);
  ASSERT_TRUE(s->shown());
  QQuickItem* beside = item(*w, "previewBeside");
  ASSERT_TRUE(beside);
  ASSERT_TRUE(QTest::qWaitFor([&] { return beside->width() > 0; }, 5000));
  EXPECT_EQ(beside->width(), 6 + 360);  // the splitter and the pane

  focus(*w, "photo.png");
  ASSERT_TRUE(QTest::qWaitFor([&] { return s->content_kind() == kPreviewPicture; }, 10000));
  EXPECT_EQ(s->preview_title(), QStringLiteral("photo.png"));
  EXPECT_TRUE(s->preview_note().startsWith(QStringLiteral("300 \u00D7 200 \u00B7 ")));
  focus(*w, "notes.txt");
  ASSERT_TRUE(QTest::qWaitFor([&] { return s->content_kind() == kPreviewText; }, 10000));
  EXPECT_EQ(s->text(), QStringLiteral("hello\n"));

  // The dock button moves it below, where it is 280 high.
  emit s->toggle_dock();
  EXPECT_TRUE(s->docked_bottom());
  EXPECT_EQ(get_setting_bool("viewer.bottom"), std::optional<bool>(true));
  QQuickItem* below = item(*w, "previewBelow");
  ASSERT_TRUE(below);
  ASSERT_TRUE(QTest::qWaitFor([&] { return below->height() > 0; }, 5000));
  EXPECT_EQ(below->height(), 8 + 280);

  // A stored height of 4000 is held to 60 % of the window; the displays stay.
  s->set_pane_height(4000);
  QCoreApplication::processEvents();
  const double limit = 0.6 * w->view->height();
  EXPECT_EQ(below->height(), 8 + limit);
  EXPECT_GT(w->view->rootObject()->property("displays_height").toDouble(), 100);
  EXPECT_EQ(s->pane_height(), 4000);  // the stored value is kept

  click_key(w->view.get(), Qt::Key_P, Qt::AltModifier);
  EXPECT_FALSE(s->shown());
}

// Files of a real SFTP server: one up to the limit is fetched and shown, a
// larger one only says why not.
TEST_F(PreviewWindow, ServerFilesPreviewUpToTheLimit) {
  if (!test::test_account()) GTEST_SKIP() << "the server needs root";
  test::Sshd server;
  server.put("notes.txt", "from the server\n");
  server.put("big.bin", "b");
  fs::resize_file(server.data() + "/big.bin", kServerPreviewLimit + 1);
  const SignedInServer signed_in(server);
  WindowRef w = open(signed_in.address(server.data()));
  ASSERT_TRUE(w);
  ASSERT_FALSE(display_active_tab(*w, 0)->listing_error);
  ui::PreviewState* s = w->globals->preview_state();
  click_key(w->view.get(), Qt::Key_P, Qt::AltModifier);
  ASSERT_TRUE(s->shown());

  focus(*w, "notes.txt");
  ASSERT_TRUE(QTest::qWaitFor([&] { return s->content_kind() == kPreviewText; }, 20000)) << s->message().toStdString();
  EXPECT_EQ(s->text(), QStringLiteral("from the server\n"));
  EXPECT_EQ(s->preview_title(), QStringLiteral("notes.txt"));
  focus(*w, "big.bin");
  ASSERT_TRUE(QTest::qWaitFor([&] { return s->content_kind() != kPreviewText; }, 20000));
  EXPECT_EQ(s->message(), QStringLiteral("Too big to preview from the server (over 32 MB). Copy it here to see it."));
}

// The pane's "act on a server address": a server address opens in the
// active display, signed in; any other text changes nothing.
TEST_F(PreviewWindow, AServerAddressOpensInTheActiveDisplay) {
  if (!test::test_account()) GTEST_SKIP() << "the server needs root";
  test::Sshd server;
  server.put("on the server.txt", "x");
  const SignedInServer signed_in(server);
  dir_.write("here.txt", "h");
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ui::PreviewState* s = w->globals->preview_state();
  const std::string before = display_active_tab(*w, 0)->location.text();
  for (const char* text : {"notes.txt", "C:\\Windows", "  "}) {
    emit s->open_address(QString::fromUtf8(text));
    QCoreApplication::processEvents();
    EXPECT_EQ(display_active_tab(*w, 0)->location.text(), before) << text;
  }
  const std::string address = signed_in.address(server.data());
  emit s->open_address(QString::fromStdString("  " + address + " "));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        TabRef tab = display_active_tab(*w, 0);
        return tab->loaded && tab->location.text() != before;
      },
      20000));
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_FALSE(tab->listing_error);
  ASSERT_EQ(tab->entries.size(), 1u);
  EXPECT_EQ(tab->entries[0].name(), "on the server.txt");
}

}  // namespace
}  // namespace orv::app
