// Icons for the folder tree arrive one by one from their worker; a window
// re-applies its trees for them in the passes of its picture fill timer, at
// most once a pass, however many arrive and however many event-loop turns
// they take, and the tree rows then show them.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include <string>

#include "app/base/test_hooks.h"
#include "app/display/item_pictures.h"
#include "app/display/pictures.h"
#include "app/tree/tree.h"
#include "app/unit/window_fixture.h"
#include "support/temp_dir.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// The window's folder is the root of a drive of its own: the tree's shown
// folders (which it watches) are then this test's alone, never the system's
// temporary folder, where the rest of the suite writes.
class TreeIconPasses : public WindowTest {
 protected:
  void SetUp() override {
    dir_.mkdir("work");
    sys::set_drives_for_testing({{'C', "/", "", "ext4"}, {'T', dir_.host(), "", "tmpfs"}});
  }
  void TearDown() override {
    WindowTest::TearDown();
    sys::set_drives_for_testing({});
  }
  test::TempDir dir_;
};

TEST_F(TreeIconPasses, IconsReapplyTheTreesAtMostOnceAPassAndShowInTheirRows) {
  WindowRef w = open("T:\\work");
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->item_pictures && w->item_pictures->fill_timer);
  WindowPictures& pictures = *w->item_pictures;
  // Settled: the trees listed and shown, no pass waiting, nothing re-applied for a while.
  uint64_t seen = trees_refreshed();
  QElapsedTimer still;
  still.start();
  ASSERT_TRUE(wait_for([&] {
    if (trees_refreshed() != seen || pictures.fill_timer->isActive()) {
      seen = trees_refreshed();
      still.restart();
    }
    return still.elapsed() > 300;
  }));
  const TreeSide& side = tree_of_display(*w, 0);
  std::string place;
  size_t row = 0;
  for (size_t i = 0; i < side.tree.nodes.size() && place.empty(); ++i)
    if (tree_row_has_icon(side.tree.nodes[i].path, side.tree.nodes[i].level)) place = side.tree.nodes[i].path, row = i;
  ASSERT_FALSE(place.empty());

  // The re-applications inside each pass (from its icon hooks on) and those
  // outside any pass, which other causes may add (the tree watches its
  // expanded folders): never one an icon.
  uint64_t at_hooks = 0, inside = 0, most_in_a_pass = 0;
  bool in_pass = false;
  pictures.icon_hooks.insert(pictures.icon_hooks.begin(), [&](WindowState&) {
    at_hooks = trees_refreshed();
    in_pass = true;
  });
  QObject::connect(pictures.fill_timer.get(), &QTimer::timeout, [&] {
    if (!in_pass) return;
    in_pass = false;
    inside += trees_refreshed() - at_hooks;
    most_in_a_pass = std::max(most_in_a_pass, trees_refreshed() - at_hooks);
  });
  const uint64_t trees_before = trees_refreshed();
  QImage red(16, 16, QImage::Format_ARGB32_Premultiplied);
  red.fill(Qt::red);
  // Forty icons, each in an event-loop turn of its own, the last for a shown row.
  for (int i = 0; i < 40; ++i) {
    const std::string path = i == 39 ? place : "C:\\no such folder " + std::to_string(i);
    store_small_icon(path, scaled_px(16), red);
    QCoreApplication::processEvents();
  }
  auto* model = static_cast<ui::RecordListModel<ui::TreeRow>*>(w->face->tree_area_model());
  ASSERT_TRUE(wait_for([&] {
    return !pictures.fill_timer->isActive() && int(row) < model->rowCount() && !model->rows()[row].icon.isNull() &&
           model->rows()[row].icon.pixelColor(8, 8) == QColor(Qt::red);
  }));
  const uint64_t outside = trees_refreshed() - trees_before - inside;
  EXPECT_GE(inside, 1u);
  EXPECT_EQ(most_in_a_pass, 1u);
  // One a turn, as each icon re-applying the trees would give, is far off.
  EXPECT_LT(outside, 10u) << "the trees were re-applied " << outside << " times outside the fill passes";
}

}  // namespace
}  // namespace orv::app
