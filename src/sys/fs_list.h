// Folder listing in the shape of FindFirstFileEx/FindNextFile: one record per
// item with its name, size, times, Windows attributes and reparse tag.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

inline constexpr uint32_t IO_REPARSE_TAG_MOUNT_POINT = 0xA0000003u;
inline constexpr uint32_t IO_REPARSE_TAG_SYMLINK = 0xA000000Cu;
inline constexpr uint32_t IO_REPARSE_TAG_CLOUD = 0x9000001Au;

struct FindData {
  std::string name;          // UTF-8; bytes that are not valid UTF-8 become U+FFFD
  uint64_t size = 0;         // 0 for folders and links
  int64_t modified_ms = 0;   // last write, ms since 1970 UTC
  int64_t created_ms = 0;    // birth time when the file system keeps it, else the change time
  uint32_t attributes = 0;   // FILE_ATTRIBUTE_* bits
  uint32_t reparse_tag = 0;  // for FILE_ATTRIBUTE_REPARSE_POINT items
};

// Lists a folder given as a search pattern: the folder, a backslash and "*"
// (long-path form accepted). Every item but "." and ".." comes back once, in
// the order the file system returns them; links are described, never followed.
// A host name that a Windows path can't hold (it has a backslash, colon, ...)
// is left out. Errors: ERROR_PATH_NOT_FOUND (no such folder), ERROR_DIRECTORY
// (not a folder), ERROR_ACCESS_DENIED, ERROR_INVALID_NAME (pattern without
// "\*"), and whatever reading the folder fails with.
// Injected faults: "list" (opening) and "list_next" (reading on) with the folder.
Result<std::vector<FindData>> find_files(std::string_view pattern);

// The record of one item, as FindFirstFile gives it for a path without
// wildcards (the item itself, links not followed).
Result<FindData> find_first_file(std::string_view windows_path);

}  // namespace orv::sys
