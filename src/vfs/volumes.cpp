// Volumes of local paths: their roots, free space and job queue keys (apart
// from the listing, which needs none of the Unicode tables used here).
#include "core/unicode.h"
#include "sys/fs_volume.h"
#include "vfs/listing.h"

namespace orv::vfs {

std::optional<std::string> volume_path_of(std::string_view path) {
  auto v = sys::get_volume_path_name(path);
  if (!v) return std::nullopt;
  return *v;
}

std::optional<FreeSpace> free_space(std::string_view path) {
  auto s = sys::get_disk_free_space(path);
  if (!s) return std::nullopt;
  return FreeSpace{s->free_to_caller, s->total};
}

std::string disk_queue_key(std::string_view path) {
  auto v = sys::get_volume_path_name(path);
  if (!v) return {};
  std::string_view root = *v;
  while (root.ends_with('\\')) root.remove_suffix(1);
  if (root.size() == 2 && root[1] == ':') {
    // A volume on several disks answers with all of them: the key is the first one's.
    auto extents = sys::volume_disk_extents("\\\\.\\" + std::string(root));
    if (extents && !extents->empty()) return "disk:" + std::to_string(extents->front().disk_number);
  }
  return core::to_upper_full(*v);
}

}  // namespace orv::vfs
