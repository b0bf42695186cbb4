/*
 * Answers naming questions about a location by handing them to the place it belongs to; the
 * overloads taking text first turn it into a location. Only drive titles are settled here, from
 * the labels in the given places.
 */
#include "app/tab/location_text.h"

#include "core/path.h"
#include "vfs/places.h"

namespace orv::app {
namespace {

bool is_drive_root(std::string_view location) {
  // Accepts "C:" and "C:\". The size tests come first, so the indexed characters exist even for an
  // empty text.
  return (location.size() == 2 || (location.size() == 3 && location[2] == '\\')) && location[1] == ':';
}

}  // namespace

std::string path_title(const core::Location& here, const std::vector<shell::Place>& places) {
  const vfs::Place& place = vfs::place_of(here);
  // A drive of this PC by the label the places give it.
  if (place.can(vfs::Ability::SystemPath) && is_drive_root(here.text())) {
    // A drive missing from the places falls through to the place's own title.
    const std::string key = core::path_key(here.text());
    for (const shell::Place& p : places)
      if (p.is_drive && core::path_key(p.path) == key) return p.label;
  }
  return place.title(here);
}

std::string path_title(std::string_view location, const std::vector<shell::Place>& places) {
  return path_title(vfs::location_of(std::string(location)), places);
}

std::vector<core::Crumb> location_crumbs(const core::Location& here) { return vfs::place_of(here).crumbs(here); }

std::vector<core::Crumb> location_crumbs(std::string_view location) {
  return location_crumbs(vfs::location_of(std::string(location)));
}

std::optional<std::string> parent_location(const core::Location& here) {
  auto up = vfs::place_of(here).parent(here);
  if (!up) return std::nullopt;
  return up->text();
}

}  // namespace orv::app
