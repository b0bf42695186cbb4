// Injected failures: lets tests produce errors a root test run can't cause for
// real (access denied, drive not ready). Every platform-layer operation asks
// injected_fault() with its operation name and Windows path before it acts.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

struct FaultRule {
  std::string op;           // operation name ("stat", "open", "list", ...) or "*" for any
  std::string path_prefix;  // Windows path or folder (case-insensitive, whole steps); empty: any path
  uint32_t code = ERROR_ACCESS_DENIED;
  int times = -1;           // how many calls fail; -1: all
  int skip = 0;             // matching calls let through before the first failure: skip = N - 1 fails the Nth
  // When set, a matching call runs it (on the calling thread) in place of
  // failing: a test's change to the world at that point of an operation.
  std::function<void()> act;
};

// The error to return for this call, if a rule matches (and uses up one of its
// times). A call that a delay rule matches first waits that long.
std::optional<Error> injected_fault(std::string_view op, std::string_view windows_path);

// Delays a program takes from its environment, so that a test can slow down
// the program it starts: ORVANEL_FAULT_DELAY holds lines of "<op> <ms>
// [<path prefix>]" ("list 3000 C:\tmp\slow"), read once.
struct DelayRule {
  std::string op;           // or "*"
  uint32_t ms = 0;
  std::string path_prefix;  // empty: any path
};
std::vector<DelayRule> parse_delay_rules(std::string_view text);

}  // namespace orv::sys
