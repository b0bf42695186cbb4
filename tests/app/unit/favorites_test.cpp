// The favourites bar, the add-to-favorites dialog, the search box and the
// drives bar in a real offscreen window over temp folders and a real store;
// the lists they are built from, the FTP section of the tree and the menu
// each kind of tree row gets.
#include <QCoreApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include "store/collections.h"
#include "app/base/command_ids.h"
#include "app/base/drives.h"
#include "app/base/notices.h"
#include "app/base/test_hooks.h"
#include "app/favorites/favorite_lists.h"
#include "app/favorites/favorites.h"
#include "app/navigation/nav_menus.h"
#include "app/navigation/tab_drag.h"
#include "app/tab/location_kinds.h"
#include "core/location.h"
#include "app/tab/tab.h"
#include "app/tree/folder_tree.h"
#include "app/tree/tree.h"
#include "app/tree/tree_menu.h"
#include "app/unit/window_fixture.h"
#include "app/window/commands.h"
#include "app/window/prompt.h"
#include "app/display/navigation.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "core/path.h"
#include "store/places.h"
#include "store/remote.h"
#include "store/settings.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "sys/paths.h"
#include "sys/test_hooks.h"
#include "ui/placement.h"
#include "ui/record_model.h"
#include "ui/records_gen.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

// A row with no path is a branch; a row with a path is a favourite that opens that folder. The
// last field is 0 in every row, so it can't be what tells two rows of these lists apart.
store::FavoriteRow fav(std::string id, std::optional<std::string> parent, std::string name,
                       std::optional<std::string> path) {
  return store::FavoriteRow{std::move(id), std::move(parent), std::move(name), std::move(path), 0};
}

// Keeps the order of the rows, so every comparison made with it checks the order as well as the
// content.
std::vector<std::string> names(const std::vector<store::FavoriteRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.name);
  return out;
}

// A: branch at the top; B: a branch inside A; X inside B; W and Z folders at the top.
const std::vector<store::FavoriteRow> kList = {
    fav("a", std::nullopt, "A", std::nullopt),  fav("w", std::nullopt, "W", "C:\\w"),
    fav("b", "a", "B", std::nullopt),           fav("x", "b", "X", "C:\\x"),
    fav("z", std::nullopt, "Z", "C:\\z"),
};

// The lists are filtered by parent, not by position: in kList the rows inside branches stand
// between the rows of the bar.
TEST(FavoriteLists, BarBranchesChildrenAndPlaces) {
  EXPECT_EQ(names(bar_favorites(kList)), (std::vector<std::string>{"A", "W", "Z"}));
  struct Case {
    int index;
    std::optional<std::string> id;
  };
  // The index counts the rows of the bar, not those of the whole list. Index 2 is Z, the fifth row
  // of kList, because B and X lie inside branches and are skipped. Index 3 is one past the last
  // bar row, and it gives nothing, as -1 does.
  for (const Case& c : {Case{0, "a"}, Case{1, "w"}, Case{2, "z"}, Case{3, std::nullopt}, Case{-1, std::nullopt}}) {
    const auto got = nth_bar_favorite(kList, c.index);
    // Mapping the row to an optional id makes "no such row" a value that can be compared like the
    // others.
    EXPECT_EQ(got ? std::optional<std::string>(got->id) : std::nullopt, c.id) << c.index;
  }
  EXPECT_EQ(names(favorite_branches(kList)), (std::vector<std::string>{"A", "B"})) << "branches at any depth";
  // Only direct children count: A yields B, but not X, which is inside B.
  EXPECT_EQ(names(favorite_children(kList, "a")), (std::vector<std::string>{"B"}));
  EXPECT_EQ(names(favorite_children(kList, "b")), (std::vector<std::string>{"X"}));
  EXPECT_TRUE(favorite_children(kList, "gone").empty());
  // The branches are listed flat, B after A, with no sign of the nesting. The bar and the
  // separator both carry no id, so the last flag is what tells them apart.
  const std::vector<FavoritePlaceRow> want = {{"Favorites bar", std::nullopt, false},
                                              {"A", "a", false},
                                              {"B", "b", false},
                                              {"", std::nullopt, true},
                                              {"New branch “Work”", "", false}};
  EXPECT_EQ(favorite_place_rows(kList, "Favorites bar", "New branch “Work”"), want);
  EXPECT_EQ(favorite_place_rows({}, "bar", "new").size(), 3u) << "no branch: the bar, a separator, the new branch";
}

// What is missing is taken from each button in proportion to its slack, preferred minus minimum.
// With 180 preferred and 154 available, 26 are missing out of a slack of 36 + 16 = 52, so each
// gives half: 100 - 18 = 82 and 80 - 8 = 72. With 50 available, 130 are missing, more than the
// whole slack, so the share stops at all of it and both end at 64.
TEST(FavoritesRowLayout, ButtonsShrinkInProportionDownToTheirMinimum) {
  struct Case {
    std::vector<double> preferred, minimum;
    double available;
    std::vector<double> want;
  };
  // The last rows guard the arithmetic. Two cells without slack give a sum of 0, which must not be
  // divided by, and a minimum of 64 over a preferred 40 would be a slack of -24, which must not
  // make the button grow.
  const Case cases[] = {
      {{100, 80}, {64, 64}, 500, {100, 80}},  // room enough: preferred widths
      {{100, 80}, {64, 64}, 180, {100, 80}},  // exactly enough
      {{100, 80}, {64, 64}, 154, {82, 72}},   // 26 short: 36 and 16 to give, half each
      {{100, 80}, {64, 64}, 50, {64, 64}},    // too narrow: minimums, then clipped
      {{64, 64}, {64, 64}, 10, {64, 64}},     // nothing to give
      {{40}, {64}, 10, {40}},                 // a minimum above the preferred width counts as the preferred one
      {{}, {}, 100, {}},
  };
  for (const Case& c : cases) {
    const auto got = ui::shrink_widths(c.preferred, c.minimum, c.available);
    // Stops here on a wrong size, because the loop below indexes both vectors by the length of the
    // result.
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-9) << c.available << " cell " << i;
  }
}

