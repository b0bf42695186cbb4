// Names the calling thread as tools (top, gdb, /proc) show it.
#pragma once
#include <string_view>

namespace orv::sys {

// The host keeps at most 15 bytes of a thread's name: a longer one is cut.
void set_thread_name(std::string_view name);

}  // namespace orv::sys
