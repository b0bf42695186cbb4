// The folder tree beside the displays as a model: a flat list of rows in
// display order (a row's children are the rows after it with a greater level,
// up to the first row whose level is not greater), the fixed sections at its
// root, and the operations that build it, expand and collapse rows, take
// listings of subfolders, follow drives, groups and FTP sites, rename folders
// and find the row of a location. UI thread only; no input or output here.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tab/location_kinds.h"
#include "shell/places.h"

namespace orv::app {

// The shell paths of the fixed rows (This PC, the Recycle Bin and Network in tab/location_kinds.h).
inline constexpr std::string_view kLibrariesPath = "::{031E4825-7B94-4DC3-B131-E946B44C8DD5}";
inline constexpr std::string_view kFavoritesGroup = "group:favorites";
inline constexpr std::string_view kRecentGroup = "group:recent";
inline constexpr std::string_view kFtpGroup = "group:ftp";

struct TreeItem {
  std::string label;
  std::string path;
  bool operator==(const TreeItem&) const = default;
};

struct TreeNode {
  std::string label;
  std::string path;
  unsigned level = 0;
  bool expanded = false;
  bool loaded = false;   // its children were put in once and show while expanded
  bool loading = false;  // a listing of its subfolders is under way
  bool expandable = false;
  bool operator==(const TreeNode&) const = default;
};

TreeNode new_tree_node(std::string label, std::string path, unsigned level, bool expandable);

// The children of the rows with `path`, known without a listing.
struct KnownChildren {
  std::string path;
  std::vector<TreeItem> items;
  bool operator==(const KnownChildren&) const = default;
};

struct FolderTree {
  std::optional<size_t> selected;
  std::optional<size_t> current;
  std::vector<TreeNode> nodes;
  std::vector<KnownChildren> known;  // at most one entry per path
  std::optional<std::string> reveal;
  std::optional<std::string> last_toggled;
  unsigned last_toggled_depth = 0;
};

// One item of the FTP section: a folder of sites ("group:ftp:<id>", its
// folders and then its sites as children) or a site outside any folder (its
// address, none). Only the items at the top are the section's own rows; the
// others are the children of a folder.
struct FtpTreeItem {
  std::string label;
  std::string path;
  std::vector<TreeItem> children;
  bool top = true;
};

// What the tree shows besides the places; a section that is off is none.
struct TreeSections {
  std::optional<std::vector<TreeItem>> favorites;
  std::optional<std::vector<std::string>> recent;
  std::optional<std::string> onedrive;
  std::optional<std::vector<FtpTreeItem>> ftp;
  bool libraries = false;
};

// A path that begins with "group:".
bool is_group_path(std::string_view path);
// "group:ftp" and the paths that begin with "group:ftp:".
bool is_ftp_section_path(std::string_view path);
// Whether a row's path is of a place whose folders nest by path, so that the
// tree finds a folder below it by its path (a shell place's row is none).
bool nests_by_path(std::string_view path);

FolderTree build_folder_tree(const std::vector<shell::Place>& places, const TreeSections& sections);
// Expands a row that is not expanded from its known children; false past the
// end or when its path has none.
bool expand_from_known(FolderTree& tree, size_t row);
// Removes the row's subtree; the number of rows removed. `row` must be a row.
size_t collapse_tree_node(FolderTree& tree, size_t row);
// Fills the first loading row of that exact path with the names (sorted);
// the row, or none when no row waits for it.
std::optional<size_t> apply_first_listing(FolderTree& tree, std::string_view folder, std::vector<std::string> names);
// Brings every row of the folder (by path key) up to date with a new listing,
// keeping the subtrees of the children that stay; true when a row changed.
bool apply_folder_listing(FolderTree& tree, std::string_view folder, std::vector<std::string> names);
// Replaces the drives under This PC, keeping the subtrees of drives that stay.
void update_tree_drives(FolderTree& tree, const std::vector<TreeItem>& drives);
// Replaces the items of a group (Favorites, Recent).
void set_group_items(FolderTree& tree, std::string_view group, const std::vector<TreeItem>& items);
// Replaces the FTP section.
void refresh_ftp_group(FolderTree& tree, const std::vector<FtpTreeItem>& items);
// A folder renamed: its row and the rows below it get the new path.
void rename_tree_path(FolderTree& tree, std::string_view old_path, std::string_view new_path);
// The row that shows a location: the deepest folder row (outside the group
// sections) that is the location or holds it, else a row of that very path.
std::optional<size_t> find_tree_row(const FolderTree& tree, std::string_view path);
bool tree_contains_path(const FolderTree& tree, std::string_view path);
bool tree_has_ftp_path(const FolderTree& tree, std::string_view path);
// The paths of the expanded, listed rows that are no known entries, each once.
std::vector<std::string> expanded_tree_paths(const FolderTree& tree);

// The end of a row's subtree: the first index after it whose level is not
// greater, or the number of rows.
size_t subtree_end(const FolderTree& tree, size_t row);

}  // namespace orv::app
