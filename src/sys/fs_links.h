// Links: symbolic links, hard links and junctions.
//
// A junction is a symbolic link whose target is an absolute folder path ending
// with "/": the trailing slash makes it resolve to folders only, as a junction
// does, and tells it apart from a symbolic link made by the program (whose
// targets never end with a separator).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::sys {

inline constexpr uint32_t SYMBOLIC_LINK_FLAG_DIRECTORY = 0x1;
inline constexpr uint32_t SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE = 0x2;

// CreateSymbolicLink: the target text is stored as given, so a relative
// target ("..\x") stays relative; a rooted one ("C:\x", "\x" on the link's
// drive) is stored as its host path ("symlink" fault).
Status create_symbolic_link(std::string_view link, std::string_view target, uint32_t flags);

// CreateHardLink: `link` becomes a new name of `existing` ("hardlink" fault).
Status create_hard_link(std::string_view link, std::string_view existing);

// FSCTL_SET_REPARSE_POINT with mount-point data (the REPARSE_DATA_BUFFER
// form): turns the existing empty folder into a junction to the substitute
// name ("\??\C:\target"). Errors: ERROR_INVALID_PARAMETER for malformed data
// or another tag, ERROR_INVALID_NAME for a target that is not an absolute
// drive path, ERROR_DIR_NOT_EMPTY, ERROR_DIRECTORY ("reparse" fault).
Status set_mount_point(std::string_view folder, std::span<const uint8_t> reparse_data);

// The target a link holds, as Windows' read-link call gives it: a junction's
// as "\\?\C:\target", an absolute symbolic link's as "C:\target", a relative
// one's as stored ("..\x"). ERROR_NOT_A_REPARSE_POINT for an item that is no
// link ("readlink" fault).
Result<std::string> read_link_target(std::string_view windows_path);

// The target of a symbolic link as the host holds it: its bytes, unmapped,
// as archives store them ("readlink" fault).
Result<std::string> read_link_host_text(std::string_view windows_path);

}  // namespace orv::sys
