/*
 * Turns numbers, sizes and dates into display text and reads typed dates and sizes back. The
 * writers share one process-wide pair of separators behind a reader-writer lock: group_digits puts
 * the thousands separator into counts and whole kilobytes, format_one_decimal puts the decimal one
 * into small sizes. Wording goes through i18n, where a template is translated first and filled
 * afterwards. The two parsers check the form of the text before its range and return either a
 * value or a message for the user; they don't use the separators.
 */
#include "core/format.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/expected.h"

namespace orv::core {
namespace {

struct Separators {
  std::shared_mutex mu;
  std::string thousands = ",";
  std::string decimal = ".";
};

Separators& separators() {
  static Separators s;
  return s;
}

constexpr std::array<std::string_view, 4> kUnits = {ORV_N("KB"), ORV_N("MB"), ORV_N("GB"),
                                                    ORV_N("TB")};

constexpr std::array<std::string_view, 12> kMonths = {
    ORV_N("Jan"), ORV_N("Feb"), ORV_N("Mar"), ORV_N("Apr"), ORV_N("May"), ORV_N("Jun"),
    ORV_N("Jul"), ORV_N("Aug"), ORV_N("Sep"), ORV_N("Oct"), ORV_N("Nov"), ORV_N("Dec"),
};

// The messages for a typed date or size that isn't one (translated where shown).
constexpr std::string_view kTypeDate = ORV_N("Type a date like 2026-11-01 14:30");
constexpr std::string_view kTypeSize = ORV_N("Type a size like 10 MB");

// Keeps empty parts, so n separators give n + 1 parts. "2026--1" becomes "2026", "" and "1", which
// passes a count of three; the caller's number parser then refuses the empty one.
std::vector<std::string_view> split_any(std::string_view s, std::string_view seps) {
  std::vector<std::string_view> parts;
  size_t pos = 0;
  while (true) {
    size_t end = s.find_first_of(seps, pos);
    if (end == std::string_view::npos) {
      parts.push_back(s.substr(pos));
      return parts;
    }
    parts.push_back(s.substr(pos, end - pos));
    pos = end + 1;
  }
}

std::vector<std::string_view> split_white(std::string_view s) {
  std::vector<std::string_view> words;
  size_t pos = 0, start = std::string_view::npos;
  while (pos < s.size()) {
    // utf8_next moves pos past the character, so its start is kept here: a word ends where the
    // white space begins, not after it.
    size_t at = pos;
    bool white = is_white_space(utf8_next(s, pos));
    if (white && start != std::string_view::npos) {
      words.push_back(s.substr(start, at - start));
      start = std::string_view::npos;
    } else if (!white && start == std::string_view::npos) {
      start = at;
    }
  }
  if (start != std::string_view::npos) words.push_back(s.substr(start));
  return words;
}

std::string filled(std::string_view tmpl, std::vector<std::string> args) {
  return i18n::fill_placeholders(i18n::translate("", tmpl), args);
}

}  // namespace

void set_number_separators(char32_t thousands, char32_t decimal) {
  std::string t, d;
  utf8_append(t, thousands);
  utf8_append(d, decimal);
  Separators& s = separators();
  std::unique_lock lock(s.mu);
  s.thousands = std::move(t);
  s.decimal = std::move(d);
}

std::string count_text(std::string form, uint64_t n) {
  const std::string digits = group_digits(n);
  for (size_t at = form.find("{n}"); at != std::string::npos; at = form.find("{n}", at + digits.size()))
    form.replace(at, 3, digits);
  return form;
}

std::string group_digits(uint64_t n) {
  std::string thousands;
  {
    Separators& s = separators();
    std::shared_lock lock(s.mu);
    // Copied under the shared lock, which ends with this block, so building the digits doesn't
    // hold up a writer.
    thousands = s.thousands;
  }
  std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * thousands.size());
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes where the digits left are a multiple of three: for 1234567 at i = 1 (6
    // left) and i = 4 (3 left), giving 1,234,567. The test of i keeps 123456 from starting with
    // one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.append(thousands);
    out.push_back(digits[i]);
  }
  return out;
}

