/*
 * Decides whether one item satisfies a compiled rule. rule_matches_with runs the clauses in two
 * passes, cheap ones first, then those on text content or properties, and stops at the first
 * clause that settles the answer. A clause goes through raw_result, which picks the item's fact by
 * field kind and hands strings to clause_test_matches; the negation is applied afterwards, in one
 * place. Needles, words and compared texts must arrive already folded with the flags of their
 * test, since only the item's side is folded here.
 */
#include "core/rule_match.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/filter.h"
#include "core/filter_text.h"
#include "core/unicode.h"

namespace orv::core {
namespace {

bool is_alnum(char32_t c) { return is_alphabetic(c) || is_numeric(c); }

// The needle, already folded, in a folded text.
bool folded_contains(std::string_view h, std::string_view needle, bool whole_words) {
  if (!whole_words) return h.find(needle) != std::string_view::npos;
  size_t from = 0;
  while (from <= h.size()) {
    size_t at = h.find(needle, from);
    if (at == std::string_view::npos) return false;
    size_t end = at + needle.size();
    // Copies, because the decoders move the position they are given, while at and end are still
    // needed unmoved.
    size_t before = at, after = end;
    bool clear_before = at == 0 || !is_alnum(utf8_prev(h, before));
    bool clear_after = end >= h.size() || !is_alnum(utf8_next(h, after));
    if (clear_before && clear_after) return true;
    // An empty needle ends where it starts, so going on from end would loop forever; it steps one
    // whole character instead. As a whole word it is found only where neither neighbour is
    // alphanumeric: in "a, b" at 2, in "a b" nowhere.
    if (needle.empty()) {
      if (at >= h.size()) return false;
      size_t next = at;
      utf8_next(h, next);
      from = next;
    } else {
      from = end;
    }
  }
  return false;
}

// Lower-cased text after the last dot: "a.tar.GZ" gives "gz". A folder, a name without a dot and a
// name ending in one all give the empty string.
std::string extension_of(const RuleItem& item) {
  if (item.is_folder) return {};
  size_t dot = item.name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return to_lower_full(item.name.substr(dot + 1));
}

bool raw_size(const ClauseTest& test, const RuleItem& item) {
  if (item.is_folder) return false;
  if (const auto* t = std::get_if<BiggerTest>(&test)) return item.size > t->bytes;
  if (const auto* t = std::get_if<SmallerTest>(&test)) return item.size < t->bytes;
  if (const auto* t = std::get_if<SizeRangeTest>(&test)) return t->low <= item.size && item.size <= t->high;
  return false;
}

bool raw_time(const ClauseTest& test, int64_t t) {
  // An item without a time fails every time test, so a negated clause holds for it.
  if (t == 0) return false;
  if (const auto* x = std::get_if<NotBeforeTest>(&test)) return t >= x->time;
  if (const auto* x = std::get_if<BeforeTest>(&test)) return t < x->time;
  // Half-open, unlike the size range: a time equal to high is outside, so adjoining ranges never
  // share a moment.
  if (const auto* x = std::get_if<TimeRangeTest>(&test)) return x->low <= t && t < x->high;
  return false;
}

// Fetches the item's text at most once per rule test.
class TextOnce {
 public:
  explicit TextOnce(const TextLookup& lookup) : lookup_(lookup) {}
  const std::optional<std::string>& get() {
    if (!asked_) {
      asked_ = true;
      if (lookup_) value_ = lookup_();
    }
    return value_;
  }

