// Folder paths named by environment variables: a host path ("/opt/x") is
// taken as its Windows form, any other text as it stands.
#pragma once
#include <optional>
#include <string>

namespace orv::shell {

// The variable's value as a path; nothing when it is unset (or, for a host
// path, when that has no Windows form).
std::optional<std::string> env_path(const char* name);

// Reads a whole file (Windows path); nothing when it can't be read.
std::optional<std::string> read_whole_file(const std::string& windows_path);

}  // namespace orv::shell
