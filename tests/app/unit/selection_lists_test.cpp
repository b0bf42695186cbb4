// The list builders of tabs, the selection and opening: closing tabs around
// a clicked one, changed rows, selected entries and archive member names,
// what opens in the program and what starts with its own program (with and
// without archives browsed as folders), and the item menu's tests on real
// folders, files and links.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/base/prefs.h"
#include "app/base/test_hooks.h"
#include "app/display/navigation.h"
#include "app/tab/location_kinds.h"
#include "app/tab/selection_lists.h"
#include "store/store.h"
#include "support/temp_dir.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

ListedEntry list_item(const std::string& name, bool folder = false, bool on_disk = true) {
  ListedEntry e;
  e.facts.name = name;
  e.facts.is_dir = folder;
  e.location = core::Location::parse("C:\\x\\" + name);
  e.on_disk = on_disk;
  return e;
}

// Each tab gets a location and nothing else, in the order of the strings, so a tab's index here is
// also its index in the list of letters a case starts from.
std::vector<TabRef> tabs_at(const std::vector<std::string>& locations) {
  std::vector<TabRef> tabs;
  for (const std::string& l : locations) {
    auto tab = std::make_shared<Tab>();
    tab->location = vfs::location_of(l);
    tabs.push_back(tab);
  }
  return tabs;
}

// Reads the tabs back as text, so one comparison checks both which tabs are left and their order.
std::vector<std::string> locations(const std::vector<TabRef>& tabs) {
  std::vector<std::string> out;
  for (const TabRef& t : tabs) out.push_back(t->location.text());
  return out;
}

TEST(SelectionLists, ClosingTabsAroundTheClickedOne) {
  struct Case {
    const char* what;
    CloseMode mode;
    size_t clicked;
    // One flag per tab. The length also sets how many tabs the case has: {false} gives a single
    // tab "a".
    std::vector<bool> locked;
    std::vector<std::string> left, closed;
  };
  const Case cases[] = {
      {"left of the third, first locked", CloseMode::Left, 2, {true, false, false, false, false},
       {"a", "c", "d", "e"}, {"b"}},
      {"right of the second", CloseMode::Right, 1, {false, false, false, false, false}, {"a", "b"}, {"c", "d", "e"}},
      {"others, the fourth locked", CloseMode::Others, 0, {false, false, false, true, false}, {"a", "d"},
       {"b", "c", "e"}},
      {"others of one tab", CloseMode::Others, 0, {false}, {"a"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> all{"a", "b", "c", "d", "e"};
    all.resize(c.locked.size());
    auto tabs = tabs_at(all);
    for (size_t i = 0; i < tabs.size(); ++i) tabs[i]->locked = c.locked[i];
    // The call removes the closed tabs from the vector itself and returns a snapshot of each, in
    // tab order. For the first case, Left of index 2 ("c") covers "a" and "b"; "a" is locked and
    // stays, so "b" is the one snapshot.
    const auto snapshots = take_closing_tabs(tabs, c.mode, c.clicked);
    EXPECT_EQ(locations(tabs), c.left) << c.what;
    std::vector<std::string> closed;
    for (const auto& s : snapshots) closed.push_back(s.path);
    EXPECT_EQ(closed, c.closed) << c.what;
  }
}

TEST(SelectionLists, ChangedRows) {
  // The arguments are the flags before, the flags after, the first row and the row after the last.
  // Only row 1 goes from false to true here, so it is the one row reported.
  EXPECT_EQ(changed_selection_rows({true, false, true}, {true, true, true}, 0, 3), (std::vector<size_t>{1}));
  // A row with no flag in the old list counts as changed even if its new flag is false: rows 1 and
  // 2 are reported although neither is selected.
  EXPECT_EQ(changed_selection_rows({true}, {true, false, false}, 0, 3), (std::vector<size_t>{1, 2}));
  // Both rows change, but the range 1 to 2 covers row 1 only. The result holds the row's number in
  // the whole list, not its offset in the range.
  EXPECT_EQ(changed_selection_rows({false, false}, {true, true}, 1, 2), (std::vector<size_t>{1}));
  EXPECT_TRUE(changed_selection_rows({}, {}, 0, 0).empty());
}

TEST(SelectionLists, SelectedEntriesPathsNamesAndRows) {
  Tab tab;
  tab.entries = {list_item("a.txt"), list_item("b", true), list_item("c.txt")};
  tab.selection.selected = {true, false, true};
  // "a.txt" is selected as well, but the range starts at 1 and leaves it out.
  EXPECT_EQ(collect_selected_names(tab.entries, tab.selection.selected, 1, 3), (std::vector<std::string>{"c.txt"}));
  // A shorter list of flags bounds the walk.
  EXPECT_EQ(collect_selected_names(tab.entries, {true}, 0, 3), (std::vector<std::string>{"a.txt"}));

  // The vector starts with one row to show that tab_item_rows appends: entries 1 and 2 land at
  // indexes 1 and 2, behind the row that was there.
  std::vector<ui::ListRow> rows{ui::ListRow{}};
  tab_item_rows(tab, 1, 3, {}, rows);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].name, "b");
  EXPECT_FALSE(rows[1].selected);
  EXPECT_TRUE(rows[2].selected);
  EXPECT_TRUE(rows[1].is_folder);
}

