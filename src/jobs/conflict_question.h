// The question a copy or move puts to the user when an item meets one that
// is already there: both items described.
#pragma once
#include <cstdint>
#include <string>

namespace orv::jobs {

struct Conflict {
  std::string source;
  std::string destination;
  std::string suggested_name;  // what keeping both would name the new item
  uint64_t source_size = 0;    // a folder's: the bytes inside it
  uint64_t destination_size = 0;
  int64_t source_modified = 0;  // ms since 1970; 0 when unreadable or before 1970
  int64_t destination_modified = 0;
  bool source_is_folder = false;
  bool can_resume = false;  // a partial transfer can be continued (server transfers)

  bool operator==(const Conflict&) const = default;
};

}  // namespace orv::jobs
