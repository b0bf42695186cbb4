/*
 * Reads settings and files for callers that need only a value or nothing: each failure becomes
 * nullopt, its reason dropped.
 */
#include "shell/env_path.h"

#include "sys/environment.h"
#include "sys/fs_file.h"
#include "sys/paths.h"

namespace orv::shell {

std::optional<std::string> env_path(const char* name) {
  auto text = sys::env_value(name);
  if (!text) return std::nullopt;
  if (text->starts_with("/")) {
    auto win = sys::to_windows(*text);
    if (!win) return std::nullopt;
    return *win;
  }
  return text;
}

std::optional<std::string> read_whole_file(const std::string& windows_path) {
  auto file = sys::open_file(windows_path);
  if (!file) return std::nullopt;
  std::string text;
  char buf[65536];
  for (;;) {
    auto n = file->read(buf, sizeof buf);
    // An error part way discards what was gathered; an empty file gives an empty string instead.
    if (!n) return std::nullopt;
    if (*n == 0) break;
    text.append(buf, *n);
  }
  return text;
}

}  // namespace orv::shell
