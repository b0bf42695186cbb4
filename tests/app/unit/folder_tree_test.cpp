// The folder tree model: building, expanding and collapsing, listings, drives,
// groups, renames and lookups, with tables of cases and long random runs that
// check the model's invariants after every operation.
#include <gtest/gtest.h>

#include <random>

#include "app/tree/folder_tree.h"
#include "core/path.h"

namespace orv::app {
namespace {

using Names = std::vector<std::string>;

shell::Place place(std::string label, std::string path, bool drive) { return {std::move(label), std::move(path), drive}; }

std::vector<shell::Place> standard_places() {
  return {place("Documents", "C:\\Users\\me\\Documents", false), place("Local Disk (C:)", "C:\\", true),
          place("Data (D:)", "D:\\", true)};
}

// The rows as "level:label" lines with the flags that are set.
std::string rows_text(const FolderTree& t) {
  std::string out;
  for (const TreeNode& n : t.nodes) {
    out += std::to_string(n.level) + ":" + n.label;
    if (n.expanded) out += " +";
    if (n.loaded) out += " L";
    if (n.loading) out += " …";
    if (!n.expandable) out += " -";
    out += "\n";
  }
  return out;
}

// The first row of that path (the second with skip 1 ...).
std::optional<size_t> row_of(const FolderTree& t, std::string_view path, size_t skip = 0) {
  for (size_t i = 0; i < t.nodes.size(); ++i)
    if (t.nodes[i].path == path && skip-- == 0) return i;
  return std::nullopt;
}

// Starts a listing of the row as the controller does and hands the names in.
std::optional<size_t> list_row(FolderTree& t, std::string_view path, Names names) {
  auto row = row_of(t, path);
  if (!row) return std::nullopt;
  t.nodes[*row].loading = true;
  return apply_first_listing(t, path, std::move(names));
}

TEST(FolderTreeModel, BuildsTheSectionsInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<shell::Place> places;
    TreeSections sections;
    std::string rows;
  };
  TreeSections all;
  all.favorites = std::vector<TreeItem>{{"Work", "C:\\Work"}};
  all.recent = Names{"C:\\Users\\me\\Music", "C:\\"};
  all.onedrive = "C:\\Users\\me\\OneDrive";
  all.ftp = std::vector<FtpTreeItem>{{"site", "ftp://example.org", {}}};
  all.libraries = true;
  TreeSections empty_favorites;
  empty_favorites.favorites = std::vector<TreeItem>{};
  const std::vector<Case> cases = {
      {"nothing", {}, {}, "0:Computer + L\n0:Recycle Bin -\n0:Network -\n"},
      {"places", standard_places(), {},
       "0:Documents\n0:Computer + L\n1:Local Disk (C:)\n1:Data (D:)\n0:Recycle Bin -\n0:Network -\n"},
      {"every section", {place("Local Disk (C:)", "C:\\", true)}, all,
       "0:Favorites + L\n1:Work\n0:Recent + L\n1:Music\n1:C:\n0:OneDrive\n0:Computer + L\n1:Local Disk (C:)\n"
       "0:Recycle Bin -\n0:Network -\n0:FTP\n0:Libraries -\n"},
      {"empty favourites", {}, empty_favorites, "0:Favorites L -\n0:Computer + L\n0:Recycle Bin -\n0:Network -\n"},
  };
  for (const Case& c : cases) {
    const FolderTree t = build_folder_tree(c.places, c.sections);
    EXPECT_EQ(rows_text(t), c.rows) << c.name;
    EXPECT_FALSE(t.selected || t.current || t.reveal || t.last_toggled) << c.name;
  }
  const FolderTree t = build_folder_tree({}, all);
  // The FTP section's known children: the group itself and no site folders.
  ASSERT_EQ(t.known.size(), 4u);
  EXPECT_EQ(t.known[3].path, "group:ftp");
  EXPECT_TRUE(tree_has_ftp_path(t, "ftp://example.org"));
}

TEST(FolderTreeModel, EmptyFavouritesOpenWhenTheyGetItems) {
  TreeSections s;
  s.favorites = std::vector<TreeItem>{};
  FolderTree t = build_folder_tree({}, s);
  set_group_items(t, kFavoritesGroup, {{"A", "C:\\A"}, {"B", "C:\\B"}});
  EXPECT_EQ(rows_text(t).substr(0, 27), "0:Favorites + L\n1:A\n1:B\n0:C");
  // A collapsed group with items stays collapsed when they change.
  collapse_tree_node(t, 0);
  set_group_items(t, kFavoritesGroup, {{"C", "C:\\C"}});
  EXPECT_EQ(t.nodes[1].label, "Computer");
  EXPECT_TRUE(t.nodes[0].expandable);
  // An expanded group shows its new items; no items takes its expander.
  expand_from_known(t, 0);
  EXPECT_EQ(t.nodes[1].label, "C");
  set_group_items(t, kFavoritesGroup, {});
  EXPECT_EQ(rows_text(t).substr(0, 20), "0:Favorites -\n0:Comp");
}

TEST(FolderTreeModel, ExpandFromKnownAndCollapseMoveTheIndexes) {
  FolderTree t = build_folder_tree(standard_places(), {});
  const size_t pc = *row_of(t, kThisPcPath);
  EXPECT_FALSE(expand_from_known(t, 99));
  EXPECT_FALSE(expand_from_known(t, 0));  // Documents: no known children
  t.selected = pc + 2;                    // D:
  t.current = 0;
  EXPECT_EQ(collapse_tree_node(t, pc), 2u);
  EXPECT_EQ(t.selected, pc);  // inside the removed rows: the row itself
  EXPECT_EQ(t.current, 0u);
  t.selected = pc + 2;  // Network
  EXPECT_TRUE(expand_from_known(t, pc));
  EXPECT_EQ(t.selected, pc + 4);
  EXPECT_EQ(t.nodes[pc + 4].path, kNetworkPath);
  // Collapsing a row whose subtree ends before the current row moves it back.
  ASSERT_TRUE(list_row(t, "C:\\", {"b", "a"}));
  t.current = *row_of(t, kNetworkPath);
  const size_t before = *t.current;
  EXPECT_EQ(collapse_tree_node(t, *row_of(t, "C:\\")), 2u);
  EXPECT_EQ(*t.current, before - 2);
  EXPECT_EQ(collapse_tree_node(t, *row_of(t, "C:\\")), 0u);
}

TEST(FolderTreeModel, FirstListingFillsTheFirstLoadingRowSorted) {
  FolderTree t = build_folder_tree(standard_places(), {});
  EXPECT_FALSE(apply_first_listing(t, "C:\\", {"x"})) << "no row waits";
  t.nodes[*row_of(t, "C:\\")].loading = true;
  const auto row = apply_first_listing(t, "C:\\", {"file10", "File2", "file2", "a"});
  ASSERT_TRUE(row);
  Names labels;
  for (size_t i = *row + 1; i < subtree_end(t, *row); ++i) labels.push_back(t.nodes[i].label);
  // Natural order, names differing only in case all kept.
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels.front(), "a");
  EXPECT_EQ(labels.back(), "file10");
  EXPECT_EQ(t.nodes[*row + 1].path, "C:\\a");
  EXPECT_EQ(t.nodes[*row + 1].level, 2u);
  // An empty listing: expanded and loaded, no expander.
  ASSERT_TRUE(list_row(t, "C:\\a", {}));
  const TreeNode& a = t.nodes[*row_of(t, "C:\\a")];
  EXPECT_TRUE(a.expanded && a.loaded && !a.expandable && !a.loading);
}

