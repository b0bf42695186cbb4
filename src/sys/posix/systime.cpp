#include "sys/systime.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace orv::sys {
namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;

// The date of a day count since 1970-01-01.
void civil_from_days(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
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

bool fields_valid(const SystemTime& t) {
  return t.year >= 1601 && t.year <= 30827 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
         t.day <= days_in_month(t.year, t.month) && t.hour < 24 && t.minute < 60 && t.second < 60 &&
         t.milliseconds < 1000;
}

// Seconds since 1970 of UTC fields.
int64_t unix_seconds(const SystemTime& t) {
  return days_from_civil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

SystemTime fields_of_unix(int64_t secs, uint16_t ms) {
  int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  int64_t rem = secs - days * 86400;
  int64_t y;
  unsigned m, d;
  civil_from_days(days, y, m, d);
  SystemTime t;
  t.year = static_cast<uint16_t>(y);
  t.month = static_cast<uint16_t>(m);
  t.day = static_cast<uint16_t>(d);
  t.day_of_week = static_cast<uint16_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  t.hour = static_cast<uint16_t>(rem / 3600);
  t.minute = static_cast<uint16_t>(rem / 60 % 60);
  t.second = static_cast<uint16_t>(rem % 60);
  t.milliseconds = ms;
  return t;
}

// What identifies the contents of the zone file: a replaced or rewritten
// file (or a link turned to another zone) gives another stamp.
struct ZoneFileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtime_ns = 0;
  int64_t ctime_ns = 0;
  bool operator==(const ZoneFileStamp&) const = default;
};

ZoneFileStamp zone_file_stamp() {
  struct stat st {};
  if (::stat("/etc/localtime", &st) != 0) return {};
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
          st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec};
}

int64_t coarse_now_ns() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

// How often, at most, the zone file is looked at while TZ is unset.
constexpr int64_t kZoneFileLookNs = 1'000'000'000;

// Has the C library read the zone again when TZ changed, or, with TZ unset,
// when /etc/localtime changed (looked at no more than once a second). Each
// thread keeps what it saw; tzset itself reads the zone file on every call
// while TZ is unset, which made every conversion cost a file lookup.
void keep_zone_current() {
  struct Seen {
    bool known = false;
    bool tz_set = false;
    std::string tz;
    ZoneFileStamp stamp;
    int64_t next_look_ns = 0;
  };
  thread_local Seen seen;
  const char* tz = std::getenv("TZ");
  bool changed = !seen.known || (tz != nullptr) != seen.tz_set || (tz != nullptr && seen.tz != tz);
  if (tz == nullptr) {
    int64_t now = coarse_now_ns();
    if (changed || now >= seen.next_look_ns) {
      ZoneFileStamp stamp = zone_file_stamp();
      if (!(stamp == seen.stamp)) changed = true;
      seen.stamp = stamp;
      seen.next_look_ns = now + kZoneFileLookNs;
    }
  }
  if (!changed) return;
  tzset();
  seen.known = true;
  seen.tz_set = tz != nullptr;
  seen.tz = tz != nullptr ? tz : "";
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

bool file_time_to_system_time(uint64_t file_time, SystemTime& out) {
  if (file_time >= 0x8000000000000000ull) return false;
  int64_t secs = static_cast<int64_t>(file_time / kTicksPerSecond) - kSecondsFrom1601To1970;
  auto ms = static_cast<uint16_t>(file_time % kTicksPerSecond / 10'000);
  out = fields_of_unix(secs, ms);
  return true;
}

bool system_time_to_file_time(const SystemTime& in, uint64_t& out) {
  if (!fields_valid(in)) return false;
  int64_t secs = unix_seconds(in) + kSecondsFrom1601To1970;
  out = static_cast<uint64_t>(secs) * kTicksPerSecond + static_cast<uint64_t>(in.milliseconds) * 10'000;
  return true;
}

bool system_time_to_tz_local(const SystemTime& utc, SystemTime& local) {
  if (!fields_valid(utc)) return false;
  keep_zone_current();
  time_t t = static_cast<time_t>(unix_seconds(utc));
  struct tm tm {};
  if (!localtime_r(&t, &tm)) return false;
  int64_t local_secs = unix_seconds(utc) + tm.tm_gmtoff;
  local = fields_of_unix(local_secs, utc.milliseconds);
  return true;
}

SystemTime local_fields_of_ms(int64_t ms) {
  constexpr int64_t kMsFrom1601To1970 = 11'644'473'600'000;
  int64_t sum = 0;
  if (__builtin_add_overflow(ms, kMsFrom1601To1970, &sum) || sum <= 0) sum = 0;
  // Past the end of the file-time range the conversion fails (all zero).
  uint64_t file_time = sum > std::numeric_limits<int64_t>::max() / 10'000 ? std::numeric_limits<uint64_t>::max()
                                                                          : static_cast<uint64_t>(sum) * 10'000;
  SystemTime utc;
  if (!file_time_to_system_time(file_time, utc)) return {};
  SystemTime local;
  return system_time_to_tz_local(utc, local) ? local : utc;
}

bool tz_local_to_system_time(const SystemTime& local, SystemTime& utc) {
  if (!fields_valid(local)) return false;
  keep_zone_current();
  struct tm tm {};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;
  time_t t = mktime(&tm);
  // mktime moves a skipped local time to an existing one; such a time doesn't
  // exist here.
  if (tm.tm_year != local.year - 1900 || tm.tm_mon != local.month - 1 || tm.tm_mday != local.day ||
      tm.tm_hour != local.hour || tm.tm_min != local.minute || tm.tm_sec != local.second)
    return false;
  utc = fields_of_unix(static_cast<int64_t>(t), local.milliseconds);
  return true;
}

}  // namespace orv::sys
