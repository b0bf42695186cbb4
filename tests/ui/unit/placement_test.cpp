// The main window's arithmetic: how two displays share their area, where the
// popup menu, the tooltip, the item tip and a dialog panel go, how tall a
// popup menu is; the worked examples of the window's layout.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>
#include <vector>
#include "ui/model_rows.h"
#include "ui/placement.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"

namespace orv::ui {
namespace {

// Of the length, 8 px go to the splitter strip and the ratio applies to the rest: 0.5 * (1000 - 8)
// = 496. The result is then held between the minimum and the rest less the minimum, so 0.95 gives
// 992 - 200 = 792 rather than 942.4.
TEST(Placement, DisplaysShareTheirArea) {
  struct Case {
    const char* what;
    double length;
    // Room a display's own tree takes. It adds to the minimum only side by side, where the tree
    // uses up the shared length: 200 + 248 = 448; stacked, the minimum stays 200.
    double inset;
    bool vertical;
    int displays;
    double ratio;
    // Never more than half of what the strip leaves, so that two minimums always fit: (300 - 8) /
    // 2 = 146, and with trees in 700 px 346 instead of 448. Both limits then meet and the ratio no
    // longer matters.
    double min_length;
    double position;
  };
  // Every comparison with this value is false, so a plain clamp could let it through into the
  // layout; the last case pins it to the upper limit.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"half of 1000", 1000, 0, false, 2, 0.5, 200, 496},
      {"0.95 keeps the second at its minimum", 1000, 0, false, 2, 0.95, 200, 792},
      {"0.99 limited", 1000, 0, false, 2, 0.99, 200, 792},
      {"0.01 raised", 1000, 0, false, 2, 0.01, 200, 200},
      {"0.1 raised", 1000, 0, false, 2, 0.1, 200, 200},
      {"too small for two minimums", 300, 0, false, 2, 0.5, 146, 146},
      {"too small, any ratio", 300, 0, false, 2, 0.9, 146, 146},
      {"one display takes it all", 1000, 0, false, 1, 0.3, 200, 1000},
      {"no display counts as one", 1000, 0, false, 0, 0.3, 200, 1000},
      {"per-display trees side by side", 1000, 248, false, 2, 0.5, 448, 496},
      {"per-display trees stacked", 1000, 248, true, 2, 0.5, 200, 496},
      {"700 with trees: both limits meet", 700, 248, false, 2, 0.5, 346, 346},
      {"no number counts as too large", 1000, 0, false, 2, nan, 200, 792},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double m = display_min_length(c.length, c.inset, c.vertical);
    // Checked by itself first, since the same value is fed to the split below: a wrong minimum
    // would otherwise show up only as a wrong position.
    EXPECT_DOUBLE_EQ(m, c.min_length);
    EXPECT_DOUBLE_EQ(split_position(c.displays, c.ratio, c.length, m), c.position);
  }
}

// The second display starts 8 px past the position, after the strip: 496 + 8 = 504, leaving 1000 -
// 504 = 496. The inset is cut from the left of each display in both directions: side by side the
// second is at 504 + 248 = 752 and 248 wide, stacked it is at x 248 and 800 - 248 = 552 wide.
TEST(Placement, DisplayRectangles) {
  struct Case {
    const char* what;
    int index;
    bool vertical;
    // Where the first display ends along the shared direction, as the split gives it; with one
    // display it is the whole length.
    double position;
    double inset;
    QSizeF area;
    QRectF rect;
  };
  const Case cases[] = {
      {"first, side by side", 0, false, 496, 0, {1000, 600}, {0, 0, 496, 600}},
      {"second, side by side", 1, false, 496, 0, {1000, 600}, {504, 0, 496, 600}},
      {"first with a tree strip", 0, false, 496, 248, {1000, 600}, {248, 0, 248, 600}},
      {"second with a tree strip", 1, false, 496, 248, {1000, 600}, {752, 0, 248, 600}},
      {"first, stacked", 0, true, 296, 0, {800, 600}, {0, 0, 800, 296}},
      {"second, stacked", 1, true, 296, 0, {800, 600}, {0, 304, 800, 296}},
      {"stacked with a tree strip", 1, true, 296, 248, {800, 600}, {248, 304, 552, 296}},
      {"one display fills the area", 0, false, 1000, 0, {1000, 600}, {0, 0, 1000, 600}},
      {"any other index is the second", 3, false, 496, 0, {1000, 600}, {504, 0, 496, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(display_rect(c.index, c.vertical, c.position, c.inset, c.area), c.rect);
  }
}

TEST(Placement, SplitterRatioFollowsThePointerWithinLimits) {
  EXPECT_DOUBLE_EQ(split_ratio_at(500, 1000), 0.5);  // the strip's middle under the pointer
  EXPECT_DOUBLE_EQ(split_ratio_at(4 + 0.25 * 992, 1000), 0.25);
  EXPECT_DOUBLE_EQ(split_ratio_at(-50, 1000), 0.05);
  EXPECT_DOUBLE_EQ(split_ratio_at(5000, 1000), 0.95);
  EXPECT_DOUBLE_EQ(split_ratio_at(4, 8), 0.95);  // 0 / 0: no number
}

// A row takes 32 px, a separator 9 and the frame 10, so 3 * 32 + 9 + 10 = 115. The limit is the
// window's height less 16, but at least 200: 700 - 16 = 684 cuts the 970 of thirty rows.
TEST(Placement, PopupMenuHeight) {
  EXPECT_DOUBLE_EQ(popup_menu_height(4, 1, 840), 115);    // three rows and a separator
  EXPECT_DOUBLE_EQ(popup_menu_height(30, 0, 700), 684);   // not 970
  EXPECT_DOUBLE_EQ(popup_menu_height(2, 0, 150), 74);     // no 200-px floor for a short menu
  EXPECT_DOUBLE_EQ(popup_menu_height(10, 0, 150), 200);   // a tiny window still allows 200
  EXPECT_DOUBLE_EQ(popup_menu_height(0, 0, 840), 10);

  // The same menu as the first case, now counted from a model's separator field; both ways must
  // agree on 115. A null model counts as an empty menu, the 10 px of the frame.
  RecordListModel<MenuRow> rows;
  std::vector<MenuRow> list(4);
  list[2].separator = true;
  rows.set_rows(list);
  EXPECT_DOUBLE_EQ(popup_menu_height(&rows, 840), 115);
  EXPECT_DOUBLE_EQ(popup_menu_height(nullptr, 840), 10);
  EXPECT_EQ(model_field(&rows, 2, "separator").toBool(), true);
  // A row past the end and an unknown field both give an invalid value, which a caller can tell
  // from a field that holds false.
  EXPECT_FALSE(model_field(&rows, 9, "separator").isValid());
  EXPECT_FALSE(model_field(&rows, 0, "no_such_field").isValid());
}

// The right limit is the window's width less 308, the bottom one its height less the menu's and 8
// more: 800 - 115 - 8 = 677. The 4-px minimum is applied last, so in a 250-px window, where the
// right limit is -58, the menu starts at 4.
TEST(Placement, PopupMenuStaysInsideTheWindow) {
  struct Case {
    const char* what;
    QPointF wanted;
    double height;
    QSizeF window;
    QPointF at;
  };
  const Case cases[] = {
      {"fits", {100, 50}, 115, {1000, 800}, {100, 50}},
      {"near the right edge", {900, 50}, 115, {1000, 800}, {692, 50}},
      {"at W - 10", {990, 50}, 115, {1000, 800}, {692, 50}},
      {"near the bottom", {100, 790}, 115, {1000, 800}, {100, 677}},
      {"negative", {-20, -30}, 115, {1000, 800}, {4, 4}},
      {"window too small: the 4-px rule wins", {100, 100}, 300, {250, 200}, {4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(popup_menu_position(c.wanted, c.height, c.window), c.at);
  }
}

// A tooltip keeps 4 px from the sides and, where its bottom would pass the window's, moves up by
// its height and 40: 700 - 30 - 40 = 630. An item tip stands 16 right of and 20 below the point,
// ends 8 px before the right edge, and flips to 8 px above the point: 800 - 60 - 8 = 732. It has
// no left limit, hence the -58.
TEST(Placement, TooltipAndItemTip) {
  struct Case {
    const char* what;
    bool info_tip;
    QPointF point;
    QSizeF tip;
    QSizeF window;
    QPointF at;
  };
  const Case cases[] = {
      {"tooltip at its anchor", false, {10, 100}, {200, 30}, {1000, 720}, {10, 100}},
      {"tooltip near the right edge", false, {900, 100}, {200, 30}, {1000, 720}, {796, 100}},
      {"tooltip at x 0", false, {0, 100}, {200, 30}, {1000, 720}, {4, 100}},
      {"tooltip flipped above", false, {10, 700}, {200, 30}, {1000, 720}, {10, 630}},
      {"tooltip that just fits", false, {10, 700}, {200, 30}, {1000, 730}, {10, 700}},
      {"item tip", true, {100, 100}, {200, 60}, {1360, 840}, {116, 120}},
      {"item tip near the right edge", true, {1300, 100}, {200, 60}, {1360, 840}, {1152, 120}},
      {"item tip near the bottom", true, {100, 800}, {200, 60}, {1360, 840}, {116, 732}},
      {"item tip in a narrow window", true, {10, 10}, {200, 60}, {150, 840}, {-58, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.info_tip ? info_tip_position(c.point, c.tip, c.window) : tooltip_position(c.point, c.tip, c.window),
              c.at);
  }
}

// What a tip's watch asks: the item drawn on top at a window point, from the
// children's z and their order, past hidden items, clipped parts, pointer
// areas (nothing drawn) and the window's tip layers.
TEST(Placement, UppermostItemAtAPoint) {
  struct Box {
    const char* name;
    // Must name a box listed earlier: the lookup searches only the items already made.
    const char* parent;  // nullptr: the window's content item
    QRectF rect;         // in the parent
    double z;
    bool drawn;          // has contents; otherwise a pointer area only
    bool visible = true;
    double opacity = 1;
    bool clip = false;
  };
  struct Case {
    const char* what;
    std::vector<Box> boxes;  // in the order they are made, the later later among their siblings
    QPointF point;
    const char* want;  // nullptr: nothing drawn there
  };
  const QRectF all{0, 0, 100, 100};
  const Case cases[] = {
      {"of equal z the later", {{"a", nullptr, all, 0, true}, {"b", nullptr, all, 0, true}}, {50, 50}, "b"},
      {"the higher z over the later",
       {{"a", nullptr, all, 2, true}, {"b", nullptr, all, 0, true}, {"c", nullptr, all, 1, true}},
       {50, 50},
       "a"},
      {"the next level where the top one isn't at the point",
       {{"a", nullptr, {0, 0, 10, 10}, 2, true},
        {"b", nullptr, all, 0, true},
        {"c", nullptr, all, 1, true},
        {"d", nullptr, all, 1, true},
        {"e", nullptr, all, -1, true}},
       {50, 50},
       "d"},
      {"a lower z below every level", {{"a", nullptr, all, -3, true}, {"b", nullptr, {0, 0, 10, 10}, 0, true}},
       {50, 50}, "a"},
      {"a child over its parent", {{"a", nullptr, all, 0, true}, {"b", "a", {40, 40, 20, 20}, 0, true}}, {50, 50}, "b"},
      {"a child drawn outside its parent",
       {{"a", nullptr, {0, 0, 10, 10}, 0, true}, {"b", "a", {40, 40, 20, 20}, 0, true}}, {50, 50}, "b"},
      {"nothing outside a clipped parent",
       {{"a", nullptr, all, 0, true},
        {"b", nullptr, {0, 0, 10, 10}, 1, true, true, 1, true},
        {"c", "b", {40, 40, 20, 20}, 0, true}},
       {50, 50},
       "a"},
      {"a pointer area lets what is below show", {{"a", nullptr, all, 0, true}, {"b", nullptr, all, 1, false}},
       {50, 50}, "a"},
      {"but its drawn child covers",
       {{"a", nullptr, all, 0, true}, {"b", nullptr, all, 1, false}, {"c", "b", all, 0, true}}, {50, 50}, "c"},
      {"past a hidden item and its children",
       {{"a", nullptr, all, 0, true}, {"b", nullptr, all, 1, true, false}, {"c", "b", all, 0, true}}, {50, 50}, "a"},
      {"past a transparent item", {{"a", nullptr, all, 0, true}, {"b", nullptr, all, 1, true, true, 0}}, {50, 50},
       "a"},
      {"past the tip layers",
       {{"a", nullptr, all, 0, true}, {"tooltipHost", nullptr, all, 5, true}, {"infoTipHost", nullptr, all, 5, true}},
       {50, 50},
       "a"},
      {"nothing drawn at the point", {{"a", nullptr, {0, 0, 10, 10}, 0, true}}, {50, 50}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QQuickWindow window;
    window.resize(200, 200);
    window.contentItem()->setSize({200, 200});
    // Owns the items, as a visual parent doesn't own its children. Declared after the window, so
    // it is also destroyed before it.
    std::vector<std::unique_ptr<QQuickItem>> made;
    const auto find = [&](const char* name) -> QQuickItem* {
      for (auto& item : made)
        if (item->objectName() == QLatin1String(name)) return item.get();
      return nullptr;
    };
    for (const Box& box : c.boxes) {
      auto item = std::make_unique<QQuickItem>();
      item->setObjectName(box.name);
      item->setParentItem(box.parent ? find(box.parent) : window.contentItem());
      item->setPosition(box.rect.topLeft());
      item->setSize(box.rect.size());
      item->setZ(box.z);
      // A plain item draws nothing, so this flag alone makes it count as drawn or as a pointer
      // area.
      item->setFlag(QQuickItem::ItemHasContents, box.drawn);
      item->setVisible(box.visible);
      item->setOpacity(box.opacity);
      item->setClip(box.clip);
      made.push_back(std::move(item));
    }
    // The first box only leads to the window and doesn't bound the search: in the first case "a"
    // is passed and its sibling "b" is found.
    QQuickItem* hit = uppermost_item_at(made.front().get(), c.point);
    EXPECT_EQ(hit ? hit->objectName().toStdString() : "(nothing)", c.want ? c.want : "(nothing)");
    // Children before their parents.
    while (!made.empty()) {
      // Parents are listed before their children, so taking items from the back removes each child
      // while its parent still exists.
      made.back()->setParentItem(nullptr);
      made.pop_back();
    }
  }
}

TEST(Placement, DialogPanels) {
  // Sized to content: centred; a tall page is clamped so the footer stays on screen.
  EXPECT_EQ(content_dialog_panel(480, 300, {1360, 840}), QRectF(440, 238, 480, 364));
  // The panel is 64 px taller than its content, 1064 here, and is cut to the window's height less
  // 16 at either end: 480 - 32 = 448.
  EXPECT_EQ(content_dialog_panel(480, 1000, {720, 480}), QRectF(120, 16, 480, 448));
  // The width isn't cut, only centred: (400 - 480) / 2 = -40, so both sides run past the window
  // equally.
  EXPECT_EQ(content_dialog_panel(480, 300, {400, 840}), QRectF(-40, 238, 480, 364));
  // Sized to the window: 16 px margins until the largest size, then centred.
  EXPECT_EQ(window_dialog_panel({760, 520}, {1000, 600}), QRectF(120, 40, 760, 520));
  // Each direction is limited separately: the height shrinks to 500 - 32 = 468 while the width
  // keeps its full 760 and stays centred.
  EXPECT_EQ(window_dialog_panel({760, 520}, {1000, 500}), QRectF(120, 16, 760, 468));
  EXPECT_EQ(window_dialog_panel({980, 660}, {720, 480}), QRectF(16, 16, 688, 448));
}

}  // namespace
}  // namespace orv::ui
