// The schema of the database: the ordered migration scripts counted by
// SQLite's user_version.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace orv::store {

inline constexpr uint32_t kSchemaVersion = 42;

// Script n (1-based) is MIGRATIONS[n - 1].
extern const std::array<std::string_view, kSchemaVersion> MIGRATIONS;

}  // namespace orv::store
