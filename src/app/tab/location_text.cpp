#include "app/tab/location_text.h"

#include "app/base/collections.h"
#include "shell/shell_folders.h"
#include "sys/host_names.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

bool is_drive_root(std::string_view location) {
  return (location.size() == 2 || (location.size() == 3 && location[2] == '\\')) && location[1] == ':';
}

}  // namespace

std::string path_title(const core::Location& here, const std::vector<shell::Place>& places) {
  const std::string_view location = here.text();
  switch (here.kind()) {
    case core::LocationKind::Shell: return shell::shell_display_name(location);
    case core::LocationKind::Collection: return collection_title(location);
    default: break;
  }
  if (is_drive_root(location)) {
    const std::string key = core::path_key(location);
    for (const shell::Place& p : places)
      if (p.is_drive && core::path_key(p.path) == key) return p.label;
  }
  const std::string leaf = core::path_leaf_name(location);
  return sys::display_name(leaf.empty() ? std::string(location) : leaf);
}

std::string path_title(std::string_view location, const std::vector<shell::Place>& places) {
  return path_title(vfs::location_of(std::string(location)), places);
}

std::vector<core::Crumb> location_crumbs(const core::Location& here) {
  std::vector<core::Crumb> crumbs;
  const std::string_view location = here.text();
  if (here.kind() == core::LocationKind::Shell) {
    crumbs.push_back(core::Crumb{shell::shell_display_name(location), std::string(location)});
    return crumbs;
  }
  if (here.kind() == core::LocationKind::Collection) {
    crumbs.push_back(core::Crumb{collection_title(kCollectionsRoot), std::string(kCollectionsRoot)});
    if (!here.collection().empty()) crumbs.push_back(core::Crumb{collection_title(location), std::string(location)});
    return crumbs;
  }
  crumbs = core::path_crumbs(location);
  for (core::Crumb& c : crumbs) c.label = sys::display_name(c.label);
  if (!crumbs.empty() && location.size() >= 2 && location[1] == ':')
    crumbs.insert(crumbs.begin(), core::Crumb{shell::shell_display_name(shell::kThisPcPath), std::string(shell::kThisPcPath)});
  return crumbs;
}

std::vector<core::Crumb> location_crumbs(std::string_view location) {
  return location_crumbs(vfs::location_of(std::string(location)));
}

std::optional<std::string> parent_location(const core::Location& here) {
  const std::string_view location = here.text();
  if (here.kind() == core::LocationKind::Shell) return std::nullopt;
  if (here.kind() == core::LocationKind::Collection)
    return here.collection().empty() ? std::nullopt : std::optional(std::string(kCollectionsRoot));
  if (is_drive_root(location)) return std::string(shell::kThisPcPath);
  return core::parent_path(location);
}

}  // namespace orv::app
