// Times (milliseconds since 1970 UTC) as the user's local calendar time to the
// minute, and back; and the local "today" and "yesterday" of date columns.
#pragma once
#include <cstdint>
#include <optional>

namespace orv::shell {

struct LocalDateTime {
  uint16_t year = 0;
  uint8_t month = 0;   // 1..12
  uint8_t day = 0;     // 1..31
  uint8_t hour = 0;    // 0..23
  uint8_t minute = 0;  // 0..59
  bool operator==(const LocalDateTime&) const = default;
};

struct TodayAndYesterday {
  LocalDateTime today;
  LocalDateTime yesterday;
};

// Never fails: times before 1601 count as 1601-01-01 00:00 UTC; where the zone
// can't convert, the UTC fields; where nothing converts, all zero.
LocalDateTime local_date_time(int64_t ms);

TodayAndYesterday today_and_yesterday(int64_t now_ms);

}  // namespace orv::shell
