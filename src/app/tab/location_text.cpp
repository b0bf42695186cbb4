#include "app/tab/location_text.h"

#include "store/collections.h"
#include "shell/shell_folders.h"
#include "i18n/translate.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "sys/split.h"
#include "sys/utf8.h"
#include "sys/xdg_dirs.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

bool is_drive_root(std::string_view location) {
  return (location.size() == 2 || (location.size() == 3 && location[2] == '\\')) && location[1] == ':';
}

// The crumbs of a path of this machine as the host names it: the file
// system's root, then each folder of the host path, the home folder by the
// name the places give it; each opens the Windows form of its host folder.
// None for a path without a host form.
std::vector<core::Crumb> host_crumbs(std::string_view location) {
  auto host = sys::to_host(location);
  auto root = sys::to_windows("/");
  if (!host || !root) return {};
  std::vector<core::Crumb> out{core::Crumb{std::string(i18n::tr("File System")), std::move(*root)}};
  const std::optional<std::string> home = sys::home_folder();
  std::string running;
  for (std::string_view step : sys::split(*host, '/')) {
    if (step.empty()) continue;
    running += '/';
    running += step;
    auto win = sys::to_windows(running);
    if (!win) return {};
    out.push_back(core::Crumb{home && running == *home ? std::string(i18n::tr("Home")) : sys::replace_invalid_utf8(step),
                              std::move(*win)});
  }
  return out;
}

}  // namespace

std::string path_title(const core::Location& here, const std::vector<shell::Place>& places) {
  const std::string_view location = here.text();
  switch (here.kind()) {
    case core::LocationKind::Shell: return shell::shell_display_name(location);
    case core::LocationKind::Collection: return store::collection_title(location);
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
    crumbs.push_back(core::Crumb{store::collection_title(store::kCollectionsRoot), std::string(store::kCollectionsRoot)});
    if (!here.collection().empty()) crumbs.push_back(core::Crumb{store::collection_title(location), std::string(location)});
    return crumbs;
  }
  if (sys::drive_letter_of(location))
    if (crumbs = host_crumbs(location); !crumbs.empty()) return crumbs;
  crumbs = core::path_crumbs(location);
  for (core::Crumb& c : crumbs) c.label = sys::display_name(c.label);
  return crumbs;
}

std::vector<core::Crumb> location_crumbs(std::string_view location) {
  return location_crumbs(vfs::location_of(std::string(location)));
}

std::optional<std::string> parent_location(const core::Location& here) {
  const std::string_view location = here.text();
  if (here.kind() == core::LocationKind::Shell) return std::nullopt;
  if (here.kind() == core::LocationKind::Collection)
    return here.collection().empty() ? std::nullopt : std::optional(std::string(store::kCollectionsRoot));
  if (is_drive_root(location)) {
    // A volume mounted in a folder lies in that folder's parent; the file system's root in Computer.
    if (auto host = sys::to_host(location); host && *host != "/") {
      const size_t cut = host->rfind('/');
      if (auto up = sys::to_windows(cut == 0 ? std::string("/") : host->substr(0, cut))) return *up;
    }
    return std::string(shell::kThisPcPath);
  }
  return core::parent_path(location);
}

}  // namespace orv::app
