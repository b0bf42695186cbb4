// What an attribute job goes through: the items and, when recursive,
// everything below the folders among them.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace orv::jobs {

// The paths and, when recursive, everything below those that are folders
// (links are not entered); each item before the items inside it.
// A folder whose items can't be listed goes into `unlisted` with the reason.
std::vector<std::string> attribute_targets(const std::vector<std::string>& paths, bool recursive,
                                           std::vector<std::pair<std::string, std::string>>* unlisted = nullptr);

}  // namespace orv::jobs
