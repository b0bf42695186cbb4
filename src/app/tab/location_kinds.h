// Tests of a location's kind where only the kind is asked (a collection, a
// shell place: This PC, Network, the Recycle Bin), whether a path is a real
// item, and the shell paths of the fixed places.
#pragma once
#include <string_view>

#include "core/location.h"

namespace orv::app {

// The shell paths of the fixed places.
inline constexpr std::string_view kThisPcPath = core::kComputerPath;
inline constexpr std::string_view kRecycleBinPath = "::{645FF040-5081-101B-9F08-00AA002F954E}";
inline constexpr std::string_view kNetworkPath = "::{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}";

bool is_shell_location(std::string_view location);
// A file or folder of a file system (an archive file too): no shell place, no
// collection, nothing inside an archive.
bool is_real_item(std::string_view path);

}  // namespace orv::app
