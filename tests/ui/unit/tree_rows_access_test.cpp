// The elements a screen reader meets for the rows of a tree that are out of
// view: made for a tree's model row, kept while their tree is there, and let
// go with it (a window closed).
#include <gtest/gtest.h>
#include <QAccessibleInterface>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>
#include "markup.h"
#include "ui/test_hooks.h"

namespace orv::ui {
namespace {

// A tree of 12 nested rows, 20 px each, with two in view.
std::unique_ptr<QQuickItem> make_tree(QQmlEngine& engine) {
  QByteArray rows;
  for (int i = 0; i < 12; ++i)
    rows += "ListElement { label: \"row " + QByteArray::number(i) + "\"; level: " + QByteArray::number(i % 3) +
            "; expandable: true; expanded: true }\n";
  std::unique_ptr<QObject> made =
      make_markup(engine,
                  "import QtQuick\nListView { width: 100; height: 40; model: ListModel {\n" + rows +
                      "}\ndelegate: Item { required property int index; width: 100; height: 20 } }",
                  QUrl("file:///tree.qml"));
  std::unique_ptr<QQuickItem> tree(qobject_cast<QQuickItem*>(made.get()));
  if (tree) made.release();
  return tree;
}

TEST(TreeRowsAccess, ElementsOfRowsOutOfViewAreKeptWithTheirTreeAndGoWithIt) {
  QQmlEngine engine;
  const qsizetype before = standing_tree_row_elements();
  auto first = make_tree(engine);
  ASSERT_TRUE(first);
  // A row out of view: an element that stands for it, named as the model names the row.
  QAccessibleInterface* far = tree_row_element(first.get(), 10);
  ASSERT_TRUE(far);
  EXPECT_EQ(far->text(QAccessible::Name), "row 10");
  EXPECT_EQ(far->role(), QAccessible::TreeItem);
  EXPECT_TRUE(far->state().offscreen);
  // Asked again: the same one, none more.
  EXPECT_EQ(tree_row_element(first.get(), 10), far);
  EXPECT_EQ(standing_tree_row_elements() - before, 1);
  // Another tree's rows beside it: each tree keeps its own.
  auto second = make_tree(engine);
  ASSERT_TRUE(second);
  ASSERT_TRUE(tree_row_element(second.get(), 9));
  EXPECT_EQ(standing_tree_row_elements() - before, 2);
  EXPECT_EQ(tree_row_element(first.get(), 10), far);
  // A tree gone (its window closed): its elements go as soon as any tree asks again.
  first.reset();
  ASSERT_TRUE(tree_row_element(second.get(), 11));
  EXPECT_EQ(standing_tree_row_elements() - before, 2);
  // Many windows opened and closed, one at a time: what is kept stays that of the trees there.
  for (int i = 0; i < 20; ++i) {
    auto passing = make_tree(engine);
    ASSERT_TRUE(passing);
    ASSERT_TRUE(tree_row_element(passing.get(), 8));
    ASSERT_TRUE(tree_row_element(passing.get(), 11));
  }
  ASSERT_TRUE(tree_row_element(second.get(), 9));
  EXPECT_EQ(standing_tree_row_elements() - before, 2);
}

}  // namespace
}  // namespace orv::ui
