// The current time zone (TZ and its rules): local calendar fields of UTC
// times and back. The zone-free calendar arithmetic is in sys/calendar.h.
#pragma once
#include <cstdint>
#include <optional>

#include "sys/calendar.h"

namespace orv::sys {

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

// The local time of a UTC time in ms since 1970, seconds dropped (as
// local_fields_of_ms: times before 1601 show as its first minute, times past
// the range as all zero), and the UTC time of a local time, none when that
// local time does not exist (a daylight-saving gap).
LocalDateTime local_from_utc(int64_t ms);
std::optional<int64_t> utc_from_local(const LocalDateTime& t);

}  // namespace orv::sys
