// Writing new zip, 7z, tar, tar.gz and tar.bz2 archives from files and folders.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sys/expected.h"
#include "vfs/archive_extract.h"
#include "vfs/archive_kind.h"

namespace orv::sys {
class OpenFolder;
}

namespace orv::vfs {

struct ArchiveItem {
  std::string source;
  std::string archive_name;  // components joined with "\"
  uint64_t size = 0;         // a link's: its target's length
  bool is_dir = false;
  int64_t modified = 0;      // 0 when before 1970
  uint32_t mode = 0;         // permission bits (0777); 0 when the host has none
  bool is_link = false;      // a symbolic link, stored as one
  std::string link_target;   // its target as the host holds it

  bool operator==(const ArchiveItem&) const = default;
};

// An item left out of an archive because it can't be read, and why
// ("{source}: {I/O error}").
struct SkippedItem {
  std::string source;
  std::string message;

  bool operator==(const SkippedItem&) const = default;
};

struct WalkedSources {
  std::vector<ArchiveItem> items;
  std::vector<SkippedItem> skipped;
};

// The items to write: depth first, each folder before its contents, the
// contents in byte order of their names, the sources in the order given. A
// symbolic link is an item of its own, whatever it leads to (nothing
// included), and is never walked through; a folder met again (through a
// bind mount) is written as an empty folder. An item that can't be read (a
// file that can't be opened, a pipe or device, a folder that can't be
// listed) is skipped and named; the rest is walked.
WalkedSources walk_sources(const std::vector<std::string>& sources);

struct ArchiveMade {
  uint64_t files = 0;                // the files written
  std::vector<SkippedItem> skipped;  // what couldn't be read and isn't in it
};

// Writes a new archive at `target` (which must not exist): the files (and
// links) written and the items that couldn't be read. Level 0 to 3: none,
// fast, normal, smallest. An empty password counts as none. Each item keeps
// its permission bits; a link is stored as a link, as other tools store one.
// When nothing can be read, or on failure, nothing of the archive stays;
// the failure is the first skipped item's text when nothing could be read.
sys::Expected<ArchiveMade, std::string> create_archive(const std::vector<std::string>& sources,
                                                       std::string_view target, ArchiveKind kind, uint8_t level,
                                                       const std::string* password, const OnFile& on_file);
// The same with the archive written as the new file `name` of the open
// folder `folder`, never through a link put in its place; `target` is its
// whole path, which errors name ("create" fault with it).
sys::Expected<ArchiveMade, std::string> create_archive_in(const std::vector<std::string>& sources,
                                                          const sys::OpenFolder& folder, std::string_view name,
                                                          std::string_view target, ArchiveKind kind, uint8_t level,
                                                          const std::string* password, const OnFile& on_file);

}  // namespace orv::vfs
