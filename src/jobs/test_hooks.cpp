#include "jobs/test_hooks.h"

#include <chrono>

namespace orv::jobs {

bool ManualClock::sleep(int64_t ms, Wake& wake) const {
  int64_t deadline = now_ + ms;
  {
    std::lock_guard lock(mutex_);
    sleepers_.push_back(&wake);
  }
  sleepers_changed_.notify_all();
  bool raised;
  {
    std::unique_lock lock(wake.mutex_);
    wake.cv_.wait(lock, [&] { return wake.raised_ || now_ >= deadline; });
    raised = wake.raised_;
  }
  {
    std::lock_guard lock(mutex_);
    std::erase(sleepers_, &wake);
  }
  sleepers_changed_.notify_all();
  return !raised;
}

void ManualClock::advance(int64_t ms) {
  now_ += ms;
  // Each sleeper checks the time under its wake's lock, so taking that lock
  // before notifying leaves no gap for a lost wake-up.
  std::lock_guard lock(mutex_);
  for (Wake* w : sleepers_) {
    { std::lock_guard wl(w->mutex_); }
    w->cv_.notify_all();
  }
}

bool ManualClock::wait_for_sleepers(size_t n) const {
  std::unique_lock lock(mutex_);
  return sleepers_changed_.wait_for(lock, std::chrono::seconds(10), [&] { return sleepers_.size() >= n; });
}

}  // namespace orv::jobs
