// What the tests of tools and of the libraries above call that the program
// itself never does: the one surface of the library that tests alone use
// (scripts/unused-functions takes what is declared here for test hooks). It
// includes nothing of the library, so that any of its files may include it.
#pragma once
#include <cstdint>
#include <functional>

namespace orv::tools {

// The clock a property rule's age reads (milliseconds since 1970); an empty
// one restores the system's.
void set_property_clock(std::function<int64_t()> now_ms);

}  // namespace orv::tools
