#include "app/tab/location_kinds.h"

#include "vfs/places.h"

namespace orv::app {

bool is_real_item(std::string_view path) {
  const core::Location item = vfs::location_of(std::string(path));
  // What its place can state is an item of a file system (a shell place and a collection are none).
  return vfs::place_of(item).stat != nullptr && item.inner_path().empty();
}

}  // namespace orv::app
