/*
 * Turns typed text into a flat list of relative folder paths. Each line is cut into levels at
 * slashes and each level into alternatives at '|'; read_counters parses an alternative, name_count
 * sizes it and expand_into writes out its names. The names of a level are then crossed with the
 * paths built so far. A level's size is checked before it is expanded, so a short text can't
 * demand a huge list. The first error ends the whole parse with a message, never a partial list.
 */
#include "core/counters.h"

#include <optional>
#include <unordered_set>

#include "core/filter_text.h"
#include "core/name.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/expected.h"
#include "sys/split.h"

namespace orv::core {
namespace {

using i18n::fill_placeholders;
using i18n::translate;

// Expansion runs on from, step and count; `to` then gives only the direction, and the last value
// may fall short of it: 1 to 10 by 4 gives 1, 5, 9.
struct Counter {
  std::string before;  // literal text before the '<'
  uint64_t from = 0, to = 0, step = 1;
  size_t width = 0;  // zero-padded width, 0 for none
  uint64_t count = 0;
};

// A text with its counters read: the counters in order, then the literal tail.
struct CounterText {
  std::vector<Counter> counters;
  std::string tail;
};

// Reads plain decimal digits after at most one '+', so "<1-5++2>" has step 2. Empty text, any
// other character or a value over 64 bits gives none. Leading zeros go before the length check, so
// they never make a number too long.
std::optional<uint64_t> read_number(std::string_view s) {
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  for (char c : s)
    if (c < '0' || c > '9') return std::nullopt;
  while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
  if (s.size() > 20) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, as the product would wrap silently. With v = 1844674407370955161 a
    // last digit 5 still fits (the largest uint64_t), while 6 is refused.
    if (v > (UINT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

std::string message(std::string_view tmpl, std::string_view inner) {
  return fill_placeholders(tmpl, {std::string(inner)});
}

// Reads the counters of a text without expanding them.
sys::Expected<CounterText, std::string> read_counters(std::string_view text) {
  CounterText out;
  while (true) {
    size_t open = text.find('<');
    size_t close = open == std::string_view::npos ? open : text.find('>', open + 1);
    // A '<' that is never closed is no error: it stays in the literal tail.
    if (close == std::string_view::npos) break;
    std::string_view inner = text.substr(open + 1, close - open - 1);
    std::string_view range = inner;
    uint64_t step = 1;
    // The step is split off before the dash is looked for: "<10-1+3>" gives step 3 and range
    // "10-1". A bad step is therefore an error even where no dash follows.
    if (size_t plus = inner.find('+'); plus != std::string_view::npos) {
      auto s = read_number(trim_white(inner.substr(plus + 1)));
      if (!s) return std::unexpected(message(translate("", "“<{0}>”: the step after + must be a number"), inner));
      step = *s;
      range = inner.substr(0, plus);
    }
    size_t dash = range.find('-');
    if (dash == std::string_view::npos) break;  // not a counter; nothing after it is either
    std::string_view from_text = trim_white(range.substr(0, dash));
    std::string_view to_text = trim_white(range.substr(dash + 1));
    auto from = read_number(from_text);
    auto to = read_number(to_text);
    // Only a leading zero on the first number asks for padding, and the longer of the two texts
    // sets the width: "<01-100>" starts at 001, while "<1-012>" isn't padded.
    size_t width = from_text.size() >= 2 && from_text.front() == '0'
                       ? std::max(from_text.size(), to_text.size())
                       : 0;
    if (!from || !to || width > kMaxCounterWidth)
      return std::unexpected(message(translate("", "“<{0}>” needs two numbers, like <1-12>"), inner));
    if (step == 0) return std::unexpected(message(translate("", "“<{0}>”: the step can't be 0"), inner));
    uint64_t diff = *from <= *to ? *to - *from : *from - *to;
    // Compared before the 1 is added, so the count can't overflow: a quotient of 999 is the last
    // one accepted and means 1000 values. "<10-1+3>" has 9 / 3 = 3, so 4 values: 10, 7, 4, 1.
    if (diff / step >= kMaxCounterValues) {
      return std::unexpected(fill_placeholders(translate("", "“<{0}>” makes more than {1} folders"),
                                               {std::string(inner), std::to_string(kMaxCounterValues)}));
    }
    out.counters.push_back(Counter{std::string(text.substr(0, open)), *from, *to, step, width, diff / step + 1});
    text.remove_prefix(close + 1);
  }
  out.tail = std::string(text);
  return out;
}

// The number of names, saturating at `limit` + 1.
uint64_t name_count(const CounterText& t, uint64_t limit) {
  // A text without counters is still one name.
  uint64_t n = 1;
  for (const auto& c : t.counters) {
    n *= c.count;  // both factors are at most limit + 1 and 1000: no overflow
    if (n > limit) return limit + 1;
  }
  return n;
}

std::string value_text(uint64_t v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

// Recurses one counter deeper per call, so the last counter changes fastest: "<1-2>x<1-2>" gives
// 1x1, 1x2, 2x1, 2x2. The shared prefix is cut back after each value, which leaves it as the
// caller passed it.
void expand_into(const CounterText& t, size_t at, std::string& prefix, std::vector<std::string>& out) {
  if (at == t.counters.size()) {
    out.push_back(prefix + t.tail);
    return;
  }
  const Counter& c = t.counters[at];
  const size_t keep = prefix.size();
  uint64_t v = c.from;
  for (uint64_t i = 0; i < c.count; ++i) {
    prefix.append(c.before).append(value_text(v, c.width));
    expand_into(t, at + 1, prefix, out);
    prefix.resize(keep);
    // The step after the last value may wrap around, as when counting down to 0; count ends the
    // loop before that value is used.
    v = c.from <= c.to ? v + c.step : v - c.step;
  }
}

std::string too_many_folders() {
  return fill_placeholders(translate("", "That makes more than {0} folders"),
                           {std::to_string(kMaxNewFolders)});
}

}  // namespace

sys::Expected<std::vector<std::string>, std::string> parse_new_folder_list(std::string_view text) {
  std::vector<std::string> result;
  std::unordered_set<std::string> seen;  // lower-cased paths already in the result
  for (std::string_view line : sys::split(text, '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = trim_white(line);
    if (line.empty()) continue;

    // One empty path to start from, so the first level is crossed like the others.
    std::vector<std::string> prefixes{std::string()};
    size_t level_start = 0;
    // The bound includes line.size() so that a trailing slash yields one more, empty level and is
    // refused below.
    while (level_start <= line.size()) {
      size_t sep = line.find_first_of("\\/", level_start);
      if (sep == std::string_view::npos) sep = line.size();
      std::string_view level = trim_white(line.substr(level_start, sep - level_start));
      level_start = sep + 1;
      if (level.empty()) {
        return std::unexpected(fill_placeholders(
            translate("", "“{0}” has an empty folder name between slashes"), {std::string(line)}));
      }
      // Read every alternative's counters first, then size the level, then expand.
      std::vector<CounterText> alternatives;
      uint64_t names = 0;
      for (std::string_view alternative : sys::split(level, '|')) {
        auto read = read_counters(trim_white(alternative));
        if (!read) return std::unexpected(read.error());
        names += name_count(*read, kMaxNewFolders);
        alternatives.push_back(std::move(*read));
      }
      const uint64_t room = kMaxNewFolders - result.size();
      // Testing names alone first keeps the product small. With 990 paths in the result, room is
      // 10, and 2 prefixes with 6 names each are refused. Repeated paths count here too, as they
      // are dropped only later.
      if (names > room || prefixes.size() * names > room) return std::unexpected(too_many_folders());

      std::vector<std::string> level_names;
      for (const auto& alt : alternatives) {
        std::string scratch;
        expand_into(alt, 0, scratch, level_names);
      }
      for (const auto& name : level_names) {
        if (auto problem = check_item_name(name)) {
          return std::unexpected(fill_placeholders(translate("", "“{0}”: {1}"), {name, *problem}));
        }
      }
      std::vector<std::string> next;
      next.reserve(prefixes.size() * level_names.size());
      for (const auto& prefix : prefixes) {
        for (const auto& name : level_names) next.push_back(prefix.empty() ? name : prefix + "\\" + name);
      }
      prefixes = std::move(next);
      if (sep == line.size()) break;
    }
    for (auto& path : prefixes) {
      // Paths differing only in case count as one, and the spelling typed first is kept.
      if (seen.insert(to_lower_full(path)).second) result.push_back(std::move(path));
    }
  }
  return result;
}

}  // namespace orv::core
