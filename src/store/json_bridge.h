// JSON forms the stored-records library does not offer yet, kept here until
// it does.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "vfs/archive_kind.h"

namespace orv::store::bridge {

// An archive kind as its variant name in a JSON string ("Zip", "SevenZ", ...).
void serialize_archive_kind(std::string& out, vfs::ArchiveKind kind);
// Exactly one of the eight names (letter case counts); none otherwise.
std::optional<vfs::ArchiveKind> deserialize_archive_kind(std::string_view text);

}  // namespace orv::store::bridge