TEST(FolderTreeModel, FolderListingKeepsSubtreesAndMovesIndexes) {
  FolderTree t = build_folder_tree(standard_places(), {});
  ASSERT_TRUE(list_row(t, "C:\\", {"A", "B", "C"}));
  ASSERT_TRUE(list_row(t, "C:\\B", {"x", "y"}));
  t.selected = *row_of(t, "C:\\B\\y");
  t.current = *row_of(t, "C:\\A");
  const size_t network = *row_of(t, kNetworkPath);

  // Same children in the same order (letter case aside): nothing changes.
  EXPECT_FALSE(apply_folder_listing(t, "c:\\", {"c", "b", "a"}));

  // A goes, D comes, B keeps its subtree.
  EXPECT_TRUE(apply_folder_listing(t, "C:\\", {"B", "D", "C"}));
  EXPECT_EQ(t.nodes[*t.selected].path, "C:\\B\\y");
  EXPECT_EQ(t.nodes[*t.current].path, "C:\\") << "dropped: the listed row";
  EXPECT_EQ(*row_of(t, kNetworkPath), network);
  EXPECT_TRUE(t.nodes[*row_of(t, "C:\\B")].expanded);

  // Two names that differ in case only: just the one sorting first.
  EXPECT_TRUE(apply_folder_listing(t, "C:\\B", {"z", "Y", "y"}));
  size_t ys = 0;
  for (const TreeNode& n : t.nodes) ys += core::path_key(n.path) == core::path_key("C:\\B\\y");
  EXPECT_EQ(ys, 1u);

  // Nothing left below: the row closes, the selection moves to it.
  EXPECT_TRUE(apply_folder_listing(t, "C:\\B", {}));
  const TreeNode& b = t.nodes[*row_of(t, "C:\\B")];
  EXPECT_FALSE(b.expanded || b.loaded || b.expandable);
  EXPECT_EQ(t.selected, row_of(t, "C:\\B"));

  // A collapsed row only learns whether it has subfolders; loading and known rows are left alone.
  EXPECT_TRUE(apply_folder_listing(t, "C:\\B", {"z"}));
  EXPECT_TRUE(t.nodes[*row_of(t, "C:\\B")].expandable);
  t.nodes[*row_of(t, "C:\\D")].loading = true;
  EXPECT_FALSE(apply_folder_listing(t, "C:\\D", {}));
  EXPECT_FALSE(apply_folder_listing(t, kThisPcPath, {}));
}

