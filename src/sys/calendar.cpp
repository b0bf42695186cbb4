/*
 * Converts between day counts, seconds since 1970, file times and calendar fields with integer
 * arithmetic alone. The two day conversions are inverses that count years from March, which puts
 * the leap day last. File times go through whole seconds since 1970 both ways, with the
 * milliseconds carried beside them.
 */
#include "sys/calendar.h"

namespace orv::sys {
namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kSecondsFrom1601To1970 = kMsFrom1601To1970 / 1000;

// The date of a day count since 1970-01-01.
void civil_from_days(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  // Counts from 0000-03-01, the start of a 400-year era of 146097 days. For z = 0 this gives
  // 719468: era 4, day 135080 in it, year 369, day 306 of the March-based year, month index 10, so
  // 1 January, and the last line turns 1969 into 1970.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

}  // namespace

int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

unsigned days_in_month(int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

bool system_time_valid(const SystemTime& t) {
  return t.year >= 1601 && t.year <= 30827 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= days_in_month(t.year, t.month) && t.hour < 24 && t.minute < 60 && t.second < 60 &&
         t.milliseconds < 1000;
}

int64_t unix_seconds_of(const SystemTime& t) {
  return days_from_civil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

SystemTime system_time_of_unix(int64_t secs, uint16_t ms) {
  // Rounds down where plain division would round towards zero: -1 gives day -1 and 86399 s, which
  // is 1969-12-31 23:59:59.
  int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  int64_t rem = secs - days * 86400;
  int64_t y;
  unsigned m, d;
  civil_from_days(days, y, m, d);
  SystemTime t;
  t.year = static_cast<uint16_t>(y);
  t.month = static_cast<uint16_t>(m);
  t.day = static_cast<uint16_t>(d);
  // days % 7 lies between -6 and 6, so adding 11 keeps the sum positive: day -1 gives 10 % 7 = 3,
  // a Wednesday.
  t.day_of_week = static_cast<uint16_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.hour = static_cast<uint16_t>(rem / 3600);
  t.minute = static_cast<uint16_t>(rem / 60 % 60);
  t.second = static_cast<uint16_t>(rem % 60);
  t.milliseconds = ms;
  return t;
}

bool file_time_to_system_time(uint64_t file_time, SystemTime& out) {
  if (file_time >= 0x8000000000000000ull) return false;
  int64_t secs = static_cast<int64_t>(file_time / kTicksPerSecond) - kSecondsFrom1601To1970;
  auto ms = static_cast<uint16_t>(file_time % kTicksPerSecond / 10'000);
  out = system_time_of_unix(secs, ms);
  return true;
}

bool system_time_to_file_time(const SystemTime& in, uint64_t& out) {
  if (!system_time_valid(in)) return false;
  // The check above holds the year at 1601 or later, so this sum isn't negative when cast to
  // unsigned.
  int64_t secs = unix_seconds_of(in) + kSecondsFrom1601To1970;
  out = static_cast<uint64_t>(secs) * kTicksPerSecond + static_cast<uint64_t>(in.milliseconds) * 10'000;
  return true;
}

}  // namespace orv::sys
