// A range of work split into parts that run at once on several threads.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "sys/process.h"

namespace orv::sys {

// Calls `part(begin, end)` over [0, count) in at most `most_parts` parts of
// at least `least` items each (one per usable processor at most): the first
// part on the calling thread, the others on threads of their own. Returns
// once every part is done. A part whose thread can't be started is done on
// the calling thread.
template <class Part>
void in_parts(size_t count, size_t least, size_t most_parts, Part&& part) {
  const size_t by_size = least == 0 ? count : count / least;
  const size_t parts = std::max<size_t>(1, std::min({by_size, most_parts, size_t{usable_processors()}}));
  if (parts == 1) {
    if (count > 0) part(size_t{0}, count);
    return;
  }
  const size_t each = (count + parts - 1) / parts;
  std::vector<std::pair<size_t, size_t>> left;
  std::vector<std::jthread> others;  // joined as they go out of scope
  others.reserve(parts - 1);
  for (size_t begin = each; begin < count; begin += each) {
    const size_t end = std::min(count, begin + each);
    try {
      others.emplace_back([&part, begin, end] { part(begin, end); });
    } catch (const std::system_error&) {
      left.emplace_back(begin, end);
    }
  }
  part(size_t{0}, each);
  for (auto [begin, end] : left) part(begin, end);
}

// Where the merge of the sorted runs a (na items) and b (nb items) has put
// d items: how many of them came from a. Equal items are taken from a first,
// as std::merge takes them.
template <class It, class Less>
size_t merge_split(It a, size_t na, It b, size_t nb, size_t d, Less& less) {
  size_t lo = d > nb ? d - nb : 0, hi = std::min(d, na);
  while (lo < hi) {
    const size_t i = lo + (hi - lo) / 2;
    if (!less(b[long(d - i - 1)], a[long(i)]))
      lo = i + 1;
    else
      hi = i;
  }
  return lo;
}

// Sorts `items` stably by `less`, the order std::stable_sort gives: a long
// list in parts of at least `least` items (at most `most_parts`, a power of
// two) sorted at once on several threads, then merged in pairs, each round
// of merges cut into as many pieces as there are parts.
template <class T, class Less>
void stable_sort_in_parts(std::vector<T>& items, size_t least, size_t most_parts, Less less) {
  const size_t n = items.size();
  const size_t most = std::min({least == 0 ? n : n / least, most_parts, size_t{usable_processors()}});
  size_t parts = 1;
  while (parts * 2 <= most) parts *= 2;
  if (parts == 1) {
    std::stable_sort(items.begin(), items.end(), less);
    return;
  }
  std::vector<size_t> at(parts + 1);
  for (size_t k = 0; k <= parts; ++k) at[k] = n * k / parts;
  in_parts(parts, 1, parts, [&](size_t first, size_t end) {
    for (size_t k = first; k < end; ++k)
      std::stable_sort(items.begin() + long(at[k]), items.begin() + long(at[k + 1]), less);
  });
  std::vector<T> other(n);
  std::vector<T>* from = &items;
  std::vector<T>* to = &other;
  for (size_t width = 1; width < parts; width *= 2) {
    const size_t pieces = 2 * width;  // of each merge: `parts` pieces in all
    in_parts(parts, 1, parts, [&](size_t first, size_t end) {
      for (size_t t = first; t < end; ++t) {
        const size_t pair = t / pieces, piece = t % pieces;
        const size_t lo = at[pair * pieces], mid = at[pair * pieces + width], hi = at[(pair + 1) * pieces];
        const auto a = from->begin() + long(lo), b = from->begin() + long(mid);
        const size_t na = mid - lo, nb = hi - mid;
        const size_t d0 = (na + nb) * piece / pieces, d1 = (na + nb) * (piece + 1) / pieces;
        const size_t i0 = merge_split(a, na, b, nb, d0, less), i1 = merge_split(a, na, b, nb, d1, less);
        std::merge(a + long(i0), a + long(i1), b + long(d0 - i0), b + long(d1 - i1), to->begin() + long(lo + d0), less);
      }
    });
    std::swap(from, to);
  }
  if (from != &items) items.swap(*from);
}

// Works through items as they are handed over, each by one of its threads,
// started at once so that they wait ready (a thread started once the data
// flows may wait its turn behind the one handing it over). One thread works
// through them in the order they came. Where no thread can be had, each item
// is worked on as it is handed over, on the caller's thread. Items done may
// be kept for the caller to use again (their room). Going away, it works
// through every item handed over.
template <class Item>
class WorkLine {
 public:
  WorkLine(size_t threads, std::function<void(Item&)> work, bool keep_done = false)
      : work_(std::move(work)), keep_done_(keep_done) {
    threads_.reserve(threads);
    for (size_t i = 0; i < threads; ++i) {
      try {
        threads_.emplace_back([this] { run(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  ~WorkLine() { finish(); }
  WorkLine(const WorkLine&) = delete;
  WorkLine& operator=(const WorkLine&) = delete;

  // Hands the item over; gives back an item done before, when some are kept.
  // Once finished, items handed over are dropped.
  std::optional<Item> push(Item item) {
    if (threads_.empty()) {
      if (ended_) return std::nullopt;
      work_(item);
      if (keep_done_) return item;
      return std::nullopt;
    }
    std::optional<Item> done;
    {
      std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(item));
      ++unfinished_;
      if (!done_.empty()) {
        done = std::move(done_.back());
        done_.pop_back();
      }
    }
    wake_.notify_one();
    return done;
  }

  // Returns once every item handed over is done.
  void wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return unfinished_ == 0; });
  }

  // Drops the items not begun and waits for those in work.
  void drop_waiting() {
    std::unique_lock lock(mutex_);
    unfinished_ -= waiting_.size();
    waiting_.clear();
    idle_.wait(lock, [&] { return unfinished_ == 0; });
  }

  // Works through the items waiting, then ends the threads.
  void finish() {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    ended_ = true;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      Item item = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      work_(item);
      lock.lock();
      if (keep_done_) done_.push_back(std::move(item));
      if (--unfinished_ == 0) idle_.notify_all();
    }
  }

  std::function<void(Item&)> work_;
  const bool keep_done_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Item> waiting_;
  std::vector<Item> done_;
  size_t unfinished_ = 0;
  bool ending_ = false;
  bool ended_ = false;  // finished: the threads are gone
  std::vector<std::thread> threads_;
};

}  // namespace orv::sys
