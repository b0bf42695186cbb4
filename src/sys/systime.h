// Calendar fields and file times, as the platform's time conversions give
// them: UTC fields from a file time (100 ns units since 1601-01-01 UTC), and
// the current time zone's local fields.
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

// File time -> UTC fields; false for file times of 2^63 and beyond.
bool file_time_to_system_time(uint64_t file_time, SystemTime& out);

// UTC fields -> file time; false when a field is out of range (month 13,
// 31 April, 29 February in a common year, a year outside 1601..30827).
bool system_time_to_file_time(const SystemTime& in, uint64_t& out);

// UTC fields -> the current time zone's local fields (TZ and its rules).
bool system_time_to_tz_local(const SystemTime& utc, SystemTime& local);

// Local fields of the current time zone -> UTC fields; false for invalid
// fields and for a local time that the clock skips (the hour lost when it
// goes forward).
bool tz_local_to_system_time(const SystemTime& local, SystemTime& utc);

// The current time zone's fields of a time in milliseconds since 1970 UTC,
// the one conversion every part of the program shows times with. Never
// fails: times before 1601-01-01 00:00 UTC count as that moment; where the
// zone can't convert, the UTC fields; where nothing converts (past the range
// of file times), all zero.
SystemTime local_fields_of_ms(int64_t ms);

// Days since 1970-01-01 of a proleptic Gregorian date (negative before).
int64_t days_from_civil(int64_t year, unsigned month, unsigned day);

// Days of the month by the Gregorian leap rule; 0 for a month outside 1..12.
unsigned days_in_month(int64_t year, unsigned month);

}  // namespace orv::sys
