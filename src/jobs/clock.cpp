/*
 * Guards a wake flag with a mutex and builds the clock's sleep on it, so raising the flag ends a
 * wait early.
 */
#include "jobs/clock.h"

#include <chrono>

#include "store/ids.h"

namespace orv::jobs {

void Wake::raise() {
  {
    std::lock_guard lock(mutex_);
    raised_ = true;
  }
  cv_.notify_all();
}

bool Wake::raised() const {
  std::lock_guard lock(mutex_);
  return raised_;
}

int64_t SystemClock::now_ms() const { return store::now_ms(); }

bool SystemClock::sleep(int64_t ms, Wake& wake) const {
  std::unique_lock lock(wake.mutex_);
  // The predicate ignores spurious wakeups and returns at once if the flag was already raised.
  wake.cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return wake.raised_; });
  return !wake.raised_;
}

const Clock& system_clock() {
  static const SystemClock clock;
  return clock;
}

}  // namespace orv::jobs
