#include "app/tab/location_kinds.h"

#include "vfs/places.h"

namespace orv::app {

bool is_real_item(std::string_view path) {
  const core::Location item = vfs::location_of(std::string(path));
  // An item of a place whose folders nest by path is one of a file system (a shell place and a collection are none).
  return vfs::can(item, vfs::Ability::Nested) && item.inner_path().empty();
}

core::Location job_item_location(const core::Location& listed) {
  switch (listed.kind()) {
    case core::LocationKind::Archive:
    case core::LocationKind::Collection: return core::Location::parse(listed.text());
    case core::LocationKind::Local:
    case core::LocationKind::Server:
    case core::LocationKind::Shell: break;
  }
  return listed;
}

}  // namespace orv::app
