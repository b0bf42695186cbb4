#include "app/naming/rename_items.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "app/base/test_hooks.h"
#include "core/path.h"
#include "core/location.h"
#include "core/rename_codes.h"
#include "core/unicode.h"
#include "sys/clock.h"
#include "sys/files.h"
#include "sys/fs_list.h"
#include "sys/fs_walk.h"
#include "sys/systime.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

std::optional<core::LocalDate> date_of(int64_t ms) {
  if (ms <= 0) return std::nullopt;
  return sys::local_from_utc(ms).date();
}

std::string full_path(const core::RenameSource& item) { return core::join_path(item.folder, item.name); }

// The lower-cased stem of a file's name.
std::string stem_key(std::string_view name) { return core::to_lower_full(core::split_name_ext(name, false).first); }

// A server's paths take slashes; the others backslashes.
char separator_of(std::string_view path) {
  return core::Location::parse(std::string(path)).server() ? '/' : '\\';
}

// Items reached over a network are asked of their place one by one, never by reading their folder.
bool far_away(std::string_view path) { return !vfs::can(core::Location::parse(std::string(path)), vfs::Ability::Nearby); }

// Where the part of `path` after its first `steps` separators begins.
size_t after_separators(std::string_view path, char sep, size_t steps) {
  size_t pos = 0;
  for (size_t n = 0; n <= steps; ++n) {
    pos = path.find(sep, n == 0 ? 0 : pos + 1);
    if (pos == std::string_view::npos) return path.size();
  }
  return pos;
}

}  // namespace

bool rename_path_exists(std::string_view path) { return sys::path_exists(path); }

namespace {
// Questions about one folder answered one by one before its names are read.
constexpr size_t kProbesBeforeListing = 64;
// How long before a reading of its names a folder must have last changed for
// the names to serve later previews: more than the coarsest modified times
// (two seconds on FAT drives).
constexpr int64_t kSettledMs = 3000;

// The folder as it is now, if it can be opened.
std::optional<sys::FolderFacts> folder_now(const std::string& path) {
  auto open = sys::open_listing_folder(path);
  if (!open) return std::nullopt;
  auto facts = sys::open_folder_facts(*open);
  if (!facts) return std::nullopt;
  return *facts;
}
}  // namespace

void RenamePathProbe::next_preview() { ++preview_; }

void RenamePathProbe::check_names(const std::string& parent, Folder& f) {
  if (f.preview == preview_) return;
  // Names read for an earlier preview: kept only while the folder is unchanged.
  f.preview = preview_;
  std::optional<sys::FolderFacts> now = f.names && f.read_at ? folder_now(parent) : std::nullopt;
  if (!now || now->identity != f.read_at->identity || now->modified_ns != f.read_at->modified_ns) {
    f.names.reset();
    f.read_at.reset();
    f.asked = 0;
  }
}

void RenamePathProbe::read_names(const std::string& parent, Folder& f) {
  const int64_t reading_ms = sys::now_ms();
  auto open = sys::open_listing_folder(parent);
  auto facts = open ? sys::open_folder_facts(*open) : sys::Result<sys::FolderFacts>(std::unexpected(open.error()));
  sys::Result<std::vector<sys::KindEntry>> listed =
      open ? sys::list_open_folder(*open) : sys::Result<std::vector<sys::KindEntry>>(std::unexpected(open.error()));
  if (!listed) {
    f.asked = 0;  // asked one by one again
    return;
  }
  f.names.emplace();
  f.names->reserve(listed->size());
  for (sys::KindEntry& e : *listed) f.names->insert(std::move(e.name));
  if (facts && facts->modified_ns <= (reading_ms - kSettledMs) * 1000000) f.read_at = *facts;
}