// At each level folders come before sites, which is why Orphan stands ahead of loose. A folder or
// site whose parent id isn't in the list moves up to level 1 instead of disappearing with it.
TEST(TreeFtpSection, NestedFoldersAndSitesWhoseFolderIsGone) {
  // Every site uses sftp on port 22, the port that belongs to that protocol, so none of the
  // expected addresses shows a port.
  auto site = [](std::string id, std::optional<std::string> folder, std::string name, std::string host) {
    store::FtpSite s;
    s.id = std::move(id);
    s.folder_id = std::move(folder);
    s.name = std::move(name);
    s.protocol = "sftp";
    s.host = std::move(host);
    s.port = 22;
    return s;
  };
  const std::vector<store::FtpFolder> folders = {{"f1", std::nullopt, "Outer"}, {"f2", "f1", "Inner"},
                                                 {"f3", "deleted", "Orphan"}};
  const std::vector<store::FtpSite> sites = {site("s1", "f2", "deep", "deep.example"),
                                             site("s2", std::nullopt, "loose", "loose.example"),
                                             site("s3", "gone", "lost", "lost.example")};
  TreeSections sections;
  sections.ftp = ftp_section_items(folders, sites);
  FolderTree t = build_folder_tree({}, sections);
  // Position of the section's own row. The loop that opens the rows reads the node count again on
  // each pass, because opening a row adds its children to the same vector and they must be opened
  // in turn: Inner can be reached only through Outer.
  size_t ftp = 0;
  while (t.nodes[ftp].path != kFtpGroup) ++ftp;
  // Open every row of the section from the known children.
  for (size_t i = ftp; i < t.nodes.size(); ++i)
    if (is_ftp_section_path(t.nodes[i].path)) expand_from_known(t, i);
  // The listing runs to the end of the tree, so the expected list also requires that no other
  // section follows this one.
  std::vector<std::string> shown;
  for (size_t i = ftp; i < t.nodes.size(); ++i)
    shown.push_back(std::to_string(t.nodes[i].level) + ":" + t.nodes[i].label + " " + t.nodes[i].path);
  const std::vector<std::string> want = {
      "0:FTP group:ftp",         "1:Outer group:ftp:f1",        "2:Inner group:ftp:f2",
      "3:deep sftp://deep.example", "1:Orphan group:ftp:f3",   "1:loose sftp://loose.example",
      "1:lost sftp://lost.example"};
  EXPECT_EQ(shown, want);
  EXPECT_TRUE(tree_has_ftp_path(t, "sftp://deep.example")) << "a site two folders down";
}

// A site's row is its server's address: the scheme of its protocol, its port
// only when it isn't the protocol's own, an IPv6 address in brackets.
TEST(TreeFtpSection, ASitesRowIsItsServersAddress) {
  // Whether a port is shown depends on the protocol and not on the number alone: 21 is left out
  // for ftp and ftps_explicit but written for sftp and ftps_implicit.
  struct Case {
    std::string protocol;
    std::string host;
    uint16_t port;
    std::string address;
  } cases[] = {
      {"ftp", "h.example", 21, "ftp://h.example"},
      {"ftp", "h.example", 2121, "ftp://h.example:2121"},
      {"sftp", "h.example", 22, "sftp://h.example"},
      {"sftp", "h.example", 21, "sftp://h.example:21"},
      {"ftps_explicit", "h.example", 21, "ftpes://h.example"},
      {"ftps_implicit", "h.example", 990, "ftps://h.example"},
      {"ftps_implicit", "h.example", 21, "ftps://h.example:21"},
      {"sftp", "::1", 2222, "sftp://[::1]:2222"},
  };
  for (const Case& c : cases) {
    store::FtpSite s;
    s.protocol = c.protocol;
    s.host = c.host;
    s.port = c.port;
    EXPECT_EQ(site_tree_address(s), c.address);
    // The address reads back as the site's server.
    const auto parts = core::parse_server_address(c.address);
    ASSERT_TRUE(parts) << c.address;
    // For the IPv6 row this checks that the brackets belong to the address only: "[::1]" in the
    // text must come back as the plain host "::1".
    EXPECT_EQ(parts->host, c.host);
  }
}

