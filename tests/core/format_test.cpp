/*
 * Checks how numbers, sizes and dates are written for the user and read back from typed text, and
 * how local time converts to UTC milliseconds and back. Formatting depends on number separators
 * shared by the whole process, and the conversions on the TZ environment variable, so tests that
 * change either put it back afterwards. The parsers return a value or the exact message to show,
 * and the tables also fix which message wins when several things are wrong.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <thread>

#include "sys/systime.h"

namespace orv::core {

// The time zone's conversions are the platform's; these tests use them.
using sys::local_from_utc;
using sys::utc_from_local;

namespace {

// Restores the default separators after a test that changes them.
struct SeparatorsGuard {
  // A destructor also runs when a failed ASSERT leaves the test early, so later tests still see
  // the defaults.
  ~SeparatorsGuard() { set_number_separators(U',', U'.'); }
};

TEST(Numbers, GroupDigits) {
  struct Case {
    uint64_t n;
    const char* text;
  } cases[] = {
      {0, "0"},       {999, "999"},         {1000, "1,000"}, {1234, "1,234"},
      {1234567, "1,234,567"}, {18446744073709551615ull, "18,446,744,073,709,551,615"},
  };
  for (const auto& c : cases) EXPECT_EQ(group_digits(c.n), c.text);
}

TEST(Numbers, OneDecimal) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {1.5, "1.5"}, {1.25, "1.2"}, {1.35, "1.4"}, {0.05, "0.1"}, {0.25, "0.2"},
      {9.96, "10.0"}, {0, "0.0"}, {1023.99, "1024.0"},
  };
  // 1.25 and 0.25 are exact in binary, so they are true ties and go to the even digit. 1.35 and
  // 0.05 are stored slightly above their decimal value and round up.
  for (const auto& c : cases) EXPECT_EQ(format_one_decimal(c.x), c.text) << c.x;
}

TEST(Numbers, SeparatorsOfTheUser) {
  SeparatorsGuard guard;
  EXPECT_EQ(group_digits(1234), "1,234");
  EXPECT_EQ(format_one_decimal(1.5), "1.5");
  set_number_separators(U'\u00a0', U',');
  EXPECT_EQ(group_digits(1234), "1\u00a0234");
  EXPECT_EQ(format_one_decimal(1.5), "1,5");
  EXPECT_EQ(format_size(1536), "1,5 KB");
  // 1234567 / 1024 is about 1205.6, rounded up to 1206.
  EXPECT_EQ(format_size_kb(1234567), "1\u00a0206 KB");
}

// A reader never sees one separator changed without the other.
TEST(Numbers, SeparatorsChangeTogether) {
  // Declared before the thread, so the defaults come back only after the writer has been joined.
  SeparatorsGuard guard;
  std::atomic<bool> stop = false;
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      set_number_separators(U'.', U',');
      set_number_separators(U',', U'.');
    }
    stop = true;
  });
  while (!stop) {
    std::string g = group_digits(1000);
    std::string d = format_one_decimal(0.5);
    // The two calls may fall on either side of a change, so each string is checked by itself and
    // not against the other.
    ASSERT_TRUE(g == "1,000" || g == "1.000") << g;
    ASSERT_TRUE(d == "0.5" || d == "0,5") << d;
  }
  writer.join();
}

TEST(Sizes, Human) {
  struct Case {
    uint64_t n;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {2, "2 bytes"},
      {1023, "1023 bytes"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {10229, "10.0 KB"},  // 9.99 KB: tested against 10 before rounding
      {10240, "10 KB"},
      {10752, "10 KB"},  // 10.5: ties to even
      {11776, "12 KB"},  // 11.5
      {1048575, "1024 KB"},
      {1048576, "1.0 MB"},
      {5368709120ull, "5.0 GB"},
      {kTB, "1.0 TB"},
      {2048 * kTB, "2048 TB"},
      {std::numeric_limits<uint64_t>::max(), "16777216 TB"},
  };
  // The unit is picked from the unrounded count: 1048575 is one byte short of a megabyte and so
  // shows as 1024 KB. Below 10 units there is one decimal, from 10 on none. TB is the largest
  // unit, so the 64-bit maximum reads as 2^24 TB.
  for (const auto& c : cases) EXPECT_EQ(format_size(c.n), c.text) << c.n;
}

TEST(Sizes, WholeKilobytes) {
  struct Case {
    uint64_t n;
    const char* text;
  } cases[] = {
      {0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {1234567, "1,206 KB"},
      {std::numeric_limits<uint64_t>::max(), "18,014,398,509,481,984 KB"},
  };
  // Any started kilobyte counts as a whole one. The maximum must give 2^54, which adding 1023
  // before dividing would miss, since that sum wraps around.
  for (const auto& c : cases) EXPECT_EQ(format_size_kb(c.n), c.text) << c.n;
}

TEST(Dates, Formats) {
  EXPECT_EQ(format_date_iso({2026, 11, 1, 14, 30}), "2026-11-01 14:30");
  EXPECT_EQ(format_date_iso({1601, 1, 2, 3, 4}), "1601-01-02 03:04");

  // Only the date parts of these two matter: 09:05 on the 4th is still "Yesterday" although the
  // value here says 23:59.
  const LocalDateTime today{2026, 11, 5, 0, 0}, yesterday{2026, 11, 4, 23, 59};
  struct Case {
    LocalDateTime t;
    const char* text;
  } cases[] = {
      {{2026, 11, 5, 14, 30}, "Today, 14:30"},
      {{2026, 11, 4, 9, 5}, "Yesterday, 09:05"},
      {{2026, 11, 3, 14, 30}, "3 Nov 2026, 14:30"},
      {{2025, 11, 5, 14, 30}, "5 Nov 2025, 14:30"},
      {{2026, 1, 15, 0, 0}, "15 Jan 2026, 00:00"},
      {{2026, 0, 5, 8, 0}, "5 ? 2026, 08:00"},
      {{2026, 13, 5, 8, 0}, "5 ? 2026, 08:00"},
      {{987, 12, 31, 23, 59}, "31 Dec 987, 23:59"},
  };
  // A month outside 1 to 12 prints as "?" instead of failing. Day and year are not padded, hour
  // and minute are.
  for (const auto& c : cases) EXPECT_EQ(format_list_date(c.t, today, yesterday), c.text);
}

constexpr const char* kTypeDate = "Type a date like 2026-11-01 14:30";
constexpr const char* kYear = "The year must be between 1601 and 9999";
constexpr const char* kTime = "The time must be between 00:00 and 23:59";

TEST(Dates, Parse) {
  struct Case {
    std::string text;
    std::expected<LocalDateTime, std::string> result;
  } cases[] = {
      {"2026-11-01 14:30", LocalDateTime{2026, 11, 1, 14, 30}},
      {"  2026-11-01   14:30  ", LocalDateTime{2026, 11, 1, 14, 30}},
      {"\u00a02026-11-01\u3000 14:30", LocalDateTime{2026, 11, 1, 14, 30}},
      {"2026/11/1", LocalDateTime{2026, 11, 1, 0, 0}},
      {"2026.11.01", LocalDateTime{2026, 11, 1, 0, 0}},
      {"2026-11/01.", std::unexpected(kTypeDate)},
      {"+2026-+11-+01 +9:+5", LocalDateTime{2026, 11, 1, 9, 5}},
      {"2026-11-01 9:5", LocalDateTime{2026, 11, 1, 9, 5}},
      {"2026-11-01 14:30:99", LocalDateTime{2026, 11, 1, 14, 30}},
      {"2026-11-01 14:30:xx", LocalDateTime{2026, 11, 1, 14, 30}},
      {"2024-02-29", LocalDateTime{2024, 2, 29, 0, 0}},
      {"2000-02-29", LocalDateTime{2000, 2, 29, 0, 0}},
      {"1601-01-01 00:00", LocalDateTime{1601, 1, 1, 0, 0}},
      {"9999-12-31 23:59", LocalDateTime{9999, 12, 31, 23, 59}},
      {"", std::unexpected(kTypeDate)},
      {"2026-11-01T14:30", std::unexpected(kTypeDate)},
      {"14:30", std::unexpected(kTypeDate)},
      {"2026-11", std::unexpected(kTypeDate)},
      {"2026-11-01 14", std::unexpected(kTypeDate)},
      {"2026-11-01 14:30:00:00", std::unexpected(kTypeDate)},
      {"2026-11-01 14:", std::unexpected(kTypeDate)},
      {"a b c", std::unexpected(kTypeDate)},
      {"2026-11-01 14:30 x", std::unexpected(kTypeDate)},
      {"2026--01", std::unexpected(kTypeDate)},
      {"2026-1a-01", std::unexpected(kTypeDate)},
      {"2026--11-01", std::unexpected(kTypeDate)},
      {"2026-+-01", std::unexpected(kTypeDate)},
      {"2026-11-4294967296", std::unexpected(kTypeDate)},  // above 32 bits: not a number
      {"2026-11-4294967295", std::unexpected("2026-11-4294967295 isn't a date")},
      {"2026-02-29", std::unexpected("2026-02-29 isn't a date")},
      {"1900-02-29", std::unexpected("1900-02-29 isn't a date")},
      {"2026-04-31", std::unexpected("2026-04-31 isn't a date")},
      {"2026-13-01", std::unexpected("2026-13-01 isn't a date")},
      {"2026-00-10", std::unexpected("2026-00-10 isn't a date")},
      {"2026-1-0", std::unexpected("2026-1-0 isn't a date")},
      {"1600-01-01", std::unexpected(kYear)},
      {"10000-01-01", std::unexpected(kYear)},
      {"01.11.2026", std::unexpected(kYear)},
      {"1600-02-30 25:00", std::unexpected(kYear)},     // the year is checked first
      {"2026-02-30 25:00", std::unexpected("2026-02-30 isn't a date")},  // then the date
      {"2026-11-01 24:00", std::unexpected(kTime)},
      {"2026-11-01 12:60", std::unexpected(kTime)},
      {"1600-01-01 x:00", std::unexpected(kTypeDate)},  // reading errors come first
  };
  // Checks run in a fixed order: the shape of the text, the year, the date, then the time. So
  // "01.11.2026" is well formed but complains about the year, because 1 is read as the year. Both
  // date separators must be the same character, a single plus before a number is accepted, and a
  // third time field is ignored whatever it holds.
  for (const auto& c : cases) EXPECT_EQ(parse_date_text(c.text), c.result) << c.text;
}

constexpr const char* kTypeSize = "Type a size like 10 MB";

TEST(Sizes, Parse) {
  struct Case {
    std::string text;
    std::expected<uint64_t, std::string> result;
  } cases[] = {
      {"10 MB", 10485760},
      {"10mb", 10485760},
      {" 10  Mb ", 10485760},
      {"1.5 GB", 1610612736},
      {"2048", 2048},
      {"0.5 b", 1},
      {"0.4 b", 0},
      {"5 bytes", 5},
      {"1 byte", 1},
      {"5.", 5},
      {".5 k", 512},
      {"1 t", kTB},
      {"3 Tb", 3 * kTB},
      {"0", 0},
      {"\u00a07 KB\u3000", 7168},
      {"99999999999 TB", std::numeric_limits<uint64_t>::max()},
      {"16777216 TB", std::numeric_limits<uint64_t>::max()},
      {"16777215.999 TB", 18446744072610039808ull},
      {"MB", std::unexpected(kTypeSize)},
      {"-5 MB", std::unexpected(kTypeSize)},
      {"1.2.3 kb", std::unexpected(kTypeSize)},
      {".", std::unexpected(kTypeSize)},
      {"", std::unexpected(kTypeSize)},
      {"10 MiB", std::unexpected("“mib” isn't a size unit (use KB, MB, GB or TB)")},
      {"1 Kilobytes", std::unexpected("“kilobytes” isn't a size unit (use KB, MB, GB or TB)")},
      {"1,5 MB", std::unexpected("“,5 mb” isn't a size unit (use KB, MB, GB or TB)")},
      {"1e3", std::unexpected("“e3” isn't a size unit (use KB, MB, GB or TB)")},
  };
  // Whatever follows the number is taken as the unit and quoted in lower case, which is why "1,5
  // MB" complains about ",5 mb". Half a byte rounds up to 1. 16777216 TB is 2^64, one more than
  // fits, and becomes the maximum. Just under that, doubles are 2048 apart, so the 16777215.999 TB
  // result is the nearest one rather than the exact product.
  for (const auto& c : cases) EXPECT_EQ(parse_size_text(c.text), c.result) << c.text;
}

TEST(Sizes, NumbersPastWhatADoubleHoldsAreTheMaximumOrZero) {
  // 401 digits exceed the largest double, about 1.8e308, while the value below is under the
  // smallest one above zero. The two must end at opposite limits although neither can be
  // represented.
  const std::string huge = "1" + std::string(400, '0');
  const std::string tiny = "0." + std::string(400, '0') + "1";
  struct Case {
    std::string text;
    uint64_t bytes;
  } cases[] = {
      {huge, std::numeric_limits<uint64_t>::max()},
      {huge + " kb", std::numeric_limits<uint64_t>::max()},
      {huge + ".5 TB", std::numeric_limits<uint64_t>::max()},
      {"000" + huge, std::numeric_limits<uint64_t>::max()},
      {tiny, 0},
      {tiny + " tb", 0},
      {"." + std::string(400, '0') + "7 kb", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_size_text(c.text), c.bytes) << c.text.substr(0, 8);
}

TEST(Dates, CivilDays) {
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
  EXPECT_EQ(days_from_civil(1969, 12, 31), -1);
  // 30 years of 365 days, 7 leap days, then 31 + 29 days of January and February: 11017.
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
  // Times 86,400,000 ms per day, this is the 1601 start used in the last test.
  EXPECT_EQ(days_from_civil(1601, 1, 1), -134774);
  EXPECT_EQ(days_in_month(2024, 2), 29u);
  EXPECT_EQ(days_in_month(2100, 2), 28u);
  EXPECT_EQ(days_in_month(2000, 2), 29u);
  // No month 13 exists, so it has zero days and no day number can fit in it.
  EXPECT_EQ(days_in_month(2026, 13), 0u);
}

// Sets the time zone for one test.
class TimeZone : public ::testing::Test {
 protected:
  void use(const char* tz) {
    // The 1 overwrites a value already set. The C library takes up the new zone for the whole
    // process at tzset, so it must follow each change.
    setenv("TZ", tz, 1);
    tzset();
  }
  void TearDown() override {
    // An unset TZ is not the same as an empty one, so the variable is removed if it wasn't there
    // before.
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  // Copied when the fixture is constructed, before use() can run, because setenv may invalidate
  // the pointer getenv returned.
  std::optional<std::string> old_ = getenv("TZ") ? std::optional<std::string>(getenv("TZ")) : std::nullopt;
};

TEST_F(TimeZone, LocalTimeConversions) {
  // Central Europe: clocks go from 02:00 to 03:00 on 2026-03-29 and back from
  // 03:00 to 02:00 on 2026-10-25. A POSIX rule needs no zone database.
  use("CET-1CEST,M3.5.0,M10.5.0/3");
  struct Case {
    LocalDateTime local;
    std::optional<int64_t> utc_ms;
  } cases[] = {
      {{2026, 1, 15, 12, 0}, 1768474800000},   // 11:00 UTC
      {{2026, 7, 1, 12, 0}, 1782900000000},    // 10:00 UTC
      {{2026, 3, 29, 1, 59}, 1774745940000},
      {{2026, 3, 29, 2, 0}, std::nullopt},     // inside the gap
      {{2026, 3, 29, 2, 30}, std::nullopt},
      {{2026, 3, 29, 2, 59}, std::nullopt},
      {{2026, 3, 29, 3, 0}, 1774746000000},
      {{2026, 2, 30, 12, 0}, std::nullopt},    // not a date
  };
  for (const auto& c : cases) {
    // 01:59 and 03:00 on the March night are only 60,000 ms apart, so the local times between them
    // belong to no instant and give an empty result.
    EXPECT_EQ(utc_from_local(c.local), c.utc_ms) << format_date_iso(c.local);
    if (c.utc_ms) {
      EXPECT_EQ(local_from_utc(*c.utc_ms), c.local);
    }
  }
  // The doubled hour in autumn reads as one of its two instants.
  auto autumn = utc_from_local({2026, 10, 25, 2, 30});
  ASSERT_TRUE(autumn);
  // The two instants are 3,600,000 ms apart and both read as 02:30, so a round trip through local
  // time can shift by an hour here. Either answer is accepted.
  EXPECT_TRUE(*autumn == 1792888200000 || *autumn == 1792891800000) << *autumn;
  EXPECT_EQ(local_from_utc(1792888200000), (LocalDateTime{2026, 10, 25, 2, 30}));
  EXPECT_EQ(local_from_utc(1792891800000), (LocalDateTime{2026, 10, 25, 2, 30}));
  // Milliseconds before 1970 round down to the earlier minute.
  use("UTC0");
  // Division that truncates toward zero would put -1 into 1970-01-01 00:00.
  EXPECT_EQ(local_from_utc(-1), (LocalDateTime{1969, 12, 31, 23, 59}));
  EXPECT_EQ(local_from_utc(59999), (LocalDateTime{1970, 1, 1, 0, 0}));
}

TEST_F(TimeZone, TimesBefore1601CountAsItsFirstMinuteInLocalTime) {
  const int64_t first = -11'644'473'600'000;  // 1601-01-01 00:00 UTC
  use("CET-1");
  // The clamp happens in UTC and the zone is applied afterwards, so all of these read 01:00 rather
  // than midnight.
  for (int64_t ms : {first, first - 1, first - 86'400'000, std::numeric_limits<int64_t>::min()})
    EXPECT_EQ(local_from_utc(ms), (LocalDateTime{1601, 1, 1, 1, 0})) << ms;
  EXPECT_EQ(local_from_utc(first + 60'000), (LocalDateTime{1601, 1, 1, 1, 1}));
  // A sum past the 64-bit range counts as 1601 too; past the range of file
  // times nothing converts: all zero, as the platform's conversion gives.
  EXPECT_EQ(local_from_utc(std::numeric_limits<int64_t>::max()), (LocalDateTime{1601, 1, 1, 1, 0}));
  // Adding the 1601 offset back gives exactly the 64-bit maximum, so the sum doesn't overflow, but
  // that many milliseconds don't fit a file time counted in 100 ns steps.
  EXPECT_EQ(local_from_utc(std::numeric_limits<int64_t>::max() + first), (LocalDateTime{0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace orv::core
