// The duplicate finder: candidate files grouped into sets of duplicates, the
// copies to select in each set, and the space the extra copies take.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::core {

// One candidate file.
struct DupeFile {
  std::string path;  // full path
  std::string name;  // last step of the path
  uint64_t size = 0;
  int64_t modified = 0;  // ms since 1970; 0 for a time before 1970
  // The file's resolved identity (links followed); both 0 when unknown. Two
  // candidates with one identity are one file (a link and its target, or two
  // hard links): only the first takes part.
  uint64_t device = 0;
  uint64_t inode = 0;
};

enum class DupeMatch : uint8_t {
  Name = 0,         // equal names, case ignored
  NameAndSize = 1,  // and equal sizes
  Size = 2,         // equal sizes, not 0
  Contents = 3,     // equal sizes, not 0, and the same bytes
};

enum class KeepRule : uint8_t {
  Newest = 0,
  Oldest = 1,
  First = 2,
  ShortestPath = 3,
};

// Sets of indexes into the candidate list; each set has two members or more.
using DupeSets = std::vector<std::vector<size_t>>;

using DupeContentKey = std::function<std::optional<uint64_t>(const DupeFile&)>;
using DupeSameContents = std::function<bool(const DupeFile& first, const DupeFile& other)>;

// `content_key` and `same_contents` are called only for Contents.
DupeSets find_duplicates(const std::vector<DupeFile>& files, DupeMatch match,
                         const DupeContentKey& content_key, const DupeSameContents& same_contents);

// Every member of every set except the one the rule keeps, set by set.
std::vector<size_t> mark_duplicates(const std::vector<DupeFile>& files, const DupeSets& sets,
                                    KeepRule rule);

// Sum over the sets of (members - 1) x the first member's size.
uint64_t duplicates_wasted_bytes(const std::vector<DupeFile>& files, const DupeSets& sets);

std::string_view dupe_match_label(DupeMatch match);
std::string_view keep_rule_label(KeepRule rule);

}  // namespace orv::core
