/*
 * Converts between UTC milliseconds and local calendar fields that stop at the minute.
 */
#include "shell/local_time.h"

#include "shell/test_hooks.h"
#include "sys/systime.h"

namespace orv::shell {

LocalDateTime local_date_time(int64_t ms) {
  sys::LocalDateTime t = sys::local_from_utc(ms);
  return LocalDateTime{t.year, t.month, t.day, t.hour, t.minute};
}

std::optional<int64_t> local_date_time_to_ms(const LocalDateTime& t) {
  return sys::utc_from_local({t.year, t.month, t.day, t.hour, t.minute});
}

TodayAndYesterday today_and_yesterday(int64_t now_ms) {
  TodayAndYesterday r;
  r.today = local_date_time(now_ms);
  // Minutes on the local clock since midnight, at most 1439: 14:30 gives 14 * 60 + 30 = 870.
  int64_t m = int64_t{r.today.hour} * 60 + r.today.minute;
  r.yesterday = local_date_time(now_ms - m * 60'000 - 60'000);
  return r;
}

}  // namespace orv::shell
