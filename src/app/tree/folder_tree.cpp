/*
 * Builds and edits the folder tree purely in memory; the operations that add or remove rows also
 * correct the selected and current indexes in the same call. Children come from two sources. The
 * sections, Computer and the FTP folders have theirs in `known`, which expand_from_known turns
 * into rows at once; other folders are marked as loading by the caller, filled by
 * apply_first_listing and later kept up to date by apply_folder_listing. Collapsing removes the
 * rows below instead of hiding them, so expanding again needs `known` or a new listing. A row
 * index held by a caller goes stale when rows before it come or go.
 */
#include "app/tree/folder_tree.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/group.h"
#include "core/path.h"
#include "core/location.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

std::string label_of(std::string_view text) { return std::string(i18n::translate_static("", text)); }

// The pointer leads into tree.known, so it holds only until that list changes. Null means that
// nothing is known; an entry with no items is different and means a row known to have no children.
const KnownChildren* known_entry(const FolderTree& tree, std::string_view path) {
  for (const KnownChildren& k : tree.known)
    if (k.path == path) return &k;
  return nullptr;
}

// Replaces an existing entry in place, which keeps the rule of one entry per path that known_entry
// relies on when it stops at the first match.
void set_known(FolderTree& tree, std::string path, std::vector<TreeItem> items) {
  for (KnownChildren& k : tree.known)
    if (k.path == path) {
      k.items = std::move(items);
      return;
    }
  tree.known.push_back(KnownChildren{std::move(path), std::move(items)});
}

// Rows inserted after `row`: indexes after it grow.
void shift_after_insert(std::optional<size_t>& index, size_t row, size_t count) {
  // The row itself keeps its index, as the new rows go in below it. With 3 rows inserted after row
  // 4, index 4 stays 4 and index 5 becomes 8.
  if (index && *index > row) *index += count;
}

// Only places the rows and moves the indexes; the caller sets the parent's flags. It must do so
// before this call, because the insertion can move the nodes in memory and leave a TreeNode
// reference dangling.
void insert_rows(FolderTree& tree, size_t row, std::vector<TreeNode> rows) {
  const size_t count = rows.size();
  tree.nodes.insert(tree.nodes.begin() + std::ptrdiff_t(row + 1), std::make_move_iterator(rows.begin()),
                    std::make_move_iterator(rows.end()));
  shift_after_insert(tree.selected, row, count);
  shift_after_insert(tree.current, row, count);
}

// Adds a section's heading at level 0 with its items at level 1, and notes the items in `known` so
// that the section opens again without a listing. An empty section still gets its heading, closed
// and without an expander.
void add_group(std::vector<TreeNode>& rows, std::vector<KnownChildren>& known, std::string_view label,
               std::string_view path, std::vector<TreeItem> items) {
  TreeNode head = new_tree_node(label_of(label), std::string(path), 0, !items.empty());
  head.expanded = !items.empty();
  head.loaded = true;
  rows.push_back(std::move(head));
  for (const TreeItem& item : items) rows.push_back(new_tree_node(item.label, item.path, 1, true));
  known.push_back(KnownChildren{std::string(path), std::move(items)});
}

// The old FTP entries are dropped first, otherwise a folder deleted from the section would keep
// its children in `known` and tree_has_ftp_path would still find its sites.
void set_ftp_known(FolderTree& tree, const std::vector<FtpTreeItem>& items) {
  std::erase_if(tree.known, [](const KnownChildren& k) { return is_ftp_section_path(k.path); });
  std::vector<TreeItem> roots;
  for (const FtpTreeItem& item : items)
    if (item.top) roots.push_back(TreeItem{item.label, item.path});
  tree.known.push_back(KnownChildren{std::string(kFtpGroup), std::move(roots)});
  // Only folders get an entry of their own, nested ones included; a site's path is its address, so
  // it is skipped here.
  for (const FtpTreeItem& item : items)
    if (item.path.starts_with("group:ftp:")) set_known(tree, item.path, item.children);
}

