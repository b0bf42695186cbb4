// The components the window's panes and toolbar rows keep to make their
// parts again and again (a Details line's row, a toolbar item's button or
// line) are of the parts' own small files, not of the pane's or the row's
// file: a component keeps room for every object and binding of its file from
// one making to the next. A pane that doesn't show the Details view holds
// none for its rows until it shows it.
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "patience.h"
#include "ui/display_models.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

QQuickItem* find_item(QQuickItem* from, const std::function<bool(QQuickItem*)>& wanted) {
  if (wanted(from)) return from;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* found = find_item(child, wanted)) return found;
  return nullptr;
}

// The file of the component an item holds in `property`; empty for none.
QString component_file(QQuickItem* item, const char* property) {
  auto* component = qvariant_cast<QQmlComponent*>(item->property(property));
  return component ? component->url().fileName() : QString();
}

TEST(PartComponents, AreOfThePartsOwnFilesAndMadeWhenTheirViewShows) {
  auto engine = new_window_engine();
  MainWindow* window = SharedGlobals::of(engine.get())->main_window();
  window->set_tree_shown(false);
  window->set_favorites_bar_shown(false);
  auto* displays = new ObjectListModel<DisplayRow>(window);
  displays->resize(2);
  std::vector<ListRow> rows(30);
  for (size_t i = 0; i < rows.size(); ++i) rows[i].name = QStringLiteral("f%1.txt").arg(i);
  for (int i = 0; i < 2; ++i) {
    displays->at(i)->set_display(i);
    // The first display shows large icons, the second the Details view.
    displays->at(i)->set_view_mode(i == 0 ? 2 : 0);
    displays->at(i)->rows_model()->set_rows(rows);
  }
  window->set_displays_model(displays);
  auto* bars = new RecordListModel<ToolbarRowData>(window);
  bars->set_rows(std::vector<ToolbarRowData>(1));
  window->set_command_rows(bars);

  QQuickView view(engine.get(), nullptr);
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setSource(component_url("window/MainWindow.qml"));
  ASSERT_EQ(view.status(), QQuickView::Ready);
  view.resize(1200, 900);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kPatienceMs));
  auto named = [&](const QString& name) {
    return find_item(view.rootObject(), [&](QQuickItem* it) { return it->objectName() == name; });
  };
  QQuickItem* icons = named(QStringLiteral("display0"));
  QQuickItem* details = named(QStringLiteral("display1"));
  QQuickItem* bar = find_item(view.rootObject(), [](QQuickItem* it) { return it->property("button_part").isValid(); });
  ASSERT_TRUE(icons && details && bar);
  // The Details view's lines are laid out with their rows.
  ASSERT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("details_line")) != nullptr; }, kPatienceMs));

  struct Case {
    const char* what;
    QQuickItem* holder;
    const char* property;
    const char* file;
  };
  const Case cases[] = {
      {"the rows of a pane showing icons", icons, "line_rows", ""},
      {"the rows of a pane showing the Details view", details, "line_rows", "DetailsLineRow.qml"},
      {"a toolbar item's button", bar, "button_part", "ToolbarSlotButton.qml"},
      {"a toolbar's separator line", bar, "line_part", "ToolbarSlotLine.qml"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(component_file(c.holder, c.property).toStdString(), c.file) << c.what;

  // Shown the Details view, the first pane makes its rows' component then.
  displays->at(0)->set_view_mode(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return component_file(icons, "line_rows") == "DetailsLineRow.qml"; }, kPatienceMs))
      << component_file(icons, "line_rows").toStdString();
}

// The objects below `from` (its children and items) of the class `type` or
// of a type made from it (a markup file's).
int objects_of(QObject* from, const char* type) {
  int count = 0;
  std::function<void(QObject*)> walk = [&](QObject* o) {
    if (o->inherits(type)) ++count;
    for (QObject* child : o->children()) walk(child);
    if (auto* item = qobject_cast<QQuickItem*>(o))
      for (QQuickItem* child : item->childItems())
        if (child->parent() != o) walk(child);
  };
  for (QObject* child : from->children()) walk(child);
  return count;
}

// A pane holds the grid of the icon views or the List view's only while it
// shows one of them: a pane showing the Details view holds neither.
TEST(PartComponents, APanesGridViewsAreMadeOnlyWhileItShowsThem) {
  auto engine = new_window_engine();
  MainWindow* window = SharedGlobals::of(engine.get())->main_window();
  window->set_tree_shown(false);
  window->set_favorites_bar_shown(false);
  auto* displays = new ObjectListModel<DisplayRow>(window);
  displays->resize(1);
  std::vector<ListRow> rows(12);
  for (size_t i = 0; i < rows.size(); ++i) rows[i].name = QStringLiteral("f%1.txt").arg(i);
  DisplayRow* display = displays->at(0);
  display->set_display(0);
  display->set_view_mode(0);
  display->set_rename_row(-1);
  display->rows_model()->set_rows(rows);
  window->set_displays_model(displays);

  QQuickView view(engine.get(), nullptr);
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.setSource(component_url("window/MainWindow.qml"));
  ASSERT_EQ(view.status(), QQuickView::Ready);
  view.resize(1200, 900);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kPatienceMs));
  auto count_named = [&](const QString& name) {
    int count = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* it) {
      if (it->objectName() == name && it->isVisible()) ++count;
      for (QQuickItem* child : it->childItems()) walk(child);
    };
    walk(view.rootObject());
    return count;
  };
  auto grids = [&] { return objects_of(view.rootObject(), "QQuickGridView"); };
  ASSERT_TRUE(QTest::qWaitFor([&] { return count_named(QStringLiteral("details_line")) == int(rows.size()); },
                              kPatienceMs));
  EXPECT_EQ(grids(), 0) << "showing the Details view only";

  struct Step {
    int view_mode;
    const char* shown;  // the name of the items the view shows its rows in
    int grids;
  };
  const Step steps[] = {
      {2, "icon_cell", 1},     // small icons: the icons' grid
      {4, "icon_cell", 1},     // another icon view: the same one
      {0, "details_line", 0},  // the Details view again: the grid gone
      {1, "list_slot", 1},     // the List view: its own grid
      {3, "icon_cell", 1},     // and an icon view after it
      {0, "details_line", 0},
  };
  for (const Step& step : steps) {
    display->set_view_mode(step.view_mode);
    // A grid let go goes once the events of the change are done.
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return count_named(QString::fromLatin1(step.shown)) == int(rows.size()) && grids() == step.grids;
    }, kPatienceMs)) << "view mode " << step.view_mode << ": " << count_named(QString::fromLatin1(step.shown))
                     << " shown, " << grids() << " grids";
  }
}

}  // namespace
}  // namespace orv::ui
