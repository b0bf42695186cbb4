// Sizes, counts and dates as text: the user's number separators, digit
// grouping, human sizes ("1.5 MB"), whole kilobytes, the list's dates
// ("Today, 14:30"), the typed date form "2026-11-01 14:30" and the readers of
// typed dates and sizes.
#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/calendar.h"
#include "sys/expected.h"

namespace orv::core {

using sys::LocalDate;
using sys::LocalDateTime;

// Size units (units of 1024).
inline constexpr uint64_t kKB = 1024;
inline constexpr uint64_t kMB = kKB * 1024;
inline constexpr uint64_t kGB = kMB * 1024;
inline constexpr uint64_t kTB = kGB * 1024;

// Replaces the process-wide thousands and decimal separators (both at once).
// They start as ',' and '.'.
void set_number_separators(char32_t thousands, char32_t decimal);

// Decimal digits with the thousands separator between groups of three.
std::string group_digits(uint64_t n);
// A counted text ("{n} items", as translate_plural chose it) with "{n}" as
// group_digits(n): the one form of a count the user reads.
std::string count_text(std::string form, uint64_t n);

// The number with exactly one decimal (ties to even), decimal separator applied.
std::string format_one_decimal(double x);

// "1 byte", "1023 bytes", "1.5 KB", "12 MB", "2048 TB".
std::string format_size(uint64_t bytes);

// Whole kilobytes rounded up, digit-grouped: "1,206 KB".
std::string format_size_kb(uint64_t bytes);
// The whole KB that format_size_kb shows for `bytes` (a part of one counts as one).
inline constexpr uint64_t size_in_kb(uint64_t bytes) { return bytes / kKB + (bytes % kKB != 0 ? 1 : 0); }

// "2026-11-01 14:30".
std::string format_date_iso(const LocalDateTime& t);

// "Today, 14:30", "Yesterday, 14:30" or "5 Nov 2026, 14:30" (only the date
// fields of `today` and `yesterday` are read).
std::string format_list_date(const LocalDateTime& t, const LocalDateTime& today,
                             const LocalDateTime& yesterday);

// The widest forms the list's dates take in the UI language: a day of two
// digits in each month, today's and yesterday's (each at 20:08, two digits
// of the widest kind).
std::vector<std::string> widest_list_dates();

// A typed date ("2026-11-01", "2026/11/1 9:05", "2026.11.01 14:30:00"), or the
// message for the user.
sys::Expected<LocalDateTime, std::string> parse_date_text(std::string_view text);

// A typed size ("10 MB", "1.5gb", "2048"), or the message for the user.
sys::Expected<uint64_t, std::string> parse_size_text(std::string_view text);

// A typed whole number: ASCII digits with an optional leading "+", within the
// range of T; none for anything else (a sign alone, "-", other characters).
template <class T>
std::optional<T> parse_plain_unsigned(std::string_view s) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  T v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Days since 1970-01-01 of the proleptic Gregorian calendar (negative
// before), and the days of a month (0 for a month outside 1..12).
using sys::days_from_civil;
using sys::days_in_month;

}  // namespace orv::core
