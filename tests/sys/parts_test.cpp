// Work split into parts on several threads, and arrays mapped ahead of their writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "sys/memory.h"
#include "sys/parts.h"

namespace orv::sys {
namespace {

TEST(Parts, EveryItemIsDoneOnceWhateverTheSplit) {
  struct Case {
    size_t count, least, most;
  };
  for (const Case c : {Case{0, 10, 4}, Case{1, 10, 4}, Case{9, 10, 4}, Case{10, 10, 4}, Case{10'001, 2000, 4},
                       Case{7, 1, 7}, Case{100, 0, 3}, Case{5, 1, 100}}) {
    SCOPED_TRACE(testing::Message() << c.count << " items, " << c.least << " a part at least, " << c.most << " parts");
    std::vector<std::atomic<int>> done(c.count);
    std::mutex lock;
    std::set<std::thread::id> threads;
    size_t parts = 0;
    in_parts(c.count, c.least, c.most, [&](size_t begin, size_t end) {
      EXPECT_LT(begin, end);
      EXPECT_LE(end, c.count);
      for (size_t i = begin; i < end; ++i) ++done[i];
      std::lock_guard g(lock);
      threads.insert(std::this_thread::get_id());
      ++parts;
    });
    for (size_t i = 0; i < c.count; ++i) ASSERT_EQ(done[i].load(), 1) << "item " << i;
    EXPECT_LE(parts, std::max<size_t>(c.most, 1));
    EXPECT_LE(threads.size(), size_t{usable_processors()});
    // Fewer items than a part's least, or one part only: all on the calling thread.
    if (c.count > 0 && (c.count < 2 * std::max<size_t>(c.least, 1) || c.most == 1)) {
      EXPECT_EQ(parts, 1u);
      EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
    }
  }
}

// A work line does each item handed over once: one thread in the order they
// came, several in any order; wait() returns with all done, drop_waiting()
// drops those not begun; items done come back for their room when kept;
// without threads each is done as it is handed over; once finished, none is.
TEST(WorkLine, DoesEachItemOnceAndWaitsDropsAndReusesAsAsked) {
  for (size_t threads : {size_t{0}, size_t{1}, size_t{3}}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    std::mutex lock;
    std::vector<int> order;
    std::set<std::thread::id> workers;
    WorkLine<std::vector<int>> line(
        threads,
        [&](std::vector<int>& part) {
          std::lock_guard g(lock);
          order.insert(order.end(), part.begin(), part.end());
          workers.insert(std::this_thread::get_id());
        },
        true);
    size_t reused = 0;  // items given back
    for (int p = 0; p < 200; ++p) {
      std::optional<std::vector<int>> back = line.push(std::vector<int>{2 * p, 2 * p + 1});
      if (back) {
        ++reused;
        EXPECT_EQ(back->size(), 2u);  // as it was done: the caller empties it
      }
    }
    line.wait();
    std::vector<int> all(400);
    for (int i = 0; i < 400; ++i) all[size_t(i)] = i;
    if (threads <= 1) {
      EXPECT_EQ(order, all);
    } else {
      std::vector<int> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, all);
    }
    // Kept items come back: each one with no thread, and after a wait at the latest.
    if (threads == 0) {
      EXPECT_EQ(reused, 200u);
    } else {
      EXPECT_TRUE(line.push(std::vector<int>{400}).has_value());
      line.wait();
      order.pop_back();
    }
    EXPECT_EQ(workers.count(std::this_thread::get_id()), threads == 0 ? 1u : 0u);
    line.finish();
    EXPECT_FALSE(line.push(std::vector<int>{-1}).has_value());
    EXPECT_EQ(order.size(), 400u);
  }

  // Dropped while one is in work: that one ends, the others never begin.
  std::atomic<bool> started{false}, go{false};
  std::atomic<int> done{0};
  WorkLine<int> slow(1, [&](int&) {
    started = true;
    while (!go) std::this_thread::yield();
    ++done;
  });
  for (int i = 0; i < 5; ++i) slow.push(i);
  while (!started) std::this_thread::yield();
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    go = true;
  });
  slow.drop_waiting();
  release.join();
  EXPECT_EQ(done.load(), 1);
  slow.push(9);
  slow.wait();
  EXPECT_EQ(done.load(), 2);
}

// Sorted in parts and merged, items come out in std::stable_sort's order:
// equal keys keep their first order across the parts' seams, whatever the
// length, the split and the input's order.
struct Item {
  uint32_t key, first_place;
  bool operator==(const Item&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Item& i) { return out << i.key << "@" << i.first_place; }

TEST(Parts, SortingInPartsGivesTheStableSortsOrder) {
  const auto by_key = [](const Item& a, const Item& b) { return a.key < b.key; };
  std::mt19937 rng(11);
  enum Input { Random, FewKeys, Rising, Falling, AllEqual };
  for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{4095}, size_t{8192}, size_t{8193}, size_t{12'295},
                             size_t{50'000}}) {
    for (const Input input : {Random, FewKeys, Rising, Falling, AllEqual}) {
      for (const auto& [least, most] : {std::pair<size_t, size_t>{4096, 8}, {1000, 3}, {1, 64}, {0, 2}}) {
        SCOPED_TRACE(testing::Message() << count << " items, input " << int(input) << ", parts of " << least
                                        << " at least, " << most << " at most");
        std::vector<Item> items(count);
        for (uint32_t i = 0; i < count; ++i) {
          const uint32_t key = input == Random    ? uint32_t(rng())
                               : input == FewKeys ? uint32_t(rng() % 5)
                               : input == Rising  ? i / 3
                               : input == Falling ? uint32_t(count - i) / 3
                                                  : 42u;
          items[i] = Item{key, i};
        }
        std::vector<Item> expected = items;
        std::stable_sort(expected.begin(), expected.end(), by_key);
        stable_sort_in_parts(items, least, most, by_key);
        ASSERT_EQ(items, expected);
      }
    }
  }
}

TEST(Parts, MappingAheadKeepsWhatTheMemoryHolds) {
  // Small, unaligned and big ranges; what was written stays, the rest is writable.
  for (size_t bytes : {size_t{1}, size_t{100}, size_t{4096 * 3 + 17}, size_t{6} << 20}) {
    SCOPED_TRACE(bytes);
    std::vector<unsigned char> data(bytes + 1);
    for (size_t i = 0; i < data.size(); i += 997) data[i] = static_cast<unsigned char>(i % 251 + 1);
    const std::vector<unsigned char> before = data;
    map_for_writing(data.data() + 1, bytes);
    EXPECT_EQ(data, before);
    std::memset(data.data(), 7, data.size());
    EXPECT_EQ(data.back(), 7);
  }
  // Room reserved and mapped behind items already there keeps them.
  std::vector<uint64_t> items{1, 2, 3};
  reserve_mapped(items, size_t{1} << 20);
  EXPECT_GE(items.capacity(), size_t{1} << 20);
  EXPECT_EQ(items, (std::vector<uint64_t>{1, 2, 3}));
  items.resize(size_t{1} << 20, 9);
  EXPECT_EQ(items.back(), 9u);
}

}  // namespace
}  // namespace orv::sys
