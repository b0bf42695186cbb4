// Metadata queries on local files, by Windows path.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::sys {

// Windows attribute bits as the program speaks of them.
enum FileAttribute : uint32_t {
  FILE_ATTRIBUTE_READONLY = 0x1,
  FILE_ATTRIBUTE_HIDDEN = 0x2,
  FILE_ATTRIBUTE_SYSTEM = 0x4,
  FILE_ATTRIBUTE_DIRECTORY = 0x10,
  FILE_ATTRIBUTE_ARCHIVE = 0x20,
  FILE_ATTRIBUTE_NORMAL = 0x80,
  FILE_ATTRIBUTE_TEMPORARY = 0x100,
  FILE_ATTRIBUTE_SPARSE_FILE = 0x200,
  FILE_ATTRIBUTE_REPARSE_POINT = 0x400,
  FILE_ATTRIBUTE_COMPRESSED = 0x800,
  FILE_ATTRIBUTE_OFFLINE = 0x1000,
  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED = 0x2000,
  FILE_ATTRIBUTE_ENCRYPTED = 0x4000,
  FILE_ATTRIBUTE_RECALL_ON_OPEN = 0x40000,
  FILE_ATTRIBUTE_PINNED = 0x80000,
  FILE_ATTRIBUTE_UNPINNED = 0x100000,
  FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS = 0x400000,
};

// The attribute bits Linux has no place for (hidden beyond a dot name,
// system, archive, the cloud-file bits, ...) live in this extended attribute
// of the item, as hexadecimal text ("0x80000"). Links can't hold it.
inline constexpr const char* kAttributeXattr = "user.orvanel.attrib";
inline constexpr uint32_t kStoredAttributeMask =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY |
    FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_RECALL_ON_OPEN |
    FILE_ATTRIBUTE_PINNED | FILE_ATTRIBUTE_UNPINNED | FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS;

// The attribute bits of a cloud file whose contents are online only.
inline constexpr uint32_t kOnlineOnlyAttributes =
    FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_RECALL_ON_OPEN | FILE_ATTRIBUTE_RECALL_ON_DATA_ACCESS;

struct FileInfo {
  uint64_t size = 0;
  int64_t modified_ms = 0;  // milliseconds since 1970 UTC
  int64_t created_ms = 0;   // birth time when the file system keeps it, else the change time
  int64_t accessed_ms = 0;
  int64_t changed_ns = 0;   // the change time (ctime), ns since 1970: any change of the item's data or metadata
  uint32_t attributes = 0;  // FILE_ATTRIBUTE_* bits; a link to a folder carries the folder bit

  bool is_dir = false;
  bool is_link = false;     // the item itself is a symbolic link (only when not following)
  uint64_t device = 0;
  uint64_t inode = 0;
  uint32_t links = 1;
  uint32_t mode = 0;        // the host's type and permission bits, where the host has them
  uint32_t stored = 0;      // the bits of kStoredAttributeMask kept beside the item
};

// Metadata of the item at a Windows path; follow_links=false describes a link itself.
Result<FileInfo> file_info(std::string_view windows_path, bool follow_links = true);

// Who owns an item (a link itself, not followed) and what it lets whom do.
struct ItemOwnership {
  std::string owner;  // the user's name, else the number
  std::string group;  // the group's name, else the number
  uint32_t mode = 0;  // permission bits (07777)
  bool operator==(const ItemOwnership&) const = default;
};
Result<ItemOwnership> item_ownership(std::string_view windows_path);
// Permission bits as "rwxr-xr-x" (with s, S, t and T for the special bits).
std::string permission_text(uint32_t mode);

// GetFileAttributes: the item's own attributes (a link is not followed)
// ("stat" fault).
Result<uint32_t> get_file_attributes(std::string_view windows_path);

// SetFileAttributes: READONLY clears or gives back the write bits, the bits of
// kStoredAttributeMask go to the extended attribute, the others are ignored
// ("setattr" fault). A link can't take stored bits (ERROR_ACCESS_DENIED).
Status set_file_attributes(std::string_view windows_path, uint32_t attributes);
// The same for an item just read by file_info(follow_links=false): its type,
// mode and stored bits are taken from `known`, and only what changes is written.
Status set_file_attributes(std::string_view windows_path, uint32_t attributes, const FileInfo& known);

// True when the metadata of the item can be read (links followed); false on any error.
bool path_exists(std::string_view windows_path);

}  // namespace orv::sys
