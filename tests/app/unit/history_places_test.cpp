// Getting around places other than plain folders in a real offscreen
// window: a folder inside a zip and a server folder through Back, Forward,
// the history menus, Up and the address's trail, a duplicated tab's history,
// and the tabs of a session an older version left in a real database file.
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/display/navigation.h"
#include "app/navigation/nav_menus.h"
#include "app/unit/window_fixture.h"
#include "app/window/window.h"
#include "core/location.h"
#include "core/path.h"
#include "store/collections.h"
#include "store/formats.h"
#include "store/test_hooks.h"
#include "store/store.h"
#include "support/remote_servers.h"
#include "support/temp_dir.h"
#include "ui/record_model.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// What the sqlite3 program says to the statements of a file, on a database file.
std::string sqlite3_says(const std::string& db, const std::string& sql_file) {
  return test::run_command("sqlite3 '" + db + "' < '" + sql_file + "' 2>&1");
}

class HistoryPlaces : public WindowTest {
 protected:
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
  }
  // A zip holding docs/deep/note.txt, made by the zip program.
  std::string make_zip() {
    dir_.write("pack/docs/deep/note.txt", "note");
    const std::string zip = "cd '" + dir_.host() + "/pack' && zip -qr ../pack.zip docs";
    EXPECT_EQ(std::system(zip.c_str()), 0);
    return p("pack.zip");
  }
  static const core::Location& here(WindowState& w, size_t display = 0) {
    return display_active_tab(w, display)->location;
  }
  std::vector<std::string> menu_labels(WindowState& w) {
    std::vector<std::string> out;
    if (auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows()))
      for (const ui::MenuRow& r : rows->rows()) out.push_back(r.label.toStdString());
    return out;
  }
  std::string p(const std::string& rel) const { return dir_.win_path(rel); }

  store::Store store_;
  test::TempDir dir_;
};

TEST_F(HistoryPlaces, AZipFolderAndAServerFolderComeBackAsTheyWere) {
  dir_.mkdir("a");
  const std::string zip = make_zip();
  const std::string deep = zip + "\\docs\\deep";
  const std::string server = "sftp://me@127.0.0.1:1/srv/x";
  WindowRef w = open(p("a"), std::nullopt, false);
  ASSERT_TRUE(w);
  open_location(*w, 0, deep, HistoryMode::New);
  open_location(*w, 0, server, HistoryMode::New);
  ASSERT_EQ(here(*w).kind(), core::LocationKind::Server);

  // The menus name each entry as its place names it.
  emit w->face->history_menu(0, false, 10, 10);
  ASSERT_TRUE(w->face->popup_menu_open());
  EXPECT_EQ(menu_labels(*w), (std::vector<std::string>{"deep", "a"}));
  emit w->face->popup_choose(0);
  EXPECT_EQ(here(*w).text(), deep);
  EXPECT_EQ(here(*w).kind(), core::LocationKind::Archive);
  EXPECT_EQ(here(*w).archive_file(), zip);
  EXPECT_EQ(here(*w).inner_path(), "docs\\deep");
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));
  ASSERT_EQ(display_active_tab(*w, 0)->entries.size(), 1u);
  EXPECT_EQ(display_active_tab(*w, 0)->entries[0].name(), "note.txt");
  emit w->face->history_menu(0, true, 10, 10);
  ASSERT_TRUE(w->face->popup_menu_open());
  EXPECT_EQ(menu_labels(*w), std::vector<std::string>{"x"});
  emit w->face->popup_choose(0);
  EXPECT_EQ(here(*w).text(), server);
  ASSERT_TRUE(here(*w).server());
  EXPECT_EQ(here(*w).server()->host, "127.0.0.1");
  EXPECT_EQ(here(*w).server()->port, 1);
  EXPECT_EQ(here(*w).server()->path, "/srv/x");

  // Back twice: the plain folder, then forward into the zip again.
  step_history(*w, 0, false, 2);
  EXPECT_EQ(here(*w).text(), p("a"));
  EXPECT_EQ(here(*w).kind(), core::LocationKind::Local);
  step_history(*w, 0, true, 1);
  EXPECT_EQ(here(*w).kind(), core::LocationKind::Archive);
  EXPECT_EQ(here(*w).inner_path(), "docs\\deep");

  // Up inside the zip, to its root and out of it; the address keeps the
  // deepest folder as its trail all the way, and the folder left is the
  // current item each time.
  const std::vector<std::string> ups{zip + "\\docs", zip, dir_.win()};
  const std::vector<std::string> left{"deep", "docs", "pack.zip"};
  for (size_t i = 0; i < ups.size(); ++i) {
    go_up(*w, 0);
    EXPECT_EQ(core::path_key(here(*w).text()), core::path_key(ups[i])) << i;
    EXPECT_EQ(here(*w).kind(), i + 1 < ups.size() ? core::LocationKind::Archive : core::LocationKind::Local) << i;
    const std::vector<core::Crumb> crumbs = shown_crumbs(*w, 0);
    ASSERT_FALSE(crumbs.empty());
    EXPECT_EQ(crumbs.back().path, deep) << i;
    ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; })) << i;
    const TabRef tab = display_active_tab(*w, 0);
    std::vector<std::string> selected;
    for (size_t e = 0; e < tab->entries.size() && e < tab->selection.selected.size(); ++e)
      if (tab->selection.selected[e]) selected.push_back(tab->entries[e].name());
    EXPECT_EQ(selected, std::vector<std::string>{left[i]}) << i;
  }
  // Going back down the trail's way keeps it; Back reaches the zip's root again.
  step_history(*w, 0, false, 1);
  EXPECT_EQ(here(*w).text(), zip);
  EXPECT_EQ(here(*w).kind(), core::LocationKind::Archive);
  EXPECT_EQ(shown_crumbs(*w, 0).back().path, deep);
  // Elsewhere, the trail goes.
  open_location(*w, 0, p("a"), HistoryMode::New);
  EXPECT_EQ(shown_crumbs(*w, 0).back().path, p("a"));
}