// The menu is chosen from the row's path alone, looked up in the stored folders and sites. The id
// is filled in only where the menu acts on a stored record.
TEST(TreeMenu, EachKindOfRowGetsItsMenu) {
  store::FtpSite s;
  s.id = "s1";
  s.name = "Build";
  s.protocol = "sftp";
  s.host = "build.example";
  s.port = 2222;
  const std::vector<store::FtpFolder> folders = {{"f1", std::nullopt, "Work"}};
  struct Case {
    const char* path;
    TreeMenuKind kind;
    const char* id;
  };
  // A path that merely looks like a site folder isn't enough: "group:ftp:gone" names no stored
  // folder and gets the plain section menu. Likewise only the exact address of a stored site
  // counts as that site; the same server with "/etc" after it is treated as any other server
  // address.
  const Case cases[] = {
      {"group:ftp", TreeMenuKind::FtpSection, ""},
      {"group:ftp:f1", TreeMenuKind::SiteFolder, "f1"},
      {"group:ftp:gone", TreeMenuKind::Section, ""},
      {"group:recent", TreeMenuKind::Section, ""},
      {"group:favorites", TreeMenuKind::Section, ""},
      {"sftp://build.example:2222", TreeMenuKind::Site, "s1"},
      {"sftp://build.example", TreeMenuKind::ServerAddress, ""},  // another port: no stored site
      {"sftp://build.example:2222/etc", TreeMenuKind::ServerAddress, ""},
      {"ftp://elsewhere.example", TreeMenuKind::ServerAddress, ""},
      {"C:\\tmp", TreeMenuKind::Folder, ""},
      {"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", TreeMenuKind::Folder, ""},
  };
  for (const Case& c : cases) {
    const TreeMenuTarget t = tree_menu_target(c.path, folders, {s});
    // Compared as ints so that a failure prints readable numbers for the scoped enum.
    EXPECT_EQ(int(t.kind), int(c.kind)) << c.path;
    EXPECT_EQ(t.id, c.id) << c.path;
  }
}

// Gives each test its own store and temp folder, and helpers that read the state behind the bar
// and the menus rather than the drawn items.
class FavoritesWindow : public WindowTest {
 protected:
  // The store is handed over with use_store before a test opens a window, so a window starts with
  // the rows the test has already added.
  void SetUp() override {
    store_ = *store::open_store_in_memory();
    use_store(store_);
  }
  // The drive list is set through a free function and so outlives the fixture; it is reset here to
  // keep one test's drives out of the next.
  void TearDown() override {
    WindowTest::TearDown();
    sys::set_drives_for_testing({});
  }
  // Hides the base's open and fixes its third argument to false. A test that wants the base's own
  // default calls WindowTest::open by name, as the search test does.
  WindowRef open(const std::string& folder, std::optional<std::string> second = std::nullopt) {
    return WindowTest::open(folder, second, false);
  }
  // Names on the bar in order, with "+" before a branch. A missing model, or one of another record
  // type, makes the cast null and reads as an empty bar. The temporary vector in the loop header
  // lives until the loop ends.
  static std::vector<std::string> bar(WindowState& w) {
    std::vector<std::string> out;
    auto* m = dynamic_cast<ui::RecordListModel<ui::FavoriteBarEntry>*>(w.face->favorites_rows());
    for (const auto& e : m ? m->rows() : std::vector<ui::FavoriteBarEntry>{})
      out.push_back((e.is_branch ? "+" : "") + e.name.toStdString());
    return out;
  }
  // Returns a copy of the rows, so a test can still look at them after a choice has closed or
  // replaced the menu. A closed menu gives an empty list, whatever rows its model still holds.
  static std::vector<ui::MenuRow> menu(WindowState& w) {
    if (!w.face->popup_menu_open()) return {};
    auto* rows = dynamic_cast<ui::RecordListModel<ui::MenuRow>*>(w.face->popup_rows());
    return rows ? rows->rows() : std::vector<ui::MenuRow>{};
  }
  // Reads the store itself, not the window, so it shows what was really written. A failed read
  // counts as no rows.
  std::vector<store::FavoriteRow> stored() const { return store::store_list_favorites(store_).value_or(std::vector<store::FavoriteRow>{}); }
  // Writes straight to the store and tells no window. Rows added before open are on the bar from
  // the start; with a window already open, reload_favorites has to follow.
  std::string add(std::optional<std::string> parent, const std::string& name, std::optional<std::string> path) {
    return *store::store_add_favorite(store_, parent, name, path);
  }
  // The folder in the active tab of display d. The default is display 0, not whichever display is
  // active.
  std::string at(WindowState& w, size_t d = 0) { return display_active_tab(w, d)->location.text(); }

  store::Store store_;
  test::TempDir dir_;
};

