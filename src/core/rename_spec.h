// What a batch rename is asked to do (the RenameSpec the user fills in) and
// one item it renames, as the rename dialog lists it.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/format.h"

namespace orv::core {

// How `old` and `new_` are read.
enum class RenameMode : uint8_t {
  wildcard = 0,       // '*' any run, '?' one character; must cover the whole name
  find_replace = 1,   // literal text found anywhere
  regex = 2,          // regular expression that must match the whole name
  regex_replace = 3,  // regular expression found anywhere
};

enum class CaseChange : uint8_t {
  keep = 0,
  lower = 1,
  upper = 2,
  title = 3,
  sentence = 4,
  lower_extension = 5,
  upper_extension = 6,
};

struct RenameSpec {
  RenameMode mode = RenameMode::wildcard;
  // Matched against each name. Empty: in wildcard mode "*" (the whole name);
  // in the other modes every item is taken and `new_` alone names it.
  std::string old;
  std::string new_;  // the new name or the replacement; may hold bracketed codes
  bool case_sensitive = false;
  bool ignore_ext = false;  // patterns see only the stem; the extension is put back
  CaseChange case_ = CaseChange::keep;
  bool number = false;  // append the number after a space when `new_` has no "[#]"
  int64_t number_start = 1;
  int64_t number_step = 1;
  uint8_t number_width = 1;  // minimum width, sign included; 0 and 1: no leading zeros
  bool auto_number = false;  // a clashing new name becomes a free numbered one
  bool apply_unmatched = false;  // unmatched items keep their stem but get number and case
  bool recursive = false;   // listing: contents of selected folders too
  bool companions = false;  // listing: companion files follow their main file

  bool operator==(const RenameSpec&) const = default;
};

// One item of a batch rename as the rename dialog lists it.
struct RenameSource {
  std::optional<size_t> companion_of;  // index of the earlier item this file goes with
  std::string folder;                  // path of the folder that holds the item
  std::string name;
  std::optional<LocalDate> modified;
  std::optional<LocalDate> created;
  std::map<std::string, std::string> details;  // metadata by code name ("artist", ...)
  bool is_folder = false;
};

}  // namespace orv::core
