// The preview of a batch rename: every selected item with its new name, a
// state and a message, clashes found and optionally numbered away.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/rename.h"

namespace orv::core {

enum class RenameRowState : uint8_t {
  Unchanged = 0,
  ToRename = 1,
  NotMatched = 2,
  Clash = 3,
  InvalidName = 4,
  LeftOut = 5,
};

struct RenamePlanItem {
  std::string old_name;
  std::string new_name;  // equals old_name unless ToRename, Clash or InvalidName
  std::string message;   // empty when there is nothing to say
  bool edited = false;   // typed or pasted for this row
  RenameRowState state = RenameRowState::Unchanged;
  bool operator==(const RenamePlanItem&) const = default;
};

struct RenamePlan {
  std::vector<RenamePlanItem> items;  // one per source, in source order
  std::optional<std::string> error;   // the pattern does not compile
};

RenamePlanItem new_rename_item(std::string_view old_name, std::string_view new_name,
                               RenameRowState state, std::string_view message);

// Whether something is on the disk at a path (any error: nothing there).
using PathExistsFn = std::function<bool(std::string_view path)>;

// Keys in one text, found through an open-addressed table: each key added
// has the next index, and a key added again is found at its first index.
class RenameKeyTable {
 public:
  explicit RenameKeyTable(size_t expected);

  size_t size() const { return hashes_.size(); }
  std::optional<uint32_t> find(std::string_view key, size_t hash) const;
  // Adds the key; the first index that holds it.
  uint32_t add(std::string_view key, size_t hash);

 private:
  std::string_view key(size_t i) const { return std::string_view(text_).substr(starts_[i], sizes_[i]); }
  // The free slot of a key not in the table.
  size_t free_slot(size_t hash) const;
  std::optional<size_t> slot_of(std::string_view key, size_t hash) const;

  std::string text_;  // the keys one after another
  std::vector<uint32_t> starts_, sizes_;
  std::vector<size_t> hashes_;
  std::vector<uint32_t> slots_;  // a key's index + 1, 0 where free
};

// The key of each source's old path for the clash test, hashed once: made for
// a set of sources and kept for every plan of them.
class RenameSourceKeys {
 public:
  explicit RenameSourceKeys(const std::vector<RenameSource>& sources);

  size_t size() const { return table_.size(); }
  // The first source whose old path has the same key as source `i`'s.
  uint32_t first_of(size_t i) const { return first_[i]; }
  // The first source whose old path has the key, if any.
  std::optional<uint32_t> find(std::string_view key, size_t hash) const { return table_.find(key, hash); }

 private:
  RenameKeyTable table_;
  std::vector<uint32_t> first_;
};

// The clash key of a name in a folder, as path_key of the joined path; the
// folder's part is made once while the folder stays the same.
class RenameKeyMaker {
 public:
  void key_into(std::string& out, const std::string& folder, std::string_view name) const;

 private:
  mutable std::string folder_;
  mutable std::optional<std::string> prefix_;
};

// `typed` maps a row to the full new name typed for it; `left_out` holds the
// rows the user left out. Once `stop` is asked, the plan ends where it is
// (unfinished: for no use). `keys` are the sources' keys when kept from an
// earlier plan of the same sources (else made here).
RenamePlan plan_rename(const RenameSpec& spec, const std::vector<RenameSource>& sources,
                       const std::map<size_t, std::string>& typed, const std::set<size_t>& left_out,
                       const PathExistsFn& path_exists, std::stop_token stop = {},
                       const RenameSourceKeys* keys = nullptr);

bool rename_plan_can_apply(const RenamePlan& plan);
size_t rename_plan_count(const RenamePlan& plan, RenameRowState state);

// (old path, new path) of every item to rename, the deepest old paths first
// (equal depths keep their order), so folder contents go before the folder.
std::vector<std::pair<std::string, std::string>> rename_plan_pairs(const RenamePlan& plan,
                                                                   const std::vector<RenameSource>& sources);

// The item's number text: decimal, zero-padded between sign and digits to `width`.
std::string rename_number_text(int64_t number, uint8_t width);

}  // namespace orv::core