// Two windows are open on the same store, and only one gets the key and the clicks, so the other
// shows whether a change reaches every bar.
TEST_F(FavoritesWindow, CtrlDAddsTheFolderUnderATrimmedNameInEveryWindow) {
  dir_.mkdir("Projects");
  WindowRef other = open(dir_.win());
  WindowRef w = open(dir_.win_path("Projects"));
  ASSERT_TRUE(w && other);
  EXPECT_TRUE(bar(*w).empty());
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "favoritesBar") != nullptr; }));
  EXPECT_TRUE(wait_for([&] { return w->face->favorites_rows() != nullptr; }));

  // Ctrl+D in the file list.
  EXPECT_TRUE(w->face->key_pressed(0, QStringLiteral("d"), true, false, false));
  // The dialog's state changes at once and is checked directly; the item that draws it is created
  // later and has to be waited for.
  ASSERT_TRUE(w->face->add_favorite_open());
  EXPECT_EQ(w->face->add_favorite_name().toStdString(), "Projects");
  EXPECT_EQ(w->face->add_favorite_place().toStdString(), "Favorites bar");
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "addFavoriteDialog") != nullptr; }));

  // Blank names keep the dialog and store nothing.
  for (const char* blank : {"", "   ", "\t "}) {
    // The first signal carries the text typed so far and the second confirms it, so the name has
    // to be sent before each confirmation.
    emit w->face->favorite_add_event(QString::fromUtf8(blank));
    emit w->face->confirm_add_favorite();
    EXPECT_TRUE(w->face->add_favorite_open()) << "'" << blank << "'";
    EXPECT_TRUE(stored().empty());
  }
  emit w->face->favorite_add_event(QStringLiteral(" Work "));
  emit w->face->confirm_add_favorite();
  EXPECT_FALSE(w->face->add_favorite_open());
  const auto rows = stored();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Work");
  EXPECT_EQ(rows[0].path, dir_.win_path("Projects"));
  // No parent id means the favourite sits on the bar itself.
  EXPECT_FALSE(rows[0].parent_id);
  EXPECT_EQ(w->face->notice_title().toStdString(), "Added “Work” to Favorites");
  EXPECT_EQ(w->face->notice_kind(), int(NoticeKind::Success));
  EXPECT_EQ(bar(*w), std::vector<std::string>{"Work"});
  EXPECT_EQ(bar(*other), std::vector<std::string>{"Work"}) << "every window's bar";

  // Escape (cancel) writes nothing.
  favorite_current_folder(*w);
  ASSERT_TRUE(w->face->add_favorite_open());
  emit w->face->add_favorite_cancelled();
  EXPECT_FALSE(w->face->add_favorite_open());
  EXPECT_EQ(stored().size(), 1u);

  // The tab menu's row opens the dialog on that tab's folder.
  dir_.mkdir("Second");
  open_tab_at(*w, 0, dir_.win_path("Second"), false);
  // Tab index 1 is the tab just added next to the one on Projects.
  show_tab_menu(*w, 0, 1, 10, 10);
  const auto tab_rows = menu(*w);
  // The row is looked up by its label, so the test doesn't depend on what else the tab menu holds.
  // The assertion below ends the test if it stays -1, before it is used as an index.
  int row = -1;
  for (size_t i = 0; i < tab_rows.size(); ++i)
    if (tab_rows[i].label == QStringLiteral("Add to Favorites…")) row = int(i);
  ASSERT_GE(row, 0);
  EXPECT_FALSE(tab_rows[size_t(row)].disabled);
  emit w->face->popup_choose(row);
  ASSERT_TRUE(w->face->add_favorite_open());
  EXPECT_EQ(w->face->add_favorite_name().toStdString(), "Second");
  ASSERT_TRUE(pending_favorite(*w));
  EXPECT_EQ(pending_favorite(*w)->path, dir_.win_path("Second"));
}

// Choosing a place only changes the pending favourite, while choosing the new branch writes that
// branch to the store at once, before the dialog is confirmed.
TEST_F(FavoritesWindow, ThePlaceMenuListsBranchesAndMakesANewOne) {
  const std::string a = add(std::nullopt, "A", std::nullopt);
  const std::string b = add(a, "B", std::nullopt);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  EXPECT_EQ(bar(*w), std::vector<std::string>{"+A"});
  open_add_favorite(*w, dir_.win());
  // The name has to be typed before the menu opens, because the menu's last row is labelled with
  // it.
  emit w->face->favorite_add_event(QStringLiteral("Work"));
  emit w->face->favorites_branch_menu(20, 30);
  const auto rows = menu(*w);
  std::vector<std::string> labels;
  for (const auto& r : rows) labels.push_back(r.separator ? "-" : r.label.toStdString());
  EXPECT_EQ(labels, (std::vector<std::string>{"Favorites bar", "A", "B", "-", "New branch “Work”"}));
  // Separators count as rows here: 2 is B, 3 is the separator, and 4, chosen further down, is the
  // new branch.
  emit w->face->popup_choose(2);
  EXPECT_EQ(w->face->add_favorite_place().toStdString(), "B");
  EXPECT_EQ(pending_favorite(*w)->parent, b);
  EXPECT_TRUE(w->face->add_favorite_open()) << "the dialog stays";

  emit w->face->favorites_branch_menu(20, 30);
  emit w->face->popup_choose(4);
  EXPECT_EQ(w->face->add_favorite_place().toStdString(), "Work");
  auto all = stored();
  // Matching on the missing path as well as the name makes sure that a branch was made and not a
  // favourite called Work.
  auto made = std::find_if(all.begin(), all.end(), [](const auto& f) { return f.name == "Work" && !f.path; });
  ASSERT_NE(made, all.end()) << "a branch row";
  EXPECT_FALSE(made->parent_id);
  // Copied out because the list it points into is replaced after the confirmation.
  const std::string made_id = made->id;
  EXPECT_EQ(bar(*w), (std::vector<std::string>{"+A", "+Work"}));
  emit w->face->confirm_add_favorite();
  all = stored();
  // A, B and Work are all branches, so the one row with a path is the favourite just added.
  auto inside = std::find_if(all.begin(), all.end(), [](const auto& f) { return f.path.has_value(); });
  ASSERT_NE(inside, all.end());
  EXPECT_EQ(inside->parent_id, made_id) << "the favourite goes into the new branch";
  EXPECT_EQ(bar(*w), (std::vector<std::string>{"+A", "+Work"})) << "not on the bar itself";
}

