/*
 * Decides whether a missing tool skips a test or fails it, and finds out which tools are missing.
 * The environment is read anew on each call, so the result type and the header text follow the
 * same CI check.
 */
#include "support/set_up.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace orv::test {

bool in_ci() {
  const char* ci = std::getenv("CI");
  if (!ci) return false;
  const std::string_view v(ci);
  // The match is exact: an unset or empty CI, or "YES", doesn't count.
  return v == "true" || v == "TRUE" || v == "True" || v == "1" || v == "yes";
}

namespace {

bool runnable(const std::string& name) {
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  const std::string_view folders(path ? path : "/usr/bin:/bin");
  // The <= lets an empty last entry count, which, like any empty entry, means the current folder:
  // for "/bin:" the second round starts at 5, the length, and looks in ".".
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string_view::npos) end = folders.size();
    const std::string folder(folders.substr(start, end - start));
    if (::access(((folder.empty() ? std::string(".") : folder) + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string missing_programs(std::initializer_list<const char*> names) {
  std::string missing;
  for (const char* name : names)
    if (!runnable(name)) missing += (missing.empty() ? "" : ", ") + std::string(name);
  return missing;
}

::testing::TestPartResult::Type set_up_gap_result() {
  return in_ci() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
}

const char* set_up_gap_header() {
  return in_ci() ? "Skipped for a part of the set-up that CI installs (scripts/deps/*.list): a failure in CI" : "";
}

}  // namespace orv::test