TEST(FolderTreeModel, AFolderInTwoRows) {
  // Documents as a place and under its drive: a refresh updates both, a first
  // listing only the first loading row of that exact path.
  FolderTree t = build_folder_tree(standard_places(), {});
  ASSERT_TRUE(list_row(t, "C:\\", {"Users"}));
  ASSERT_TRUE(list_row(t, "C:\\Users", {"me"}));
  ASSERT_TRUE(list_row(t, "C:\\Users\\me", {"Documents"}));
  // Both rows wait: the first (the place) gets the listing, the other waits on.
  t.nodes[0].loading = true;
  t.nodes[*row_of(t, "C:\\Users\\me\\Documents", 1)].loading = true;
  ASSERT_EQ(apply_first_listing(t, "C:\\Users\\me\\Documents", {"Work"}), 0u);
  EXPECT_EQ(t.nodes[1].path, "C:\\Users\\me\\Documents\\Work");
  EXPECT_TRUE(t.nodes[*row_of(t, "C:\\Users\\me\\Documents", 1)].loading);
  ASSERT_TRUE(apply_first_listing(t, "C:\\Users\\me\\Documents", {"Old"}));
  EXPECT_TRUE(apply_folder_listing(t, "c:\\users\\ME\\documents", {"New"}));
  size_t news = 0;
  for (const TreeNode& n : t.nodes) news += n.label == "New";
  EXPECT_EQ(news, 2u);
  // find_tree_row prefers the shallower of equally long paths.
  EXPECT_EQ(find_tree_row(t, "C:\\Users\\me\\Documents\\Work"), 0u);
}

TEST(FolderTreeModel, DrivesKeepTheirSubtrees) {
  FolderTree t = build_folder_tree(standard_places(), {});
  ASSERT_TRUE(list_row(t, "C:\\", {"A"}));
  ASSERT_TRUE(list_row(t, "D:\\", {"Z"}));
  t.selected = *row_of(t, "D:\\Z");
  t.current = *row_of(t, "C:\\A");
  update_tree_drives(t, {{"System (C:)", "c:\\"}, {"Stick (E:)", "E:\\"}});
  EXPECT_EQ(rows_text(t),
            "0:Documents\n0:Computer + L\n1:System (C:) + L\n2:A\n1:Stick (E:)\n0:Recycle Bin -\n0:Network -\n");
  EXPECT_EQ(t.selected, row_of(t, kThisPcPath)) << "its drive went away";
  EXPECT_EQ(t.nodes[*t.current].path, "C:\\A");
  EXPECT_EQ(t.known[0].items.size(), 2u);
  // A collapsed This PC takes the drives on its next expansion.
  collapse_tree_node(t, 1);
  update_tree_drives(t, {{"Only (C:)", "C:\\"}});
  expand_from_known(t, 1);
  EXPECT_EQ(t.nodes[2].label, "Only (C:)");
}

