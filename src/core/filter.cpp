#include "core/filter.h"
#include "core/text_split.h"

#include "core/filter_text.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "sys/expected.h"
#include "sys/split.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if !defined(__SSE2__)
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
#endif

// Whether lower-casing `text` can make ASCII of something that isn't: only
// U+0130 (to "i" and a combining dot) and the Kelvin sign U+212A (to "k") do.
bool lowers_into_ascii(std::string_view text) {
  return text.find("\xC4\xB0") != std::string_view::npos || text.find("\xE2\x84\xAA") != std::string_view::npos;
}

#if defined(__SSE2__)
// A-Z to a-z in 16 bytes (A-Z move to -128..-103 as signed bytes, and
// nothing else does).
__m128i ascii_lower_16(__m128i v) {
  const __m128i upper =
      _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(char(0x80 - 'A'))), _mm_set1_epi8(char(-128 + 26)));
  return _mm_add_epi8(v, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
}

// The bytes of `v` moved down by `count` (below 16) places, zeros coming in.
__m128i bytes_down(__m128i v, unsigned count) {
  const auto lo = uint64_t(_mm_cvtsi128_si64(v)), hi = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
  const unsigned __int128 x = ((unsigned __int128)hi << 64 | lo) >> (8 * count);
  return _mm_set_epi64x(int64_t(uint64_t(x >> 64)), int64_t(uint64_t(x)));
}

// Bytes 0 to 14 of `v` where a C4 B0 (U+0130) or E2 84 (the start of U+212A)
// pair starts.
unsigned into_ascii_starts(__m128i v) {
  const __m128i next = _mm_srli_si128(v, 1);
  const __m128i dotted =
      _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xC4))), _mm_cmpeq_epi8(next, _mm_set1_epi8(char(0xB0))));
  const __m128i kelvin =
      _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xE2))), _mm_cmpeq_epi8(next, _mm_set1_epi8(char(0x84))));
  return unsigned(_mm_movemask_epi8(_mm_or_si128(dotted, kelvin))) & 0x7FFF;
}

// Whether the places of `hits` (bits from `at`) start the needle in `text`:
// their first and last bytes are known to match.
bool ascii_hits_match(const char* text, size_t at, unsigned hits, std::string_view needle) {
  while (hits) {
    const char* p = text + at + unsigned(__builtin_ctz(hits));
    size_t k = 1;
    while (k + 1 < needle.size() && ascii_lower(p[k]) == needle[k]) ++k;
    if (k + 1 >= needle.size()) return true;
    hits &= hits - 1;
  }
  return false;
}
#endif

// Whether the name, its ASCII letters lower-cased, holds `needle` (ASCII,
// lower-case, not empty); `unsure` is set when it doesn't and the name holds
// a character that lower-cases into ASCII, so that only its full lower-case
// form can tell. Reads only the name's own bytes.
bool ascii_word_scan(std::string_view name, std::string_view needle, bool& unsure) {
#if defined(__SSE2__)
  const char* src = name.data();
  const size_t n = name.size(), m = needle.size();
  const __m128i first = _mm_set1_epi8(needle[0]), last = _mm_set1_epi8(needle[m - 1]);
  if (n < 16) {
    // The name in one register, gathered from overlapping reads, zeros after it.
    auto read = [src](size_t at, size_t size) {
      uint64_t w = 0;
      std::memcpy(&w, src + at, size);
      return w;
    };
    uint64_t lo = 0, hi = 0;
    if (n >= 8) {
      lo = read(0, 8);
      if (n > 8) hi = read(n - 8, 8) >> (8 * (16 - n));
    } else if (n >= 4) {
      lo = read(0, 4) | read(n - 4, 4) << (8 * (n - 4));
    } else if (n > 0) {
      lo = read(0, 1) | read(n / 2, 1) << (8 * (n / 2)) | read(n - 1, 1) << (8 * (n - 1));
    }
    const __m128i v = _mm_set_epi64x(int64_t(hi), int64_t(lo));
    if (m <= n) {
      const __m128i a = ascii_lower_16(v), z = bytes_down(a, unsigned(m - 1));
      const unsigned places = unsigned(n - m + 1);
      const unsigned hits =
          unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(z, last)))) &
          ((1u << places) - 1);
      if (hits && ascii_hits_match(src, 0, hits, needle)) return true;
    }
    if (!_mm_movemask_epi8(v)) return false;
    unsure = into_ascii_starts(v) != 0 && lowers_into_ascii(name);
    return false;
  }
  if (m <= n) {
    const size_t places = n - m + 1;
    if (places < 16) {
      // The places' bytes from the name's start, their last bytes from a
      // read that ends at the name's end.
      const __m128i a = ascii_lower_16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
      const __m128i z = bytes_down(ascii_lower_16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 16))),
                                   unsigned(16 - places));
      const unsigned hits =
          unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(z, last)))) &
          ((1u << places) - 1);
      if (hits && ascii_hits_match(src, 0, hits, needle)) return true;
    } else {
      // Sixteen places a step, the needle's first and last bytes compared at
      // once; the last step ends at the last place.
      for (size_t i = 0;; i += 16) {
        if (i + 16 > places) i = places - 16;
        const __m128i a = ascii_lower_16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        const __m128i z = ascii_lower_16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + m - 1)));
        const auto hits = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(z, last))));
        if (hits && ascii_hits_match(src, i, hits, needle)) return true;
        if (i + 16 >= places) break;
      }
    }
  }
  // Steps of 15 bytes, so that a pair may start at any byte of the name; the
  // last ends at the name's end.
  __m128i high = _mm_setzero_si128();
  unsigned pairs = 0;
  for (size_t i = 0;; i += 15) {
    if (i + 16 > n) i = n - 16;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    high = _mm_or_si128(high, v);
    pairs |= into_ascii_starts(v);
    if (i + 16 >= n) break;
  }
  if (!_mm_movemask_epi8(high)) return false;
  unsure = pairs != 0 && lowers_into_ascii(name);
  return false;
