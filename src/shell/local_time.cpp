#include "shell/local_time.h"

#include "sys/systime.h"

namespace orv::shell {
namespace {
constexpr int64_t kMsFrom1601To1970 = 11'644'473'600'000;
}

LocalDateTime local_date_time(int64_t ms) {
  sys::SystemTime t = sys::local_fields_of_ms(ms);
  return LocalDateTime{t.year, static_cast<uint8_t>(t.month), static_cast<uint8_t>(t.day), static_cast<uint8_t>(t.hour),
                       static_cast<uint8_t>(t.minute)};
}

std::optional<int64_t> local_date_time_to_ms(const LocalDateTime& t) {
  sys::SystemTime local{t.year, t.month, 0, t.day, t.hour, t.minute, 0, 0};
  sys::SystemTime utc;
  if (!sys::tz_local_to_system_time(local, utc)) return std::nullopt;
  uint64_t file_time = 0;
  if (!sys::system_time_to_file_time(utc, file_time)) return std::nullopt;
  return static_cast<int64_t>(file_time / 10'000) - kMsFrom1601To1970;
}

TodayAndYesterday today_and_yesterday(int64_t now_ms) {
  TodayAndYesterday r;
  r.today = local_date_time(now_ms);
  int64_t m = int64_t{r.today.hour} * 60 + r.today.minute;
  r.yesterday = local_date_time(now_ms - m * 60'000 - 60'000);
  return r;
}

}  // namespace orv::shell