TEST(FolderTreeModel, FtpSectionAndItsFolders) {
  TreeSections s;
  s.ftp = std::vector<FtpTreeItem>{};
  FolderTree t = build_folder_tree({}, s);
  const size_t ftp = *row_of(t, kFtpGroup);
  EXPECT_FALSE(t.nodes[ftp].expandable);
  const std::vector<FtpTreeItem> items = {{"Work", "group:ftp:7", {{"build", "sftp://build.example"}}},
                                          {"loose", "ftp://loose.example", {}}};
  refresh_ftp_group(t, items);
  EXPECT_TRUE(t.nodes[ftp].expandable);
  EXPECT_FALSE(t.nodes[ftp].expanded) << "a collapsed FTP group stays closed";
  EXPECT_TRUE(expand_from_known(t, ftp));
  EXPECT_TRUE(expand_from_known(t, ftp + 1));
  EXPECT_EQ(t.nodes[ftp + 2].path, "sftp://build.example");
  EXPECT_TRUE(tree_has_ftp_path(t, "sftp://build.example"));
  EXPECT_FALSE(tree_has_ftp_path(t, "group:ftp:7")) << "not a server address";
  refresh_ftp_group(t, {{"loose", "ftp://loose.example", {}}});
  EXPECT_EQ(rows_text(t).substr(rows_text(t).find("0:FTP")), "0:FTP + L\n1:loose\n");
  EXPECT_FALSE(tree_has_ftp_path(t, "sftp://build.example"));
  // Known entries of one path: at most one.
  refresh_ftp_group(t, items);
  refresh_ftp_group(t, items);
  size_t entries = 0;
  for (const KnownChildren& k : t.known) entries += k.path == "group:ftp:7";
  EXPECT_EQ(entries, 1u);
}

TEST(FolderTreeModel, RenameChangesTheRowAndThoseBelow) {
  FolderTree t = build_folder_tree({place("C", "C:\\", true)}, {});
  ASSERT_TRUE(list_row(t, "C:\\", {"A", "AB", "a"}));
  ASSERT_TRUE(list_row(t, "C:\\A", {"x"}));
  rename_tree_path(t, "C:\\A\\", "C:\\B");
  Names paths;
  for (const TreeNode& n : t.nodes)
    if (n.level >= 2) paths.push_back(n.label + "=" + n.path);
  EXPECT_EQ(paths, (Names{"B=C:\\B", "x=C:\\B\\x", "a=C:\\a", "AB=C:\\AB"}));
}