void RenamePathProbe::read_ahead(const std::vector<core::RenameSource>& rows) {
  // The rows of a folder come together: counted by runs.
  std::map<std::string_view, size_t> counts;
  for (size_t i = 0, run = 0; i <= rows.size(); ++i) {
    if (i < rows.size() && rows[i].folder == rows[run].folder) continue;
    if (i > run) counts[rows[run].folder] += i - run;
    run = i;
  }
  for (const auto& [path, count] : counts) {
    if (count <= kProbesBeforeListing || far_away(path)) continue;
    auto it = folders_.find(path);
    if (it == folders_.end()) it = folders_.emplace(std::string(path), Folder{}).first;
    check_names(it->first, it->second);
    if (it->second.names) continue;
    // Read only where the names will serve: a folder changed of late is read again by each preview.
    std::optional<sys::FolderFacts> now = folder_now(it->first);
    if (!now || now->modified_ns > (sys::now_ms() - kSettledMs) * 1000000) continue;
    read_names(it->first, it->second);
  }
}

bool RenamePathProbe::operator()(std::string_view path) {
  if (far_away(path)) return rename_path_exists(path);
  // Most questions name the folder of the one before: a path whose text up to
  // its last separator is the same, followed by a plain name, has its parent.
  size_t sep = path.size();
  while (sep > 0 && path[sep - 1] != '\\' && path[sep - 1] != '/') --sep;
  sep = sep == 0 ? std::string_view::npos : sep - 1;
  const std::string_view tail = sep == std::string_view::npos ? std::string_view() : path.substr(sep + 1);
  const bool plain = !tail.empty() && tail != "." && tail != "..";
  std::pair<const std::string, Folder>* folder = nullptr;
  if (plain && last_folder_ && path.substr(0, sep + 1) == last_prefix_) {
    folder = last_folder_;
  } else {
    auto parent = core::parent_path(path);
    if (!parent) return rename_path_exists(path);
    auto it = folders_.find(*parent);
    if (it == folders_.end()) it = folders_.emplace(*parent, Folder{}).first;
    folder = &*it;
    last_folder_ = plain ? folder : nullptr;
    if (plain) last_prefix_.assign(path.substr(0, sep + 1));
  }
  const std::string& parent = folder->first;
  Folder& f = folder->second;
  check_names(parent, f);
  if (!f.names && ++f.asked > kProbesBeforeListing) read_names(parent, f);
  if (!f.names) return rename_path_exists(path);
  // A plain name after a backslash is the path's leaf as it stands.
  if (plain && path[sep] == '\\') return f.names->contains(tail);
  return f.names->contains(core::path_leaf_name(path));
}

