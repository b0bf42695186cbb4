// Renaming in place in the Details view of a real window on the offscreen
// platform, with real folders: the editor is on the line of the item renamed
// while the list sorts that item to another line, it ends by Return, Escape
// or losing the keyboard as it does where it stays, and the name lands on disk.
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "app/display/folder_read.h"
#include "app/naming/naming_window.h"
#include "app/unit/window_fixture.h"
#include "app/window/window.h"
#include "support/temp_dir.h"
#include "ui/objects_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

class DetailsRename : public WindowTest {
 protected:
  static bool listed(WindowState& w, const std::string& name) {
    TabRef tab = display_active_tab(w, 0);
    return std::any_of(tab->entries.begin(), tab->entries.end(), [&](const ListedEntry& e) { return e.name() == name; });
  }
  // The shown editor fields of the window.
  static std::vector<QQuickItem*> editors(WindowState& w) {
    std::vector<QQuickItem*> out;
    // The lines of a list are items of its content item, no objects of it: walked by their items.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (!item->isVisible()) return;
      if (item->objectName() == QLatin1String("rename_input")) out.push_back(item);
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(w.view->contentItem());
    return out;
  }
  // The row of the Details line an item is on (none: -1).
  static int line_of(QQuickItem* item) {
    for (QQuickItem* p = item; p; p = p->parentItem())
      if (p->objectName() == QLatin1String("details_line")) return p->property("row_index").toInt();
    return -1;
  }
  // The one shown editor, on the line of row `row`, with the keyboard and `text`.
  static bool editor_on(WindowState& w, int row, const QString& text) {
    const std::vector<QQuickItem*> shown = editors(w);
    return shown.size() == 1 && line_of(shown[0]) == row && shown[0]->hasActiveFocus() &&
           shown[0]->property("text").toString() == text;
  }
  // What the window shows of the renaming, for a failure's message.
  static std::string seen(WindowState& w) {
    std::string out = "rename row " + std::to_string(w.displays_model->at(0)->rename_row());
    for (QQuickItem* e : editors(w)) {
      out += ", editor on line " + std::to_string(line_of(e)) + " holding " + e->property("text").toString().toStdString() +
             (e->hasActiveFocus() ? " with the keyboard" : " without the keyboard");
    }
    return out;
  }
  static int rename_row(WindowState& w) { return w.displays_model->at(0)->rename_row(); }
  static void type(WindowState& w, Qt::Key key) { click_key(w.view.get(), key); }
  static void press_f2(WindowState& w) { click_key(w.view.get(), Qt::Key_F2); }
};

// F2 on b.txt among d.txt and f.txt; a.txt, made while the editor is open,
// sorts it one line down: the editor goes with it, still with the name and
// the keyboard, and no other line keeps one or ends the renaming. "z" typed
// over the selected "b", each way of ending then gives what it gives where
// the item stays; the name that lands sorts the item last, and F2 there
// opens the editor on its new line, also right after the last one there ended.
TEST_F(DetailsRename, TheEditorFollowsItsItemToAnotherLineAndEndsAsItWould) {
  struct Case {
    const char* name;
    std::function<void(WindowState&)> end;
    const char* on_disk;
    int sorted_row;  // among d.txt, f.txt and x.txt
  };
  const std::vector<Case> cases = {
      {"Return", [](WindowState& w) { type(w, Qt::Key_Return); }, "z.txt", 3},
      {"Tab", [](WindowState& w) { type(w, Qt::Key_Tab); }, "z.txt", 3},
      {"Escape", [](WindowState& w) { type(w, Qt::Key_Escape); }, "b.txt", 0},
      {"focus lost", [](WindowState& w) { editors(w).at(0)->setFocus(false); }, "z.txt", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    for (const char* f : {"b.txt", "d.txt", "f.txt"}) dir.write(f, "x");
    WindowRef w = open(dir.win());
    ASSERT_TRUE(w);
    select(*w, {"b.txt"});
    press_f2(*w);
    ASSERT_TRUE(wait_for([&] { return editor_on(*w, 0, QStringLiteral("b.txt")); })) << seen(*w);

    // The folder read again while the editor is open (an item made there):
    // the lines are made anew from the rows, and the editor with them.
    dir.write("x.txt", "x");
    folder_changed(*w, display_active_tab(*w, 0)->id);
    ASSERT_TRUE(wait_for([&] { return listed(*w, "x.txt"); }));
    ASSERT_TRUE(wait_for([&] { return editor_on(*w, 0, QStringLiteral("b.txt")); })) << seen(*w);
    EXPECT_TRUE(display_active_tab(*w, 0)->rename.entry) << "a line made anew ended the renaming";

    type(*w, Qt::Key_Z);
    ASSERT_TRUE(wait_for([&] { return editor_on(*w, 0, QStringLiteral("z.txt")); })) << seen(*w);
    c.end(*w);
    ASSERT_TRUE(wait_for([&] { return editors(*w).empty() && rename_row(*w) < 0; }));
    ASSERT_TRUE(wait_for([&] { return listed(*w, c.on_disk) && fs::exists(dir.host_path(c.on_disk)); }));
    EXPECT_EQ(fs::exists(dir.host_path("b.txt")), std::string(c.on_disk) == "b.txt");

    // F2 on the item where it now is, and on it again in the same turn as
    // the renaming is cancelled: its line's row is renamed again before the
    // parts it dropped are deleted.
    select(*w, {c.on_disk});
    press_f2(*w);
    ASSERT_TRUE(wait_for([&] { return rename_row(*w) == c.sorted_row; }));
    ASSERT_TRUE(wait_for([&] { return editor_on(*w, c.sorted_row, QString::fromStdString(c.on_disk)); })) << seen(*w);
    emit w->face->rename_commit(0, c.sorted_row, 0, QString::fromStdString(c.on_disk));
    EXPECT_TRUE(editors(*w).empty()) << seen(*w);
    start_inline_rename(*w, 0);
    ASSERT_TRUE(wait_for([&] { return editor_on(*w, c.sorted_row, QString::fromStdString(c.on_disk)); })) << seen(*w);
    EXPECT_TRUE(display_active_tab(*w, 0)->rename.entry) << "the second editor ended the renaming";
    type(*w, Qt::Key_Escape);
    ASSERT_TRUE(wait_for([&] { return editors(*w).empty(); }));
    w->view->close();
    QCoreApplication::processEvents();
  }
}

// F2 on two selected items opens the batch rename, and no line an editor.
TEST_F(DetailsRename, F2OnManyItemsOpensTheBatchRename) {
  test::TempDir dir;
  for (const char* f : {"b.txt", "d.txt", "f.txt"}) dir.write(f, "x");
  WindowRef w = open(dir.win());
  ASSERT_TRUE(w);
  select(*w, {"b.txt", "f.txt"});
  press_f2(*w);
  ASSERT_TRUE(wait_for([&] { return w->globals->rename_state()->open(); }));
  EXPECT_TRUE(editors(*w).empty());
  EXPECT_LT(rename_row(*w), 0);
}

}  // namespace
}  // namespace orv::app
