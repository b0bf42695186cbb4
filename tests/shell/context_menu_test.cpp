#include "shell/context_menu.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <fstream>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include "desktop.h"
#include "support/desktop_session.h"
#include "support/temp_dir.h"

namespace orv::shell {
namespace {

// Picks the entry with this text from the next popup menu (Esc when empty),
// and notes the texts it showed. A menu still open long after the pick is
// closed, so a wrong pick fails the test instead of hanging it.
struct MenuPick {
  explicit MenuPick(QString entry) : text(std::move(entry)) {}
  QString text;
  QStringList shown;
  QTimer poll;

  void arm() {
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [this] { pick(); });
    poll.start();
  }
  void pick() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    poll.stop();
    for (QAction* a : menu->actions()) shown << (a->isSeparator() ? QString("-") : a->text());
    QTimer::singleShot(60'000, menu, [menu] {
      ADD_FAILURE() << "the menu stayed open after the pick";
      menu->close();
    });
    if (text.isEmpty()) {
      QTest::keyClick(menu, Qt::Key_Escape);
      return;
    }
    for (QAction* a : menu->actions())
      if (a->text() == text) menu->setActiveAction(a);
    QTest::keyClick(menu, Qt::Key_Return);
  }
};

class ContextMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::desktop_app();
    // No application of this machine is associated with the items here (made
    // after the desktop, which sets its own data folder once).
    xdg_ = std::make_unique<test::XdgSandbox>();
    dir_.write("a.txt");
    dir_.write("b.txt");
  }
  std::unique_ptr<test::XdgSandbox> xdg_;
  test::TempDir dir_;
};

TEST_F(ContextMenuTest, ExtraEntriesComeFirstThenTheShellsVerbs) {
  std::vector<std::string> one = {dir_.win_path("a.txt")};
  MenuPick pick{"Second"};
  pick.arm();
  auto choice = show_context_menu(nullptr, one, 10, 10, false, {"First", "Second"});
  ASSERT_TRUE(choice);
  EXPECT_EQ(*choice, (ContextMenuChoice{ContextMenuChoice::Extra, 1}));
  EXPECT_EQ(pick.shown, (QStringList{"First", "Second", "-", "Open", "Cut", "Copy", "Delete", "Rename", "Properties"}));

  // No extra entries: no separator; two items: nothing to rename.
  MenuPick del{"Delete"};
  del.arm();
  choice = show_context_menu(nullptr, {dir_.win_path("a.txt"), dir_.win_path("b.txt")}, 10, 10, true, {});
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->kind, ContextMenuChoice::Delete);
  EXPECT_EQ(del.shown, (QStringList{"Open", "Cut", "Copy", "Delete", "Properties"}));
  EXPECT_TRUE(std::ifstream(dir_.host_path("a.txt")).good());  // the program deletes, not the menu

  MenuPick esc{""};
  esc.arm();
  choice = show_context_menu(nullptr, one, 10, 10, false, {"First"});
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->kind, ContextMenuChoice::Nothing);
  EXPECT_EQ(esc.shown, (QStringList{"First", "-", "Open", "Cut", "Copy", "Delete", "Rename", "Properties"}));
}

TEST_F(ContextMenuTest, ChoicesByIdAndVerb) {
  std::vector<std::string> one = {dir_.win_path("a.txt")};
  auto entries = context_menu_entries(1, false, {"Mine"});
  ASSERT_EQ(entries[0].id, kFirstExtraId);
  EXPECT_EQ(context_menu_choice(0, entries, one)->kind, ContextMenuChoice::Nothing);
  EXPECT_EQ(*context_menu_choice(kFirstExtraId, entries, one), (ContextMenuChoice{ContextMenuChoice::Extra, 0}));
  auto id_of = [&](const char* verb) {
    for (const auto& e : entries)
      if (e.verb == verb) return e.id;
    return 0u;
  };
  EXPECT_EQ(context_menu_choice(id_of("rename"), entries, one)->kind, ContextMenuChoice::Rename);
  EXPECT_EQ(context_menu_choice(id_of("cut"), entries, one)->kind, ContextMenuChoice::Cut);
  EXPECT_EQ(context_menu_choice(id_of("copy"), entries, one)->kind, ContextMenuChoice::Copy);
  // Items that are gone can't get a menu.
  EXPECT_EQ(show_context_menu(nullptr, {dir_.win_path("gone")}, 0, 0, false, {}).error().code,
            sys::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(invoke_shell_verb(nullptr, one, "frobnicate").error().code, sys::ERROR_NOT_SUPPORTED);
}

}  // namespace
}  // namespace orv::shell