TEST_F(HistoryPlaces, ADuplicatedTabStepsBackIntoTheZip) {
  dir_.mkdir("a");
  const std::string zip = make_zip();
  WindowRef w = open(zip + "\\docs", std::nullopt, false);
  ASSERT_TRUE(w);
  open_location(*w, 0, p("a"), HistoryMode::New);
  duplicate_tab(*w, 0, 0, 0);
  ASSERT_EQ(w->displays[0].tabs.size(), 2u);
  EXPECT_EQ(w->displays[0].active, 1u);
  step_history(*w, 0, false, 1);
  EXPECT_EQ(here(*w).text(), zip + "\\docs");
  EXPECT_EQ(here(*w).kind(), core::LocationKind::Archive);
  EXPECT_EQ(here(*w).inner_path(), "docs");
}

// A session stored by an older version: tabs with their path alone (no lock,
// no format), a path typed with slashes and blanks around it, a folder inside
// a zip, a server folder with its password in the text. They open as they
// were meant, and what is stored again keeps no password.
TEST_F(HistoryPlaces, TheTabsOfAnOlderStoredSessionOpenFromTheDatabaseFile) {
  dir_.mkdir("a");
  dir_.mkdir("b");
  const std::string zip = make_zip();
  const std::string db = dir_.host_path("orvanel.db");
  {
    auto made = store::open_store(db);  // the tables of this version
    ASSERT_TRUE(made);
  }
  std::string b_typed = "  " + p("b") + "  ";
  for (char& c : b_typed)
    if (c == '\\') c = '/';
  // A JSON string's text: backslashes doubled.
  const auto json_text = [](const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
  };
  const std::string old_form = R"({"panes":[{"tabs":[{"path":")" + json_text(p("a")) + R"("},{"path":")" +
                               json_text(zip + "\\docs") + R"("}],"current":1},{"tabs":[{"path":")" +
                               json_text(b_typed) + R"("},{"path":"sftp://me:secret@127.0.0.1:1/srv"}],"current":0}]})";
  const std::string insert = dir_.write("old.sql", "INSERT INTO layouts (id, kind, name, snapshot, created_at, updated_at) "
                                                   "VALUES ('old', 'last_session', 'Last session', '" + old_form + "', 1, 1);\n");
  ASSERT_EQ(sqlite3_says(db, insert), "");

  auto opened = store::open_store(db);
  ASSERT_TRUE(opened);
  store_ = std::move(*opened);
  use_store(store_);
  auto last = store::store_load_last_session(store_);
  ASSERT_TRUE(last && *last);
  auto made = open_window(**last, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_TRUE(made);
  WindowRef w = *made;
  ASSERT_EQ(w->displays.size(), 2u);
  ASSERT_EQ(w->displays[0].tabs.size(), 2u);
  ASSERT_EQ(w->displays[1].tabs.size(), 2u);
  EXPECT_EQ(w->displays[0].active, 1u);
  EXPECT_EQ(w->displays[0].tabs[0]->location.text(), p("a"));
  const core::Location& in_zip = w->displays[0].tabs[1]->location;
  EXPECT_EQ(in_zip.kind(), core::LocationKind::Archive);
  EXPECT_EQ(in_zip.archive_file(), zip);
  EXPECT_EQ(in_zip.inner_path(), "docs");
  EXPECT_EQ(w->displays[1].tabs[0]->location.text(), p("b"));
  const core::Location& server = w->displays[1].tabs[1]->location;
  EXPECT_EQ(server.kind(), core::LocationKind::Server);
  EXPECT_EQ(server.text(), "sftp://me@127.0.0.1:1/srv");
  for (const Display& d : w->displays)
    for (const TabRef& t : d.tabs) EXPECT_FALSE(t->locked) << t->location.text();
  // The zip's tab lists the folder inside it.
  ASSERT_TRUE(wait_for([&] { return w->displays[0].tabs[1]->loaded; }));
  ASSERT_EQ(w->displays[0].tabs[1]->entries.size(), 1u);
  EXPECT_EQ(w->displays[0].tabs[1]->entries[0].name(), "deep");

  w->view->close();  // closing saves the session
  w.reset();
  const std::string stored =
      sqlite3_says(db, dir_.write("read.sql", "SELECT snapshot FROM layouts WHERE kind = 'last_session';\n"));
  EXPECT_NE(stored.find("sftp://me@127.0.0.1:1/srv"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("secret"), std::string::npos) << stored;
}

// Up where the place above names its items by title, not by path: out of a
// collection to the list of collections, the collection left is the one
// selected there.
TEST_F(HistoryPlaces, UpToAPlaceThatNamesItsItemsSelectsTheOneLeft) {
  store::load_collections(store_);
  ASSERT_TRUE(store::create_collection("Mine"));
  WindowRef w = open("coll://Mine", std::nullopt, false);
  ASSERT_TRUE(w);
  go_up(*w, 0);
  EXPECT_EQ(here(*w).text(), "coll://");
  ASSERT_TRUE(wait_for([&] { return display_active_tab(*w, 0)->loaded; }));
  const auto selected = [&] {
    const TabRef tab = display_active_tab(*w, 0);
    std::vector<std::string> out;
    for (size_t e = 0; e < tab->entries.size() && e < tab->selection.selected.size(); ++e)
      if (tab->selection.selected[e]) out.push_back(tab->entries[e].name());
    return out;
  };
  EXPECT_EQ(selected(), std::vector<std::string>{"Mine"});
  store::reset_collections_for_testing();
}

// Every other way a tab is made from a text keeps no password either: the
// stored folder of a window without displays, a folder given at start, a
// tab opened on a text.
TEST_F(HistoryPlaces, NoTabMadeFromATextKeepsItsPassword) {
  const std::string typed = "sftp://me:secret@127.0.0.1:1/srv";
  const std::string kept = "sftp://me@127.0.0.1:1/srv";
  auto stored = open_window(records::Session{.path = typed}, std::nullopt, std::nullopt, std::nullopt);
  ASSERT_TRUE(stored);
  EXPECT_EQ(here(**stored).text(), kept);
  auto given = open_window(std::nullopt, typed, typed, std::nullopt);
  ASSERT_TRUE(given);
  ASSERT_EQ((*given)->displays.size(), 2u);
  EXPECT_EQ(here(**given, 0).text(), kept);
  EXPECT_EQ(here(**given, 1).text(), kept);
  open_tab_at(**given, 0, typed, true);
  EXPECT_EQ(here(**given, 0).text(), kept);
  EXPECT_EQ(create_tab(typed)->location.text(), kept);
}

}  // namespace
}  // namespace orv::app