class OpeningLists : public testing::Test {
 protected:
  // Opens a database inside the temporary folder and makes it the UI store before the preferences
  // are reloaded, so the set_pref call in the tests works on this store. If opening fails, the
  // ASSERT leaves before the result is dereferenced, and the test body does not run.
  void SetUp() override {
    auto s = store::open_store(dir_.host_path("orvanel.db"));
    ASSERT_TRUE(s);
    store::set_ui_store(*s);
    reload_preferences();
  }
  // Puts an empty Store in place of the test's own while dir_, which holds the database file,
  // still exists; the fixture's members are destroyed after TearDown.
  void TearDown() override { store::set_ui_store(store::Store{}); }
  test::TempDir dir_;
};

TEST_F(OpeningLists, FoldersToOpenAndFilesToStart) {
  // The two entries with on_disk false, "inner.zip" and "far.txt", appear in neither expected
  // list, whatever the preference says.
  const std::vector<ListedEntry> entries{list_item("d", true), list_item("x.zip"), list_item("inner.zip", false, false),
                                         list_item("t.txt"), list_item("far.txt", false, false)};
  std::vector<const ListedEntry*> refs;
  for (const ListedEntry& e : entries) refs.push_back(&e);
  struct Case {
    bool browse;
    std::vector<std::string> folders, files;
  };
  const Case cases[] = {
      {true, {"C:\\x\\d", "C:\\x\\x.zip"}, {"C:\\x\\t.txt"}},
      {false, {"C:\\x\\d"}, {"C:\\x\\x.zip", "C:\\x\\t.txt"}},
  };
  for (const Case& c : cases) {
    // The preference must be set before both calls, since it decides which list "x.zip" belongs
    // to: the folders when archives are browsed, the files to start when they are not. An entry is
    // expected in one list at most.
    set_pref(kZipBrowse, c.browse);
    EXPECT_EQ(folders_to_open(refs), c.folders) << c.browse;
    EXPECT_EQ(files_to_start(refs, 16), c.files) << c.browse;
  }
}

TEST_F(OpeningLists, AtMostTheLimitOfFilesStart) {
  std::vector<ListedEntry> entries;
  for (int i = 0; i < 20; ++i) entries.push_back(list_item("f" + std::to_string(i) + ".txt"));
  // The pointers are taken only once the vector is full, because a push_back that reallocates
  // would leave earlier ones dangling.
  std::vector<const ListedEntry*> refs;
  for (const ListedEntry& e : entries) refs.push_back(&e);
  const auto started = files_to_start(refs, 16);
  ASSERT_EQ(started.size(), 16u);
  // The limit keeps the first files in list order: of f0 to f19, f0 to f15 remain.
  EXPECT_EQ(started.back(), "C:\\x\\f15.txt");
}

