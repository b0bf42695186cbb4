// What comes and goes by itself in a main window never moves what is under
// the pointer: with rows of both displays (one of them scrolled to its end)
// at known places on screen, side by side and stacked, every kind of notice,
// banner and bar appears and goes, and each row keeps its place and stays
// the row a press at its middle would reach; the folder tree's list keeps
// its place and size (its rows follow the folders it shows, which other
// programs change meanwhile).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

#include "app/admin/admin.h"
#include "app/base/command_ids.h"
#include "app/base/test_hooks.h"
#include "app/tree/tree.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/probe.h"
#include "app/window/window_notices.h"
#include "support/temp_dir.h"
#include "sys/elevation.h"
#include "sys/test_hooks.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// A row as the drop probe tags it: 1 a list row.
struct Watched {
  const char* what;
  int kind, display, index;
};

// The shown item tagged so, searched from `from` down.
QQuickItem* tagged(QQuickItem* from, const Watched& r) {
  if (!from || !from->isVisible()) return nullptr;
  const QVariant kind = from->property("probe_kind");
  if (kind.isValid() && kind.toInt() == r.kind && from->property("probe_display").toInt() == r.display &&
      from->property("probe_index").toInt() == r.index)
    return from;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* found = tagged(child, r)) return found;
  return nullptr;
}

// The shown item of that name, searched through the items on screen.
QQuickItem* shown(QQuickItem* from, const char* name) {
  if (!from || !from->isVisible()) return nullptr;
  if (from->objectName() == QLatin1String(name)) return from;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* found = shown(child, name)) return found;
  return nullptr;
}

class WindowHoldsStill : public WindowTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < 60; ++i) {
      dir_.write("left/f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt", "f");
      dir_.write("right/g" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt", "g");
    }
    // An elevated run for 15 minutes: its windows show the administrator
    // banner from their first frame. Its end would start the program again:
    // nothing is started here.
    sys::set_elevation_for_testing(sys::Elevation{true, true, 4242});
    set_admin_clock([this] { return now_; });
    AdminRestartSteps steps;
    steps.busy = [] { return true; };
    steps.save_sessions = [] {};
    steps.start_as_user = [](const std::vector<std::string>&) -> std::optional<std::string> { return "not here"; };
    steps.start_as_admin = [](const std::vector<std::string>&) {
      return sys::AdminStart{sys::AdminStartKind::Cancelled, {}};
    };
    steps.close_all = [] {};
    set_admin_restart_steps(std::move(steps));
    start_admin_timer(15);
  }
  void TearDown() override {
    reset_admin_period();
    set_admin_restart_steps({});
    set_admin_clock({});
    sys::set_elevation_for_testing(std::nullopt);
    WindowTest::TearDown();
  }

  // Two frames drawn: the lists have laid their rows out anew.
  static void frames(QQuickView* view) {
    for (int n = 0; n < 2; ++n) {
      int drawn = 0;
      auto c = QObject::connect(view, &QQuickWindow::frameSwapped, [&] { ++drawn; });
      view->update();
      EXPECT_TRUE(wait_for([&] { return drawn > 0; }));
      QObject::disconnect(c);
    }
  }
  // Each watched row's top-left corner on screen.
  std::map<const char*, QPointF> places(WindowState& w) {
    std::map<const char*, QPointF> out;
    for (const Watched& r : watched_) {
      QQuickItem* item = tagged(w.view->rootObject(), r);
      EXPECT_TRUE(item) << r.what;
      if (!item) continue;
      out[r.what] = item->mapToScene(QPointF(0, 0));
      // A press at the row's middle reaches the row.
      const auto hit = probe_at(w.view->rootObject(), item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
      EXPECT_TRUE(hit && hit->kind == r.kind && hit->display == r.display && hit->index == r.index) << r.what;
    }
    if (QQuickItem* tree = shown(w.view->rootObject(), "folderTreeList")) {
      out["the tree's list, top left"] = tree->mapToScene(QPointF(0, 0));
      out["the tree's list, bottom right"] = tree->mapToScene(QPointF(tree->width(), tree->height()));
    }
    return out;
  }

  static void expect_places(const std::map<const char*, QPointF>& now, const std::map<const char*, QPointF>& before,
                            const char* when) {
    for (const auto& [what, at] : before) {
      const auto it = now.find(what);
      ASSERT_NE(it, now.end()) << what << " " << when;
      EXPECT_EQ(it->second.x(), at.x()) << what << " " << when;
      EXPECT_EQ(it->second.y(), at.y()) << what << " " << when;
    }
  }

  test::TempDir dir_;
  int64_t now_ = 5'000'000;
  std::vector<Watched> watched_;
};

