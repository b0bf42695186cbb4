// The window's one popup menu in a real window on the offscreen platform: a
// choice reaches only the owner of the menu on screen (File › New opens the
// New menu and makes nothing; a menu that replaced another's takes its rows
// away from it), a menu closes with Escape whoever opened it, and the New
// menu's template rows make copies of the templates.
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/base/command_ids.h"
#include "app/base/prefs.h"
#include "app/unit/window_fixture.h"
#include "app/toolbar/menu_bar.h"
#include "app/naming/naming_window.h"
#include "app/window/commands.h"
#include "app/window/popup_menu.h"
#include "app/tools/tools.h"
#include "app/window/window.h"
#include "support/desktop_session.h"
#include "support/temp_dir.h"
#include "ui/objects_gen.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

namespace fs = std::filesystem;

class PopupMenus : public WindowTest {
 protected:
  static std::vector<std::string> labels(WindowState& w) { return popup_labels(w); }
  static int index_of(WindowState& w, const std::string& label) {
    const auto all = labels(w);
    auto it = std::find(all.begin(), all.end(), label);
    return it == all.end() ? -1 : int(it - all.begin());
  }
  static const ui::MenuRow& row(WindowState& w, int index) {
    return dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows())->rows()[size_t(index)];
  }
  // Opens the menu bar's File menu and chooses its row of that label.
  static void choose_in_file_menu(WindowState& w, const std::string& label) {
    emit w.face->open_menubar_menu(0, 8, 28);
    ASSERT_TRUE(w.face->popup_menu_open());
    const int at = index_of(w, label);
    ASSERT_GE(at, 0) << label;
    emit w.face->popup_choose(at);
  }
  std::vector<std::string> listing(const std::string& rel = {}) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_.host_path(rel))) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  test::TempDir dir_;
};

TEST_F(PopupMenus, FileNewOpensTheNewMenuAndMakesNothing) {
  dir_.mkdir("work");
  WindowRef w = open(dir_.win_path("work"));
  ASSERT_TRUE(w);
  choose_in_file_menu(*w, "New");
  // The New menu shows, none of its rows ran, and the menu bar's menu is gone.
  EXPECT_TRUE(w->face->popup_menu_open());
  ASSERT_FALSE(labels(*w).empty());
  EXPECT_EQ(labels(*w).front(), "Folder");
  EXPECT_EQ(w->face->open_menu(), -1);
  QCoreApplication::processEvents();
  EXPECT_EQ(listing("work"), std::vector<std::string>{});

  // Its own rows run once chosen.
  emit w->face->popup_choose(0);
  EXPECT_EQ(listing("work"), std::vector<std::string>{"New folder"});
  EXPECT_FALSE(w->face->popup_menu_open());
}

// A tool's menu replaced by the menu bar's hears nothing of the choice made there.
TEST_F(PopupMenus, AReplacedMenuHearsNoChoice) {
  dir_.mkdir("work");
  WindowRef w = open(dir_.win_path("work"));
  ASSERT_TRUE(w);
  auto tools = tools_controller(w->window_key);
  ASSERT_TRUE(tools);
  ui::ToolsState* state = w->globals->tools_state();
  const QString label = state->dupes_label();
  tools->show_duplicates_match_menu(0, 0);
  ASSERT_EQ(index_of(*w, "Name"), 2);
  // "New tab" is the File menu's third row, as "Name" is the tool menu's.
  choose_in_file_menu(*w, "New tab");
  EXPECT_EQ(w->displays[0].tabs.size(), 2u);
  EXPECT_EQ(state->dupes_label(), label);
}

// Escape (or a press outside) closes the menu on screen, whoever opened it.
TEST_F(PopupMenus, EscapeClosesEveryMenu) {
  dir_.mkdir("work");
  WindowRef w = open(dir_.win_path("work"));
  ASSERT_TRUE(w);
  const std::vector<std::function<void()>> openers = {
      [&] { emit w->face->open_menubar_menu(2, 60, 28); },
      [&] { show_new_menu(*w, 10, 10); },
      [&] { tools_controller(w->window_key)->show_duplicates_match_menu(0, 0); },
  };
  for (size_t i = 0; i < openers.size(); ++i) {
    openers[i]();
    ASSERT_TRUE(w->face->popup_menu_open()) << i;
    emit w->face->close_popup_menu(true);
    EXPECT_FALSE(w->face->popup_menu_open()) << i;
    emit w->face->popup_choose(0);  // a late choice runs nothing
    EXPECT_EQ(listing("work"), std::vector<std::string>{}) << i;
  }
}

