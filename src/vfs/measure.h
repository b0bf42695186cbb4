// Folder sizes: the total of the files below a folder.
#pragma once
#include <atomic>
#include <optional>
#include <string_view>

#include "sys/fs_measure.h"

namespace orv::vfs {

using FolderMeasure = sys::TreeSize;

// The total bytes and number of the files below the folder; links and
// junctions are skipped, unreadable folders add nothing. None when `stop`
// was seen set.
std::optional<FolderMeasure> measure_folder(std::string_view path, const std::atomic<bool>& stop);

}  // namespace orv::vfs