TEST_F(WindowHoldsStill, NoticesBannersAndBarsComeAndGoOverTheRows) {
  WindowRef w = open(dir_.win_path("left"), dir_.win_path("right"));
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 1)->loaded; }));
  ASSERT_TRUE(w->face->admin_banner_shown());
  ui::MainWindow* face = w->face;
  const QString end(QChar(0xF72B)), escape(QChar(0x1B));

  struct Case {
    const char* what;
    std::function<void()> show;
    const char* shown;  // the item that shows it
    std::function<void()> hide;
  };
  const Case cases[] = {
      {"a success notice with Undo",
       [&] { show_notice_with_action(*w, NoticeKind::Success, "Copied 1 item", "In right.", "Undo", [](WindowState&) {}); },
       "noticeAction", [&] { dismiss_notice(*w); }},
      {"an error notice that stays",
       [&] { show_notice(*w, NoticeKind::Error, "Couldn't copy f05.txt", "Access is denied."); }, "noticeBar",
       [&] { emit face->dismiss_notice(); }},
      {"a notice of three lines replacing a short one",
       [&] {
         show_notice(*w, NoticeKind::Info, "Short", "One line.");
         show_notice(*w, NoticeKind::Warning, "A warning",
                     "A message long enough to wrap onto a second line and then a third one in a notice of a "
                     "window this wide, so that the notice is higher than the last one was.");
       },
       "noticeBar", [&] { dismiss_notice(*w); }},
      {"a notice with a link", [&] { show_notice_with_link(*w, "A new version", "Read more.", "Open", "https://x.invalid/"); },
       "noticeAction", [&] { dismiss_notice(*w); }},
      {"the tip of the day", [&] { run_command(*w, cmd::kTip); }, "noticeBar", [&] { dismiss_notice(*w); }},
      {"the jobs strip", [&] { face->set_jobs_bar_shown(true); }, "jobsStripBar",
       [&] { face->set_jobs_bar_shown(false); }},
      {"the progress card and the jobs strip",
       [&] {
         face->set_job_title(QStringLiteral("Copying 3 items"));
         face->set_jobs_bar_shown(true);
         face->set_job_focus_shown(true);
       },
       "jobCardPanel",
       [&] {
         face->set_job_focus_shown(false);
         face->set_jobs_bar_shown(false);
       }},
      {"a notice over the jobs strip",
       [&] {
         face->set_jobs_bar_shown(true);
         show_notice(*w, NoticeKind::Success, "Moved 2 items", "In left.");
       },
       "noticeBar",
       [&] {
         face->set_jobs_bar_shown(false);
         dismiss_notice(*w);
       }},
      {"the administrator banner counting down",
       [&] {
         now_ += 60'000;
         admin_tick();
       },
       "adminBannerStrip", [&] { admin_tick(); }},
      // Typed into the active display, where no name begins with it: its cursor stays.
      {"the typed-name box", [&] { emit face->key_pressed(1, QStringLiteral("z"), false, false, false); },
       "find_in_folder_box", [&] { emit face->key_pressed(1, escape, false, false, false); }},
  };

  ASSERT_TRUE(wait_for([&] { return shown(w->view->rootObject(), "folderTreeList") != nullptr; }));
  for (const bool stacked : {false, true}) {
    SCOPED_TRACE(stacked ? "stacked" : "side by side");
    if (w->vertical != stacked) run_command(*w, cmd::kLayoutFlip);
    // The second display at its end, its last row at the bottom.
    emit face->key_pressed(1, end, false, false, false);
    watched_ = {{"the left display's sixth row", 1, 0, 5}, {"the right display's last row", 1, 1, 59}};
    ASSERT_TRUE(wait_for([&] {
      for (const Watched& r : watched_)
        if (!tagged(w->view->rootObject(), r)) return false;
      return true;
    })) << "the rows on screen";
    frames(w->view.get());
    const auto before = places(*w);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      c.show();
      ASSERT_TRUE(wait_for([&] { return shown(w->view->rootObject(), c.shown) != nullptr; })) << c.shown;
      frames(w->view.get());
      expect_places(places(*w), before, "shown");
      c.hide();
      frames(w->view.get());
      expect_places(places(*w), before, "gone");
    }
  }
}

}  // namespace
}  // namespace orv::app