// The bar has three entries: Work at 0, Br at 1 and Empty at 2. Br holds X and Sub, and Sub holds
// Y, so reaching Y takes two menus.
TEST_F(FavoritesWindow, ClicksBranchMenusAndTheFavoriteMenu) {
  dir_.mkdir("a");
  dir_.mkdir("b");
  dir_.mkdir("c");
  add(std::nullopt, "Work", dir_.win_path("a"));
  const std::string br = add(std::nullopt, "Br", std::nullopt);
  add(br, "X", dir_.win_path("b"));
  const std::string sub = add(br, "Sub", std::nullopt);
  add(sub, "Y", dir_.win_path("c"));
  add(std::nullopt, "Empty", std::nullopt);
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  EXPECT_EQ(bar(*w), (std::vector<std::string>{"Work", "+Br", "+Empty"}));

  emit w->face->favorite_clicked(0, 10, 40);
  EXPECT_EQ(at(*w), dir_.win_path("a"));
  emit w->face->favorite_clicked(1, 70, 40);
  auto rows = menu(*w);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label.toStdString(), "X");
  EXPECT_EQ(rows[1].label.toStdString(), "Sub");
  EXPECT_TRUE(rows[1].submenu);
  emit w->face->popup_choose(1);  // the sub-branch's menu in place of this one
  // Read again because the choice has put other rows into the popup; the earlier copy still holds
  // X and Sub.
  rows = menu(*w);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].label.toStdString(), "Y");
  // The second menu keeps the x of the click that opened the first one.
  EXPECT_EQ(w->face->popup_x(), 70);
  emit w->face->popup_choose(0);
  EXPECT_EQ(at(*w), dir_.win_path("c"));
  // A branch with nothing in it shows a notice instead of an empty menu.
  emit w->face->favorite_clicked(2, 120, 40);
  EXPECT_FALSE(w->face->popup_menu_open());
  EXPECT_EQ(w->face->notice_title().toStdString(), "This branch is empty");
  EXPECT_EQ(w->face->notice_message().toStdString(), "Add favorites to it with Ctrl+D.");
  // A stale index does nothing.
  emit w->face->favorite_clicked(7, 0, 0);
  emit w->face->favorite_menu(-1, 0, 0);
  EXPECT_EQ(at(*w), dir_.win_path("c"));

  struct Case {
    int index;
    std::vector<std::string> labels;
    std::vector<bool> disabled;
  };
  // With a single display there is no other one to open in, so that row is disabled for both. A
  // branch has no folder of its own, so it can't be opened in a new tab either.
  const Case cases[] = {
      {0, {"Open in new tab", "Open in the other display", "-", "Remove from Favorites"}, {false, true, false, false}},
      {1, {"Open in new tab", "Open in the other display", "-", "Remove branch and its favorites"}, {true, true, false, false}},
  };
  for (const Case& c : cases) {
    emit w->face->favorite_menu(c.index, 5, 5);
    rows = menu(*w);
    std::vector<std::string> labels;
    std::vector<bool> disabled;
    for (const auto& r : rows) {
      labels.push_back(r.separator ? "-" : r.label.toStdString());
      disabled.push_back(r.disabled);
    }
    EXPECT_EQ(labels, c.labels) << c.index;
    EXPECT_EQ(disabled, c.disabled) << c.index;
    // The removing row is the last one and the one marked as dangerous, for a favourite and for a
    // branch.
    EXPECT_TRUE(rows.back().danger);
  }
  // With two displays the folder opens in the other one.
  run_command(*w, cmd::kDual);
  ASSERT_EQ(w->displays.size(), 2u);
  emit w->face->favorite_menu(0, 5, 5);
  // The same row that was disabled above becomes usable once a second display exists.
  EXPECT_FALSE(menu(*w)[1].disabled);
  emit w->face->popup_choose(1);
  // The display is worked out after the choice, as the one that isn't active: with display 0
  // active, display 1 must show the folder.
  EXPECT_EQ(at(*w, w->active_display == 0 ? 1 : 0), dir_.win_path("a"));
  // Removing the branch takes everything inside it.
  emit w->face->favorite_menu(1, 5, 5);
  // Row 3 is the removal, after the separator at 2. Of six stored rows, four go: Br, X, Sub and Y.
  emit w->face->popup_choose(3);
  EXPECT_EQ(names(stored()), (std::vector<std::string>{"Work", "Empty"}));
  EXPECT_EQ(bar(*w), (std::vector<std::string>{"Work", "+Empty"}));
}

TEST_F(FavoritesWindow, AFavoriteAnswersTheDropProbeAndABranchNever) {
  add(std::nullopt, "Br", std::nullopt);
  add(std::nullopt, "Work", dir_.win());
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  QQuickItem* root = w->view->rootObject();
  // The buttons are recognised by having both properties, not by an object name.
  std::vector<QQuickItem*> buttons;
  ASSERT_TRUE(wait_for([&] {
    // The walk starts afresh on every poll, since the buttons may not exist yet; without the
    // clearing, those found earlier would be counted twice.
    buttons.clear();
    // Held in a std::function so that the lambda can call itself for the children.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->property("probe_index").isValid() && item->property("is_branch").isValid()) buttons.push_back(item);
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(root);
    return buttons.size() == 2;
  }));
  // The order of child items need not be the order on the bar. After sorting by index, buttons[0]
  // is the branch Br and buttons[1] is Work.
  std::sort(buttons.begin(), buttons.end(),
            [](QQuickItem* a, QQuickItem* b) { return a->property("probe_index").toInt() < b->property("probe_index").toInt(); });
  auto centre = [](QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
  ui::HitProbe* probe = w->globals->hit_probe();
  probe->set_active(true);
  const auto hit = probe_at(root, centre(buttons[1]));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->kind, 6);
  EXPECT_EQ(hit->index, 1);
  // No drag runs in this test, so the answer is written into the probe by hand: b takes the kind
  // and a the index. The button that matches both shows itself as checked.
  probe->set_hit_b(hit->kind);
  probe->set_hit_a(hit->index);
  EXPECT_TRUE(buttons[1]->property("checked").toBool());
  // Drawn checked: the selection fill beside its text.
  const QColor selection = w->globals->theme()->selection();
  // Samples the drawn colour 4 units in from the left edge at half height, clear of the label. The
  // grabbed image is in device pixels, hence the scaling: an item at x 100 with a ratio of 2 is
  // read at column (100 + 4) * 2 = 208.
  auto fill_of = [&](QQuickItem* item) {
    const QImage shot = w->view->grabWindow();
    const QPointF at = item->mapToScene(QPointF(4, item->height() / 2)) * w->view->devicePixelRatio();
    return shot.pixelColor(at.toPoint());
  };
  // Allows small rounding differences in drawing: channel differences of 3, 4 and 4 add up to 11
  // and still match, while a sum of 12 doesn't.
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 12;
  };
  // Each poll grabs a new picture, because the property changes before the window is drawn again.
  EXPECT_TRUE(wait_for([&] { return near(fill_of(buttons[1]), selection); }, 5000)) << fill_of(buttons[1]).name().toStdString();
  EXPECT_FALSE(near(fill_of(buttons[0]), selection));
  const auto at_branch = probe_at(root, centre(buttons[0]));
  // Either no answer or an answer of another kind will do, since something else under the branch
  // may still respond.
  EXPECT_TRUE(!at_branch || at_branch->kind != 6) << "a branch is no target";
  EXPECT_FALSE(buttons[0]->property("checked").toBool());
  probe->set_active(false);
  EXPECT_FALSE(buttons[1]->property("checked").toBool()) << "the highlight ends with the probe";
  EXPECT_TRUE(wait_for([&] { return !near(fill_of(buttons[1]), selection); }, 5000));
}

