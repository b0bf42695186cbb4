/*
 * Turns the value typed for each rule clause into a ready test, with reading, folding and error
 * messages settled before anything is matched. compile_rule walks the clauses in order and hands
 * each to compile_clause, which trims the value, picks a reader by the clause's op and wraps the
 * result in a ClauseTest. Readers return either a value or a message for the user, and that
 * message travels up unchanged; compile_rule adds the clause's position and stops there, while
 * clause_errors goes on through the rest. Nothing is kept between calls: the current time and the
 * time zone conversion come in as arguments.
 */
#include "core/rule_compile.h"

#include <algorithm>
#include <charconv>

#include "core/filter.h"
#include "core/filter_text.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/expected.h"

namespace orv::core {
namespace {

using i18n::fill_placeholders;
using i18n::translate;
using i18n::tr;

constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kMinuteMs = 60'000;

// Holds only the error side, so the same helper serves functions whose Expected values have
// different types.
std::unexpected<std::string> fail(std::string_view message) { return std::unexpected(std::string(message)); }

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// A whole text read as a decimal floating-point number (sign, fraction, exponent).
std::optional<double> read_decimal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  // Keeps out words such as "inf" and "nan", which from_chars would read as numbers.
  for (char c : s)
    if (!is_ascii_digit(c) && c != '.' && c != 'e' && c != 'E' && c != '+' && c != '-') return std::nullopt;
  std::string_view body = s;
  bool negative = false;
  // from_chars refuses a leading '+', so the sign is taken off here and put back on the result.
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // A second sign must be refused by hand: from_chars accepts '-', so "+-5" would otherwise pass
  // as -5.
  if (body.empty() || body.front() == '+' || body.front() == '-') return std::nullopt;
  double v = 0;
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  // The number must use up the whole text: "1.2.3" stops after "1.2" and is refused, as is a value
  // out of range such as "1e999".
  if (ec != std::errc() || ptr != body.data() + body.size()) return std::nullopt;
  return negative ? -v : v;
}

sys::Expected<ClauseTest, std::string> compile_regex(const Clause& c, std::string_view v) {
  // Only accents are folded in the pattern text. Case goes to the regex builder as a flag, since
  // lower-casing the pattern would change escapes, \D into \d for example.
  std::string pattern = c.accents ? fold_accents(v) : std::string(v);
  auto re = build_user_regex(pattern, !c.case_);
  if (!re) {
    if (re.error().too_large) return fail(tr("That pattern is too big"));
    return fail(fill_placeholders(translate("", "Not a valid pattern: {0}"), {re.error().reason}));
  }
  return RegexTest{std::move(*re), c.accents};
}

// Splits the value into wanted, required and excluded words. `+red -"dark blue" sky` gives
// required "red", excluded "dark blue" and any_of "sky". A sign or quote counts only where a word
// starts, so "a-b" stays one word.
sys::Expected<ClauseTest, std::string> compile_words(const Clause& c, std::string_view v) {
  WordSets w;
  w.case_ = c.case_;
  w.accents = c.accents;
  w.whole_words = c.whole_words;
  size_t pos = 0;
  auto at_space = [&](size_t p) {
    size_t q = p;
    return p < v.size() && is_white_space(utf8_next(v, q));
  };
  auto skip_space = [&] {
    while (pos < v.size()) {
      size_t q = pos;
      if (!is_white_space(utf8_next(v, q))) break;
      pos = q;
    }
  };
  while (true) {
    skip_space();
    if (pos >= v.size()) break;
    std::vector<std::string>* list = &w.any_of;
    if (v[pos] == '+' || v[pos] == '-') {
      list = v[pos] == '+' ? &w.required : &w.excluded;
      ++pos;
      // A sign with nothing attached is dropped. Only one sign is read: in "+-x" the required word
      // is "-x".
      if (pos >= v.size() || at_space(pos)) continue;
    }
    std::string_view word;
    if (v[pos] == '"') {
      size_t close = v.find('"', pos + 1);
      // An unclosed quote runs to the end of the value; the min below then keeps `pos` from going
      // past the end.
      if (close == std::string_view::npos) close = v.size();
      word = v.substr(pos + 1, close - pos - 1);
      pos = std::min(close + 1, v.size());
    } else {
      size_t start = pos;
      // Steps by whole characters, so that white space of more than one byte ends a word too.
      while (pos < v.size() && !at_space(pos)) {
        size_t q = pos;
        utf8_next(v, q);
        pos = q;
      }
      word = v.substr(start, pos - start);
    }
    if (!word.empty()) list->push_back(fold_text(word, c.case_, c.accents));
  }
  if (w.any_of.empty() && w.required.empty() && w.excluded.empty()) return fail(tr("Type a word"));
  return WordsTest{std::move(w)};
}

std::vector<std::string> extension_list(std::string_view v) {
  std::vector<std::string> out;
  size_t start = 0;
  // `start` may equal the size after a trailing separator, giving one empty piece that is skipped.
  // The last piece sets it to size + 1, which ends the loop.
  while (start <= v.size()) {
    size_t end = v.find_first_of(";, ", start);
    if (end == std::string_view::npos) end = v.size();
    std::string_view piece = trim_white(v.substr(start, end - start));
    start = end + 1;
    while (piece.starts_with('.')) piece.remove_prefix(1);
    // ".JPG; png" becomes "jpg" and "png"; the empty piece between ';' and the space is dropped.
    if (!piece.empty()) out.push_back(to_lower_full(piece));
  }
  return out;
}

}  // namespace

