/*
 * Reads times and makes ids from one replaceable clock, so a ScopedClock changes new_id as well as
 * now_ms.
 */
#include "store/ids.h"

#include <atomic>

#include "store/test_hooks.h"
#include "sys/clock.h"
#include "sys/random_source.h"

namespace orv::store {
namespace {

std::atomic<int64_t (*)()> g_clock{&sys::now_ms};

}  // namespace

int64_t now_ms() {
  int64_t t = g_clock.load()();
  return t < 0 ? 0 : t;
}

// Nested clocks must end in reverse order, as each restores the one it found.
ScopedClock::ScopedClock(int64_t (*read)()) : previous_(g_clock.exchange(read)) {}
ScopedClock::~ScopedClock() { g_clock.store(previous_); }

std::string new_id() { return sys::uuid_v7(now_ms()); }

}  // namespace orv::store
