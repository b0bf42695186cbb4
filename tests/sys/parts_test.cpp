// Work split into parts on several threads, and arrays mapped ahead of their writes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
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
