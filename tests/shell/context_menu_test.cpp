#include "shell/context_menu.h"

#include <gtest/gtest.h>

#include <fstream>

#include "desktop.h"
#include "support/desktop_session.h"
#include "support/temp_dir.h"

namespace orv::shell {
namespace {

// The texts of the entries, "-" for a separator.
std::vector<std::string> texts(const std::vector<MenuEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.id == 0 && e.submenu.empty() ? "-" : e.text);
  return out;
}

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
  auto entries = context_menu_entries(1, false, {"First", "Second"});
  EXPECT_EQ(texts(entries),
            (std::vector<std::string>{"First", "Second", "-", "Open", "Cut", "Copy", "Delete", "Rename", "Properties"}));
  auto choice = context_menu_choice(entries[1].id, entries, one);
  ASSERT_TRUE(choice);
  EXPECT_EQ(*choice, (ContextMenuChoice{ContextMenuChoice::Extra, 1}));

  // No extra entries: no separator; two items: nothing to rename.
  const std::vector<std::string> two = {dir_.win_path("a.txt"), dir_.win_path("b.txt")};
  entries = context_menu_entries(2, true, {});
  EXPECT_EQ(texts(entries), (std::vector<std::string>{"Open", "Cut", "Copy", "Delete", "Properties"}));
  choice = context_menu_choice(entries[3].id, entries, two);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->kind, ContextMenuChoice::Delete);
  EXPECT_TRUE(std::ifstream(dir_.host_path("a.txt")).good());  // the program deletes, not the menu

  // Nothing chosen.
  choice = context_menu_choice(0, entries, one);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->kind, ContextMenuChoice::Nothing);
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
  // A verb carried out here needs items that are there.
  EXPECT_EQ(context_menu_choice(id_of("open"), entries, {dir_.win_path("gone")}).error().code,
            sys::ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace orv::shell
