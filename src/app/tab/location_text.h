// How the window names locations: the title of a location (window title, tab
// titles), the crumbs of the address bar, and the location one level up.
// Each takes the location a tab holds; the title and the crumbs also take a
// text that is no tab's (a history entry, a favorite, the address's trail).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/location.h"
#include "core/path.h"
#include "shell/places.h"

namespace orv::app {

// A shell place's name, a collection's, a server folder's, a drive root's
// label from the places, else the folder's name (as the user reads it).
std::string path_title(const core::Location& location, const std::vector<shell::Place>& places);
std::string path_title(std::string_view location, const std::vector<shell::Place>& places);

// The address bar's steps: a path of this machine's drives by its host path
// (File System, then each folder, the home folder as Home), Collections
// before a collection, the server part of a server folder.
std::vector<core::Crumb> location_crumbs(const core::Location& location);
std::vector<core::Crumb> location_crumbs(std::string_view location);

// One level up: none for a shell place and for "coll://"; "coll://" inside a
// collection; Computer above the file system's root, the folder a volume is
// mounted in above the volume's root; none above a share's root.
std::optional<std::string> parent_location(const core::Location& location);

}  // namespace orv::app
