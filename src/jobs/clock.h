// The time that jobs read and sleep by. The engine runs on the system clock;
// tests hand it one they move by hand, so timed behaviour (the progress
// ticker's beat, recorded times) is seen without waiting.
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

// A clock that stands still until advanced (tests).
class ManualClock final : public Clock {
 public:
  explicit ManualClock(int64_t start_ms = 0) : now_(start_ms) {}
  int64_t now_ms() const override { return now_; }
  bool sleep(int64_t ms, Wake& wake) const override;
  // Moves the time on and wakes the sleepers whose time has come.
  void advance(int64_t ms);
  // Waits (at most 10 s of real time) until at least `n` threads sleep on
  // this clock; false when they didn't.
  bool wait_for_sleepers(size_t n) const;

 private:
  std::atomic<int64_t> now_;
  mutable std::mutex mutex_;
  mutable std::condition_variable sleepers_changed_;
  mutable std::vector<Wake*> sleepers_;
};

// The engine's default clock, shared by every engine that is given none.
const Clock& system_clock();

}  // namespace orv::jobs
