// The content tests the duplicates worker hands to the finder: they read
// the files.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dupes.h"

namespace orv::vfs {

// 64-bit FNV-1a of the first 65,536 bytes of the file at a Windows path; none
// for an online-only cloud file (not opened) or when it can't be opened or read.
std::optional<uint64_t> file_head_hash(std::string_view path);

// True when both files can be read and hold exactly the same bytes. A file
// that changed while it was read (its size, modification or change time) is
// never the same: its path goes in `changed`.
bool same_file_content(std::string_view path_a, std::string_view path_b, std::string* changed = nullptr);

// file_head_hash of every candidate whose non-zero size another candidate
// shares, read ahead on a few threads when made; then asked, as content_key
// of core::find_duplicates, for a candidate of that same list, it answers what
// file_head_hash would. Setting `stop` ends the read-ahead early (the
// candidates not yet read are then read when asked).
class HeadHashCache {
 public:
  explicit HeadHashCache(const std::vector<core::DupeFile>& files, unsigned threads = 0,
                         const std::atomic<bool>* stop = nullptr);
  std::optional<uint64_t> operator()(const core::DupeFile& file) const;
  // The candidates (indexes into the list) that changed while their first
  // bytes were read: they have no key.
  std::vector<size_t> changed() const;

 private:
  const std::vector<core::DupeFile>& files_;
  std::vector<std::optional<uint64_t>> hashes_;
  std::vector<uint8_t> ready_;
  mutable std::vector<uint8_t> changed_;
};


}  // namespace orv::vfs
