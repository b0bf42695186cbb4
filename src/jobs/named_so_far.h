// How many items of a job, from the first, its record names so far (or will
// never need to: it keeps none), told by the writer's thread to the thread
// that makes the items: an item is made only once its own name is written.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace orv::jobs {

class NamedSoFar {
 public:
  void up_to(size_t n) {
    {
      std::lock_guard hold(m_);
      count_.store(n, std::memory_order_release);
    }
    cv_.notify_all();
  }
  // Returns once the item at `i` is named.
  void wait_past(size_t i) {
    if (count_.load(std::memory_order_acquire) > i) return;
    std::unique_lock hold(m_);
    cv_.wait(hold, [&] { return count_.load(std::memory_order_acquire) > i; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::atomic<size_t> count_{0};
};

}  // namespace orv::jobs
