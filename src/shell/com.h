// Entering the single-threaded apartment on the program's threads, and the UI
// thread's set-up for drag and drop and the clipboard.
#pragma once
#include "sys/error.h"

namespace orv::shell {

// Proof that the thread entered its apartment; leaves it once when dropped.
class ComGuard {
 public:
  ComGuard(ComGuard&& o) noexcept : active_(o.active_) { o.active_ = false; }
  ComGuard& operator=(ComGuard&&) = delete;
  ComGuard(const ComGuard&) = delete;
  ~ComGuard();

 private:
  friend sys::Result<ComGuard> com_init_sta();
  ComGuard() = default;
  bool active_ = true;
};

// The first call of a worker thread's body; the guard lives until it returns.
// Entering twice also gives a guard.
sys::Result<ComGuard> com_init_sta();

}  // namespace orv::shell
