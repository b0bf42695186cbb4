// What an attribute job goes through: the items and, when recursive,
// everything below the folders among them, each folder held open while its
// items are reached by name from it.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace orv::jobs {

// The items of an attribute job as listed at its start, each item before the
// items inside it. The chosen items are reached by their paths; the items
// below them by their names in their folders, which are opened from their
// own parents and never through a link.
struct AttributeWalk {
  static constexpr uint32_t kChosen = std::numeric_limits<uint32_t>::max();
  // A folder whose items are listed: a chosen one (parent kChosen), reached
  // by its path, or one inside it, reached by its name from its parent.
  struct Folder {
    uint32_t parent = kChosen;
    std::string name;  // its name in its parent
    std::string path;  // its whole path
  };
  // An item: a chosen one (folder kChosen; `name` is its path), or the item
  // `name` of a listed folder.
  struct Item {
    uint32_t folder = kChosen;
    std::string name;
  };
  std::vector<Folder> folders;
  std::vector<Item> items;
  // The folders whose items couldn't be listed, with the reason.
  std::vector<std::pair<std::string, std::string>> unlisted;

  // The item's whole path.
  std::string path_of(const Item& item) const;
};

// The walk over the paths: with `recursive`, everything below those that are
// folders (links are not entered).
AttributeWalk walk_attribute_targets(const std::vector<std::string>& paths, bool recursive);

}  // namespace orv::jobs
