// The time that jobs read and sleep by. The engine runs on the system clock;
// tests hand it one they move by hand (jobs/test_hooks.h), so timed
// behaviour (the progress ticker's beat, recorded times) is seen without
// waiting.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace orv::jobs {

// A flag that ends a clock's sleep at once when raised.
class Wake {
 public:
  void raise();
  bool raised() const;

 private:
  friend class SystemClock;
  friend class ManualClock;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool raised_ = false;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since 1970 UTC.
  virtual int64_t now_ms() const = 0;
  // Sleeps `ms` by this clock, or until `wake` is raised; false when it was.
  virtual bool sleep(int64_t ms, Wake& wake) const = 0;
};

// The store's clock (store::now_ms) and real sleeping.
class SystemClock final : public Clock {
 public:
  int64_t now_ms() const override;
  bool sleep(int64_t ms, Wake& wake) const override;
};


// The engine's default clock, shared by every engine that is given none.
const Clock& system_clock();

}  // namespace orv::jobs
