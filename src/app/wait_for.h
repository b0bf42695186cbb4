// --wait-for: the start waits until an earlier process of the program ended.
#pragma once
#include <cstdint>

namespace orv::app {

// Waits until the process has ended, at most `limit_ms`; returns at once when
// it isn't there (or can't be watched), for pid 0 and for this process itself.
void wait_for_process(uint32_t pid, int limit_ms = 30000);

}  // namespace orv::app
