// The drive questions of the places list: which drive roots exist, what kind
// of drive each is, and its volume label.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::sys {

enum DriveType : uint32_t {
  DRIVE_UNKNOWN = 0,
  DRIVE_NO_ROOT_DIR = 1,
  DRIVE_REMOVABLE = 2,
  DRIVE_FIXED = 3,
  DRIVE_REMOTE = 4,
  DRIVE_CDROM = 5,
  DRIVE_RAMDISK = 6,
};

// GetLogicalDriveStrings: every drive root ("C:\") followed by a NUL, and one
// more NUL at the end.
std::u16string logical_drive_strings();

// GetLogicalDrives: bit 0 for A:, bit 2 for C:, ...
uint32_t logical_drive_mask();

// GetDriveType of a root such as "C:\": removable when the disk under the
// volume says so, optical for CD and DVD file systems or devices, RAM disk for
// memory-backed devices, fixed otherwise; DRIVE_NO_ROOT_DIR for a root that
// isn't a drive.
uint32_t get_drive_type(std::string_view root);

// GetVolumeInformation's volume name: the file system label of the volume's
// device (from the system's by-label links); empty when it has none.
Result<std::string> get_volume_label(std::string_view root);

}  // namespace orv::sys
