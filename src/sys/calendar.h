// Calendar arithmetic of the pure base: calendar fields, file times (100 ns
// units since 1601-01-01 UTC) and the days of the proleptic Gregorian
// calendar, with no time zone and no system call. The current time zone's
// conversions are in sys/systime.h.
#pragma once
#include <cstdint>

namespace orv::sys {

struct SystemTime {
  uint16_t year = 0;
  uint16_t month = 0;        // 1..12
  uint16_t day_of_week = 0;  // 0 Sunday
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;
};

// A local calendar date.
struct LocalDate {
  uint16_t year = 1970;
  uint8_t month = 1;  // 1 to 12
  uint8_t day = 1;    // 1 to 31

  bool operator==(const LocalDate&) const = default;
};

// A local calendar time without zone or seconds.
struct LocalDateTime {
  uint16_t year = 1970;
  uint8_t month = 1;   // 1 to 12
  uint8_t day = 1;     // 1 to 31
  uint8_t hour = 0;    // 0 to 23
  uint8_t minute = 0;  // 0 to 59

  LocalDate date() const { return {year, month, day}; }
  bool operator==(const LocalDateTime&) const = default;
};

// Milliseconds between 1601-01-01 and 1970-01-01, for file times.
inline constexpr int64_t kMsFrom1601To1970 = 11'644'473'600'000;

// Days since 1970-01-01 of a proleptic Gregorian date (negative before).
int64_t days_from_civil(int64_t year, unsigned month, unsigned day);

// Days of the month by the Gregorian leap rule; 0 for a month outside 1..12.
unsigned days_in_month(int64_t year, unsigned month);

// Fields that name a real moment of the file-time range: years 1601..30827,
// no 31 April nor 29 February of a common year, hours below 24 and so on.
bool system_time_valid(const SystemTime& t);

// Seconds since 1970 of the fields (taken as they are, zone-free).
int64_t unix_seconds_of(const SystemTime& t);

// The fields of a second count since 1970 and its milliseconds.
SystemTime system_time_of_unix(int64_t seconds, uint16_t milliseconds);

// File time -> UTC fields; false for file times of 2^63 and beyond.
bool file_time_to_system_time(uint64_t file_time, SystemTime& out);

// UTC fields -> file time; false when a field is out of range (month 13,
// 31 April, 29 February in a common year, a year outside 1601..30827).
bool system_time_to_file_time(const SystemTime& in, uint64_t& out);

}  // namespace orv::sys
