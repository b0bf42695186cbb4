// Rows put in their places among their parent's children, whatever the order
// in which they were made.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <memory>
#include <vector>

#include "ui/child_order.h"

namespace orv::ui {
namespace {

// The keys of the parent's children in child-list order; -1 for a child without one.
std::vector<int> child_keys(const QQuickItem& parent) {
  std::vector<int> out;
  for (const QQuickItem* child : parent.childItems()) {
    const QVariant key = child->property("row_index");
    out.push_back(key.isValid() ? key.toInt() : -1);
  }
  return out;
}

TEST(ChildOrder, EachRowMadeTakesItsPlaceAmongTheRows) {
  struct Case {
    std::vector<int> made;  // keys in the order the rows are made; -1: a child without a key
    std::vector<int> want;
  };
  const std::vector<Case> cases = {
      {{0, 1, 2}, {0, 1, 2}},
      {{1, 2, 0}, {0, 1, 2}},        // made from the highlighted row down, the one above last
      {{5, 6, 7, 4, 3}, {3, 4, 5, 6, 7}},  // scrolled up one row at a time
      {{-1, 2, 1}, {-1, 1, 2}},      // a child without a key keeps its place
      {{2, -1, 1}, {1, 2, -1}},
      {{3}, {3}},
  };
  for (const Case& c : cases) {
    QQuickItem parent;
    std::vector<std::unique_ptr<QQuickItem>> rows;
    for (int key : c.made) {
      auto row = std::make_unique<QQuickItem>();
      if (key >= 0) row->setProperty("row_index", key);
      row->setParentItem(&parent);
      place_in_child_order(row.get(), "row_index");
      rows.push_back(std::move(row));
    }
    EXPECT_EQ(child_keys(parent), c.want) << "made in the order " << ::testing::PrintToString(c.made);
    for (auto& row : rows) row->setParentItem(nullptr);
  }
}

TEST(ChildOrder, AnItemWithoutParentOrKeyIsLeftAlone) {
  QQuickItem alone;
  alone.setProperty("row_index", 1);
  place_in_child_order(&alone, "row_index");
  place_in_child_order(nullptr, "row_index");
  QQuickItem parent, a, b;
  a.setProperty("row_index", 4);
  a.setParentItem(&parent);
  b.setParentItem(&parent);
  place_in_child_order(&b, "row_index");
  ASSERT_EQ(parent.childItems().size(), 2);
  EXPECT_EQ(parent.childItems()[0], &a);
  EXPECT_EQ(parent.childItems()[1], &b);
  a.setParentItem(nullptr);
  b.setParentItem(nullptr);
}

}  // namespace
}  // namespace orv::ui
