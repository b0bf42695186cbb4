// The total size of the files below a folder, as folder-size columns show it.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::sys {

struct TreeSize {
  uint64_t bytes = 0;  // the sizes of all files below, added up
  uint64_t files = 0;  // how many files that is

  bool operator==(const TreeSize&) const = default;
};

// Walks the folder tree below the folder (long-path form accepted) and adds
// up its files. Links and junctions are neither counted nor followed;
// folders that can't be read add nothing, the folder itself included. None
// when `stop` was seen set during the walk.
std::optional<TreeSize> measure_tree(std::string_view windows_path, const std::atomic<bool>& stop);

}  // namespace orv::sys
