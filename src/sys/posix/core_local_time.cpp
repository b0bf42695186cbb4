#include <ctime>

#include "sys/core_local_time.h"

namespace orv::sys {

std::optional<LocalTime> local_time_of(int64_t utc_ms) {
  int64_t secs = utc_ms / 1000;
  int64_t ms = utc_ms % 1000;
  if (ms < 0) {
    ms += 1000;
    secs -= 1;
  }
  time_t t = static_cast<time_t>(secs);
  struct tm tm {};
  if (localtime_r(&t, &tm) == nullptr) return std::nullopt;
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                   tm.tm_min,         tm.tm_sec,     static_cast<int>(ms), tm.tm_wday};
}

std::optional<int64_t> utc_ms_of_local(const LocalTime& lt) {
  struct tm tm {};
  tm.tm_year = lt.year - 1900;
  tm.tm_mon = lt.month - 1;
  tm.tm_mday = lt.day;
  tm.tm_hour = lt.hour;
  tm.tm_min = lt.minute;
  tm.tm_sec = lt.second;
  tm.tm_isdst = -1;
  time_t t = mktime(&tm);
  // mktime moves a time inside a daylight-saving gap (or an invalid field) to
  // another wall-clock time; such a time does not exist here.
  struct tm back {};
  if (localtime_r(&t, &back) == nullptr) return std::nullopt;
  if (back.tm_year != lt.year - 1900 || back.tm_mon != lt.month - 1 || back.tm_mday != lt.day ||
      back.tm_hour != lt.hour || back.tm_min != lt.minute || back.tm_sec != lt.second)
    return std::nullopt;
  return static_cast<int64_t>(t) * 1000 + lt.millisecond;
}

}  // namespace orv::sys