#else
  if (ascii_folded_find(name, needle)) return true;
  unsure = !is_ascii(name) && lowers_into_ascii(name);
  return false;
#endif
}

// Whether the full lower-case form of `name` holds `term`'s text; `lowered`
// keeps that form once made, for the next term.
bool lowered_contains(std::string_view name, const SubstringTerm& term, std::string& lowered, bool& have_lower) {
  const std::string& needle = term.text;
  if (needle.empty()) return true;
  if (term.ascii || is_ascii(needle)) {
    // An ASCII needle can only match ASCII of the lowered name, which is the
    // name's own ASCII lower-cased, unless the name has one of the two
    // characters that lower-case into ASCII.
    bool unsure = false;
    if (ascii_word_scan(name, needle, unsure)) return true;
    if (!unsure) return false;
  } else if (is_ascii(name)) {
    return false;  // the lowered name is ASCII too, the needle isn't
  }
  if (!have_lower) {
    lowered = to_lower_full(name);
    have_lower = true;
  }
  return lowered.find(needle) != std::string::npos;
}

// The text as an ASCII pattern meets it, one unit a character of its lower
// case: ASCII lower-cased, and a character beyond ASCII one unit that only
// '?' and '*' match (0x80), but for the two whose lower case is ASCII:
// U+0130 (i and a combining dot) and U+212A (k). Writes at most text.size()
// units to `out`; gives their count.
size_t ascii_pattern_units(std::string_view text, char* out) {
  size_t count = 0, pos = 0;
  while (pos < text.size()) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
      out[count++] = ascii_lower(char(b));
      ++pos;
      continue;
    }
    const char32_t c = utf8_next(text, pos);
    if (c == 0x130) {
      out[count++] = 'i';
      out[count++] = char(0x80);
    } else {
      out[count++] = c == 0x212A ? 'k' : char(0x80);
    }
  }
  return count;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view text) {
  if (is_ascii(pattern)) {
    const bool ascii_text = is_ascii(text);
    // Short texts (names) are lowered on the stack.
    char pbuf[256], tbuf[256];
    if (pattern.size() <= sizeof pbuf && text.size() <= sizeof tbuf) {
      for (size_t i = 0; i < pattern.size(); ++i) pbuf[i] = ascii_lower(pattern[i]);
      size_t units = text.size();
      if (ascii_text) {
        for (size_t i = 0; i < text.size(); ++i) tbuf[i] = ascii_lower(text[i]);
      } else {
        units = ascii_pattern_units(text, tbuf);
      }
      return wildcard_seq(pbuf, pattern.size(), tbuf, units);
    }
    std::string p = to_lower_ascii(pattern), t;
    if (ascii_text) {
      t = to_lower_ascii(text);
    } else {
      t.resize(text.size());
      t.resize(ascii_pattern_units(text, t.data()));
    }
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
    if (!re) return std::unexpected(std::string(i18n::tr("That isn't a regular expression that works")));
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
    if (piece.find_first_of("*?") != std::string_view::npos || o.whole_name) {
      filter.terms.push_back(WildcardTerm{std::move(p)});
    } else {
      std::string lowered = to_lower_full(p);
      const bool ascii = is_ascii(lowered);
      filter.terms.push_back(SubstringTerm{std::move(lowered), ascii});
    }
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
      if (lowered_contains(n, *s, lowered, have_lower)) return true;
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
    if (!re) return std::unexpected(std::string(i18n::tr("The skip pattern isn't a valid regular expression")));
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