bool any_top(const std::vector<FtpTreeItem>& items) {
  return std::any_of(items.begin(), items.end(), [](const FtpTreeItem& i) { return i.top; });
}

// The sort is stable, so names that compare as equal keep the order of the listing, and
// apply_folder_listing then keeps the first of such a pair.
void sort_names(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return core::natural_cmp(a, b) < 0; });
}

// Folds only a to z, byte by byte; other bytes, such as those of accented letters in UTF-8, must
// match exactly.
bool equals_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The same path can stand in several rows, for example as a favourite and below its drive; the
// topmost one is returned.
std::optional<size_t> first_row_with_path(const FolderTree& tree, std::string_view path) {
  for (size_t i = 0; i < tree.nodes.size(); ++i)
    if (tree.nodes[i].path == path) return i;
  return std::nullopt;
}

// Brings the expanded row's children in line with the (sorted, deduplicated)
// names; true when the subtree changed.
bool relist_row(FolderTree& tree, size_t row, const std::vector<std::string>& names,
                const std::vector<std::string>& upper_names) {
  // `head` refers into tree.nodes and is valid only until the erase below, which is why the
  // changed row is fetched anew at the end.
  const TreeNode& head = tree.nodes[row];
  const size_t end = subtree_end(tree, row);
  const unsigned child_level = head.level + 1;
  std::vector<size_t> children;
  for (size_t i = row + 1; i < end; ++i)
    if (tree.nodes[i].level == child_level) children.push_back(i);
  std::vector<std::string> keys;
  keys.reserve(children.size());
  for (size_t c : children) keys.push_back(core::to_upper_full(core::path_leaf_name(tree.nodes[c].path)));
  // Names are compared in upper case and in order, so a listing that differs only in letter case
  // leaves the rows and their labels alone.
  if (keys == upper_names) return false;

  // The new subtree, remembering where each old row went.
  std::vector<TreeNode> fresh;
  std::map<size_t, size_t> moved;  // old index -> index inside `fresh`
  std::vector<bool> taken(children.size(), false);
  // Each new name takes over the old child of the same name together with all rows below it, so
  // opened subfolders stay open. `taken` keeps one old child from being used twice.
  for (size_t n = 0; n < names.size(); ++n) {
    std::optional<size_t> match;
    for (size_t c = 0; c < children.size(); ++c)
      if (!taken[c] && keys[c] == upper_names[n]) {
        match = c;
        break;
      }
    if (match) {
      taken[*match] = true;
      const size_t from = children[*match];
      // A child's block reaches to the next direct child, or to the end of the whole subtree for
      // the last one.
      const size_t to = *match + 1 < children.size() ? children[*match + 1] : end;
      for (size_t i = from; i < to; ++i) {
        moved[i] = fresh.size();
        fresh.push_back(tree.nodes[i]);
      }
    } else {
      fresh.push_back(new_tree_node(names[n], core::join_path(head.path, names[n]), child_level, true));
    }
  }
  const size_t old_count = end - row - 1;
  const size_t new_count = fresh.size();
  // Works on the old indexes, so it must run before the rows are exchanged. An index on a row that
  // stays follows it, one on a row that vanished goes to the parent, and one after the subtree
  // moves by the difference: with 3 old and 5 new rows, index 8 becomes 10.
  auto remap = [&](std::optional<size_t>& index) {
    if (!index || *index <= row) return;
    if (*index < end) {
      auto it = moved.find(*index);
      index = it != moved.end() ? row + 1 + it->second : row;
    } else {
      *index = *index - old_count + new_count;
    }
  };
  remap(tree.selected);
  remap(tree.current);
  tree.nodes.erase(tree.nodes.begin() + std::ptrdiff_t(row + 1), tree.nodes.begin() + std::ptrdiff_t(end));
  tree.nodes.insert(tree.nodes.begin() + std::ptrdiff_t(row + 1), std::make_move_iterator(fresh.begin()),
                    std::make_move_iterator(fresh.end()));
  TreeNode& changed = tree.nodes[row];
  changed.expandable = new_count > 0;
  // A folder that lost its last subfolder goes back to the state of a row never opened, so nothing
  // counts it as expanded any longer.
  if (new_count == 0) {
    changed.expanded = false;
    changed.loaded = false;
  }
  return true;
}

}  // namespace

