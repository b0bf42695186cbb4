// The system's file-name index (plocate): whether it is installed, whether a
// database can be read, and the indexed paths that contain a text.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

// The locate program's host path when it is installed.
std::optional<std::string> locate_program();

// The database the system's index job keeps.
std::string default_locate_database();

// True when the database file can be read.
bool locate_database_readable(const std::string& database);

// Every indexed host path that contains `text` (ASCII case ignored where the
// text is UTF-8), in the
// index's order; at most `limit` paths. ERROR_NOT_SUPPORTED without the
// program, the program's failure as ERROR_GEN_FAILURE ("locate" fault).
Result<std::vector<std::string>> locate_paths(const std::string& database, std::string_view text, size_t limit);

}  // namespace orv::sys