namespace orv::app {
namespace {

class WindowRests : public WindowTest {};

// Frames drawn over `ms` of running the event loop.
int frames_within(QQuickView* view, int ms) {
  int drawn = 0;
  auto c = QObject::connect(view, &QQuickWindow::frameSwapped, [&] { ++drawn; });
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QObject::disconnect(c);
  return drawn;
}

// Frames drawn over `ms` of running the event loop; none when the tree's rows
// changed meanwhile (they follow the folders and drives other programs make
// and remove), as the frames then aren't the window's alone.
std::optional<int> frames_within_unchanged_tree(QQuickView* view, WindowState& w, int ms) {
  const TreeControl* control = w.state_slots.find<TreeControl>();
  QAbstractItemModel* rows = control ? control->models[0] : nullptr;
  bool changed = false;
  std::vector<QMetaObject::Connection> watched;
  if (rows) {
    auto mark = [&] { changed = true; };
    watched.push_back(QObject::connect(rows, &QAbstractItemModel::rowsInserted, mark));
    watched.push_back(QObject::connect(rows, &QAbstractItemModel::rowsRemoved, mark));
    watched.push_back(QObject::connect(rows, &QAbstractItemModel::modelReset, mark));
    watched.push_back(QObject::connect(rows, &QAbstractItemModel::dataChanged, mark));
  }
  const int drawn = frames_within(view, ms);
  for (const auto& c : watched) QObject::disconnect(c);
  if (changed) return std::nullopt;
  return drawn;
}

// A change of the folder tree's width is drawn once: the
// window draws no more frames after it while nothing on it changes (the lists'
// invisible highlight once glided after their first row, a frame at a time).
TEST_F(WindowRests, AWiderTreeIsDrawnWithoutFramesAfter) {
  test::TempDir dir;
  for (int i = 0; i < 30; ++i) dir.write("f" + std::to_string(i) + ".txt", "f");
  WindowRef w = open(dir.win_path(""));
  ASSERT_TRUE(w);
  QQuickView* view = w->view.get();
  // The tree at the folder, then every branch collapsed, as the tree's
  // command does: the open temp folder's rows would follow the folders other
  // programs make and remove there, and each change redraws.
  ASSERT_TRUE(wait_for([&] {
    const TreeSide& side = tree_of_display(*w, 0);
    return !side.follow_path && side.tree.current.has_value();
  })) << "the tree at the folder";
  collapse_all_tree_rows(*w, 0);
  ASSERT_TRUE(wait_for([&] { return frames_within(view, 300) == 0; }, 30000)) << "the collapsed tree comes to rest";
  // Wider, then back to the width before; a try in which the tree's rows
  // changed (and with them its width) is made again.
  int tries = 0;
  for (bool measured = false; !measured; ++tries) {
    ASSERT_LT(tries, 10) << "the tree's rows changed in every try";
    const double width = w->face->tree_content_width();
    const struct {
      const char* what;
      double width;
    } cases[] = {{"the tree 400 px wider", width + 400}, {"the tree back", width}};
    std::vector<std::pair<const char*, int>> drawn;
    for (const auto& c : cases) {
      w->face->set_tree_content_width(c.width);
      // The change itself takes a few frames (the scroll bar comes or goes), a
      // few more on a loaded machine where its events come apart; an animation
      // would draw at every frame for a second (about 60).
      const std::optional<int> n = frames_within_unchanged_tree(view, *w, 1000);
      if (!n) break;
      drawn.emplace_back(c.what, *n);
    }
    if (drawn.size() < std::size(cases)) continue;
    for (const auto& [what, n] : drawn) EXPECT_LE(n, 20) << what;
    measured = true;
  }
}

}  // namespace
}  // namespace orv::app
