// Identifiers and times of stored records. Neither touches a database.
#pragma once
#include <cstdint>
#include <string>

namespace orv::store {

// A version 7 UUID as 36 lower-case characters (8-4-4-4-12). Ids made by one
// process increase, so sorting them as text sorts them by creation.
std::string new_id();

// Whole milliseconds since 1970-01-01 UTC; 0 when the clock reads earlier.
int64_t now_ms();

}  // namespace orv::store