bool is_group_path(std::string_view path) { return path.starts_with("group:"); }

bool is_ftp_section_path(std::string_view path) { return path == kFtpGroup || path.starts_with("group:ftp:"); }

TreeNode new_tree_node(std::string label, std::string path, unsigned level, bool expandable) {
  TreeNode n;
  n.label = std::move(label);
  n.path = std::move(path);
  n.level = level;
  n.expandable = expandable;
  return n;
}

// With the levels 0, 1, 2, 1, 0, the subtree of row 1 ends at 3 and that of row 0 at 4. A row
// without children gives row + 1. `row` must exist, as its level is read unchecked.
size_t subtree_end(const FolderTree& tree, size_t row) {
  const unsigned level = tree.nodes[row].level;
  size_t end = row + 1;
  while (end < tree.nodes.size() && tree.nodes[end].level > level) ++end;
  return end;
}

// The order of the pushes is the order on screen: Favorites, Recent, OneDrive, the places that are
// no drives, Computer with its drives, Recycle Bin, Network, FTP and Libraries.
FolderTree build_folder_tree(const std::vector<shell::Place>& places, const TreeSections& sections) {
  FolderTree tree;
  std::vector<TreeNode> before;
  if (sections.favorites) add_group(before, tree.known, "Favorites", kFavoritesGroup, *sections.favorites);
  if (sections.recent) {
    std::vector<TreeItem> items;
    for (const std::string& path : *sections.recent) {
      // A path without a leaf name is shown whole, as its label would otherwise be empty.
      std::string leaf = core::path_leaf_name(path);
      items.push_back(TreeItem{leaf.empty() ? path : leaf, path});
    }
    add_group(before, tree.known, "Recent", kRecentGroup, std::move(items));
  }
  if (sections.onedrive) before.push_back(new_tree_node("OneDrive", *sections.onedrive, 0, true));

  tree.nodes = std::move(before);
  std::vector<TreeItem> drives;
  for (const shell::Place& p : places)
    if (!p.is_drive) tree.nodes.push_back(new_tree_node(p.label, p.path, 0, true));
  TreeNode pc = new_tree_node(label_of("Computer"), std::string(kThisPcPath), 0, true);
  pc.expanded = pc.loaded = true;
  tree.nodes.push_back(std::move(pc));
  for (const shell::Place& p : places)
    if (p.is_drive) {
      tree.nodes.push_back(new_tree_node(p.label, p.path, 1, true));
      drives.push_back(TreeItem{p.label, p.path});
    }
  tree.nodes.push_back(new_tree_node(label_of("Recycle Bin"), std::string(kRecycleBinPath), 0, false));
  tree.nodes.push_back(new_tree_node(label_of("Network"), std::string(kNetworkPath), 0, false));
  // With the drives noted here, Computer can be closed and opened again without a listing.
  tree.known.push_back(KnownChildren{std::string(kThisPcPath), std::move(drives)});
  if (sections.ftp) {
    tree.nodes.push_back(new_tree_node("FTP", std::string(kFtpGroup), 0, any_top(*sections.ftp)));
    set_ftp_known(tree, *sections.ftp);
  }
  if (sections.libraries)
    tree.nodes.push_back(new_tree_node(label_of("Libraries"), std::string(kLibrariesPath), 0, false));
  return tree;
}

