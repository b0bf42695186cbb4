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

// An open folder listing (FindFirstFileEx); closed when dropped.
class FindHandle {
 public:
  FindHandle() = default;
  FindHandle(FindHandle&& o) noexcept : fd_(o.fd_), host_(std::move(o.host_)), folder_(std::move(o.folder_)) { o.fd_ = -1; }
  FindHandle& operator=(FindHandle&& o) noexcept;
  ~FindHandle();

 private:
  friend Result<FindHandle> find_first_file_ex(std::string_view);
  friend Result<std::vector<FindData>> find_next_files(FindHandle&);
  int fd_ = -1;
  std::string host_, folder_;
};

// Opens a folder given as a search pattern: the folder, a backslash and "*"
// (long-path form accepted). Errors: ERROR_PATH_NOT_FOUND (no such folder),
// ERROR_DIRECTORY (not a folder), ERROR_ACCESS_DENIED, ERROR_INVALID_NAME
// (a pattern without "\*") ("list" fault with the folder).
Result<FindHandle> find_first_file_ex(std::string_view pattern);

// Every item but "." and ".." (FindNextFile up to ERROR_NO_MORE_FILES), in
// the order the file system returns them; links are described, never
// followed. A host name that a Windows path can't hold (it has a backslash,
// colon, ...) is left out, as is an item that goes away meanwhile. A failure
// gives no items ("list_next" fault with the folder).
Result<std::vector<FindData>> find_next_files(FindHandle& handle);

// The record of one item, as FindFirstFile gives it for a path without
// wildcards (the item itself, links not followed).
Result<FindData> find_first_file(std::string_view windows_path);

}  // namespace orv::sys
