// Whether a path is a real item, and the shell paths of the fixed places
// (This PC, Network, the Recycle Bin).
#pragma once
#include <string_view>

#include "core/location.h"

namespace orv::app {

// The shell paths of the fixed places.
inline constexpr std::string_view kThisPcPath = core::kComputerPath;
inline constexpr std::string_view kRecycleBinPath = "::{645FF040-5081-101B-9F08-00AA002F954E}";
inline constexpr std::string_view kNetworkPath = "::{F02C1A0D-BE21-4350-88B0-7367FC96EF3C}";

// A file or folder of a file system (an archive file too): no shell place, no
// collection, nothing inside an archive.
bool is_real_item(std::string_view path);

// The location a job takes for an item a listing gave: the item's own, but
// where its place names a file of this computer by path (an archive file, an
// item inside one, a collection's reference) that path as the jobs read paths
// of this computer, each name a file or folder, never a way into an archive.
core::Location job_item_location(const core::Location& listed);

}  // namespace orv::app
