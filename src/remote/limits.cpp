/*
 * Holds the process-wide limits and the replaceable clock behind one mutex, handing out copies so
 * that a caller's values don't change under it.
 */
#include "remote/limits.h"
#include "remote/test_hooks.h"

#include <chrono>
#include <mutex>

namespace orv::remote {
namespace {
std::mutex g_lock;
TimeLimits g_limits;
ListingLimits g_listing;
std::function<int64_t()> g_clock;
}  // namespace

TimeLimits time_limits() {
  std::lock_guard lock(g_lock);
  return g_limits;
}

void set_time_limits(const TimeLimits& limits) {
  std::lock_guard lock(g_lock);
  g_limits = limits;
}

ListingLimits listing_limits() {
  std::lock_guard lock(g_lock);
  return g_listing;
}

void set_listing_limits(const ListingLimits& limits) {
  std::lock_guard lock(g_lock);
  g_listing = limits;
}

std::string listing_too_long_text() {
  ListingLimits l = listing_limits();
  // The shift rounds down to whole MiB: the default 256 << 20 bytes shows as 256.
  return "The folder's listing goes on past " + std::to_string(l.max_entries) + " entries or " +
         std::to_string(l.max_bytes >> 20) + " MiB";
}

int64_t monotonic_ms() {
  {
    std::lock_guard lock(g_lock);
    // The replacement clock runs with g_lock held, so it must not call the functions of this
    // namespace that take the lock.
    if (g_clock) return g_clock();
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void set_monotonic_clock(std::function<int64_t()> clock) {
  std::lock_guard lock(g_lock);
  g_clock = std::move(clock);
}

}  // namespace orv::remote
