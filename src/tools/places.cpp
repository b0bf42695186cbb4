/*
 * Turns typed folder texts into regular paths and edits the ";" separated lists made of them.
 * normalize_folder_text settles one location, and stored_folder_list applies it to each part of a
 * list. resolve_folder_input takes its normaliser from the caller instead.
 */
#include "tools/places.h"

#include "core/filter.h"
#include "core/path.h"
#include "core/unicode.h"
#include "shell/shell_new.h"
#include "sys/host_names.h"
#include "sys/paths.h"
#include "vfs/places.h"
#include "sys/split.h"

namespace orv::tools {
namespace {

bool is_drive_path(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

}  // namespace

std::optional<std::string> normalize_folder_text(std::string_view text) {
  std::string_view t = core::trim_white(text);
  if (t.empty()) return std::nullopt;
  if (core::is_server_address(t)) return std::string(t);
  std::string path;
  // A single leading slash marks a host path to be mapped; "//host/share" goes the other way and
  // becomes "\\host\share".
  if (t.front() == '/' && !t.starts_with("//")) {
    auto win = sys::to_windows(t);
    if (!win) return std::nullopt;
    path = std::move(*win);
  } else {
    path = std::string(t);
    for (auto& c : path)
      if (c == '/') c = '\\';
  }
  if (is_drive_path(path)) {
    // The drive letter is made upper case, so "c:/x/" comes out as "C:\x".
    path[0] = static_cast<char>(path[0] >= 'a' ? path[0] - 32 : path[0]);
    // Must come before the next check, which reads the third character.
    if (path.size() == 2) path += '\\';
    if (path[2] != '\\') return std::nullopt;  // "C:x" is relative to the drive's current folder
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
  }
  if (path.starts_with("\\\\") && path.size() > 2) {
    while (path.size() > 2 && path.back() == '\\') path.pop_back();
    return path;
  }
  return std::nullopt;
}

bool is_plain_place(std::string_view path) {
  return !path.empty() && vfs::place_at(std::string(path)).can(vfs::Ability::SystemFiles);
}

std::vector<std::string> resolve_folder_input(std::string_view text, const Normalize& normalize) {
  std::vector<std::string> out;
  for (const auto& part : core::split_on_semicolons(text)) {
    auto place = normalize(shell::expand_env_vars(part));
    // Stops at the first bad part but keeps the places found before it.
    if (!place) break;
    out.push_back(std::move(*place));
  }
  return out;
}

std::optional<std::string> add_folder_to_list(std::string_view list, std::string_view folder) {
  // Places are compared by path key, not by their spelling in the list.
  const std::string key = core::path_key(folder);
  for (std::string_view part : sys::split(list, ';')) {
    part = core::trim_white(part);
    if (!part.empty() && core::path_key(part) == key) return std::nullopt;
  }
  if (!is_plain_place(folder)) return std::nullopt;
  std::string_view kept = core::trim_white(list);
  while (!kept.empty() && (kept.back() == ';' || kept.back() == ' ' || kept.back() == '\t')) kept.remove_suffix(1);
  if (kept.empty()) return std::string(folder);
  return std::string(kept) + "; " + std::string(folder);
}

std::string shown_folder_list(std::string_view list) { return sys::display_name(list); }

std::string stored_folder_list(std::string_view text) {
  std::string out;
  for (std::string_view part : sys::split(text, ';')) {
    part = core::trim_white(part);
    if (part.empty()) continue;
    if (!out.empty()) out += "; ";
    // A part that names no place is kept as typed, so storing the field loses no text.
    out += normalize_folder_text(part).value_or(std::string(part));
  }
  return out;
}

}  // namespace orv::tools