std::string format_one_decimal(double x) {
  std::string out = fmt::format("{:.1f}", x);
  Separators& s = separators();
  std::shared_lock lock(s.mu);
  if (s.decimal != ".") {
    // fmt writes '.' here whatever the locale. An infinity or NaN has no dot and passes unchanged.
    size_t dot = out.find('.');
    if (dot != std::string::npos) out.replace(dot, 1, s.decimal);
  }
  return out;
}

std::string format_size(uint64_t bytes) {
  if (bytes < kKB) {
    auto count = static_cast<int64_t>(bytes);
    return i18n::fill_placeholders(i18n::translate_plural("", "{n} byte", "{n} bytes", count), {},
                                   count);
  }
  double x = static_cast<double>(bytes) / 1024.0;
  size_t unit = 0;
  // Stops at the last unit, so huge sizes just get a larger number of TB. 12582912 bytes start as
  // 12288 KB and become 12 after one division, which makes unit 1, MB.
  while (x >= 1024.0 && unit + 1 < kUnits.size()) {
    x /= 1024.0;
    ++unit;
  }
  std::string_view name = i18n::tr(kUnits[unit]);
  // Below 10 one decimal is kept (1536 bytes give 1.5 KB); from 10 on the number is whole and not
  // digit-grouped.
  if (x < 10.0) return fmt::format("{} {}", format_one_decimal(x), name);
  // nearbyint rounds halves to even in the default rounding mode.
  return fmt::format("{} {}", static_cast<uint64_t>(std::nearbyint(x)), name);
}

std::string format_size_kb(uint64_t bytes) {
  return fmt::format("{} {}", group_digits(size_in_kb(bytes)), i18n::tr("KB"));
}

std::string format_date_iso(const LocalDateTime& t) {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute);
}

std::string format_list_date(const LocalDateTime& t, const LocalDateTime& today,
                             const LocalDateTime& yesterday) {
  std::string time = fmt::format("{:02}:{:02}", t.hour, t.minute);
  if (t.date() == today.date()) return filled(ORV_N("Today, {0}"), {std::move(time)});
  if (t.date() == yesterday.date()) return filled(ORV_N("Yesterday, {0}"), {std::move(time)});
  // A month outside 1..12 would index past kMonths, so it shows as "?".
  std::string month = t.month >= 1 && t.month <= 12 ? std::string(i18n::tr(kMonths[t.month - 1]))
                                                    : std::string("?");
  return filled(ORV_N("{0} {1} {2}, {3}"),
                {std::to_string(t.day), std::move(month), std::to_string(t.year), std::move(time)});
}

std::vector<std::string> widest_list_dates() {
  const LocalDateTime today{2026, 1, 1, 20, 8};
  const LocalDateTime yesterday{2025, 12, 31, 20, 8};
  std::vector<std::string> out{format_list_date(today, today, yesterday), format_list_date(yesterday, today, yesterday)};
  // The year 2028 matches neither sample day, so these take the full form, and day 28 exists in
  // every month.
  for (uint8_t month = 1; month <= 12; ++month)
    out.push_back(format_list_date(LocalDateTime{2028, month, 28, 20, 8}, today, yesterday));
  return out;
}

