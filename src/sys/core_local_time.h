// Conversions between UTC times and the local calendar time of the current
// time zone (the TZ environment variable or the system's zone).
#pragma once
#include <cstdint>
#include <optional>

namespace orv::sys {

struct LocalTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int weekday = 4;  // 0 Sunday to 6 Saturday
};

// The local time of a time in milliseconds since 1970 UTC; none when the C
// library can't represent it.
std::optional<LocalTime> local_time_of(int64_t utc_ms);

// The milliseconds since 1970 UTC of a local time (weekday ignored); none when
// that local time does not exist (it falls into a daylight-saving gap) or is
// out of range. A local time that occurs twice gives one of its two instants.
std::optional<int64_t> utc_ms_of_local(const LocalTime& t);

}  // namespace orv::sys
