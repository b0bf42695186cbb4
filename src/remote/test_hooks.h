// What the tests of remote and of the libraries above call that the program
// itself never does: the one surface of the library that tests alone use
// (scripts/unused-functions takes what is declared here for test hooks). It
// includes nothing of the library, so that any of its files may include it.
#pragma once
#include <cstdint>
#include <functional>

namespace orv::remote {

struct TimeLimits;
struct ListingLimits;

// Replace the limits every connection reads.
void set_time_limits(const TimeLimits& limits);
void set_listing_limits(const ListingLimits& limits);
// Replaces the monotonic clock; an empty function restores the real one.
void set_monotonic_clock(std::function<int64_t()> clock);

}  // namespace orv::remote
