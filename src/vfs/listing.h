// Local folders and volumes: listing a folder into entries, cloud-file
// states, volume roots, free space and the job queue key of a disk.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/entry.h"
#include "sys/error.h"
#include "sys/expected.h"
#include "sys/fs_list.h"

namespace orv::vfs {

// The failure of a folder listing (also of browsing a folder inside an archive).
struct ListError {
  // NotHere: the place doesn't list so (a listing below its folders where it has none).
  enum Kind : uint8_t { NotFound, AccessDenied, Unavailable, Other, Password, NotHere };
  Kind kind = Other;
  std::string message;  // Other, Password and NotHere only: the text to show

  bool operator==(const ListError&) const = default;
};

// "folder not found", "access denied", "location unavailable", or the message.
std::string list_error_text(const ListError& e);

// The form in which paths are handed to the platform: "\\?\C:\x", "\\?\UNC\srv\share".
std::string long_path(std::string_view path);

// The facts of a listed item from its record (all but the name).
void fill_entry(core::Entry& entry, const sys::FindData& data);

// The items of a local folder in the order the file system gives them
// (nothing sorted, nothing filtered, no link followed).
sys::Expected<std::vector<core::Entry>, ListError> list_folder(std::string_view folder);

// The cloud state of a listed item, from its attributes and reparse tag.
core::CloudState cloud_state_of(uint32_t attributes, uint32_t reparse_tag);

// The cloud state of a path from its attributes alone; NotCloud when unreadable.
core::CloudState cloud_state(std::string_view path);
bool is_online_only(std::string_view path);

// Pins a cloud file to this PC (true) or lets its space be freed (false).
sys::Expected<void, sys::Error> set_cloud_pinned(std::string_view path, bool pinned);

// The root of the volume that holds the path ("C:\"), or none.
std::optional<std::string> volume_path_of(std::string_view path);

struct FreeSpace {
  uint64_t free = 0;   // for the calling user
  uint64_t total = 0;
};
std::optional<FreeSpace> free_space(std::string_view path);

// "disk:N" for the physical disk behind the path's drive (the first disk of a
// volume that spans several), else the volume path in capitals, else "".
std::string disk_queue_key(std::string_view path);

}  // namespace orv::vfs