// Shift+F10 and the Menu key open the menu of what has the keyboard, with its
// first row lit: in the list the item menu of the selection (the list's own
// menu with nothing selected), in the tree the tree's menu, after which
// Escape gives the tree the keyboard back.
TEST_F(PopupMenus, MenuKeysOpenTheMenuOfWhatHasTheKeyboard) {
  dir_.write("work/a.txt");
  dir_.write("work/b.txt");
  dir_.mkdir("work/sub");
  WindowRef w = open(dir_.win_path("work"));
  ASSERT_TRUE(w);
  QWindow* window = w->view.get();
  window->requestActivate();
  ASSERT_TRUE(wait_for([&] { return window->isActive(); }));
  // Through the visual tree: the displays are a repeater's rows.
  std::function<QQuickItem*(QQuickItem*, const QString&)> visual = [&](QQuickItem* from, const QString& name) {
    if (from->objectName() == name) return from;
    for (QQuickItem* child : from->childItems())
      if (QQuickItem* found = visual(child, name)) return found;
    return static_cast<QQuickItem*>(nullptr);
  };
  QQuickItem* list = visual(w->view->rootObject(), QStringLiteral("file_focus"));
  ASSERT_TRUE(list);
  ASSERT_TRUE(wait_for([&] { return list->hasActiveFocus(); }));
  select(*w, {"b.txt"});
  click_key(window, Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_TRUE(wait_for([&] { return w->face->popup_menu_open(); }));
  ASSERT_FALSE(labels(*w).empty());
  EXPECT_NE(index_of(*w, "Open with"), -1) << "the item menu of b.txt";
  EXPECT_EQ(w->face->completion_row(), 0);
  EXPECT_FALSE(row(*w, 0).separator || row(*w, 0).disabled);
  click_key(window, Qt::Key_Escape);
  EXPECT_FALSE(w->face->popup_menu_open());
  ASSERT_TRUE(wait_for([&] { return list->hasActiveFocus(); }));

  // Nothing selected: the list's own menu.
  click_key(window, Qt::Key_Escape);
  click_key(window, Qt::Key_Menu);
  ASSERT_TRUE(wait_for([&] { return w->face->popup_menu_open(); }));
  EXPECT_NE(index_of(*w, "New folder…"), -1) << "the list's own menu";
  EXPECT_EQ(index_of(*w, "Open with"), -1);
  click_key(window, Qt::Key_Escape);

  // The tree: its menu, then the tree has the keyboard again.
  QQuickItem* tree = visual(w->view->rootObject(), QStringLiteral("folderTreeScope"));
  ASSERT_TRUE(tree);
  w->face->set_tree_serial(w->face->tree_serial() + 1);
  ASSERT_TRUE(wait_for([&] { return tree->hasActiveFocus(); }));
  click_key(window, Qt::Key_F10, Qt::ShiftModifier);
  ASSERT_TRUE(wait_for([&] { return w->face->popup_menu_open(); }));
  EXPECT_EQ(w->face->completion_row(), 0);
  click_key(window, Qt::Key_Escape);
  EXPECT_FALSE(w->face->popup_menu_open());
  EXPECT_TRUE(wait_for([&] { return tree->hasActiveFocus(); }));
}

class NewMenuTemplates : public PopupMenus {
 protected:
  void SetUp() override {
    dir_.write("pt/PowerToys.exe");
    dir_.write("settings/settings.json", R"({"enabled":{"NewPlus":true}})");
    dir_.write("settings/NewPlus/Templates/01. Report.docx", "report");
    dir_.write("settings/NewPlus/Templates/10 Project/inside.txt", "inside");
    dir_.mkdir("work");
  }
  void TearDown() override {
    set_pref(kPowertoysNewplus, true);
    PopupMenus::TearDown();
  }
  // The rows after the last separator.
  std::vector<std::string> template_rows(WindowState& w) {
    const auto all = labels(w);
    auto sep = std::find(all.rbegin(), all.rend(), "-");
    return sep == all.rend() ? std::vector<std::string>{} : std::vector<std::string>(sep.base(), all.end());
  }
  test::ScopedEnv off_{"ORVANEL_POWERTOYS", std::nullopt};
  test::ScopedEnv pt_{"ORVANEL_POWERTOYS_DIR", dir_.win_path("pt")};
  test::ScopedEnv settings_{"ORVANEL_POWERTOYS_SETTINGS", dir_.win_path("settings")};
};

TEST_F(NewMenuTemplates, TemplateRowsMakeCopiesUnderFreeNames) {
  set_pref(kPowertoysNewplus, true);
  WindowRef w = open(dir_.win_path("work"));
  ASSERT_TRUE(w);
  choose_in_file_menu(*w, "New");
  EXPECT_EQ(template_rows(*w), (std::vector<std::string>{"Report", "Project (folder)"}));
  EXPECT_FALSE(row(*w, index_of(*w, "Report")).disabled);

  // A file: its leading digits left out of the name, its extension kept.
  dir_.write("work/Report.docx", "mine");
  emit w->face->popup_choose(index_of(*w, "Report"));
  EXPECT_EQ(test::read_file(dir_.host_path("work/Report (2).docx")), "report");
  EXPECT_EQ(test::read_file(dir_.host_path("work/Report.docx")), "mine");
  TabRef tab = display_active_tab(*w, 0);
  ASSERT_TRUE(wait_for([&] { return tab->rename.entry && tab->rename.name == "Report (2).docx"; }));
  emit w->face->rename_commit(0, 0, 0, QString());

  // A folder: made with all it holds.
  show_new_menu(*w, 10, 10);
  emit w->face->popup_choose(index_of(*w, "Project (folder)"));
  EXPECT_EQ(listing("work/Project"), std::vector<std::string>{"inside.txt"});
  EXPECT_EQ(test::read_file(dir_.host_path("work/Project/inside.txt")), "inside");

  // With the preference off, no templates and no separator after the shell's kinds.
  set_pref(kPowertoysNewplus, false);
  show_new_menu(*w, 10, 10);
  EXPECT_EQ(index_of(*w, "Report"), -1);
  EXPECT_NE(labels(*w).back(), "-");
  emit w->face->close_popup_menu(false);
}

// A template put into the user's Templates folder while the program runs is
// in the New menu the next time it opens, from the menu bar and from the
// toolbar's program menu; one taken away is gone from it.
TEST_F(NewMenuTemplates, TemplatesAddedWhileItRunsShowInEveryNewMenu) {
  set_pref(kPowertoysNewplus, false);
  dir_.mkdir("home/Templates");
  test::ScopedEnv home{"HOME", dir_.host_path("home")};
  test::ScopedEnv config{"XDG_CONFIG_HOME", dir_.host_path("home/.config")};
  WindowRef w = open(dir_.win_path("work"));
  ASSERT_TRUE(w);
  choose_in_file_menu(*w, "New");
  EXPECT_EQ(index_of(*w, "Budget"), -1);
  emit w->face->close_popup_menu(false);

  dir_.write("home/Templates/Budget.ods", "budget");
  struct Route {
    const char* what;
    std::function<void()> open_new_menu;
    const char* made;
  };
  const Route routes[] = {
      {"File › New", [&] { choose_in_file_menu(*w, "New"); }, "work/Budget.ods"},
      {"the program menu's New",
       [&] {
         run_command(*w, cmd::kAppMenu);
         ASSERT_TRUE(w->face->popup_menu_open());
         const int at = index_of(*w, "New");
         ASSERT_GE(at, 0);
         emit w->face->popup_choose(at);
       },
       "work/Budget (2).ods"},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.what);
    r.open_new_menu();
    ASSERT_TRUE(wait_for([&] { return w->face->popup_menu_open() && index_of(*w, "Folder") >= 0; }));
    const int budget = index_of(*w, "Budget");
    ASSERT_GE(budget, 0);
    EXPECT_FALSE(row(*w, budget).disabled);
    emit w->face->popup_choose(budget);
    EXPECT_EQ(test::read_file(dir_.host_path(r.made)), "budget");
    TabRef tab = display_active_tab(*w, 0);
    ASSERT_TRUE(wait_for([&] { return tab->rename.entry.has_value(); }));
    emit w->face->rename_commit(0, 0, 0, QString());
  }

  fs::remove(dir_.host_path("home/Templates/Budget.ods"));
  show_new_menu(*w, 10, 10);
  EXPECT_EQ(index_of(*w, "Budget"), -1);
  emit w->face->close_popup_menu(false);
}

TEST_F(NewMenuTemplates, TemplateRowsAreDimmedOutsideAPlainFolder) {
  set_pref(kPowertoysNewplus, true);
  WindowRef w = open(dir_.win_path("work"));
  ASSERT_TRUE(w);
  display_active_tab(*w, 0)->location = vfs::location_of("coll://");  // the list of collections
  show_new_menu(*w, 10, 10);
  const int report = index_of(*w, "Report");
  ASSERT_GE(report, 0);
  EXPECT_TRUE(row(*w, report).disabled);
  EXPECT_TRUE(row(*w, index_of(*w, "Folder")).disabled);
  emit w->face->close_popup_menu(false);
}

}  // namespace
}  // namespace orv::app
