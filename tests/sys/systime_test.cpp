#include "sys/systime.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <ctime>

#include "sys/com.h"
#include "sys/faults.h"
#include "sys/test_hooks.h"
#include "sys/utf16.h"

namespace orv::sys {
namespace {

// Sets TZ for one test (POSIX rules, so no zone database is needed).
class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    if (const char* o = std::getenv("TZ")) old_ = o;
    ::setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    if (old_)
      ::setenv("TZ", old_->c_str(), 1);
    else
      ::unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

constexpr uint64_t kFileTime1970 = 116444736000000000ull;

TEST(SystemTime, FileTimesAndUtcFields) {
  SystemTime t;
  ASSERT_TRUE(file_time_to_system_time(0, t));
  EXPECT_EQ(t.year, 1601);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.day_of_week, 1);  // a Monday
  ASSERT_TRUE(file_time_to_system_time(kFileTime1970 + 10'000 * 1'234, t));
  EXPECT_EQ(t.year, 1970);
  EXPECT_EQ(t.second, 1);
  EXPECT_EQ(t.milliseconds, 234);
  EXPECT_EQ(t.day_of_week, 4);
  EXPECT_FALSE(file_time_to_system_time(0x8000000000000000ull, t));

  uint64_t ft = 0;
  ASSERT_TRUE(system_time_to_file_time(SystemTime{2024, 2, 0, 29, 12, 0, 0, 5}, ft));
  SystemTime back;
  ASSERT_TRUE(file_time_to_system_time(ft, back));
  EXPECT_EQ(back.day, 29);
  EXPECT_EQ(back.milliseconds, 5);

