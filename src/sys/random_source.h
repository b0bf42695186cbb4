// The one source of random values: the kernel's generator, for temporary
// names, ids and nonces alike.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace orv::sys {

// Fills `out` with `n` random bytes (waits for the generator at start-up only).
void random_bytes(void* out, size_t n);
uint64_t random_u64();
// `bytes` random bytes as lower-case hexadecimal (2 characters each).
std::string random_hex(size_t bytes);

// A version 7 UUID for the time `ms` (ms since 1970 UTC), 8-4-4-4-12 in
// lower-case: ids made in one process sort in the order they were made, also
// within one millisecond or when the clock steps back.
std::string uuid_v7(int64_t ms);

}  // namespace orv::sys
