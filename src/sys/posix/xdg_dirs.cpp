/*
 * Turns environment variables into base folders and desktop names, reading the environment anew on
 * each call. Single folders fall back to a path under HOME, and lists to fixed system folders.
 * Relative paths count as unset, and folders taken from variables lose trailing slashes, so they
 * compare as plain strings.
 */
#include "sys/xdg_dirs.h"

#include <cstdlib>
#include <string_view>

#include "sys/split.h"

namespace orv::sys {
namespace {

// Stops at one character, so "/" stays the root instead of becoming empty.
std::string without_trailing_slashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::optional<std::string> absolute_env(const char* name) {
  const char* v = std::getenv(name);
  // The first-character test also turns away an empty value, whose first character is the NUL.
  if (!v || v[0] != '/') return std::nullopt;
  return without_trailing_slashes(v);
}

std::optional<std::string> home_or_env(const char* name, const char* under_home) {
  if (auto v = absolute_env(name)) return v;
  auto home = home_folder();
  if (!home) return std::nullopt;
  return *home + under_home;
}

// Keeps the first of equal folders, in order: "/a/:b::/a" gives just "/a". The fallback also
// applies when no entry is absolute.
std::vector<std::string> absolute_list(const char* name, std::vector<std::string> fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  std::vector<std::string> out;
  for (std::string_view item : split(v, ':')) {
    if (!item.empty() && item[0] == '/') {
      std::string p = without_trailing_slashes(std::string(item));
      bool seen = false;
      for (const auto& o : out) seen |= o == p;
      if (!seen) out.push_back(std::move(p));
    }
  }
  return out.empty() ? fallback : out;
}

}  // namespace

std::optional<std::string> home_folder() { return absolute_env("HOME"); }

std::optional<std::string> xdg_data_home() { return home_or_env("XDG_DATA_HOME", "/.local/share"); }
std::optional<std::string> xdg_config_home() { return home_or_env("XDG_CONFIG_HOME", "/.config"); }
std::optional<std::string> xdg_cache_home() { return home_or_env("XDG_CACHE_HOME", "/.cache"); }

std::vector<std::string> xdg_data_dirs() { return absolute_list("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"}); }
std::vector<std::string> xdg_config_dirs() { return absolute_list("XDG_CONFIG_DIRS", {"/etc/xdg"}); }

std::vector<std::string> xdg_data_search_dirs() {
  std::vector<std::string> out;
  if (auto h = xdg_data_home()) out.push_back(*h);
  // Comparing with the front alone is enough, since xdg_data_dirs() holds no duplicates itself.
  for (auto& d : xdg_data_dirs())
    if (out.empty() || out.front() != d) out.push_back(std::move(d));
  return out;
}

std::vector<std::string> xdg_current_desktops() {
  std::vector<std::string> out;
  const char* v = std::getenv("XDG_CURRENT_DESKTOP");
  if (!v) return out;
  for (std::string_view item : split(v, ':')) {
    std::string name(item);
    // Lowers ASCII letters only, whatever the locale; other bytes stay.
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (!name.empty()) out.push_back(std::move(name));
  }
  return out;
}

}  // namespace orv::sys
