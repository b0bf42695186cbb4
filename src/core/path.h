// Locations as text: local Windows paths ("C:\Users\me", "\\server\share\dir")
// and server addresses ("ftp://", "ftps://", "ftpes://", "sftp://"). Telling
// them apart, joining, the address-bar steps (crumbs), parent and leaf, and
// the case-insensitive identity key. Pure functions; separators are never
// converted (a slash in a local path is an ordinary character, and so is a
// backslash in a server address).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::core {

// One step of a location from its root, as the address bar shows it.
struct Crumb {
  std::string label;  // "C:", "\\server\share", "host:22", or a folder or file name
  std::string path;   // the location that the step opens

  bool operator==(const Crumb&) const = default;
};

struct ServerSplit {
  std::string_view server;  // up to and including the first slash after "://"
  std::string_view rest;    // what follows
};

// True when the text begins with one of the server schemes (ASCII case ignored).
bool is_server_address(std::string_view path);

// The server part and the rest of a server address; none for any other text.
std::optional<ServerSplit> split_server_address(std::string_view path);

// The identity of a location: case-insensitive (full upper-case mapping for
// local paths, lower-cased server part for server addresses), trailing
// separators dropped (a drive root keeps one backslash when it had one).
std::string path_key(std::string_view path);

// The path of `name` inside `folder` (slash for a server address, else backslash).
std::string join_path(std::string_view folder, std::string_view name);
// The same into `out`, whose room is kept (for many names in turn).
void join_path_into(std::string& out, std::string_view folder, std::string_view name);

// The steps from the root to the last step; empty without a recognised root.
std::vector<Crumb> path_crumbs(std::string_view path);

// The path of the last-but-one crumb; none with fewer than two crumbs.
std::optional<std::string> parent_path(std::string_view path);

// The label of the last crumb; empty when there are no crumbs.
std::string path_leaf_name(std::string_view path);

// True when `path` is `folder` itself or lies anywhere below it (whole steps).
bool is_same_or_inside(std::string_view path, std::string_view folder);

// The path with its "." steps taken out and each ".." step taken out with the
// step before it, never above the root ("C:\a\..\..\b" is "C:\b"), read as
// text alone; the steps are then joined by single separators. A path with no
// such step, a path without a root and a "\\?\" path come back unchanged.
std::string without_dot_steps(std::string_view path);

}  // namespace orv::core