  for (SystemTime bad : {SystemTime{2023, 2, 0, 29}, SystemTime{2024, 4, 0, 31}, SystemTime{2024, 13, 0, 1},
                         SystemTime{1600, 12, 0, 31}, SystemTime{2024, 1, 0, 1, 24}})
    EXPECT_FALSE(system_time_to_file_time(bad, ft)) << bad.year << "-" << bad.month << "-" << bad.day;
}

TEST(SystemTime, LocalFieldsFollowTheZoneAndRefuseSkippedTimes) {
  ScopedTz tz("EST5EDT,M3.2.0,M11.1.0");
  SystemTime local;
  ASSERT_TRUE(system_time_to_tz_local(SystemTime{1970, 1, 4, 1, 0, 0, 0, 0}, local));
  EXPECT_EQ(local.year, 1969);
  EXPECT_EQ(local.day, 31);
  EXPECT_EQ(local.hour, 19);

  SystemTime utc;
  ASSERT_TRUE(tz_local_to_system_time(SystemTime{2024, 7, 0, 1, 12, 30}, utc));
  EXPECT_EQ(utc.hour, 16);  // daylight-saving time, UTC-4
  EXPECT_EQ(utc.minute, 30);
  // 2024-03-10 02:30 doesn't exist in this zone: the clock jumps from 02:00 to 03:00.
  EXPECT_FALSE(tz_local_to_system_time(SystemTime{2024, 3, 0, 10, 2, 30}, utc));
  EXPECT_FALSE(tz_local_to_system_time(SystemTime{2023, 2, 0, 29, 0, 0}, utc));
}

// The zone is switched while the process runs, by TZ alone (no tzset call):
// each conversion after a switch gives the new zone's texts, around its
// daylight-saving gap (02:00 to 02:59 never shown) and fold (01:30 twice).
TEST(SystemTime, ZoneSwitchesAtRunTime) {
  std::optional<std::string> old;
  if (const char* o = std::getenv("TZ")) old = o;
  struct Step {
    const char* tz;  // nullptr: unset (the system's zone)
    SystemTime utc;
    uint16_t year, month, day, hour, minute;
  } steps[] = {
      {"UTC0", {2024, 3, 0, 10, 6, 59}, 2024, 3, 10, 6, 59},
      {"EST5EDT,M3.2.0,M11.1.0", {2024, 3, 0, 10, 6, 59}, 2024, 3, 10, 1, 59},  // just before the gap
      {"EST5EDT,M3.2.0,M11.1.0", {2024, 3, 0, 10, 7, 0}, 2024, 3, 10, 3, 0},    // just after it
      {"EST5EDT,M3.2.0,M11.1.0", {2024, 11, 0, 3, 5, 30}, 2024, 11, 3, 1, 30},  // the fold, in summer time
      {"EST5EDT,M3.2.0,M11.1.0", {2024, 11, 0, 3, 6, 30}, 2024, 11, 3, 1, 30},  // and again in winter time
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 0, 31, 0, 59}, 2024, 3, 31, 1, 59},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 0, 31, 1, 0}, 2024, 3, 31, 3, 0},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 10, 0, 27, 0, 30}, 2024, 10, 27, 2, 30},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2024, 10, 0, 27, 1, 30}, 2024, 10, 27, 2, 30},
      {"JST-9", {2023, 12, 0, 31, 15, 0}, 2024, 1, 1, 0, 0},  // into the next year
      {"UTC0", {2024, 3, 0, 10, 6, 59}, 2024, 3, 10, 6, 59},
  };
  for (const auto& s : steps) {
    ::setenv("TZ", s.tz, 1);
    SystemTime local;
    ASSERT_TRUE(system_time_to_tz_local(s.utc, local)) << s.tz;
    EXPECT_EQ((std::array<uint16_t, 5>{local.year, local.month, local.day, local.hour, local.minute}),
              (std::array<uint16_t, 5>{s.year, s.month, s.day, s.hour, s.minute}))
        << s.tz << " at " << s.utc.month << "-" << s.utc.day << " " << s.utc.hour << ":" << s.utc.minute;
  }
  // Local to UTC follows the switches too, and refuses the gap.
  ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  SystemTime utc;
  EXPECT_FALSE(tz_local_to_system_time(SystemTime{2024, 3, 0, 10, 2, 30}, utc));
  ASSERT_TRUE(tz_local_to_system_time(SystemTime{2024, 7, 0, 1, 12, 30}, utc));
  EXPECT_EQ(utc.hour, 16);
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  EXPECT_FALSE(tz_local_to_system_time(SystemTime{2024, 3, 0, 31, 2, 30}, utc));
  ASSERT_TRUE(tz_local_to_system_time(SystemTime{2024, 7, 0, 1, 12, 30}, utc));
  EXPECT_EQ(utc.hour, 10);

  // TZ unset: the system's zone, as the C library gives it.
  ::unsetenv("TZ");
  tzset();
  time_t t = 1'700'000'000;
  struct tm want {};
  ASSERT_TRUE(localtime_r(&t, &want));
  ::setenv("TZ", "JST-9", 1);
  SystemTime local;
  ASSERT_TRUE(system_time_to_tz_local(SystemTime{2023, 11, 0, 14, 22, 13, 20}, local));
  EXPECT_EQ(local.hour, 7);
  ::unsetenv("TZ");
  ASSERT_TRUE(system_time_to_tz_local(SystemTime{2023, 11, 0, 14, 22, 13, 20}, local));
  EXPECT_EQ(local.hour, want.tm_hour);
  EXPECT_EQ(local.minute, want.tm_min);

  if (old) ::setenv("TZ", old->c_str(), 1);
  else ::unsetenv("TZ");
  tzset();
}

TEST(Utf16, DecodesStrictlyOrWithReplacement) {
  std::u16string lone = u"a";
  lone.push_back(static_cast<char16_t>(0xD800));
  EXPECT_EQ(utf16_to_utf8_lossy(lone), "a\xEF\xBF\xBD");
  EXPECT_EQ(utf8_to_utf16("\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(utf8_to_utf16("a\xFF"), u"a\uFFFD");
  const uint8_t odd[] = {'h', 0, 'i', 0, 'x'};
  EXPECT_EQ(utf16le_units(odd), u"hi");
  EXPECT_TRUE(is_valid_utf8("h\xC3\xA9"));
  EXPECT_FALSE(is_valid_utf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));  // a surrogate
}

TEST(Com, EntriesAreCountedPerThread) {
  EXPECT_EQ(*co_initialize_sta(), S_OK);
  EXPECT_EQ(*co_initialize_sta(), S_FALSE);
  EXPECT_EQ(co_init_depth(), 2);
  co_uninitialize();
  co_uninitialize();
  co_uninitialize();  // one too many is ignored
  EXPECT_EQ(co_init_depth(), 0);
  ScopedFault fault({"com_init", "", ERROR_NOT_ENOUGH_MEMORY, 1});
  EXPECT_EQ(co_initialize_sta().error().code, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(co_init_depth(), 0);
}

}  // namespace
}  // namespace orv::sys
