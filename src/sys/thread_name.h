// Names the calling thread as tools (top, gdb, /proc) show it, and lowers its
// priority.
#pragma once
#include <string_view>

namespace orv::sys {

// The host keeps at most 15 bytes of a thread's name: a longer one is cut.
void set_thread_name(std::string_view name);

// The calling thread runs only while a processor has nothing else to do:
// for work that helps later and must not slow what runs now.
void set_thread_idle_priority();

}  // namespace orv::sys