std::string fold_text(std::string_view text, bool case_counts, bool accents) {
  std::string s = accents ? fold_accents(text) : std::string(text);
  return case_counts ? s : to_lower_full(s);
}

sys::Expected<int64_t, std::string> parse_days_ago(std::string_view text, int64_t now) {
  std::string_view s = text;
  if (s.starts_with('+')) s.remove_prefix(1);
  uint64_t days = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), days);
  // The cap keeps the product below in range: 4,294,967,295 days are about 3.7e17 ms, well within
  // int64_t.
  if (s.empty() || !is_ascii_digit(s.front()) || ec != std::errc() || ptr != s.data() + s.size() ||
      days > 4'294'967'295ULL)
    return fail(tr("Type a number of days"));
  // Counts back in blocks of 24 hours from `now`, not from midnight.
  return now - static_cast<int64_t>(days) * kDayMs;
}

sys::Expected<int64_t, std::string> parse_clause_date(std::string_view text, const LocalTimeFn& local_time) {
  auto date = parse_date_text(text);
  if (!date) return std::unexpected(date.error());
  // Calling an empty std::function would throw, so a missing converter is treated as a date that
  // can't be converted.
  std::optional<int64_t> ms = local_time ? local_time(*date) : std::nullopt;
  if (!ms) return fail(fill_placeholders(translate("", "{0} isn't a date"), {std::string(text)}));
  return *ms;
}

sys::Expected<std::pair<std::string, std::string>, std::string> parse_range_ends(std::string_view text) {
  // Separators are tried in this order wherever they stand in the text. A hyphen needs spaces
  // around it, so those inside "2024-01-05 - 2024-02-01" don't split a date. Either end may come
  // back empty; the caller's reader has to judge it.
  for (std::string_view sep : {" - ", " \u2013 ", " to ", "\u2013"}) {
    size_t at = text.find(sep);
    if (at == std::string_view::npos) continue;
    return std::pair{std::string(trim_white(text.substr(0, at))),
                     std::string(trim_white(text.substr(at + sep.size())))};
  }
  return fail(tr("Type the two ends, such as 10 MB - 20 MB"));
}

// Commas are dropped wherever they stand, so "1,500" is 1500 and "1,5" is 15. What isn't a plain
// number is then tried as a size, from the original text with its commas.
sys::Expected<double, std::string> parse_clause_number(std::string_view text) {
  std::string plain;
  for (char c : text)
    if (c != ',') plain += c;
  if (auto v = read_decimal(plain)) return *v;
  if (auto bytes = parse_size_text(text)) return static_cast<double>(*bytes);
  return fail(tr("Type a number"));
}

// Letters may be run together or parted by commas and white space; repeats change nothing. "RH"
// gives 0x1 | 0x2 = 0x3.
sys::Expected<uint32_t, std::string> parse_attribute_letters(std::string_view text) {
  uint32_t mask = 0;
  bool any = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = pos;
    char32_t c = utf8_next(text, pos);
    if (c == U',' || is_white_space(c)) continue;
    uint32_t bit = 0;
    switch (c) {
      case U'A': case U'a': bit = 0x20; break;
      case U'C': case U'c': bit = 0x800; break;
      case U'E': case U'e': bit = 0x4000; break;
      case U'H': case U'h': bit = 0x2; break;
      case U'I': case U'i': bit = 0x2000; break;
      case U'R': case U'r': bit = 0x1; break;
      case U'S': case U's': bit = 0x4; break;
      default:
        return fail(fill_placeholders(translate("", "“{0}” isn't an attribute (use A C E H I R S)"),
                                      {std::string(text.substr(start, pos - start))}));
    }
    mask |= bit;
    any = true;
  }
  if (!any) return fail(tr("Type one or more of A C E H I R S"));
  return mask;
}

