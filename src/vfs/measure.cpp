/*
 * Measures a folder through the system layer, by its long path.
 */
#include "vfs/measure.h"

#include "vfs/listing.h"

namespace orv::vfs {

std::optional<FolderMeasure> measure_folder(std::string_view path, const std::atomic<bool>& stop) {
  return sys::measure_tree(long_path(path), stop);
}

}  // namespace orv::vfs
