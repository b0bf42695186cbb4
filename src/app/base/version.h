// The program's version and the build it comes from, set once by the build.
#pragma once
#include <string_view>

namespace orv::app {

std::string_view program_version();  // "0.1.0"
std::string_view build_id();         // the source's short commit hash, or "unknown"

// Build settings of updates: where new versions are announced (empty: this
// build knows nowhere) and the minisign public key that signs announcements.
std::string_view built_in_update_address();
std::string_view built_in_update_key();

}  // namespace orv::app