sys::Expected<LocalDateTime, std::string> parse_date_text(std::string_view text) {
  auto fail = [](std::string_view m) { return std::unexpected(i18n::translate("", m)); };
  std::vector<std::string_view> words = split_white(text);
  if (words.empty() || words.size() > 2) return fail(kTypeDate);

  std::vector<std::string_view> date = split_any(words[0], "-/.");
  if (date.size() != 3) return fail(kTypeDate);
  auto number = [](std::string_view s) { return parse_plain_unsigned<uint32_t>(s); };
  auto year = number(date[0]), month = number(date[1]), day = number(date[2]);
  if (!year || !month || !day) return fail(kTypeDate);

  std::optional<uint32_t> hour = 0, minute = 0;
  if (words.size() == 2) {
    std::vector<std::string_view> time = split_any(words[1], ":");
    if (time.size() != 2 && time.size() != 3) return fail(kTypeDate);
    hour = number(time[0]);
    minute = number(time[1]);
    if (!hour || !minute) return fail(kTypeDate);
  }

  // Ranges are checked only once the parts have parsed, so malformed text gets the general hint
  // and an impossible value a specific message.
  if (*year < 1601 || *year > 9999)
    return fail(i18n::tr("The year must be between 1601 and 9999"));
  // The month is tested before days_in_month is asked. 2026-02-30 fails because 30 > 28, and the
  // message quotes the date as typed.
  if (*month < 1 || *month > 12 || *day == 0 || *day > days_in_month(*year, *month))
    return std::unexpected(filled(ORV_N("{0} isn't a date"), {std::string(words[0])}));
  if (*hour > 23 || *minute > 59)
    return fail(i18n::tr("The time must be between 00:00 and 23:59"));
  return LocalDateTime{static_cast<uint16_t>(*year), static_cast<uint8_t>(*month),
                       static_cast<uint8_t>(*day), static_cast<uint8_t>(*hour),
                       static_cast<uint8_t>(*minute)};
}

sys::Expected<uint64_t, std::string> parse_size_text(std::string_view text) {
  // Lower-casing lets the unit tests below ignore case. The view `number` points into this string,
  // which must therefore stay unchanged until parsing is done.
  std::string lower = to_lower_full(trim_white(text));
  size_t n = 0;
  while (n < lower.size() && ((lower[n] >= '0' && lower[n] <= '9') || lower[n] == '.')) ++n;
  std::string_view number = std::string_view(lower).substr(0, n);
  std::string unit(trim_white(std::string_view(lower).substr(n)));

  bool has_digit = number.find_first_of("0123456789") != std::string_view::npos;
  size_t dots = static_cast<size_t>(std::count(number.begin(), number.end(), '.'));
  // A leading minus sign leaves `number` empty, so negative sizes end here and the value is never
  // below zero.
  if (!has_digit || dots > 1) return std::unexpected(i18n::translate("", kTypeSize));
  // from_chars reads "5." and ".5" and ignores the locale's decimal point.
  double value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (end != number.data() + number.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
    return std::unexpected(i18n::translate("", kTypeSize));
  // Past what a double holds: a whole part beyond 0 is too large, anything
  // else too small (the unit below decides nothing either way).
  bool out_of_range = ec == std::errc::result_out_of_range;
  // from_chars leaves the value untouched on overflow and underflow alike, so the digits decide: a
  // 1 followed by 400 zeros has a nonzero whole part and is too large, while "0." with 400 zeros
  // and a 1 has none.
  bool too_large = out_of_range && number.substr(0, number.find('.')).find_first_not_of('0') != std::string_view::npos;

  double multiplier = 0;
  if (unit.empty() || unit == "b" || unit == "byte" || unit == "bytes")
    multiplier = 1;
  else if (unit == "k" || unit == "kb")
    multiplier = static_cast<double>(kKB);
  else if (unit == "m" || unit == "mb")
    multiplier = static_cast<double>(kMB);
  else if (unit == "g" || unit == "gb")
    multiplier = static_cast<double>(kGB);
  else if (unit == "t" || unit == "tb")
    multiplier = static_cast<double>(kTB);
  else
    return std::unexpected(filled(ORV_N("“{0}” isn't a size unit (use KB, MB, GB or TB)"), {unit}));

  // Comes after the unit tests, so an unknown unit is reported even for such a number.
  if (out_of_range) return too_large ? std::numeric_limits<uint64_t>::max() : 0;
  // "1.5gb" gives 1.5 * 1073741824 = 1610612736. Halves round away from zero, so "0.5" is 1 byte.
  double bytes = std::round(value * multiplier);
  // 2^64: every double below it fits in uint64.
  if (bytes >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  // The cast is defined only because larger values have returned above; for those the caller gets
  // the largest uint64, not an error.
  return static_cast<uint64_t>(bytes);
}

}  // namespace orv::core
