// Windows paths above the platform layer, host paths below it.
//
// Drive C: is the host root "/" ("C:\home\me\a.txt" is "/home/me/a.txt").
// Further mounted volumes get further letters (D:, E:, ...) in the order of
// their mount points; a host path maps back through the longest mount point
// that has a letter. Long-path prefixes ("\\?\") are accepted. Network (UNC)
// paths have no host form here and fail with ERROR_BAD_NETPATH.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

struct DriveMount {
  char letter = 'C';       // upper-case drive letter
  std::string host_root;   // host folder of the drive root, e.g. "/" or "/mnt/usb"
  std::string device;      // host device or source ("/dev/vda1"); may be empty
  std::string fs_type;     // file system type ("ext4", "tmpfs", ...)
};

// The drive table: C: first, then the further volumes. Read from the mount
// table on first use; refresh_drives() reads it again.
std::vector<DriveMount> drives();
void refresh_drives();

// Windows path -> host path. Accepts "C:\x", "c:/x", "C:" (the root), the
// "\\?\" long-path form. Fails with ERROR_INVALID_DRIVE for an unmapped
// letter, ERROR_BAD_NETPATH for UNC paths, ERROR_INVALID_NAME for relative
// or malformed paths. The steps become host bytes through name_to_host.
Result<std::string> to_host(std::string_view windows_path);

// Host path (absolute) -> Windows path with backslashes. Every step is
// carried losslessly (name_from_host of host_names.h): to_host gives the same
// host bytes back.
Result<std::string> to_windows(std::string_view host_path);

// A location a user typed or pasted in the host's own form, mapped through
// to_windows: an absolute host path ("/home/me"), the home folder ("~",
// "~/x") or a file URL of this machine ("file:///home/me",
// "file://localhost/home/me", escapes decoded). ERROR_INVALID_NAME for any
// other text (a Windows path, a file URL of another machine), and the errors
// of to_windows.
Result<std::string> typed_host_path_to_windows(std::string_view text);

// The drive of a Windows path ('C' for "C:\x"), or 0.
char drive_letter_of(std::string_view windows_path);

}  // namespace orv::sys