TEST(SelectionLists, ItemMenuTestsOnRealItems) {
  test::TempDir dir;
  dir.mkdir("folder");
  dir.write("a.zip", "PK");
  // A folder with an archive's name, to show that the name alone does not make an archive. The
  // path "gone" used below is never created.
  dir.mkdir("b.zip");
  dir.write("pic.png", "x");
  ASSERT_EQ(::symlink(dir.host_path("folder").c_str(), dir.host_path("link").c_str()), 0);
  ASSERT_EQ(::symlink(dir.host_path("a.zip").c_str(), dir.host_path("link.zip").c_str()), 0);
  const std::vector<std::string> paths{dir.win_path("folder"), dir.win_path("link"),   dir.win_path("a.zip"),
                                       dir.win_path("b.zip"),  dir.win_path("link.zip"), dir.win_path("gone"),
                                       dir.win_path("pic.png")};
  // The link to a folder is left out, and so is the path that does not exist; "b.zip" counts
  // because it is a folder on disk.
  EXPECT_EQ(real_folder_paths_among(paths), (std::vector<std::string>{dir.win_path("folder"), dir.win_path("b.zip")}));
  const auto archives = archive_file_paths_among(paths);
  ASSERT_EQ(archives.size(), 1u);
  // The result holds pointers into the caller's vector, not copies, so that vector must outlive it
  // and stay unchanged. The folder "b.zip" and the link "link.zip" are both left out.
  EXPECT_EQ(archives[0], &paths[2]);

  // Inside an archive: a path through a real archive file.
  const std::string picture = dir.win_path("a.zip") + "\\b.png";
  // The test creates no C:\a.png, yet it is kept: an ordinary path is judged by its extension. The
  // path through "a.zip" is dropped although it ends in .png too.
  EXPECT_EQ(picture_paths_among({"C:\\a.png", picture, "C:\\c.txt"}), (std::vector<std::string>{"C:\\a.png"}));
  // The pictures of a selection (by path): kept in order, by the extension
  // in any case; none inside an archive.
  struct PictureCase {
    const char* what;
    std::vector<std::string> paths, pictures;
  } picture_cases[] = {
      {"order and case", {"C:\\b.JPG", "C:\\a.txt", "C:\\a.tiff"}, {"C:\\b.JPG", "C:\\a.tiff"}},
      {"every kind", {"C:\\1.jfif", "C:\\2.heic", "C:\\3.ico", "C:\\4.bmp"},
       {"C:\\1.jfif", "C:\\2.heic", "C:\\3.ico", "C:\\4.bmp"}},
      {"no extension, a trailing dot; \".png\" has the extension png", {"C:\\png", "C:\\a.png.", "C:\\.png"},
       {"C:\\.png"}},
      {"a picture inside an archive", {picture, dir.win_path("a.zip")}, {}},
      {"a server's picture", {"ftp://host/p/x.png"}, {"ftp://host/p/x.png"}},
      {"nothing", {}, {}},
  };
  for (const PictureCase& c : picture_cases) EXPECT_EQ(picture_paths_among(c.paths), c.pictures) << c.what;

  const std::vector<ListedEntry> entries{list_item("d", true), list_item("e.txt"), list_item("f", true)};
  // Only listed folders come back: "e.txt" is listed but is a file, and "C:\X\D" differs in case
  // from the listed "C:\x\d", so it is not matched.
  EXPECT_EQ(folder_paths_among(entries, {"C:\\x\\f", "C:\\x\\e.txt", "C:\\X\\D"}),
            (std::vector<std::string>{"C:\\x\\f"}));
}

// The location a job takes for a listed item: the item's own where its place
// names it so, its path where the place names a file of this computer (an
// archive file listed in a folder, an item inside one, a collection's
// reference), which the jobs read as the paths they are.
TEST(JobItemLocations, EachListedItemAsJobsTakeIt) {
  test::TempDir dir;
  dir.write("box.zip", "PK");
  const std::string zip = dir.win_path("box.zip");
  const core::Location folder = vfs::location_of(dir.win());
  const core::Location collection = core::Location::parse("coll://Work");
  using K = core::LocationKind;
  // The listed kind alone does not settle the job's kind: the two Collection items end as Local
  // and Server, according to the path each refers to.
  struct Case {
    const char* what;
    core::Location listed;
    K kind;  // the job's; its text is the listed one's
  } cases[] = {
      {"a file of a folder", folder.item(dir.win_path("a.txt"), K::Local), K::Local},
      {"an archive file listed in a folder", folder.item(zip, K::Archive), K::Local},
      {"an archive file read from its path", vfs::location_of(zip), K::Local},
      {"an item inside an archive", vfs::location_of(zip).item(zip + "\\docs\\a.txt", K::Archive), K::Local},
      {"a collection's file", collection.item(dir.win_path("a.txt"), K::Collection), K::Local},
      {"a collection's server item", collection.item("sftp://me@host/x.txt", K::Collection), K::Server},
      {"a server's item", core::Location::parse("sftp://me@host/home").item("sftp://me@host/home/x.txt", K::Server),
       K::Server},
      {"a shell place", core::Location::parse(std::string(core::kComputerPath)), K::Shell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const core::Location job = job_item_location(c.listed);
    // Only the kind may change; the text must come through as it was listed.
    EXPECT_EQ(job.text(), c.listed.text());
    EXPECT_EQ(job.kind(), c.kind);
    // Holds for the item inside the archive as well: its job location names no archive file, just
    // the full path through it.
    EXPECT_TRUE(job.archive_file().empty());
  }
  EXPECT_EQ(cases[1].listed.kind(), K::Archive);  // the listing's own: the archive opens as a folder
}

}  // namespace
}  // namespace orv::app
