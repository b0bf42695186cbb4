// A broken invariant: prints the message and stops the program.
#pragma once
#include <string_view>

namespace orv::sys {
[[noreturn]] void fatal(std::string_view message);
}
