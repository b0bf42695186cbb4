#include "sys/systime.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace orv::sys {
namespace {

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

bool system_time_to_tz_local(const SystemTime& utc, SystemTime& local) {
  if (!system_time_valid(utc)) return false;
  keep_zone_current();
  time_t t = static_cast<time_t>(unix_seconds_of(utc));
  struct tm tm {};
  if (!localtime_r(&t, &tm)) return false;
  int64_t local_secs = unix_seconds_of(utc) + tm.tm_gmtoff;
  local = system_time_of_unix(local_secs, utc.milliseconds);
  return true;
}

SystemTime local_fields_of_ms(int64_t ms) {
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
  if (!system_time_valid(local)) return false;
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
  utc = system_time_of_unix(static_cast<int64_t>(t), local.milliseconds);
  return true;
}

LocalDateTime local_from_utc(int64_t ms) {
  SystemTime t = local_fields_of_ms(ms);
  return LocalDateTime{t.year, static_cast<uint8_t>(t.month), static_cast<uint8_t>(t.day), static_cast<uint8_t>(t.hour),
                       static_cast<uint8_t>(t.minute)};
}

std::optional<int64_t> utc_from_local(const LocalDateTime& t) {
  SystemTime local, utc;
  local.year = t.year;
  local.month = t.month;
  local.day = t.day;
  local.hour = t.hour;
  local.minute = t.minute;
  uint64_t file_time = 0;
  if (!tz_local_to_system_time(local, utc) || !system_time_to_file_time(utc, file_time)) return std::nullopt;
  return static_cast<int64_t>(file_time / 10'000) - kMsFrom1601To1970;
}

}  // namespace orv::sys