// The row must not be expanded already, or its children would be inserted a second time. True
// means that an entry was found, even an empty one; the row then ends up closed and without an
// expander.
bool expand_from_known(FolderTree& tree, size_t row) {
  if (row >= tree.nodes.size()) return false;
  const KnownChildren* entry = known_entry(tree, tree.nodes[row].path);
  if (!entry) return false;
  TreeNode& node = tree.nodes[row];
  node.expanded = node.expandable = !entry->items.empty();
  node.loaded = true;
  std::vector<TreeNode> rows;
  // The level is read from `node` here because the reference may not outlive insert_rows.
  for (const TreeItem& item : entry->items) rows.push_back(new_tree_node(item.label, item.path, node.level + 1, true));
  insert_rows(tree, row, std::move(rows));
  return true;
}

size_t collapse_tree_node(FolderTree& tree, size_t row) {
  const size_t end = subtree_end(tree, row);
  const size_t removed = end - row - 1;
  tree.nodes.erase(tree.nodes.begin() + std::ptrdiff_t(row + 1), tree.nodes.begin() + std::ptrdiff_t(end));
  tree.nodes[row].expanded = false;
  // Clearing `loaded` makes the next expansion fetch the children again, since their rows are
  // gone.
  tree.nodes[row].loaded = false;
  for (std::optional<size_t>* index : {&tree.selected, &tree.current}) {
    // Indexes up to the row stay. If row 3 loses the rows 4 to 7, `end` is 8: index 10 becomes 6,
    // and index 5, which was inside, becomes 3.
    if (!*index || **index <= row) continue;
    if (**index >= end)
      **index -= removed;
    else
      **index = row;
  }
  return removed;
}

std::optional<size_t> apply_first_listing(FolderTree& tree, std::string_view folder, std::vector<std::string> names) {
  std::optional<size_t> row;
  // A row that was removed while its listing ran is no longer found, and the names are then
  // dropped without a change.
  for (size_t i = 0; i < tree.nodes.size(); ++i)
    if (tree.nodes[i].loading && tree.nodes[i].path == folder) {
      row = i;
      break;
    }
  if (!row) return std::nullopt;
  sort_names(names);
  TreeNode& node = tree.nodes[*row];
  std::vector<TreeNode> rows;
  rows.reserve(names.size());
  for (std::string& name : names) {
    // The path is joined before the name is moved into the label; the other way round it would be
    // built from a moved-from string.
    std::string path = core::join_path(node.path, name);
    rows.push_back(new_tree_node(std::move(name), std::move(path), node.level + 1, true));
  }
  node.loading = false;
  // An empty folder is marked as expanded and loaded too and loses only its expander. It thus
  // still counts in expanded_tree_paths, so a subfolder made in it later can be noticed.
  node.expanded = node.loaded = true;
  node.expandable = !rows.empty();
  insert_rows(tree, *row, std::move(rows));
  return row;
}

bool apply_folder_listing(FolderTree& tree, std::string_view folder, std::vector<std::string> names) {
  const std::string key = core::path_key(folder);
  sort_names(names);
  std::vector<std::string> kept, upper;
  for (std::string& name : names) {
    std::string u = core::to_upper_full(name);
    // Compares with the last kept name only, so it relies on the sort having put equal names side
    // by side. Of "Docs" followed by "docs", the first is kept.
    if (!upper.empty() && upper.back() == u) continue;
    upper.push_back(std::move(u));
    kept.push_back(std::move(name));
  }
  bool changed = false;
  // Goes from the last row to the first, because relist_row changes only rows below the one it
  // works on; the indexes still to come stay right.
  for (size_t i = tree.nodes.size(); i-- > 0;) {
    const TreeNode& node = tree.nodes[i];
    if (core::path_key(node.path) != key) continue;
    // A loading row is filled by its own listing, and a row with a known entry takes its children
    // from there, so neither may be overwritten.
    if (node.loading || known_entry(tree, node.path)) continue;
    // A closed row holds no child rows, so only its expander can be out of date.
    if (!node.expanded) {
      if (node.expandable != !kept.empty()) {
        tree.nodes[i].expandable = !kept.empty();
        changed = true;
      }
      continue;
    }
    changed |= relist_row(tree, i, kept, upper);
  }
  return changed;
}

