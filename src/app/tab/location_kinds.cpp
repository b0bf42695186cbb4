#include "app/tab/location_kinds.h"

#include "vfs/places.h"

namespace orv::app {

bool is_real_item(std::string_view path) {
  const core::Location item = vfs::location_of(std::string(path));
  // An item of a place whose folders nest by path is one of a file system (a shell place and a collection are none).
  return vfs::can(item, vfs::Ability::Nested) && item.inner_path().empty();
}

core::Location job_item_location(const core::Location& listed) { return vfs::place_of(listed).job_item(listed); }

}  // namespace orv::app
