// Volumes: the root of the volume holding a path, its free space, the
// physical disks it lies on, and how a folder of it compares names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

// GetVolumePathName: the root of the volume that holds the path, with its
// trailing backslash: "C:\", "D:\", or a folder where a volume is mounted
// ("C:\mnt\data\"). The path need not exist ("volume" fault).
Result<std::string> get_volume_path_name(std::string_view windows_path);

struct DiskSpace {
  uint64_t free_to_caller = 0;
  uint64_t total = 0;
};
// GetDiskFreeSpaceEx ("volume" fault).
Result<DiskSpace> get_disk_free_space(std::string_view windows_path);

struct DiskExtent {
  uint32_t disk_number = 0;
  int64_t starting_offset = 0;
  int64_t extent_length = 0;
};
// IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS on the volume device "\\.\C:": every
// extent, in the order of the disks under the volume. Disks are numbered in
// the name order of the host's physical disks, from 0. ERROR_FILE_NOT_FOUND
// when the drive has no block device behind it ("extents" fault).
Result<std::vector<DiskExtent>> volume_disk_extents(std::string_view volume_device);

// How the file system of a folder treats the names and permissions of its
// items (GetVolumeInformation's FILE_CASE_SENSITIVE_SEARCH and
// FILE_PERSISTENT_ACLS, and a folder's own case-sensitivity flag).
struct FolderTraits {
  bool folds_case = false;  // names that differ only in letter case name one item
  bool keeps_modes = true;  // each item keeps permission bits of its own
  bool operator==(const FolderTraits&) const = default;
};
// Local file systems tell names apart exactly and keep modes; FAT and exFAT
// fold letter case and keep no modes, Windows shares fold case, and a
// folder marked to fold case (ext4, f2fs, tmpfs) folds ("stat" fault).
Result<FolderTraits> folder_traits(std::string_view windows_path);

}  // namespace orv::sys