void update_tree_drives(FolderTree& tree, const std::vector<TreeItem>& drives) {
  // Noted even when Computer is closed or absent, so that its next expansion shows the new drives.
  set_known(tree, std::string(kThisPcPath), drives);
  std::optional<size_t> pc = first_row_with_path(tree, kThisPcPath);
  if (!pc || !tree.nodes[*pc].expanded) return;
  auto noted = [&](const std::optional<size_t>& index) -> std::optional<std::string> {
    if (index && *index < tree.nodes.size()) return tree.nodes[*index].path;
    return std::nullopt;
  };
  // The paths are noted because the old indexes mean nothing once the drive rows are rebuilt in a
  // new order.
  const std::optional<std::string> selected_path = noted(tree.selected);
  const std::optional<std::string> current_path = noted(tree.current);

  const size_t end = subtree_end(tree, *pc);
  const unsigned drive_level = tree.nodes[*pc].level + 1;
  struct Group {
    std::string key;
    std::vector<TreeNode> rows;
    bool used = false;
  };
  std::vector<Group> groups;
  for (size_t i = *pc + 1; i < end; ++i) {
    TreeNode& n = tree.nodes[i];
    // Each drive is cut out with all rows below it as one block. Braced initialisers run from left
    // to right, so the key is read from the row before the row is moved.
    if (n.level == drive_level)
      groups.push_back(Group{core::path_key(n.path), {std::move(n)}});
    else if (!groups.empty())
      groups.back().rows.push_back(std::move(n));
  }
  std::vector<TreeNode> fresh;
  for (const TreeItem& drive : drives) {
    const std::string key = core::path_key(drive.path);
    auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return !g.used && g.key == key; });
    if (g != groups.end()) {
      g->used = true;
      // The drive may be the same while its label has changed, so the label is taken from the new
      // list and the opened folders below are kept.
      g->rows.front().label = drive.label;
      for (TreeNode& n : g->rows) fresh.push_back(std::move(n));
    } else {
      fresh.push_back(new_tree_node(drive.label, drive.path, drive_level, true));
    }
  }
  tree.nodes.erase(tree.nodes.begin() + std::ptrdiff_t(*pc + 1), tree.nodes.begin() + std::ptrdiff_t(end));
  tree.nodes.insert(tree.nodes.begin() + std::ptrdiff_t(*pc + 1), std::make_move_iterator(fresh.begin()),
                    std::make_move_iterator(fresh.end()));
  // A path that vanished with its drive falls back to the Computer row, whose index still holds
  // because only rows after it were exchanged.
  auto place = [&](const std::optional<std::string>& path) -> std::optional<size_t> {
    if (!path) return std::nullopt;
    if (auto row = first_row_with_path(tree, *path)) return row;
    return pc;
  };
  tree.selected = place(selected_path);
  tree.current = place(current_path);
}

void set_group_items(FolderTree& tree, std::string_view group, const std::vector<TreeItem>& items) {
  const KnownChildren* before = known_entry(tree, group);
  // Must be worked out before set_known, which overwrites the very entry that `before` points to.
  const bool had_none = !before || before->items.empty();
  set_known(tree, std::string(group), items);
  std::optional<size_t> row = first_row_with_path(tree, group);
  if (!row) return;
  const bool was_expanded = tree.nodes[*row].expanded;
  if (was_expanded) collapse_tree_node(tree, *row);
  tree.nodes[*row].expandable = !items.empty();
  // A section that gets its first items opens by itself, and one that was open is filled again;
  // one that the user closed while it had items stays closed.
  if (!items.empty() && (had_none || was_expanded)) expand_from_known(tree, *row);
}

