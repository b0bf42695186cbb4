// Names of the store's neighbour files on the host (the file steps on them
// are sys/host_files.h).
#pragma once
#include <string>

namespace orv::store::files {

// Marks a restore whose file swap has begun and not finished.
inline std::string restore_marker(const std::string& db) { return db + ".restore-applying"; }
// Marks a restored database giving way to the one from before the restore
// (it didn't open): set once the restored files are aside, gone when the
// earlier ones are back.
inline std::string give_way_marker(const std::string& db) { return db + ".restore-giving-way"; }

}  // namespace orv::store::files
