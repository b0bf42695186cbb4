// Locations from their texts, for the requests tests build: each text is read
// as a location the way a path entering a request is (no look at the disk),
// and a location given as one passes through.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/location.h"

namespace orv {

inline core::Location loc(std::string text) { return core::Location::parse(std::move(text)); }
inline core::Location loc(core::Location location) { return location; }

inline std::vector<core::Location> locs(const std::vector<std::string>& texts) {
  std::vector<core::Location> out;
  out.reserve(texts.size());
  for (const auto& t : texts) out.push_back(core::Location::parse(t));
  return out;
}
inline std::vector<core::Location> locs(std::initializer_list<std::string> texts) {
  return locs(std::vector<std::string>(texts));
}
inline std::vector<core::Location> locs(std::vector<core::Location> locations) { return locations; }

using LocationPairs = std::vector<std::pair<core::Location, core::Location>>;
inline LocationPairs loc_pairs(const std::vector<std::pair<std::string, std::string>>& texts) {
  LocationPairs out;
  out.reserve(texts.size());
  for (const auto& [from, to] : texts) out.emplace_back(core::Location::parse(from), core::Location::parse(to));
  return out;
}
inline LocationPairs loc_pairs(LocationPairs pairs) { return pairs; }

}  // namespace orv
