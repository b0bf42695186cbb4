// How many items of a job, from the first, its record names so far (or will
// never need to: it keeps none), told by the writer's thread to the thread
// that makes the items: an item is made only once its own name is written.
// When the store refuses a part of the names, no more come: the items past
// those named are left alone, and the job ends with the store's text.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

namespace orv::jobs {

class NamedSoFar {
 public:
  void up_to(size_t n) {
    {
      std::lock_guard hold(m_);
      if (refused_) return;
      count_.store(n, std::memory_order_release);
    }
    cv_.notify_all();
  }
  // The store refused the next names (its text): the count stays where it is.
  void refuse(std::string why) {
    {
      std::lock_guard hold(m_);
      if (refused_) return;
      refused_ = std::move(why);
    }
    cv_.notify_all();
  }
  // Returns once the item at `i` is named (true), or once the names stopped
  // before it (false).
  bool wait_past(size_t i) {
    if (count_.load(std::memory_order_acquire) > i) return true;
    std::unique_lock hold(m_);
    cv_.wait(hold, [&] { return refused_ || count_.load(std::memory_order_acquire) > i; });
    return count_.load(std::memory_order_acquire) > i;
  }
  // The store's text once it refused names.
  std::optional<std::string> refused() const {
    std::lock_guard hold(m_);
    return refused_;
  }

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::atomic<size_t> count_{0};
  std::optional<std::string> refused_;
};

}  // namespace orv::jobs