TEST(FolderTreeModel, FindingTheRowOfALocation) {
  TreeSections s;
  s.favorites = std::vector<TreeItem>{{"Docs", "C:\\Users\\me\\Documents"}};
  FolderTree t = build_folder_tree(standard_places(), s);
  ASSERT_TRUE(list_row(t, "C:\\", {"Users"}));
  ASSERT_TRUE(list_row(t, "C:\\Users", {"me"}));
  ASSERT_TRUE(list_row(t, "C:\\Users\\me", {"Documents"}));
  EXPECT_EQ(t.nodes[*row_of(t, "C:\\Users\\me\\Documents", 1)].level, 0u);  // the favourite, then the place
  struct Case {
    const char* path;
    std::optional<std::string> found;
  };
  const std::vector<Case> cases = {
      {"C:\\Users\\me\\Documents\\Work", "C:\\Users\\me\\Documents"},
      {"c:\\users\\ME\\documents", "C:\\Users\\me\\Documents"},
      {"C:\\Users\\other", "C:\\Users"},
      {"D:\\x\\y", "D:\\"},
      {"::{20d04fe0-3aea-1069-a2d8-08002b30309d}", std::string(kThisPcPath)},
      {"::{645FF040-5081-101B-9F08-00AA002F954E}", std::string(kRecycleBinPath)},
      {"::{645FF040-5081-101B-9F08-00AA002F954E}\\x", std::nullopt},
      {"E:\\nowhere", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto row = find_tree_row(t, c.path);
    ASSERT_EQ(row.has_value(), c.found.has_value()) << c.path;
    if (row) {
      EXPECT_EQ(t.nodes[*row].path, *c.found) << c.path;
    }
  }
  EXPECT_EQ(t.nodes[*find_tree_row(t, "C:\\Users\\me\\Documents\\Work")].level, 0u);
  EXPECT_TRUE(tree_contains_path(t, "c:\\USERS"));
  EXPECT_FALSE(tree_contains_path(t, "C:\\Users\\m"));
  // Listed folders each once (by path key), known rows left out.
  EXPECT_EQ(expanded_tree_paths(t), (Names{"C:\\", "C:\\Users", "C:\\Users\\me"}));
}

// Long random runs: after every operation the rows form a valid tree, the
// indexes stay on rows, and the selected row is the same row or (when it
// went) one that held it.
TEST(FolderTreeModel, RandomOperationsKeepTheInvariants) {
  std::mt19937 rng(20261217);
  auto pick = [&](size_t n) { return size_t(rng() % n); };
  const Names pool = {"a", "B", "b", "c10", "c9", "Deep", "e"};
  for (int run = 0; run < 40; ++run) {
    TreeSections s;
    s.favorites = std::vector<TreeItem>{{"F", "C:\\a"}};
    FolderTree t = build_folder_tree(standard_places(), s);
    for (int step = 0; step < 300; ++step) {
      const size_t row = pick(t.nodes.size());
      if (rng() % 3 == 0) t.selected = pick(t.nodes.size());
      if (rng() % 3 == 0) t.current = pick(t.nodes.size());
      const std::optional<std::string> selected_path =
          t.selected ? std::optional(t.nodes[*t.selected].path) : std::nullopt;
      const std::optional<unsigned> selected_level = t.selected ? std::optional(t.nodes[*t.selected].level) : std::nullopt;
      Names names;
      for (const std::string& n : pool)
        if (rng() % 2) names.push_back(n);
      const std::string path = t.nodes[row].path;
      switch (rng() % 6) {
        case 0:
          if (!t.nodes[row].expanded && !t.nodes[row].loading && !expand_from_known(t, row) &&
              !path.starts_with("::") && !is_group_path(path))
            t.nodes[row].loading = true;
          break;
        case 1: collapse_tree_node(t, row); break;
        case 2: apply_first_listing(t, path, names); break;
        case 3: apply_folder_listing(t, path, names); break;
        case 4: {
          std::vector<TreeItem> drives = {{"C", "C:\\"}};
          if (rng() % 2) drives.push_back({"D", "D:\\"});
          update_tree_drives(t, drives);
          break;
        }
        case 5: set_group_items(t, kFavoritesGroup, rng() % 2 ? std::vector<TreeItem>{{"F", "C:\\a"}} : std::vector<TreeItem>{});
      }
      ASSERT_FALSE(t.nodes.empty());
      ASSERT_EQ(t.nodes[0].level, 0u);
      for (size_t i = 1; i < t.nodes.size(); ++i) {
        ASSERT_LE(t.nodes[i].level, t.nodes[i - 1].level + 1) << rows_text(t);
        // Rows below a row exist only while it is expanded.
        if (t.nodes[i].level > t.nodes[i - 1].level) {
          ASSERT_TRUE(t.nodes[i - 1].expanded) << rows_text(t);
        }
        // A child's path is its parent's path joined with its name (outside the sections of known items).
        const TreeNode& parent = t.nodes[i - 1];
        if (t.nodes[i].level > parent.level && parent.level >= 1 && !parent.path.starts_with("::") &&
            !is_group_path(parent.path)) {
          ASSERT_EQ(core::path_key(t.nodes[i].path), core::path_key(core::join_path(parent.path, t.nodes[i].label)));
        }
      }
      for (const TreeNode& n : t.nodes) ASSERT_FALSE(n.loading && n.expanded);
      for (auto index : {t.selected, t.current}) {
        if (index) {
          ASSERT_LT(*index, t.nodes.size());
        }
      }
      if (selected_path) {
        ASSERT_TRUE(t.selected);
        const TreeNode& now = t.nodes[*t.selected];
        if (now.path != *selected_path) {
          // Gone with its branch: an ancestor holds it (This PC for a drive's rows).
          ASSERT_LT(now.level, *selected_level) << *selected_path << " -> " << now.path;
          ASSERT_TRUE(now.path == kThisPcPath || core::is_same_or_inside(*selected_path, now.path) ||
                      is_group_path(now.path))
              << *selected_path << " -> " << now.path;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orv::app
