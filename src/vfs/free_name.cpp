#include "vfs/free_name.h"

#include <set>

#include "core/name.h"
#include "core/path.h"
#include "sys/files.h"

namespace orv::vfs {
namespace {

// Whether an item is at the path (a link counts even when its target is
// missing); a failure other than "not found" is an error, never "free".
sys::Result<bool> item_exists(const std::string& path) {
  auto info = sys::file_info(path, /*follow_links=*/false);
  if (info) return true;
  if (info.error().code == sys::ERROR_FILE_NOT_FOUND || info.error().code == sys::ERROR_PATH_NOT_FOUND) return false;
  return std::unexpected(info.error());
}

}  // namespace

sys::Result<std::string> free_name_in_folder(std::string_view folder, std::string_view name,
                                             bool is_folder) {
  return core::free_name(name, is_folder, [folder](std::string_view candidate) {
    return item_exists(core::join_path(folder, candidate));
  });
}

sys::Result<std::string> make_with_free_name(std::string_view folder, std::string_view name, bool is_folder,
                                             const MakeAtFn& make) {
  std::set<std::string> refused;
  for (;;) {
    auto free = core::free_name(name, is_folder, [&](std::string_view candidate) -> sys::Result<bool> {
      if (refused.contains(std::string(candidate))) return true;
      return item_exists(core::join_path(folder, candidate));
    });
    if (!free) return std::unexpected(free.error());
    auto made = make(core::join_path(folder, *free));
    if (made) return std::move(*free);
    if (made.error().code != sys::ERROR_FILE_EXISTS && made.error().code != sys::ERROR_ALREADY_EXISTS)
      return std::unexpected(made.error());
    refused.insert(std::move(*free));
  }
}

}  // namespace orv::vfs