std::vector<ListedRenameItem> list_rename_items(std::string_view folder) {
  std::vector<ListedRenameItem> out;
  auto handle = sys::find_first_file_ex(core::join_path(folder, "*"));
  if (!handle) return out;
  auto found = sys::find_next_files(*handle);
  if (!found) return out;
  out.reserve(found->size());
  std::vector<std::string> keys;
  keys.reserve(found->size());
  for (sys::FindData& d : *found) {
    const bool link = d.attributes & sys::FILE_ATTRIBUTE_REPARSE_POINT;
    ListedRenameItem listed;
    listed.item.folder = std::string(folder);
    listed.item.modified = date_of(d.modified_ms);
    listed.item.created = date_of(d.created_ms);
    listed.item.is_folder = (d.attributes & sys::FILE_ATTRIBUTE_DIRECTORY) && !link;
    listed.is_link = link;
    keys.push_back(core::to_lower_full(d.name));
    listed.item.name = std::move(d.name);
    out.push_back(std::move(listed));
  }
  std::vector<size_t> order(out.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<ListedRenameItem> sorted;
  sorted.reserve(out.size());
  for (size_t i : order) sorted.push_back(std::move(out[i]));
  return sorted;
}

bool add_folder_contents(std::string_view folder, std::vector<core::RenameSource>& list) {
  for (ListedRenameItem& entry : list_rename_items(folder)) {
    if (list.size() >= kRenameItemLimit) return false;
    const bool walk = entry.item.is_folder && !entry.is_link;
    std::string path = full_path(entry.item);
    list.push_back(std::move(entry.item));
    if (walk && !add_folder_contents(path, list)) return false;
  }
  return true;
}

ExpandedRenameItems expand_rename_items(const std::vector<core::RenameSource>& selected, bool recursive,
                                        bool companions) {
  ExpandedRenameItems out;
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
  std::map<std::string, std::vector<ListedRenameItem>> folders;
  std::vector<core::RenameSource> with;
  with.reserve(out.items.size());
  for (core::RenameSource& item : out.items) {
    const auto [stem, ext] = core::split_name_ext(item.name, item.is_folder);
    const bool has_companions = !item.is_folder && !ext.empty();
    const std::string key = has_companions ? core::to_lower_full(stem) : std::string();
    const std::string folder = item.folder;
    with.push_back(std::move(item));
    if (!has_companions) continue;
    const size_t main = with.size() - 1;
    auto [it, fresh] = folders.try_emplace(core::path_key(folder));
    if (fresh) it->second = list_rename_items(folder);
    for (const ListedRenameItem& file : it->second) {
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

RenameRemapper::RenameRemapper(const RenamePairs& pairs) {
  for (const auto& pair : pairs) add(pair);
}

void RenameRemapper::add(const std::pair<std::string, std::string>& pair) {
  std::string key = core::path_key(pair.first);
  auto slot = by_key_.find(key);
  if (slot == by_key_.end()) slot = by_key_.emplace(key, std::vector<size_t>{}).first;
  slot->second.push_back(pairs_.size());
  if (key_length_.size() <= key.size()) key_length_.resize(key.size() + 1);
  key_length_[key.size()] = true;
  old_keys_.push_back(std::move(key));
  pairs_.push_back(pair);
}

void RenameRemapper::reserve(size_t pairs) {
  pairs_.reserve(pairs);
  old_keys_.reserve(pairs);
  by_key_.reserve(pairs);
}

std::optional<size_t> RenameRemapper::latest_before(const std::string& key, size_t end) const {
  std::optional<size_t> best;
  auto consider = [&](std::string_view old_key, bool whole) {
    auto it = by_key_.find(old_key);
    if (it == by_key_.end()) return;
    // The latest pair before `end` whose old path is the path or a folder above it.
    for (auto k = it->second.rbegin(); k != it->second.rend(); ++k) {
      if (*k >= end) continue;
      if (!whole && key[old_key.size()] != separator_of(pairs_[*k].first)) continue;
      if (!best || *k > *best) best = *k;
      break;
    }
  };
  // Only the path or a folder above it whose key is as long as an old key can be one.
  auto could_be_old = [&](size_t length) { return length < key_length_.size() && key_length_[length]; };
  if (could_be_old(key.size())) consider(key, true);
  for (size_t p = 0; p < key.size() && p < key_length_.size(); ++p)
    if ((key[p] == '\\' || key[p] == '/') && could_be_old(p)) consider(std::string_view(key).substr(0, p), false);
  return best;
}

std::string RenameRemapper::remap(std::string_view path) const {
  std::string current(path);
  if (pairs_.empty()) return current;
  size_t end = pairs_.size();
  for (;;) {
    const std::string key = core::path_key(current);
    const auto found = latest_before(key, end);
    if (!found) return current;
    end = *found;
    const auto& [from, to] = pairs_[*found];
    const std::string& old_key = old_keys_[*found];
    if (key == old_key) {
      current = to;
      continue;
    }
    // Case mapping may change byte lengths: cut the current path after as
    // many separators as the old path's key holds, never inside a character.
    const char sep = separator_of(from);
    const size_t steps = static_cast<size_t>(std::count(old_key.begin(), old_key.end(), sep));
    const size_t cut = after_separators(current, sep, steps);
    std::string moved = to;
    while (!moved.empty() && moved.back() == sep) moved.pop_back();
    current = moved + current.substr(cut);
  }
}

core::RenameSource RenameRemapper::remap(const core::RenameSource& item) const {
  core::RenameSource out = item;
  const std::string path = remap(full_path(item));
  if (auto parent = core::parent_path(path)) out.folder = *parent;
  out.name = core::path_leaf_name(path);
  return out;
}

std::string remap_renamed_path(std::string_view path, const RenamePairs& pairs) {
  return RenameRemapper(pairs).remap(path);
}

core::RenameSource remap_rename_item(const core::RenameSource& item, const RenamePairs& pairs) {
  return RenameRemapper(pairs).remap(item);
}

}  // namespace orv::app