// The entries in `known` are renewed first, since the expansion below reads them. Folders opened
// inside the section are closed by this.
void refresh_ftp_group(FolderTree& tree, const std::vector<FtpTreeItem>& items) {
  set_ftp_known(tree, items);
  std::optional<size_t> row = first_row_with_path(tree, kFtpGroup);
  if (!row) return;
  if (tree.nodes[*row].expanded) {
    collapse_tree_node(tree, *row);
    tree.nodes[*row].expandable = any_top(items);
    expand_from_known(tree, *row);
  } else {
    tree.nodes[*row].expandable = any_top(items);
  }
}

void rename_tree_path(FolderTree& tree, std::string_view old_path, std::string_view new_path) {
  std::string old(old_path);
  while (!old.empty() && old.back() == '\\') old.pop_back();
  // The separator at the end keeps siblings apart: renaming C:\a must not touch C:\ab.
  const std::string prefix = old + "\\";
  for (TreeNode& n : tree.nodes) {
    if (n.path == old) {
      n.path = std::string(new_path);
      n.label = core::path_leaf_name(new_path);
    } else if (n.path.starts_with(prefix)) {
      // Only the front of the path is exchanged, the label stays. With C:\a renamed to C:\b, the
      // row C:\a\x\y becomes C:\b\x\y.
      n.path = core::join_path(new_path, std::string_view(n.path).substr(prefix.size()));
    }
  }
}

bool nests_by_path(std::string_view path) {
  return vfs::can(core::Location::parse(std::string(path)), vfs::Ability::Nested);
}

std::optional<size_t> find_tree_row(const FolderTree& tree, std::string_view path) {
  std::optional<size_t> best;
  size_t best_length = 0;
  bool in_group = false;
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    const TreeNode& n = tree.nodes[i];
    // The heading at level 0 decides for all rows below it, so a favourite that shows the wanted
    // folder is passed over in favour of its place in the real folders.
    if (n.level == 0) in_group = n.path.size() > 5 && n.path.starts_with("group:");
    if (in_group || !nests_by_path(n.path) || !core::is_same_or_inside(path, n.path)) continue;
    const size_t length = core::path_key(n.path).size();
    // The longest key is the deepest folder: for C:\Work\Docs, the row C:\Work beats C:\. At equal
    // length the row nearer the root wins, and the later one if their levels are equal too.
    if (!best || length > best_length || (length == best_length && n.level <= tree.nodes[*best].level)) {
      best = i;
      best_length = length;
    }
  }
  if (best) return best;
  // Reached for paths that don't nest, such as the shell places, which can match only as a whole.
  for (size_t i = 0; i < tree.nodes.size(); ++i)
    if (equals_ascii_case(tree.nodes[i].path, path)) return i;
  return std::nullopt;
}

bool tree_contains_path(const FolderTree& tree, std::string_view path) {
  const std::string key = core::path_key(path);
  return std::any_of(tree.nodes.begin(), tree.nodes.end(),
                     [&](const TreeNode& n) { return core::path_key(n.path) == key; });
}

// Looks in `known` and not in the rows, so a site in a closed FTP folder is found as well. The
// text must match the stored address exactly.
bool tree_has_ftp_path(const FolderTree& tree, std::string_view path) {
  if (!core::Location::parse(std::string(path)).server()) return false;
  for (const KnownChildren& k : tree.known)
    if (is_ftp_section_path(k.path))
      for (const TreeItem& item : k.items)
        if (item.path == path) return true;
  return false;
}

// Rows with a known entry are left out because their children don't come from a folder listing. A
// folder shown twice is given once, in the spelling of its first row.
std::vector<std::string> expanded_tree_paths(const FolderTree& tree) {
  std::vector<std::string> paths;
  std::set<std::string> seen;
  for (const TreeNode& n : tree.nodes) {
    if (!n.expanded || !n.loaded || n.loading || known_entry(tree, n.path)) continue;
    if (seen.insert(core::path_key(n.path)).second) paths.push_back(n.path);
  }
  return paths;
}

}  // namespace orv::app
