#include "shell/local_time.h"

#include <gtest/gtest.h>

#include <ctime>

#include "shell/test_hooks.h"
#include "support/desktop_session.h"

namespace orv::shell {
namespace {

// New York rules written out, so no zone database is needed.
class LocalTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }
  test::ScopedEnv tz_{"TZ", std::string("EST5EDT,M3.2.0,M11.1.0")};
};

constexpr int64_t kMinute = 60'000;

TEST_F(LocalTimeTest, ConvertsToLocalFields) {
  tzset();
  struct Case {
    int64_t ms;
    LocalDateTime want;
  } cases[] = {
      {0, {1969, 12, 31, 19, 0}},
      // Every time at or before 1601-01-01 UTC is that instant, in local time.
      {-11'644'473'600'000, {1600, 12, 31, 19, 0}},
      {INT64_MIN, {1600, 12, 31, 19, 0}},
      // 2024-07-01 10:59:59.999 local (EDT, UTC-4): seconds are cut, not rounded.
      {1'719'845'999'999, {2024, 7, 1, 10, 59}},
  };
  for (const auto& c : cases) EXPECT_EQ(local_date_time(c.ms), c.want) << c.ms;
  // Past the end of the range any value will do; it must not crash.
  (void)local_date_time(INT64_MAX);
}

TEST_F(LocalTimeTest, ConvertsBackToTheWholeMinute) {
  tzset();
  const int64_t t = 1'719'845'999'999;
  EXPECT_EQ(local_date_time_to_ms(local_date_time(t)), t - t % kMinute);
  for (LocalDateTime bad : {LocalDateTime{2024, 13, 1, 0, 0}, LocalDateTime{2024, 4, 31, 0, 0},
                            LocalDateTime{2023, 2, 29, 0, 0}, LocalDateTime{2024, 3, 10, 2, 30}})
    EXPECT_EQ(local_date_time_to_ms(bad), std::nullopt) << int(bad.month) << "/" << int(bad.day);
  EXPECT_EQ(local_date_time_to_ms({2024, 2, 29, 0, 0}), 1'709'182'800'000);
}

TEST_F(LocalTimeTest, TodayAndYesterdayAroundMidnight) {
  tzset();
  // 2024-07-02 00:00:30 and 23:59:59 local time.
  for (int64_t now : {int64_t{1'719'892'830'000}, int64_t{1'719'979'199'000}}) {
    auto r = today_and_yesterday(now);
    EXPECT_EQ(r.today.day, 2);
    EXPECT_EQ(r.yesterday, (LocalDateTime{2024, 7, 1, 23, 59})) << now;
  }
}

}  // namespace
}  // namespace orv::shell
