/*
 * Collects the distinct names of a file's holders; a failed process lookup looks the same as no
 * holders.
 */
#include "shell/openers.h"

#include <algorithm>

#include "core/unicode.h"
#include "sys/proc_files.h"

namespace orv::shell {

std::vector<std::string> apps_holding_file(std::string_view path) {
  std::vector<std::string> names;
  auto holders = sys::processes_holding(path);
  if (!holders) return names;
  for (const auto& h : *holders) {
    std::string name(core::trim_white(h.app_name));
    // Trimming comes first, so "vim " and "vim" count as one.
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace orv::shell
