/*
 * Reads folders from disk into rename sources, widens a selection with folder contents and
 * companion files, and carries paths through renames already made. expand_rename_items works in
 * two passes: the first adds the contents of the selected folders through add_folder_contents, the
 * second builds a new list with each file's companions right behind it. The remap functions work
 * on path text and a list of old and new paths, which they apply from the last pair to the first.
 * Paths are compared by core::path_key, stems by their lower-cased form.
 */
#include "app/window/rename_items.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "core/path.h"
#include "core/rename_codes.h"
#include "core/unicode.h"
#include "sys/files.h"
#include "sys/fs_list.h"
#include "sys/systime.h"

namespace orv::app {
namespace {

std::optional<core::LocalDate> date_of(int64_t ms) {
  // A time of zero or less counts as no date.
  if (ms <= 0) return std::nullopt;
  return sys::local_from_utc(ms).date();
}

std::string full_path(const core::RenameSource& item) { return core::join_path(item.folder, item.name); }

// The lower-cased stem of a file's name.
std::string stem_key(std::string_view name) { return core::to_lower_full(core::split_name_ext(name, false).first); }

char separator_of(std::string_view path) { return core::is_server_address(path) ? '/' : '\\'; }

// Where the part of `path` after its first `steps` separators begins.
size_t after_separators(std::string_view path, char sep, size_t steps) {
  // The loop finds separator number steps + 1 and the result starts with it: in C:\d\x with steps
  // 1 it stops at index 4, which leaves \x. A path with too few separators gives its full length,
  // so the rest is empty.
  size_t pos = 0;
  for (size_t n = 0; n <= steps; ++n) {
    pos = path.find(sep, n == 0 ? 0 : pos + 1);
    if (pos == std::string_view::npos) return path.size();
  }
  return pos;
}

}  // namespace

bool rename_path_exists(std::string_view path) { return sys::path_exists(path); }

std::vector<ListedRenameItem> list_rename_items(std::string_view folder) {
  std::vector<ListedRenameItem> out;
  auto handle = sys::find_first_file_ex(core::join_path(folder, "*"));
  // A folder that can't be opened or read gives an empty list, the same as an empty folder.
  if (!handle) return out;
  auto found = sys::find_next_files(*handle);
  if (!found) return out;
  out.reserve(found->size());
  std::vector<std::string> keys;
  keys.reserve(found->size());
  for (sys::FindData& d : *found) {
    // A link to a folder is not marked as a folder, so the recursive walk lists it but doesn't go
    // into it.
    const bool link = d.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT;
    ListedRenameItem listed;
    listed.item.folder = std::string(folder);
    listed.item.modified = date_of(d.modified_ms);
    listed.item.created = date_of(d.created_ms);
    listed.item.is_folder = (d.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) && !link;
    listed.is_link = link;
    // The key is taken before the name is moved out of d; keys[i] belongs to out[i].
    keys.push_back(core::to_lower_full(d.name));
    listed.item.name = std::move(d.name);
    out.push_back(std::move(listed));
  }
  // Sorting indices keeps keys and out lined up while the comparison runs. Names that differ only
  // in case keep the order in which they were found.
  std::vector<size_t> order(out.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<ListedRenameItem> sorted;
  sorted.reserve(out.size());
  for (size_t i : order) sorted.push_back(std::move(out[i]));
  return sorted;
}

// Depth first: a folder's contents follow it directly. The limit counts the whole list, with what
// was there before the call. False means that an item was left over; a list that ends exactly at
// the limit gives true.
bool add_folder_contents(std::string_view folder, std::vector<core::RenameSource>& list) {
  for (ListedRenameItem& entry : list_rename_items(folder)) {
    if (list.size() >= kRenameItemLimit) return false;
    const bool walk = entry.item.is_folder && !entry.is_link;
    // Built before the move below empties the entry.
    std::string path = full_path(entry.item);
    list.push_back(std::move(entry.item));
    if (walk && !add_folder_contents(path, list)) return false;
  }
  return true;
}

ExpandedRenameItems expand_rename_items(const std::vector<core::RenameSource>& selected, bool recursive,
                                        bool companions) {
  ExpandedRenameItems out;
  // The selected items are added even past the limit. After the first walk that hits it, no
  // further folder is walked.
  for (const core::RenameSource& item : selected) {
    out.items.push_back(item);
    if (recursive && item.is_folder && !out.truncated && !add_folder_contents(full_path(item), out.items))
      out.truncated = true;
  }
  if (!companions) return out;

  // Keys of the list before companions join: a file found as a companion of
  // two items goes with each; a listed file is never a companion.
  std::unordered_set<std::string> listed;
  for (const core::RenameSource& item : out.items) listed.insert(core::path_key(full_path(item)));
  // Listings by folder key, so that a folder with many selected files is read once.
  std::map<std::string, std::vector<ListedRenameItem>> folders;
  std::vector<core::RenameSource> with;
  with.reserve(out.items.size());
  for (core::RenameSource& item : out.items) {
    // The stem may point into item.name, so the key and the folder are taken before the item is
    // moved.
    const auto [stem, ext] = core::split_name_ext(item.name, item.is_folder);
    const bool has_companions = !item.is_folder && !ext.empty();
    const std::string key = has_companions ? core::to_lower_full(stem) : std::string();
    const std::string folder = item.folder;
    with.push_back(std::move(item));
    if (!has_companions) continue;
    // The index counts in the new list, where companions shift later items: with a.jpg, a.xmp,
    // b.jpg, the companions of b.jpg refer to 2, not 1.
    const size_t main = with.size() - 1;
    auto [it, fresh] = folders.try_emplace(core::path_key(folder));
    if (fresh) it->second = list_rename_items(folder);
    for (const ListedRenameItem& file : it->second) {
      // The item itself has the same stem too; the check against the listed paths below leaves it
      // out.
      if (file.item.is_folder || stem_key(file.item.name) != key) continue;
      if (listed.contains(core::path_key(full_path(file.item)))) continue;
      core::RenameSource companion = file.item;
      companion.companion_of = main;
      with.push_back(std::move(companion));
    }
  }
  out.items = std::move(with);
  return out;
}

std::string remap_renamed_path(std::string_view path, const RenamePairs& pairs) {
  std::string current(path);
  // Last to first, so a pair inside a folder that is written with the folder's old name must come
  // after the folder's own pair. With C:\d to C:\e, then C:\d\x to C:\d\y, the path C:\d\x becomes
  // C:\d\y and then C:\e\y; the other way round, the second pair would no longer match.
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    const std::string key = core::path_key(current);
    const std::string old_key = core::path_key(it->first);
    if (key == old_key) {
      current = it->second;
      continue;
    }
    const char sep = separator_of(it->first);
    // The separator after the match keeps a rename of C:\data away from C:\data2.
    if (key.size() > old_key.size() && key.starts_with(old_key) && key[old_key.size()] == sep) {
      // Case mapping may change byte lengths: cut the current path after as
      // many separators as the old path's key holds, never inside a character.
      const size_t steps = static_cast<size_t>(std::count(old_key.begin(), old_key.end(), sep));
      const size_t cut = after_separators(current, sep, steps);
      // The cut part begins with a separator, so those at the end of the new path are removed
      // first.
      std::string moved = it->second;
      while (!moved.empty() && moved.back() == sep) moved.pop_back();
      current = moved + current.substr(cut);
    }
  }
  return current;
}

core::RenameSource remap_rename_item(const core::RenameSource& item, const RenamePairs& pairs) {
  core::RenameSource out = item;
  const std::string path = remap_renamed_path(full_path(item), pairs);
  // A path without a parent keeps the item's old folder. Fields other than folder and name are
  // copied unchanged.
  if (auto parent = core::parent_path(path)) out.folder = *parent;
  out.name = core::path_leaf_name(path);
  return out;
}

}  // namespace orv::app
