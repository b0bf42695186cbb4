// Writing new zip, 7z, tar, tar.gz and tar.bz2 archives from files and folders.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sys/expected.h"
#include "vfs/archive_extract.h"
#include "vfs/archive_kind.h"

namespace orv::vfs {

struct ArchiveItem {
  std::string source;
  std::string archive_name;  // components joined with "\"
  uint64_t size = 0;
  bool is_dir = false;
  int64_t modified = 0;      // 0 when before 1970

  bool operator==(const ArchiveItem&) const = default;
};

// The items to write: depth first, each folder before its contents, the
// contents in byte order of their names, the sources in the order given. A
// link to a folder is walked through; one that leads back to a folder being
// walked is written as an empty folder. Failure: "{source}: {I/O error}".
sys::Expected<std::vector<ArchiveItem>, std::string> walk_sources(const std::vector<std::string>& sources);

// Writes a new archive at `target` (which must not exist) and gives the
// number of files written. Level 0 to 3: none, fast, normal, smallest. An
// empty password counts as none. On failure nothing of the archive stays.
sys::Expected<uint64_t, std::string> create_archive(const std::vector<std::string>& sources,
                                                    std::string_view target, ArchiveKind kind, uint8_t level,
                                                    const std::string* password, const OnFile& on_file);

}  // namespace orv::vfs