// Two of the three files contain "report", one of them a folder further down; other.txt shows that
// the name really filters.
TEST_F(FavoritesWindow, TheSearchBoxFindsTheNameInTheFolderShown) {
  dir_.write("report.txt", "r");
  dir_.write("sub/old report.doc", "o");
  dir_.write("other.txt", "x");
  WindowRef w = WindowTest::open(dir_.win());
  ASSERT_TRUE(w);
  run_command(*w, cmd::kSearchBox);
  EXPECT_TRUE(w->face->search_box_shown());
  ASSERT_TRUE(wait_for([&] { return find_item(*w, "searchText") != nullptr; }));
  // Looked up again so that the pointer comes from after the wait.
  QQuickItem* field = find_item(*w, "searchText");
  // The focus belongs to the inner item that the field exposes as "input", not to the field
  // itself.
  EXPECT_TRUE(wait_for([&] { return field->property("input").value<QQuickItem*>()->hasActiveFocus(); }))
      << "focused without a click";

  // Blanks search nothing.
  emit w->face->find_here(QStringLiteral("   "));
  ui::ToolsState* tools = w->globals->tools_state();
  EXPECT_FALSE(tools->panel_open());
  // A blank search still closes the box, though it opens no panel.
  EXPECT_FALSE(w->face->search_box_shown());

  emit w->face->find_here(QStringLiteral(" report "));
  EXPECT_TRUE(tools->panel_open());
  EXPECT_EQ(tools->panel_kind(), 0);
  // The blanks around the name are trimmed before it reaches the tool.
  EXPECT_EQ(tools->find_name().toStdString(), "report");
  EXPECT_EQ(tools->find_folder().toStdString(), dir_.host());  // shown as this machine's path
  EXPECT_TRUE(tools->find_subfolders());
  ASSERT_TRUE(wait_for([&] { return !tools->find_running(); }));
  // A set, since the order of the results doesn't matter here. It is filled again on each poll, as
  // the entries may arrive in the tab after the search has stopped running.
  std::set<std::string> found;
  ASSERT_TRUE(wait_for([&] {
    found.clear();
    for (const ListedEntry& e : display_active_tab(*w, 0)->entries) found.insert(e.location.text());
    return found.size() == 2;
  }));
  EXPECT_EQ(found, (std::set<std::string>{dir_.win_path("report.txt"), dir_.win_path("sub\\old report.doc")}));
  // Again while the panel shows Find: it stays open and searches anew.
  open_location(*w, 0, dir_.win_path("sub"), HistoryMode::New);
  emit w->face->find_here(QStringLiteral("old"));
  EXPECT_TRUE(tools->panel_open());
  EXPECT_EQ(tools->find_folder().toStdString(), dir_.host_path("sub"));
  ASSERT_TRUE(wait_for([&] { return !tools->find_running(); }));

  // Places the Find tool can't search say so.
  for (const std::string& place : {std::string(kThisPcPath), std::string(store::kFindResults)}) {
    open_location(*w, 0, place, HistoryMode::New);
    w->face->set_notice_open(false);
    emit w->face->find_here(QStringLiteral("report"));
    EXPECT_EQ(w->face->notice_title().toStdString(), "This place can't be searched") << place;
    EXPECT_EQ(w->face->notice_message().toStdString(), "Open a folder on a drive first.");
  }
  // Escape closes the box.
  run_command(*w, cmd::kSearchBox);
  emit w->face->search_cancelled();
  EXPECT_FALSE(w->face->search_box_shown());
}

