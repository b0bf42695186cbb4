// Host file steps of the store (the database's neighbours: backups, the
// staged restore, the instance lock). Each rename asks the platform layer's
// fault injection first, so tests can fail one half-way.
#pragma once
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::store::files {

bool exists(const std::string& host_path);
// rename(2), replacing the target; the fault rule op is "rename" on the source's Windows path.
sys::Status rename_replacing(const std::string& from, const std::string& to);
// Removes a file; a missing file is no failure.
sys::Status remove_if_present(const std::string& host_path);
// Flushes a file, or the folder that holds a path, to disk.
sys::Status sync_file(const std::string& host_path);
sys::Status sync_parent_folder(const std::string& host_path);
// Creates a new empty file (O_EXCL) and flushes it with its folder.
sys::Status create_marker(const std::string& host_path);
// Creates every missing folder above the path.
void create_parent_folders(const std::string& host_path);
// The Windows form of a host path for messages and fault rules (the host path when it has none).
std::string windows_form(const std::string& host_path);

// Marks a restore whose file swap has begun and not finished.
inline std::string restore_marker(const std::string& db) { return db + ".restore-applying"; }
// Marks a restored database giving way to the one from before the restore
// (it didn't open): set once the restored files are aside, gone when the
// earlier ones are back.
inline std::string give_way_marker(const std::string& db) { return db + ".restore-giving-way"; }

}  // namespace orv::store::files
