// The path bar's crumbs as its state marks them: dimmed past the folder
// shown, the drop target drawn bold in a frame with its chevron, the chevron
// after every crumb but the last, crumbs pushed under "Folders above" hidden
// and out of reach; all of it again after the path changes.
#include <QFont>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "markup.h"
#include "patience.h"
#include "ui/record_model.h"
#include "ui/window_engine.h"

namespace orv::ui {
namespace {

constexpr char kBar[] = "PathBar { width: 900 }";

// The item of that name at or below `from`, by the items' tree.
QQuickItem* find_item(QQuickItem* from, const QString& name) {
  if (from->objectName() == name) return from;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* found = find_item(child, name)) return found;
  return nullptr;
}

QQuickItem* crumb(QQuickItem* bar, int index) { return find_item(bar, QStringLiteral("crumb%1").arg(index)); }

// Each crumb's flags as a letter each: d(immed), t(arget), c(hevron), h(idden).
std::string marks(QQuickItem* bar, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    QQuickItem* c = crumb(bar, i);
    if (!c) return out + "?";
    if (i) out += ' ';
    out += c->property("dimmed").toBool() ? 'd' : '-';
    out += c->property("drop_target").toBool() ? 't' : '-';
    out += find_item(c, QStringLiteral("crumb_chevron")) ? 'c' : '-';
    out += c->opacity() == 0 && !c->isEnabled() ? 'h' : c->opacity() == 1 && c->isEnabled() ? '-' : '!';
  }
  return out;
}

struct BarState {
  const char* name;
  QStringList crumbs;
  int current, drop;
  // The bar's width; below 0, -n: just wide enough for the crumbs from the
  // n-th on beside the 28-px "Folders above" button.
  double width;
  const char* want;
};

// The width of a bar whose crumbs from the `from`-th on show past the
// "Folders above" button, the one before it under the button.
double width_from(QQuickItem* bar, int count, int from) {
  double before = 0, all = 0;
  for (int i = 0; i < count; ++i) {
    if (i == from) before = all;
    all += crumb(bar, i)->implicitWidth();
  }
  // The row stands 4 px inside the bar at both ends; 2 px to spare.
  return all + 8 - before + 28 - 4 + 2;
}

TEST(PathBar, CrumbsFollowTheBarsStateThroughEveryChange) {
  // One bar, taken from state to state in this order.
  const QString deep = QStringLiteral("a folder with a rather long name");
  const std::vector<BarState> states = {
      {"the folder shown is the last", {"Home", "work", "docs"}, 2, -1, 900, "--c- --c- ----"},
      {"crumbs past the folder shown are dimmed", {"Home", "work", "docs"}, 0, -1, 900, "--c- d-c- d---"},
      {"a drop target is framed", {"Home", "work", "docs"}, 0, 1, 900, "--c- dtc- d---"},
      {"a drop on the last crumb gives it its chevron", {"Home", "work", "docs"}, 0, 2, 900, "--c- d-c- dtc-"},
      {"the drop ends", {"Home", "work", "docs"}, 0, -1, 900, "--c- d-c- d---"},
      {"a shorter path", {"Home", "src"}, 1, -1, 900, "--c- ----"},
      {"a longer path with the same folder shown", {"Home", "src", "ui", "qml"}, 1, -1, 900, "--c- --c- d-c- d---"},
      {"a narrow bar pushes the first crumbs out", {"Home", deep, deep, "qml"}, 3, -1, -2, "--ch --ch --c- ----"},
      {"narrower, one more", {"Home", deep, deep, "qml"}, 3, -1, -3, "--ch --ch --ch ----"},
      {"and a wide one brings them back", {"Home", deep, deep, "qml"}, 3, -1, 900, "--c- --c- --c- ----"},
  };
  auto engine = new_window_engine();
  ShownMarkup shown(*engine, QByteArray(kMarkupImports) + kBar, QSize(900, 40));
  ASSERT_TRUE(shown.item && shown.shown);
  QQuickItem* bar = shown.item.get();
  auto* model = new TextListModel({}, bar);
  bar->setProperty("crumbs", QVariant::fromValue(static_cast<QObject*>(model)));
  for (const BarState& s : states) {
    SCOPED_TRACE(s.name);
    if (model->rows() != s.crumbs) model->set_rows(s.crumbs);
    bar->setProperty("current_index", s.current);
    bar->setProperty("drop_index", s.drop);
    const int count = int(s.crumbs.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return crumb(bar, count - 1) && !crumb(bar, count); }, kPatienceMs));
    bar->setWidth(s.width >= 0 ? s.width : width_from(bar, count, int(-s.width)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return marks(bar, count) == s.want; }, kPatienceMs)) << marks(bar, count);
    if (marks(bar, count) != s.want) continue;
    for (int i = 0; i < count; ++i) {
      QQuickItem* c = crumb(bar, i);
      ASSERT_TRUE(c);
      EXPECT_EQ(c->property("probe_index").toInt(), i);
      EXPECT_EQ(c->property("modelData").toString(), s.crumbs[i]);
      // The drop target's name is bold in a 1-px frame; the others' plain and unframed.
      auto* box = find_item(c, QStringLiteral("crumb_name"));
      ASSERT_TRUE(box);
      const bool target = i == s.drop;
      EXPECT_EQ(box->property("border").value<QObject*>()->property("width").toInt(), target ? 1 : 0);
      auto* name = box->childItems().value(0);
      ASSERT_TRUE(name);
      EXPECT_EQ(name->property("font").value<QFont>().weight(), target ? 600 : 400);
      // The crumb's width is its name's and the chevron's when it has one.
      const bool chevron = find_item(c, QStringLiteral("crumb_chevron")) != nullptr;
      EXPECT_DOUBLE_EQ(c->implicitWidth(), name->implicitWidth() + 12 + (chevron ? 20 : 0));
    }
  }
}

}  // namespace
}  // namespace orv::ui
