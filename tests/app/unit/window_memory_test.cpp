#include "app/window_memory.h"

#include <gtest/gtest.h>

namespace orv::app {
namespace {

TEST(WindowMemory, LimitsFollowTheLargestScreen) {
  struct Case {
    int64_t width, height;
    bool apply;
    size_t picture;  // one screen-sized picture with its slack; 0 where nothing is set
  };
  const size_t slack = 64 << 10;
  const Case cases[] = {
      {1600, 1000, true, 1600 * 1000 * 4 + slack},
      {1920, 1080, true, 1920 * 1080 * 4 + slack},
      {2560, 1600, true, 2560 * 1600 * 4 + slack},
      {3840, 2160, true, size_t(3840) * 2160 * 4 + slack},
      // A 5K screen's picture is larger than the heap's blocks may be: the system's own limits stay.
      {5120, 2880, false, 0},
      // Too small to need anything, or no screen at all.
      {100, 100, false, 0},
      {0, 0, false, 0},
      {-1, 800, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const HeapLimits limits = heap_limits_for_screen(c.width, c.height);
    EXPECT_EQ(limits.apply, c.apply);
    EXPECT_EQ(limits.mmap_threshold, c.picture);
    // The picture of a resize's old size and the one of its new size stay mapped together.
    EXPECT_EQ(limits.trim_threshold, 2 * c.picture);
  }
}

}  // namespace
}  // namespace orv::app
