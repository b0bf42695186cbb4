// The items a batch rename works on: the selection widened by the contents
// of selected folders and by companion files, and items and paths followed
// through renames that already ran.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/filter_text.h"
#include "core/rename.h"
#include "sys/fs_walk.h"

namespace orv::app {

// The walk inside selected folders adds no item once the list holds this many.
inline constexpr size_t kRenameItemLimit = 20000;

// (old full path, new full path) of renames already done.
using RenamePairs = std::vector<std::pair<std::string, std::string>>;

struct ListedRenameItem {
  core::RenameSource item;
  bool is_link = false;  // any reparse point: never walked into
};

// Every entry of the folder (hidden ones too), sorted by the lower-cased
// name (stable); unreadable entries and folders give nothing.
std::vector<ListedRenameItem> list_rename_items(std::string_view folder);

// Appends the folder's contents depth first, each folder before its own
// contents; false when it stopped at the limit.
bool add_folder_contents(std::string_view folder, std::vector<core::RenameSource>& list);

struct ExpandedRenameItems {
  std::vector<core::RenameSource> items;
  bool truncated = false;  // the walk stopped at kRenameItemLimit
};

// The selected items, each followed by its folder's contents (`recursive`)
// and, for a file with an extension, the files of its folder with the same
// name before the extension (`companions`), which go with it.
ExpandedRenameItems expand_rename_items(const std::vector<core::RenameSource>& selected, bool recursive,
                                        bool companions);

// remap_renamed_path over many paths: the pairs are looked up by the keys of
// their old paths, so that each path costs its own steps, not every pair.
class RenameRemapper {
 public:
  RenameRemapper() = default;
  explicit RenameRemapper(const RenamePairs& pairs);
  // A pair after all the others.
  void add(const std::pair<std::string, std::string>& pair);
  void reserve(size_t pairs);
  std::string remap(std::string_view path) const;
  core::RenameSource remap(const core::RenameSource& item) const;
  const RenamePairs& pairs() const { return pairs_; }

 private:
  // The latest pair before `end` whose old key is `key` or a folder of it.
  std::optional<size_t> latest_before(const std::string& key, size_t end) const;
  RenamePairs pairs_;
  std::vector<std::string> old_keys_;  // each pair's old path key
  std::vector<bool> key_length_;       // whether an old key is that many bytes long
  std::unordered_map<std::string, std::vector<size_t>, core::TextHash, std::equal_to<>> by_key_;  // pairs in order
};

// Whether the item's metadata can be read (links followed); any error: no.
bool rename_path_exists(std::string_view path);

// Whether something is at a path, for one preview that asks about many names
// in few folders: the first few questions about a folder go to the disk one
// by one, the rest to one reading of the folder's names (an entry there, a
// link that leads nowhere too, counts as taken).
class RenamePathProbe {
 public:
  bool operator()(std::string_view path);

  // The next preview asks. A folder's names read for an earlier one serve it
  // while the folder is the same and its modified time hasn't changed, that
  // time having been well before the reading (a change just after a change
  // can keep the time a coarse clock gave it); else the folder is asked again.
  void next_preview();
  // Reads now, for the next preview, the names of each folder that holds more
  // rows than are asked one by one, where the names would serve it.
  void read_ahead(const std::vector<core::RenameSource>& rows);

 private:
  struct Folder {
    size_t asked = 0;
    std::optional<std::unordered_set<std::string, core::TextHash, std::equal_to<>>> names;  // once read
    std::optional<sys::FolderFacts> read_at;  // the folder when its names were read, if they may serve again
    uint64_t preview = 0;                     // the preview the names were read or checked for
  };
  // The names go when the folder may have changed since an earlier preview read them.
  void check_names(const std::string& parent, Folder& f);
  void read_names(const std::string& parent, Folder& f);
  uint64_t preview_ = 0;
  std::map<std::string, Folder, std::less<>> folders_;  // its nodes stay in place
  std::string last_prefix_;                               // the last path up to its last separator
  std::pair<const std::string, Folder>* last_folder_ = nullptr;  // that path's folder
};

}  // namespace orv::app
