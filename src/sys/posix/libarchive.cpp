/*
 * Loads the libarchive function table on first use and keeps it for the life of the process,
 * together with the text of what failed to load.
 */
#include "sys/libarchive.h"

#include "sys/error.h"

namespace orv::sys {

const LibArchive& libarchive() {
  static const LibArchive table =
      load_library_table<LibArchive>("libarchive.so.13", [](void* library, LibArchive& table, std::string& failure) {
        ORV_LIBARCHIVE_FUNCTIONS(ORV_LIBRARY_TAKE)
        take_library_function(library, table.archive_set_error, "archive_set_error", failure);
      });
  return table;
}

// Calls libarchive(), so asking may itself load the library.
std::optional<std::string> libarchive_missing() {
  const std::string& failure = libarchive().failure;
  if (failure.empty()) return std::nullopt;
  return system_message(ERROR_MOD_NOT_FOUND) + " " + failure;
}

}  // namespace orv::sys