TEST_F(FavoritesWindow, TheDrivesBarFollowsTheMountsAndOpensADrive) {
  test::TempDir mount;
  // Set before the window opens, so that its first bar shows exactly this one volume and not the
  // drives of the machine running the test.
  sys::set_drives_for_testing({{'C', "/", "", "ext4"}});
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  // Reads the model anew on each call, so it can be polled while the drives change.
  auto labels = [&] {
    std::vector<std::string> out;
    auto* m = dynamic_cast<ui::RecordListModel<ui::DriveBarRow>*>(w->globals->main_state()->drives());
    for (const auto& r : m ? m->rows() : std::vector<ui::DriveBarRow>{}) out.push_back(r.label.toStdString());
    return out;
  };
  // The volumes by the desktop's names: no drive letters.
  EXPECT_EQ(labels(), std::vector<std::string>{"File System"});
  // "Quick access": the places menu below its left edge, without drives, Collections last.
  QQuickItem* quick = nullptr;
  // The assignment inside the condition keeps the item that ended the wait.
  ASSERT_TRUE(wait_for([&] { return (quick = find_item(*w, "quickAccessButton")) != nullptr; }));
  // Calls the button's own function in place of a mouse click, so no position has to be hit.
  QMetaObject::invokeMethod(quick, "activate");
  ASSERT_TRUE(w->face->popup_menu_open());
  // The button's lower left corner in scene coordinates, which is where the menu has to open.
  const QPointF corner = quick->mapToScene(QPointF(0, quick->height()));
  EXPECT_DOUBLE_EQ(w->face->popup_x(), corner.x());
  EXPECT_DOUBLE_EQ(w->face->popup_y(), corner.y());
  const auto places = menu(*w);
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(places.back().label.toStdString(), "Collections");
  for (const shell::Place& p : w->places)
    if (p.is_drive) {
      for (const auto& r : places) EXPECT_NE(r.label.toStdString(), p.label) << "no drive rows";
    }
  w->face->set_popup_menu_open(false);
  // The change below is noticed by this timer, not announced, so the timer must be running before
  // the wait.
  start_drive_timer();
  sys::set_drives_for_testing({{'C', "/", "", "ext4"}, {'T', mount.host(), "", "tmpfs"}});
  ASSERT_TRUE(wait_for([&] { return labels() == std::vector<std::string>{"File System", mount.host()}; }, 5000));
  emit w->globals->main_state()->drive_clicked(1);
  // The bar shows the mount's path, but the folder opened is the root of the letter it was given.
  EXPECT_EQ(at(*w), "T:\\");
  emit w->globals->main_state()->drive_clicked(5);  // past the end: nothing
  EXPECT_EQ(at(*w), "T:\\");
  // The drive leaves the bar even though the tab is still showing it.
  sys::set_drives_for_testing({{'C', "/", "", "ext4"}});
  ASSERT_TRUE(wait_for([&] { return labels() == std::vector<std::string>{"File System"}; }, 5000));
}

TEST_F(FavoritesWindow, TreeMenusOfTheServerSectionAndOfAFolder) {
  // Stored before the window opens, so the tree is built with it.
  ASSERT_TRUE(store::store_save_ftp_folder(store_, {"f1", std::nullopt, "Work"}));
  WindowRef w = open(dir_.win());
  ASSERT_TRUE(w);
  ASSERT_TRUE(wait_for([&] { return w->native_window != nullptr; }));
  // A reference, so row_of sees rows added later. The row numbers it returns hold only until the
  // tree changes, and are looked up again after each change.
  const FolderTree& tree = tree_of_display(*w, 0).tree;
  // Gives -1 for a path with no row, which the assertions catch before the number is used.
  auto row_of = [&](std::string_view path) {
    for (size_t i = 0; i < tree.nodes.size(); ++i)
      if (tree.nodes[i].path == path) return int(i);
    return -1;
  };
  auto labels = [&] {
    std::vector<std::string> out;
    for (const auto& r : menu(*w)) out.push_back(r.separator ? "-" : r.label.toStdString());
    return out;
  };
  const int ftp = row_of(kFtpGroup);
  ASSERT_GE(ftp, 0);
  emit w->face->tree_menu_requested(0, ftp, 30, 40);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Add an FTP site…", "Connect to a server…", "New folder for sites…"}));
  for (const auto& r : menu(*w)) EXPECT_FALSE(r.disabled);
  emit w->face->popup_choose(2);
  EXPECT_TRUE(w->globals->main_state()->prompt_open());
  EXPECT_EQ(w->globals->main_state()->prompt_title().toStdString(), "New folder for sites");
  // Ends the prompt as cancelled, so no second folder is stored; the check for exactly one folder
  // below depends on it.
  window_prompt_done(*w, false);

  // The row of the folder exists only once its section is open.
  expand_tree_node(*w, 0, size_t(ftp));
  const int folder = row_of("group:ftp:f1");
  ASSERT_GE(folder, 0);
  emit w->face->tree_menu_requested(0, folder, 30, 40);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Add an FTP site here…", "-", "Rename…", "Delete…"}));
  EXPECT_TRUE(menu(*w)[3].danger);
  // Row 2 is the renaming, after the separator at 1.
  emit w->face->popup_choose(2);
  ASSERT_TRUE(w->globals->main_state()->prompt_open());
  w->globals->main_state()->set_prompt_text(QStringLiteral("  Servers "));
  window_prompt_done(*w, true);
  // Read back from the store, which shows that the new name was written trimmed and that the
  // folder was renamed, not added a second time.
  auto folders = store::store_list_ftp_folders(store_);
  ASSERT_TRUE(folders && folders->size() == 1u);
  EXPECT_EQ((*folders)[0].name, "Servers");

  // A local folder gets the platform's item menu.
  const int local = row_of(dir_.win());
  // The temp folder need not have a row in the tree, so this part runs only where it has one.
  if (local >= 0) {
    emit w->face->tree_menu_requested(0, local, 30, 40);
    EXPECT_TRUE(w->face->popup_menu_open());
    EXPECT_NE(labels(), (std::vector<std::string>{"Add an FTP site…", "Connect to a server…", "New folder for sites…"}));
  }
  // A section row: the tree's options.
  ASSERT_TRUE(store::store_set_setting_bool(store_, "tree.recent", true));
  apply_tree_per_display(*w);
  const int recent = row_of(kRecentGroup);
  ASSERT_GE(recent, 0);
  emit w->face->tree_menu_requested(0, recent, 30, 40);
  EXPECT_EQ(labels().front(), "Favorites");
  EXPECT_EQ(labels().back(), "A tree for each display");
}

