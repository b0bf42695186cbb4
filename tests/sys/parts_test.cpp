// Work split into parts on several threads, and arrays mapped ahead of their writes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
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
