// Per-thread apartment bookkeeping: the platform has no COM, but the program's
// threads still enter and leave an apartment in pairs, and a thread that
// entered twice is told so (S_FALSE), as callers expect.
#pragma once
#include "sys/error.h"

namespace orv::sys {

constexpr int32_t S_FALSE = 1;

// Enters the single-threaded apartment: S_OK the first time on a thread,
// S_FALSE when already entered, or the failure (an injected "com_init" fault).
Result<int32_t> co_initialize_sta();

// Leaves it once; ignored when the thread isn't in one.
void co_uninitialize();

}  // namespace orv::sys