sys::Expected<ClauseTest, std::string> compile_clause(const Clause& c, int64_t now,
                                                      const LocalTimeFn& local_time) {
  const std::string_view v = trim_white(c.value);
  // Past this check, the readers of ops that take a value never see an empty one.
  if (clause_op_has_value(c.op) && v.empty()) return fail(tr("Type a value"));
  const ClauseFieldKind field = c.field.kind;
  switch (c.op) {
    case ClauseOp::Matches:
      return MatchesTest{c.accents ? fold_accents(v) : std::string(v), c.accents};
    case ClauseOp::Contains:
      return ContainsTest{fold_text(v, c.case_, c.accents), c.case_, c.accents, c.whole_words};
    case ClauseOp::Is:
      if (field == ClauseFieldKind::Size) {
        auto n = parse_size_text(v);
        if (!n) return std::unexpected(n.error());
        // An exact size is a range with equal ends, as both ends are inclusive.
        return SizeRangeTest{*n, *n};
      }
      if (field == ClauseFieldKind::Extension) return ExtensionInTest{extension_list(v)};
      return IsTest{fold_text(v, c.case_, c.accents), c.case_, c.accents, c.whole_words};
    case ClauseOp::Regex: return compile_regex(c, v);
    case ClauseOp::Bigger:
    case ClauseOp::Smaller: {
      auto n = parse_size_text(v);
      if (!n) return std::unexpected(n.error());
      if (c.op == ClauseOp::Bigger) return BiggerTest{*n};
      return SmallerTest{*n};
    }
    case ClauseOp::After:
    case ClauseOp::Before: {
      auto t = parse_clause_date(v, local_time);
      if (!t) return std::unexpected(t.error());
      if (c.op == ClauseOp::After) return NotBeforeTest{*t};
      return BeforeTest{*t};
    }
    case ClauseOp::WithinDays:
    case ClauseOp::OlderThanDays: {
      auto t = parse_days_ago(v, now);
      if (!t) return std::unexpected(t.error());
      // The limit lies in the past: within the last 7 days means a time not before now minus 7
      // days, and older means before it.
      if (c.op == ClauseOp::WithinDays) return NotBeforeTest{*t};
      return BeforeTest{*t};
    }
    case ClauseOp::Files: return IsFileTest{};
    case ClauseOp::Folders: return IsFolderTest{};
    case ClauseOp::Filled: return FilledTest{};
    case ClauseOp::Blank: return BlankTest{};
    case ClauseOp::Has:
    case ClauseOp::Lacks: {
      auto mask = parse_attribute_letters(v);
      if (!mask) return std::unexpected(mask.error());
      if (c.op == ClauseOp::Has) return HasAllTest{*mask};
      return HasNoneTest{*mask};
    }
    case ClauseOp::Words: return compile_words(c, v);
    case ClauseOp::More:
    case ClauseOp::Less: {
      auto n = parse_clause_number(v);
      if (!n) return std::unexpected(n.error());
      if (c.op == ClauseOp::More) return MoreTest{*n};
      return LessTest{*n};
    }
    case ClauseOp::Between: {
      auto ends = parse_range_ends(v);
      if (!ends) return std::unexpected(ends.error());
      if (field == ClauseFieldKind::Size) {
        auto a = parse_size_text(ends->first);
        if (!a) return std::unexpected(a.error());
        auto b = parse_size_text(ends->second);
        if (!b) return std::unexpected(b.error());
        // The ends may be typed in either order.
        return SizeRangeTest{std::min(*a, *b), std::max(*a, *b)};
      }
      const bool with_time = ends->second.find(':') != std::string::npos;
      auto a = parse_clause_date(ends->first, local_time);
      if (!a) return std::unexpected(a.error());
      auto b = parse_clause_date(ends->second, local_time);
      if (!b) return std::unexpected(b.error());
      // The high end is exclusive, so it is moved on to take in the last minute or day typed: an
      // end of 17:30 also covers times up to 17:31.
      return TimeRangeTest{std::min(*a, *b), std::max(*a, *b) + (with_time ? kMinuteMs : kDayMs)};
    }
  }
  // Every case above returns, so this is reached only by an op the switch doesn't list.
  return fail(tr("Type a value"));
}

sys::Expected<CompiledRule, RuleCompileError> compile_rule(const Rule& rule, int64_t now,
                                                           const LocalTimeFn& local_time) {
  CompiledRule out;
  out.any = rule.any;
  out.clauses.reserve(rule.clauses.size());
  for (size_t i = 0; i < rule.clauses.size(); ++i) {
    const Clause& c = rule.clauses[i];
    auto test = compile_clause(c, now, local_time);
    // The first failure discards the clauses compiled so far; a rule without clauses compiles to
    // an empty list.
    if (!test) return std::unexpected(RuleCompileError{i, std::move(test.error())});
    out.clauses.push_back(CompiledClause{std::move(*test), c.field, c.field.index, c.not_});
  }
  return out;
}

std::vector<std::optional<std::string>> clause_errors(const std::vector<Clause>& clauses, int64_t now,
                                                      const LocalTimeFn& local_time) {
  std::vector<std::optional<std::string>> out;
  out.reserve(clauses.size());
  for (const auto& c : clauses) {
    auto test = compile_clause(c, now, local_time);
    // One entry per clause, in the same order, so an index here is also the clause's index.
    out.push_back(test ? std::nullopt : std::optional<std::string>(test.error()));
  }
  return out;
}

}  // namespace orv::core