 private:
  // Borrowed, so the lookup must outlive this object.
  const TextLookup& lookup_;
  // Kept apart from value_, since a lookup that yields nothing is an answer too and must not be
  // repeated.
  bool asked_ = false;
  std::optional<std::string> value_;
};

bool raw_result(const CompiledClause& c, const RuleItem& item, TextOnce& text, const PropertyLookup& property) {
  const ClauseTest& test = c.test;
  switch (c.field.kind) {
    case ClauseFieldKind::Name: return clause_test_matches(test, item.name);
    case ClauseFieldKind::Path: return clause_test_matches(test, item.folder);
    case ClauseFieldKind::Extension: {
      std::string ext = extension_of(item);
      if (const auto* in = std::get_if<ExtensionInTest>(&test))
        return std::find(in->extensions.begin(), in->extensions.end(), ext) != in->extensions.end();
      // An item without an extension fails even a pattern that would match the empty string; only
      // the list test above compares an empty extension.
      return !ext.empty() && clause_test_matches(test, ext);
    }
    case ClauseFieldKind::Size: return raw_size(test, item);
    case ClauseFieldKind::Modified: return raw_time(test, item.modified);
    case ClauseFieldKind::Created: return raw_time(test, item.created);
    case ClauseFieldKind::Kind:
      return std::holds_alternative<IsFileTest>(test) ? !item.is_folder : item.is_folder;
    case ClauseFieldKind::Attributes:
      // With mask 3 and attributes 1, this fails (1 is not 3) and so does the test below (1 is not
      // 0); a zero mask passes both.
      if (const auto* t = std::get_if<HasAllTest>(&test)) return (item.attributes & t->mask) == t->mask;
      if (const auto* t = std::get_if<HasNoneTest>(&test)) return (item.attributes & t->mask) == 0;
      return false;
    case ClauseFieldKind::Text: {
      if (item.is_folder) return false;
      const auto& content = text.get();
      // Missing content fails, while content that is there but empty is still tested.
      if (!content) return false;
      if (std::holds_alternative<WordsTest>(test) || std::holds_alternative<RegexTest>(test) ||
          std::holds_alternative<ContainsTest>(test))
        return clause_test_matches(test, *content);
      return false;
    }
    case ClauseFieldKind::Property: {
      std::optional<PropertyValue> value = property ? property(c.property) : std::nullopt;
      // Past this line the value exists and its text isn't empty, which is why Filled is plainly
      // true and Blank plainly false below.
      if (!value || value->text.empty()) return std::holds_alternative<BlankTest>(test);
      if (const auto* t = std::get_if<MoreTest>(&test)) return value->has_number && value->number > t->number;
      if (const auto* t = std::get_if<LessTest>(&test)) return value->has_number && value->number < t->number;
      if (std::holds_alternative<FilledTest>(test)) return true;
      if (std::holds_alternative<BlankTest>(test)) return false;
      return clause_test_matches(test, value->text);
    }
  }
  return false;
}

bool is_costly(const CompiledClause& c) {
  return c.field.kind == ClauseFieldKind::Text || c.field.kind == ClauseFieldKind::Property;
}

}  // namespace

std::optional<PropertyValue> no_property_value(uint8_t) { return std::nullopt; }

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Whether every byte is below 0x80, eight at a time.
bool all_ascii(std::string_view s) {
  size_t i = 0;
  for (; i + 32 <= s.size(); i += 32) {
    uint64_t words[4];
    std::memcpy(words, s.data() + i, 32);
    // Or-ing the words keeps a high bit set in any of the 32 bytes, so one test covers them all.
    if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) return false;
  }
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ULL) return false;
  }
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

bool ascii_word_char(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An ASCII needle (already lower-case) in an ASCII text, letters compared
// without their case, searched in place (Horspool's skips over the bytes):
// a file's whole text is never lowered into a copy.
// Where the lowered needle first stands in the text at or after `from`, letters
// without their case; npos for nowhere. Sixteen places are tried at once by
// their first and last byte, and only those that agree on both are compared.
size_t ascii_find_ignoring_case(std::string_view text, std::string_view needle, size_t from) {
  // The needle must not be empty: its first and last bytes are read below.
  const size_t m = needle.size(), n = text.size();
  if (m > n) return std::string_view::npos;
  auto same = [&](size_t pos) {
    for (size_t j = 0; j < m; ++j)
      if (ascii_lower(text[pos + j]) != needle[j]) return false;
    return true;
  };
  // A lower-case letter also matches its capital: both read the same once 0x20 is set.
  auto fold_bit = [](char c) -> unsigned char { return c >= 'a' && c <= 'z' ? 0x20 : 0; };
  const unsigned char first = static_cast<unsigned char>(needle[0]), last = static_cast<unsigned char>(needle[m - 1]);
  const unsigned char first_fold = fold_bit(needle[0]), last_fold = fold_bit(needle[m - 1]);
  typedef unsigned char Bytes __attribute__((vector_size(16)));
  size_t pos = from;
  // Both loads must stay inside the text, and the second ends at pos + m - 1 + 16. With n = 20 and
  // m = 3 only pos 0 qualifies (18); the plain loop then tries 16 and 17.
  for (; pos + m - 1 + 16 <= n; pos += 16) {
    Bytes a, b;
    std::memcpy(&a, text.data() + pos, 16);
    std::memcpy(&b, text.data() + pos + m - 1, 16);
    const Bytes hit = reinterpret_cast<Bytes>(((a | first_fold) == first) & ((b | last_fold) == last));
    uint64_t lanes[2];
    std::memcpy(lanes, &hit, 16);
    if ((lanes[0] | lanes[1]) == 0) continue;
    // Lanes rise with the position, so the earliest match is the one returned.
    for (size_t k = 0; k < 16; ++k)
      if (hit[k] && same(pos + k)) return pos + k;
  }
  for (; pos + m <= n; ++pos)
    if (same(pos)) return pos;
  return std::string_view::npos;
}

bool ascii_contains_ignoring_case(std::string_view text, std::string_view needle, bool whole_words) {
  const size_t m = needle.size(), n = text.size();
  if (m == 0) return folded_contains(text, needle, whole_words);
  for (size_t pos = 0; (pos = ascii_find_ignoring_case(text, needle, pos)) != std::string_view::npos;) {
    if (!whole_words) return true;
    const bool clear_before = pos == 0 || !ascii_word_char(text[pos - 1]);
    const bool clear_after = pos + m == n || !ascii_word_char(text[pos + m]);
    if (clear_before && clear_after) return true;
    pos += m;  // as the Unicode search goes on: after the match
  }
  return false;
}

}  // namespace

