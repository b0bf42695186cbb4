// One listed item of a folder, as every listing (local, archive, server,
// Recycle Bin) hands it to the rest of the program.
#pragma once
#include <cstdint>
#include <string>

namespace orv::core {

// The cloud-file state of an item.
enum class CloudState : uint8_t {
  NotCloud = 0,        // no cloud-file state
  OnlineOnly = 1,      // data fetched when the file is opened
  OnDevice = 2,        // on this PC for now, may be freed
  AlwaysOnDevice = 3,  // pinned to stay on this PC
};

struct Entry {
  std::string name;        // the item's name, without any path
  uint64_t size = 0;       // bytes
  int64_t modified = 0;    // milliseconds since 1970 UTC
  int64_t created = 0;     // milliseconds since 1970 UTC
  bool is_dir = false;
  bool hidden = false;
  bool system = false;
  bool readonly = false;
  bool offline = false;
  CloudState cloud = CloudState::NotCloud;

  bool operator==(const Entry&) const = default;
};

// The attribute letters of the Attributes column, in the order R H S O P
// (read-only, hidden, system, offline, always kept on this PC); may be empty.
std::string attribute_letters(const Entry& e);

// The lower-cased extension without its dot: what follows the last dot of a
// file's name; empty for a folder and when the last dot is the name's first
// or last character or there is none.
std::string entry_extension(const Entry& e);

}  // namespace orv::core
