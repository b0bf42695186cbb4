#include "remote/limits.h"

#include <chrono>
#include <mutex>

namespace orv::remote {
namespace {
std::mutex g_lock;
TimeLimits g_limits;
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

int64_t monotonic_ms() {
  {
    std::lock_guard lock(g_lock);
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