// Another process holding the store's write lock: every write fails (after the store's busy wait).
class LockedStore {
 public:
  explicit LockedStore(const std::string& path) {
    process_.start(QStringLiteral("sqlite3"), {QString::fromStdString(path)});
    process_.waitForStarted();
    // The statements are read in order, so the printed word shows that sqlite3 has got past the
    // BEGIN.
    process_.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    // Also ends when the process isn't running, for instance because sqlite3 isn't installed,
    // instead of waiting the full 20 seconds.
    const bool locked = QTest::qWaitFor(
        [&] { return process_.readAllStandardOutput().contains("locked") || process_.state() == QProcess::NotRunning; },
        20000);
    // A constructor can't use the fatal assertions, so this one only records the failure; the test
    // stops itself by asserting held().
    EXPECT_TRUE(locked && process_.state() != QProcess::NotRunning) << "sqlite3 didn't take the store's lock";
  }
  ~LockedStore() {
    // Ends the transaction and the process, then waits for the exit, so the lock is gone before
    // the code after the scope goes on.
    process_.write("ROLLBACK;\n.quit\n");
    process_.closeWriteChannel();
    process_.waitForFinished(20000);
  }
  bool held() const { return process_.state() == QProcess::Running; }

 private:
  QProcess process_;
};

TEST_F(FavoritesWindow, RefusedWritesShowTheStoresErrorAndChangeNothing) {
  // A file is needed here: another process can't lock a store that lives in this one's memory.
  const std::string file = dir_.host_path("store.db");
  auto on_disk = store::open_store(file);
  ASSERT_TRUE(on_disk) << on_disk.error().text();
  store_ = std::move(*on_disk);
  // Handed over again, since the fixture gave out the in-memory store, and before the window
  // opens.
  use_store(store_);
  dir_.mkdir("Projects");
  WindowRef w = open(dir_.win_path("Projects"));
  ASSERT_TRUE(w);
  // Gives the recent list an entry, so there is something for "Clear the list" to fail on.
  ASSERT_TRUE(store::store_record_folder_visit(store_, core::path_key(dir_.win()), dir_.win()));
  const std::string keep = add(std::nullopt, "Keep", dir_.win());
  // The row was added behind the window's back, so the window has to load it before it can be
  // removed there.
  reload_favorites(*w);
  {
    // The scope ends the lock before the final checks read the store.
    LockedStore lock(file);
    ASSERT_TRUE(lock.held());
    favorite_current_folder(*w);
    emit w->face->favorite_add_event(QStringLiteral("Work"));
    emit w->face->confirm_add_favorite();
    EXPECT_TRUE(w->face->add_favorite_open()) << "the dialog stays";
    EXPECT_EQ(w->face->notice_kind(), int(NoticeKind::Error));
    // Only the beginning is compared; the rest is the store's own error text.
    EXPECT_TRUE(w->face->notice_title().startsWith(QStringLiteral("Couldn't save it: "))) << w->face->notice_title().toStdString();
    // A new branch from the place menu.
    choose_favorite_place(*w, std::string());
    // The branch couldn't be written, so the pending favourite stays on the bar instead of
    // pointing to a branch that doesn't exist.
    EXPECT_EQ(w->face->add_favorite_place().toStdString(), "Favorites bar");
    EXPECT_TRUE(w->face->notice_title().startsWith(QStringLiteral("Couldn't save it: ")));
    cancel_add_favorite(*w);
    // Removing a favourite.
    w->face->set_notice_open(false);
    remove_favorite(*w, keep);
    EXPECT_TRUE(w->face->notice_title().startsWith(QStringLiteral("Couldn't delete: ")));
    // "Clear the list" of the recent folders.
    w->face->set_notice_open(false);
    show_recent_folders_menu(*w, 0, 10, 10);
    const auto rows = menu(*w);
    int clear = -1;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].label == QStringLiteral("Clear the list")) clear = int(i);
    ASSERT_GE(clear, 0);
    emit w->face->popup_choose(clear);
    EXPECT_NE(w->face->notice_title().toStdString(), "Recent list cleared");
    EXPECT_TRUE(w->face->notice_title().startsWith(QStringLiteral("Couldn't save it: ")));
    // A switch of the tree's options.
    w->face->set_notice_open(false);
    show_tree_options_menu(*w, 10, 10);
    // Row 0 is the switch for the Favorites section, whose setting is checked at the end.
    emit w->face->popup_choose(0);
    EXPECT_TRUE(w->face->notice_title().startsWith(QStringLiteral("Couldn't save it: ")));
  }
  // Nothing changed.
  EXPECT_EQ(names(stored()), std::vector<std::string>{"Keep"});
  // A failed read would give an empty list and fail here, so this proves that the visit is still
  // stored.
  EXPECT_FALSE(store::store_recent_folders(store_, 10).value_or(std::vector<std::string>{}).empty());
  // The outer value tells whether the read worked and the inner one whether the setting was ever
  // stored; it must still be unset, not merely false.
  EXPECT_FALSE(store::store_get_setting_bool(store_, "tree.favorites").value_or(std::nullopt).has_value());
}

}  // namespace
}  // namespace orv::app
