/*
 * Counts initializations per thread: the first returns S_OK, further nested ones S_FALSE, and an
 * injected fault leaves the count unchanged.
 */
#include "sys/com.h"

#include "sys/faults.h"
#include "sys/test_hooks.h"

namespace orv::sys {
namespace {
thread_local int t_depth = 0;
}

Result<int32_t> co_initialize_sta() {
  if (auto f = injected_fault("com_init", "")) return std::unexpected(*f);
  return t_depth++ == 0 ? S_OK : S_FALSE;
}

void co_uninitialize() {
  if (t_depth > 0) --t_depth;
}

int co_init_depth() { return t_depth; }

}  // namespace orv::sys