bool text_contains(std::string_view text, std::string_view needle, bool case_counts, bool accents,
                   bool whole_words) {
  if (case_counts && !accents) return folded_contains(text, needle, whole_words);
  // The in-place search knows the case of A to Z only, so one non-ASCII byte on either side sends
  // the pair to the folding path.
  if (!case_counts && !accents && all_ascii(needle) && all_ascii(text))
    return ascii_contains_ignoring_case(text, needle, whole_words);
  return folded_contains(fold_text(text, case_counts, accents), needle, whole_words);
}

// Folds the text once for all the words. An empty any_of asks for nothing; otherwise one of its
// words must be present. With "report" required and "draft" excluded, "draft report" fails.
bool words_match(const WordSets& w, std::string_view text) {
  std::string folded = fold_text(text, w.case_, w.accents);
  auto has = [&](const std::string& word) { return folded_contains(folded, word, w.whole_words); };
  if (!w.any_of.empty() && std::none_of(w.any_of.begin(), w.any_of.end(), has)) return false;
  if (!std::all_of(w.required.begin(), w.required.end(), has)) return false;
  return std::none_of(w.excluded.begin(), w.excluded.end(), has);
}

bool clause_test_matches(const ClauseTest& test, std::string_view text) {
  if (const auto* t = std::get_if<MatchesTest>(&test))
    return t->accents ? wildcard_match(t->pattern, fold_accents(text)) : wildcard_match(t->pattern, text);
  if (const auto* t = std::get_if<ContainsTest>(&test))
    return text_contains(text, t->needle, t->case_, t->accents, t->whole_words);
  if (const auto* t = std::get_if<IsTest>(&test)) return fold_text(text, t->case_, t->accents) == t->text;
  if (const auto* t = std::get_if<RegexTest>(&test))
    return t->accents ? t->regex.search(fold_accents(text)) : t->regex.search(text);
  if (const auto* t = std::get_if<WordsTest>(&test)) return words_match(t->words, text);
  return false;
}

bool rule_matches_with(const CompiledRule& rule, const RuleItem& item, const TextLookup& text,
                       const PropertyLookup& property) {
  // Needed apart from the loop, whose final return would make an empty rule with any set false.
  if (rule.clauses.empty()) return true;
  TextOnce content(text);
  // In an "and" rule on name and text, a failing name returns during the first pass and the
  // content is never fetched, whatever the order of the clauses.
  for (bool costly_pass : {false, true}) {
    for (const CompiledClause& c : rule.clauses) {
      if (is_costly(c) != costly_pass) continue;
      // Inequality works as exclusive or: a folder fails a size test, so its negated clause holds
      // (false != true).
      const bool holds = raw_result(c, item, content, property) != c.not_;
      if (rule.any && holds) return true;
      if (!rule.any && !holds) return false;
    }
  }
  // No clause settled it: with any set none held, otherwise none failed.
  return !rule.any;
}

bool rule_matches(const CompiledRule& rule, const RuleItem& item, const TextLookup& text) {
  // Before negation, only a Blank test passes a property clause through this lookup.
  static const PropertyLookup none = no_property_value;
  return rule_matches_with(rule, item, text, none);
}

}  // namespace orv::core
