#include "core/filter.h"
#include "core/text_split.h"

#include "core/filter_text.h"
#include "core/unicode.h"
#include "sys/expected.h"
#include "sys/split.h"

namespace orv::core {

std::u32string lower_chars(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80) {
      out.push_back(b >= 'A' && b <= 'Z' ? b + 32 : b);
      ++pos;
      continue;
    }
    // A character alone has no context (a lone capital sigma is σ), so its
    // full mapping is its simple one, but for U+0130, which becomes two.
    char32_t c = utf8_next(s, pos);
    if (c == 0x130) {
      out.push_back(U'i');
      out.push_back(0x307);
    } else {
      out.push_back(lower_first(c));
    }
  }
  return out;
}

namespace {

template <typename Ch>
bool wildcard_seq(const Ch* p, size_t pn, const Ch* t, size_t tn) {
  size_t pi = 0, ti = 0;
  size_t star = SIZE_MAX, star_t = 0;
  while (ti < tn) {
    if (pi < pn && p[pi] == Ch('*')) {
      star = pi++;
      star_t = ti;
    } else if (pi < pn && (p[pi] == Ch('?') || p[pi] == t[ti])) {
      ++pi;
      ++ti;
    } else if (star != SIZE_MAX) {
      pi = star + 1;
      ti = ++star_t;
    } else {
      return false;
    }
  }
  while (pi < pn && p[pi] == Ch('*')) ++pi;
  return pi == pn;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Whether `text`, its ASCII letters lower-cased, holds `needle` (ASCII,
// lower-case). Bytes beyond ASCII never equal a byte of the needle.
bool ascii_folded_find(std::string_view text, std::string_view needle) {
  if (needle.empty()) return true;
  if (needle.size() > text.size()) return false;
  const char first = needle[0];
  const size_t last = text.size() - needle.size();
  for (size_t i = 0; i <= last; ++i) {
    if (ascii_lower(text[i]) != first) continue;
    size_t k = 1;
    while (k < needle.size() && ascii_lower(text[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return true;
  }
  return false;
}

// Whether lower-casing `text` can make ASCII of something that isn't: only
// U+0130 (to "i" and a combining dot) and the Kelvin sign U+212A (to "k") do.
bool lowers_into_ascii(std::string_view text) {
  return text.find("\xC4\xB0") != std::string_view::npos || text.find("\xE2\x84\xAA") != std::string_view::npos;
}

// Whether the full lower-case form of `name` holds `needle` (lower-case).
bool lowered_contains(std::string_view name, std::string_view needle, std::string& lowered, bool& have_lower) {
  // An ASCII needle can only match ASCII of the lowered name, which is the
  // name's own ASCII lower-cased, unless the name has one of the two
  // characters that lower-case into ASCII.
  if (is_ascii(needle)) {
    if (ascii_folded_find(name, needle)) return true;
    if (is_ascii(name) || !lowers_into_ascii(name)) return false;
  }
  if (!have_lower) {
    lowered = to_lower_full(name);
    have_lower = true;
  }
  return lowered.find(needle) != std::string::npos;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view text) {
  if (is_ascii(pattern) && is_ascii(text)) {
    // Short texts (names) are lowered on the stack.
    char pbuf[256], tbuf[256];
    if (pattern.size() <= sizeof pbuf && text.size() <= sizeof tbuf) {
      for (size_t i = 0; i < pattern.size(); ++i) pbuf[i] = ascii_lower(pattern[i]);
      for (size_t i = 0; i < text.size(); ++i) tbuf[i] = ascii_lower(text[i]);
      return wildcard_seq(pbuf, pattern.size(), tbuf, text.size());
    }
    std::string p = to_lower_ascii(pattern), t = to_lower_ascii(text);
    return wildcard_seq(p.data(), p.size(), t.data(), t.size());
  }
  std::u32string p = lower_chars(pattern), t = lower_chars(text);
  return wildcard_seq(p.data(), p.size(), t.data(), t.size());
}

std::vector<std::string> split_on_semicolons(std::string_view text) { return trimmed_parts(text, ';'); }

bool any_wildcard_matches(const std::vector<std::string>& patterns, std::string_view text) {
  for (const auto& p : patterns)
    if (wildcard_match(p, text)) return true;
  return false;
}

std::string fold_accents(std::string_view text) { return remove_accents(text); }

sys::Expected<std::optional<NameFilter>, std::string> compile_name_filter(std::string_view text,
                                                                          const FilterOptions& o) {
  std::string_view t = trim_white(text);
  if (t.empty()) return std::optional<NameFilter>{};
  NameFilter filter;
  filter.ignore_accents = o.ignore_accents;
  auto prep = [&](std::string_view s) { return o.ignore_accents ? fold_accents(s) : std::string(s); };
  if (o.regex) {
    auto re = build_user_regex(prep(t), /*ignore_case=*/true);
    if (!re) return std::unexpected(std::string("That isn't a regular expression that works"));
    filter.terms.push_back(RegexTerm{std::move(*re)});
    return filter;
  }
  size_t start = 0;
  while (start <= t.size()) {
    size_t end = start;
    while (end < t.size() && t[end] != ';' && !(o.any_word && t[end] == ' ')) ++end;
    std::string_view piece = trim_white(t.substr(start, end - start));
    start = end + 1;
    if (piece.empty()) continue;
    std::string p = prep(piece);
    if (piece.find_first_of("*?") != std::string_view::npos || o.whole_name)
      filter.terms.push_back(WildcardTerm{std::move(p)});
    else
      filter.terms.push_back(SubstringTerm{to_lower_full(p)});
  }
  if (filter.terms.empty()) return std::optional<NameFilter>{};
  return filter;
}

std::optional<NameFilter> plain_name_filter(std::string_view text) {
  auto f = compile_name_filter(text, FilterOptions{});
  return f ? *f : std::nullopt;
}

bool name_filter_matches(const NameFilter& filter, std::string_view name) {
  std::string folded;
  std::string_view n = name;
  if (filter.ignore_accents) {
    folded = fold_accents(name);
    n = folded;
  }
  std::string lowered;
  bool have_lower = false;
  for (const NameTerm& term : filter.terms) {
    if (const auto* s = std::get_if<SubstringTerm>(&term)) {
      if (lowered_contains(n, s->text, lowered, have_lower)) return true;
    } else if (const auto* w = std::get_if<WildcardTerm>(&term)) {
      if (wildcard_match(w->pattern, n)) return true;
    } else if (std::get<RegexTerm>(term).regex.search(n)) {
      return true;
    }
  }
  return false;
}

sys::Expected<SkipPattern, std::string> parse_skip_pattern(std::string_view text) {
  std::string_view t = trim_white(text);
  SkipPattern skip;
  if (t.starts_with("re:")) {
    std::string_view r = trim_white(t.substr(3));
    if (r.empty()) return skip;
    auto re = build_user_regex(r, /*ignore_case=*/true);
    if (!re) return std::unexpected(std::string("The skip pattern isn't a valid regular expression"));
    skip.regex = std::move(*re);
    return skip;
  }
  skip.patterns = split_on_semicolons(text);
  return skip;
}

bool skip_pattern_matches_path(const SkipPattern& skip, std::string_view root, std::string_view path) {
  if (skip.patterns.empty() && !skip.regex) return false;
  std::string_view rest = starts_with_ignore_ascii_case(path, root) ? path.substr(root.size()) : path;
  for (std::string_view step : sys::split(rest, '\\')) {
    if (step.empty()) continue;
    if (skip.regex ? skip.regex->search(step) : any_wildcard_matches(skip.patterns, step)) return true;
  }
  return false;
}

bool skip_pattern_matches_name(const SkipPattern& skip, std::string_view name) {
  if (skip.regex) return skip.regex->search(name);
  return any_wildcard_matches(skip.patterns, name);
}

}  // namespace orv::core
