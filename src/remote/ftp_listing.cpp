#include "remote/ftp_listing.h"

#include <re2/re2.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>

#include "core/unicode.h"
#include "sys/utf8.h"

namespace orv::remote {
namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

template <class T>
std::optional<T> number(std::string_view s) {
  T v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<int> month_number(std::string_view name) {
  // A full month name is read like its abbreviation.
  static constexpr std::array<std::string_view, 12> kMonths{"jan", "feb", "mar", "apr", "may", "jun",
                                                            "jul", "aug", "sep", "oct", "nov", "dec"};
  static constexpr std::array<std::string_view, 12> kFull{"january", "february", "march",     "april",
                                                          "may",     "june",     "july",      "august",
                                                          "september", "october", "november", "december"};
  if (name.size() < 3) return std::nullopt;
  if (name.size() == 3) {
    // The abbreviation of every line of a listing: its three letters in lower case as one number.
    const auto key = [](std::string_view three) {
      uint32_t k = 0;
      for (char c : three) k = k << 8 | uint8_t(c >= 'A' && c <= 'Z' ? c + 32 : c);
      return k;
    };
    static constexpr auto kKeys = [] {
      std::array<uint32_t, 12> keys{};
      for (size_t i = 0; i < 12; ++i)
        keys[i] = uint32_t(uint8_t(kMonths[i][0])) << 16 | uint32_t(uint8_t(kMonths[i][1])) << 8 | uint8_t(kMonths[i][2]);
      return keys;
    }();
    const uint32_t wanted = key(name);
    for (size_t i = 0; i < kKeys.size(); ++i)
      if (kKeys[i] == wanted) return static_cast<int>(i + 1);
    return std::nullopt;
  }
  // Only "may" is as short as the abbreviations.
  for (size_t i = 0; i < kFull.size(); ++i)
    if (core::equals_ignore_ascii_case(name, kFull[i])) return static_cast<int>(i + 1);
  return std::nullopt;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool valid_moment(int year, int month, int day, int hour, int minute, int second) {
  return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month) && hour >= 0 && hour <= 23 &&
         minute >= 0 && minute <= 59 && second >= 0 && second <= 60;
}

int64_t clamp_before_1970(int64_t ms) { return ms < 0 ? 0 : ms; }

// The date of a line that gives its year.
bool set_unix_date(RemoteEntry& e, int year, int month, int day) {
  if (!valid_moment(year, month, day, 0, 0, 0)) return false;
  e.modified = clamp_before_1970(utc_ms(year, month, day, 0, 0, 0));
  return true;
}

// The moment of a line that gives the time instead of the year: the current
// year, or the one before when that moment lies over 180 days ahead.
bool set_unix_time(RemoteEntry& e, int month, int day, int hour, int minute, int64_t now_ms) {
  int64_t days = now_ms / 86400000;
  int y = static_cast<int>(1970 + days / 366);
  while (utc_ms(y + 1, 1, 1, 0, 0, 0) <= now_ms) ++y;
  int year = y;
  if (!valid_moment(year, month, day, hour, minute, 0)) {
    if (!valid_moment(year - 1, month, day, hour, minute, 0)) return false;
    year -= 1;  // 29 February of a year before
  }
  int64_t ms = utc_ms(year, month, day, hour, minute, 0);
  if (ms - now_ms > 15552000LL * 1000) {
    if (!valid_moment(year - 1, month, day, hour, minute, 0)) return false;
    ms = utc_ms(year - 1, month, day, hour, minute, 0);
  }
  e.modified = clamp_before_1970(ms);
  return true;
}

}  // namespace

int64_t utc_ms(int year, int month, int day, int hour, int minute, int second) {
  // Days from the civil date (proleptic Gregorian), after H. Hinnant's method.
  int y = month <= 2 ? year - 1 : year;
  int era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy = (153 * static_cast<unsigned>(month + (month > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(day) - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  int64_t days = int64_t(era) * 146097 + int64_t(doe) - 719468;
  return ((days * 24 + hour) * 60 + minute) * 60000 + int64_t(second) * 1000;
}

std::optional<int64_t> ftp_moment_ms(std::string_view value) {
  std::string_view whole = value.substr(0, value.find('.'));
  if (whole.size() != 14 || !all_digits(whole)) return std::nullopt;
  int year = *number<int>(whole.substr(0, 4)), month = *number<int>(whole.substr(4, 2)),
      day = *number<int>(whole.substr(6, 2)), hour = *number<int>(whole.substr(8, 2)),
      minute = *number<int>(whole.substr(10, 2)), second = *number<int>(whole.substr(12, 2));
  if (!valid_moment(year, month, day, hour, minute, second)) return std::nullopt;
  int64_t ms = utc_ms(year, month, day, hour, minute, second);
  if (value.size() > 15 && value[14] == '.') {
    std::string_view frac = value.substr(15);
    if (!all_digits(frac)) return std::nullopt;
    std::string digits(frac.substr(0, 3));
    while (digits.size() < 3) digits += '0';
    ms += *number<int>(digits);
  }
  return ms;
}

std::string ftp_moment_text(int64_t ms) {
  // The civil date of the days (proleptic Gregorian), after H. Hinnant's method.
  int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const int64_t of_day = seconds - days * 86400;
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = int64_t(yoe) + era * 400 + (month <= 2 ? 1 : 0);
  auto two = [](int64_t n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); };
  std::string text = std::to_string(year);
  while (text.size() < 4) text.insert(0, "0");
  return text + two(month) + two(day) + two(of_day / 3600) + two(of_day / 60 % 60) + two(of_day % 60);
}

std::optional<RemoteEntry> parse_mlsd_line(std::string_view line, bool* self_or_parent) {
  if (self_or_parent) *self_or_parent = false;
  size_t space = line.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view facts = line.substr(0, space);
  if (facts.empty()) return std::nullopt;
  RemoteEntry e;
  e.name = std::string(line.substr(space + 1));
  while (!facts.empty()) {
    size_t semi = facts.find(';');
    std::string_view fact = facts.substr(0, semi);
    facts = semi == std::string_view::npos ? std::string_view() : facts.substr(semi + 1);
    if (fact.empty()) continue;
    size_t eq = fact.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    std::string key = core::to_lower_ascii(fact.substr(0, eq));
    std::string_view value = fact.substr(eq + 1);
    if (key == "type") {
      std::string type = core::to_lower_ascii(value);
      if (type == "dir" || type == "cdir" || type == "pdir") {
        e.is_dir = true;
        if (self_or_parent) *self_or_parent = type != "dir";
      } else if (type == "link") {
        e.is_link = true;
      } else if (type != "file") {
        return std::nullopt;
      }
    } else if (key == "size") {
      if (!all_digits(value)) continue;
      if (auto n = number<uint64_t>(value)) e.size = *n;
    } else if (key == "modify") {
      auto ms = ftp_moment_ms(value);
      if (!ms) continue;
      e.modified = clamp_before_1970(*ms);
    }
  }
  return e;
}

namespace {

// The eight fields before the name of an "ls -l" line, and the name.
struct UnixFields {
  std::string_view field[8];
  std::string_view name;
};

bool is_pattern_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Eight bytes of a line as one number, the first in the lowest byte.
uint64_t eight_at(std::string_view line, size_t i) {
  uint64_t eight = 0;
  std::memcpy(&eight, line.data() + i, 8);
  if constexpr (std::endian::native == std::endian::big) eight = std::byteswap(eight);
  return eight;
}

constexpr uint64_t kEachByte = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// The high bit of each byte of `eight` that isn't a space.
uint64_t not_spaces(uint64_t eight) {
  const uint64_t x = eight ^ (kEachByte * ' ');
  return (((x & ~kHighBits) + ~kHighBits) | x) & kHighBits;
}

// The high bit of each byte of `eight` below '!': a space or a control character.
uint64_t spaces_or_controls(uint64_t eight) {
  const uint64_t at_least = ((eight & ~kHighBits) + kEachByte * (0x80 - '!')) | eight;
  return ~at_least & kHighBits;
}

// The first space at or after `i` (the line's end when none), or npos at a
// tab, line feed, vertical tab, form feed or carriage return before it.
size_t field_end(std::string_view line, size_t i) {
  for (;;) {
    if (i + 8 <= line.size()) {
      const uint64_t found = spaces_or_controls(eight_at(line, i));
      if (found == 0) {
        i += 8;
        continue;
      }
      i += size_t(std::countr_zero(found)) / 8;
    } else {
      while (i < line.size() && static_cast<unsigned char>(line[i]) >= '!') ++i;
      if (i == line.size()) return i;
    }
    const char c = line[i];
    if (c == ' ') return i;
    if (c >= '\t' && c <= '\r') return std::string_view::npos;
    ++i;  // another control character: part of the field
  }
}

// The first byte at or after `i` that isn't a space (the line's end when none).
size_t after_spaces(std::string_view line, size_t i) {
  while (i + 8 <= line.size()) {
    const uint64_t found = not_spaces(eight_at(line, i));
    if (found != 0) return i + size_t(std::countr_zero(found)) / 8;
    i += 8;
  }
  while (i < line.size() && line[i] == ' ') ++i;
  return i;
}

// The fields of a line whose fields are separated by spaces only and which is
// well-formed UTF-8 (the common case, read here without the pattern). `plain`
// is false when the line needs the pattern, true when none is the answer.
std::optional<UnixFields> split_unix_fields(std::string_view line, bool& plain) {
  plain = false;
  for (size_t i = 0; i < line.size();) {
    // Eight plain ASCII bytes at a time.
    if (i + 8 <= line.size() && (eight_at(line, i) & kHighBits) == 0) {
      i += 8;
      continue;
    }
    if (static_cast<unsigned char>(line[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t n = sys::utf8_sequence_length(line, i);
    if (n == 0) return std::nullopt;
    i += n;
  }
  UnixFields out;
  size_t i = 0;
  for (int k = 0; k < 8; ++k) {
    if (k > 0) i = after_spaces(line, i);
    const size_t start = i;
    i = field_end(line, i);
    if (i == std::string_view::npos) return std::nullopt;
    if (i == start) {
      plain = true;
      return std::nullopt;
    }
    out.field[k] = line.substr(start, i - start);
  }
  plain = true;
  // The name follows the blanks after the date; a name of blanks keeps the last one.
  size_t j = i;
  while (j < line.size() && is_pattern_blank(line[j])) ++j;
  if (j == line.size()) {
    if (line.size() - i < 2) return std::nullopt;
    j = line.size() - 1;
  }
  out.name = line.substr(j);
  return out;
}

// The value of a field of digits only (checked before), none past the type's range.
template <class T>
std::optional<T> digits_value(std::string_view digits) {
  T v = 0;
  for (char c : digits)
    if (__builtin_mul_overflow(v, T(10), &v) || __builtin_add_overflow(v, T(c - '0'), &v)) return std::nullopt;
  return v;
}

bool permission_letter(char c) {
  switch (c) {
    case '-': case 'r': case 'w': case 'x': case 's': case 'S': case 't': case 'T': return true;
    default: return false;
  }
}

bool digits_between(std::string_view s, size_t least, size_t most) {
  return s.size() >= least && s.size() <= most && all_digits(s);
}

// The entry of a line split by split_unix_fields, or none where the pattern
// would refuse it.
std::optional<RemoteEntry> unix_entry(const UnixFields& f, int64_t now_ms) {
  const std::string_view mode = f.field[0];
  if (mode.size() != 10 || (mode[0] != '-' && mode[0] != 'l' && mode[0] != 'd')) return std::nullopt;
  for (char c : mode.substr(1))
    if (!permission_letter(c)) return std::nullopt;
  if (!all_digits(f.field[1]) || !all_digits(f.field[4]) || !digits_between(f.field[6], 1, 2)) return std::nullopt;
  const std::string_view when = f.field[7];
  const size_t colon = when.find(':');
  const bool has_time = colon != std::string_view::npos;
  if (has_time ? !digits_between(when.substr(0, colon), 1, 2) || !digits_between(when.substr(colon + 1), 1, 2)
               : !digits_between(when, 4, 4))
    return std::nullopt;
  auto month = month_number(f.field[5]);
  if (!month) return std::nullopt;
  RemoteEntry e;
  e.is_dir = mode[0] == 'd';
  e.is_link = mode[0] == 'l';
  std::string_view name = f.name;
  if (e.is_link) name = name.substr(0, name.find(" -> "));
  e.name = std::string(name);
  e.size = digits_value<uint64_t>(f.field[4]).value_or(0);
  const int day = *digits_value<int>(f.field[6]);
  if (!has_time) {
    if (!set_unix_date(e, *digits_value<int>(when), *month, day)) return std::nullopt;
    return e;
  }
  if (!set_unix_time(e, *month, day, *digits_value<int>(when.substr(0, colon)),
                     *digits_value<int>(when.substr(colon + 1)), now_ms))
    return std::nullopt;
  return e;
}

}  // namespace

std::optional<RemoteEntry> parse_unix_line(std::string_view line, int64_t now_ms) {
  bool plain = false;
  if (auto fields = split_unix_fields(line, plain)) return unix_entry(*fields, now_ms);
  if (plain) return std::nullopt;
  static const RE2 kUnix(
      R"(([\-ld])([\-rwxsStT]{9})\s+(\d+)\s+([^ ]+)\s+([^ ]+)\s+(\d+)\s+([^ ]+\s+\d{1,2}\s+(?:\d{1,2}:\d{1,2}|\d{4}))\s+(.+))");
  std::string type, perms, links, owner, group, size, date, name;
  if (!RE2::FullMatch(line, kUnix, &type, &perms, &links, &owner, &group, &size, &date, &name)) return std::nullopt;
  RemoteEntry e;
  e.is_dir = type == "d";
  e.is_link = type == "l";
  if (e.is_link) {
    size_t arrow = name.find(" -> ");
    if (arrow != std::string::npos) name.resize(arrow);
  }
  e.name = std::move(name);
  e.size = number<uint64_t>(size).value_or(0);

  // date: month, day, then a year or hours:minutes.
  static const RE2 kDate(R"(([^ ]+)\s+(\d{1,2})\s+(?:(\d{1,2}):(\d{1,2})|(\d{4})))");
  std::string mon, day_s, hh, mm, year_s;
  if (!RE2::FullMatch(date, kDate, &mon, &day_s, &hh, &mm, &year_s)) return std::nullopt;
  auto month = month_number(mon);
  if (!month) return std::nullopt;
  int day = *number<int>(day_s);
  if (!year_s.empty()) {
    if (!set_unix_date(e, *number<int>(year_s), *month, day)) return std::nullopt;
    return e;
  }
  if (!set_unix_time(e, *month, day, *number<int>(hh), *number<int>(mm), now_ms)) return std::nullopt;
  return e;
}

std::optional<RemoteEntry> parse_dos_line(std::string_view line) {
  static const RE2 kDos(R"((\d{2}\-\d{2}\-\d{2}\s+\d{2}:\d{2}\s*[AP]M)\s+(<DIR>)?([\d,]*)\s+(.+))");
  std::string date, dir, size, name;
  if (!RE2::FullMatch(line, kDos, &date, &dir, &size, &name)) return std::nullopt;
  static const RE2 kDate(R"((\d{2})-(\d{2})-(\d{2})\s+(\d{2}):(\d{2})\s*([AP])M)");
  std::string m_s, d_s, y_s, h_s, min_s, ap;
  if (!RE2::FullMatch(date, kDate, &m_s, &d_s, &y_s, &h_s, &min_s, &ap)) return std::nullopt;
  int yy = *number<int>(y_s);
  int year = yy < 69 ? 2000 + yy : 1900 + yy;
  int hour12 = *number<int>(h_s);
  if (hour12 < 1 || hour12 > 12) return std::nullopt;
  int hour = hour12 % 12 + (ap == "P" ? 12 : 0);
  int month = *number<int>(m_s), day = *number<int>(d_s), minute = *number<int>(min_s);
  if (!valid_moment(year, month, day, hour, minute, 0)) return std::nullopt;
  RemoteEntry e;
  e.name = std::move(name);
  e.is_dir = !dir.empty();
  if (!e.is_dir) {
    std::string digits;
    for (char c : size)
      if (c != ',') digits += c;
    e.size = digits.empty() ? 0 : number<uint64_t>(digits).value_or(0);
  }
  e.modified = clamp_before_1970(utc_ms(year, month, day, hour, minute, 0));
  return e;
}

std::optional<RemoteEntry> parse_list_line(std::string_view line, int64_t now_ms, bool* self_or_parent) {
  if (self_or_parent) *self_or_parent = false;
  if (auto e = parse_unix_line(line, now_ms)) return e;
  if (auto e = parse_dos_line(line)) return e;
  if (!line.empty() && line.front() == ' ') return parse_mlsd_line(line.substr(1), self_or_parent);
  return parse_mlsd_line(line, self_or_parent);
}

}  // namespace orv::remote
