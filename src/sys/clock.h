// The one clock of the program.
#pragma once
#include <cstdint>

namespace orv::sys {

// Wall-clock time in ms since 1970 UTC (0 for a clock set before 1970).
int64_t now_ms();
// A monotonic time in ms for measuring intervals (never goes back).
int64_t steady_ms();

}  // namespace orv::sys
