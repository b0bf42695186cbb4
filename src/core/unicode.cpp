/*
 * Decodes UTF-8 one character at a time and builds case mapping, accent removal, property tests
 * and trimming on that step. Bytes that form no valid sequence travel as lone surrogates, so
 * utf8_next and utf8_append must agree on the escape range. Work that needs ICU goes through
 * UTF-16, while ASCII input takes short paths around it. An ICU failure ends in sys::fatal, not in
 * an error result. Trimming returns views into the caller's text; the mappings return new strings.
 */
#include "core/unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "core/filter_text.h"
#include "sys/fatal.h"
#include "sys/utf8.h"

namespace orv::core {
namespace {

constexpr char32_t kEscapeBase = 0xDC00;

// Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF.
bool is_cont(unsigned char b) { return (b & 0xC0) == 0x80; }

// UTF-8 -> UTF-16 with invalid bytes as lone surrogates (they pass through ICU
// unchanged).
std::u16string to_u16(std::string_view s) {
  std::u16string out;
  // One unit per byte is enough: sequences of one to three bytes give one unit, four bytes give a
  // pair, and an invalid byte gives one.
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    char32_t c = utf8_next(s, pos);
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(U16_LEAD(c)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string from_u16(const char16_t* p, size_t n) {
  std::string out;
  out.reserve(n);
  size_t i = 0;
  while (i < n) {
    char32_t c = p[i++];
    // A lead followed by a trail is joined into one character; a lone unit passes on by itself,
    // which is how an escaped byte finds its way back.
    if (U16_IS_LEAD(c) && i < n && U16_IS_TRAIL(p[i])) c = U16_GET_SUPPLEMENTARY(c, p[i++]);
    utf8_append(out, c);
  }
  return out;
}

using CaseFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Runs the ICU mapping at most twice. The first buffer has 16 spare units for growth such as "ß"
// to "SS"; if that is too small, ICU reports the length it needs and the second run gets exactly
// that.
std::string map_case(std::string_view s, CaseFn fn) {
  std::u16string src = to_u16(s);
  std::u16string dst(src.size() + 16, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Must be reset for each attempt, because ICU functions do nothing when they are handed a
    // failure code.
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = fn(reinterpret_cast<UChar*>(dst.data()), static_cast<int32_t>(dst.size()),
                   reinterpret_cast<const UChar*>(src.data()), static_cast<int32_t>(src.size()), "",
                   &err);
    // Overflow also counts as a failure for U_FAILURE, so it has to be tested first.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      dst.assign(static_cast<size_t>(n), u'\0');
      continue;
    }
    if (U_FAILURE(err)) sys::fatal("case mapping failed");
    return from_u16(dst.data(), static_cast<size_t>(n));
  }
  sys::fatal("case mapping failed");
}

// Looked up once, on first use; the static's initialisation is thread-safe. ICU owns the instance,
// so it must not be deleted.
const icu::Normalizer2& nfd() {
  static const icu::Normalizer2* n = [] {
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* inst = icu::Normalizer2::getNFDInstance(err);
    if (U_FAILURE(err) || inst == nullptr) sys::fatal("Unicode normalisation data is missing");
    return inst;
  }();
  return *n;
}

std::u16string nfd_u16(std::string_view s) {
  std::u16string src = to_u16(s);
  // This constructor aliases the buffer without copying, so src has to stay alive and unchanged
  // while in is used.
  icu::UnicodeString in(false, reinterpret_cast<const UChar*>(src.data()),
                        static_cast<int32_t>(src.size()));
  UErrorCode err = U_ZERO_ERROR;
  icu::UnicodeString out = nfd().normalize(in, err);
  if (U_FAILURE(err)) sys::fatal("Unicode normalisation failed");
  return std::u16string(reinterpret_cast<const char16_t*>(out.getBuffer()),
                        static_cast<size_t>(out.length()));
}

}  // namespace

char32_t utf8_next(std::string_view s, size_t& pos) {
  // Read before the call below moves pos. If no valid sequence starts here, a byte such as 0xE9 is
  // returned as U+DCE9.
  auto b0 = static_cast<unsigned char>(s[pos]);
  if (auto c = sys::next_utf8(s, pos)) return *c;
  return kEscapeBase + b0;
}

// Steps back over at most four bytes to a byte that can start a character, then decodes forwards
// and accepts the result only if it ends exactly at the old pos. Otherwise the last byte counts
// alone: for "a" followed by 0x80, decoding "a" stops one byte short, so the answer is U+DC80 and
// pos moves back by one.
char32_t utf8_prev(std::string_view s, size_t& pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  for (size_t k = 1; k <= 4 && k <= pos; ++k) {
    size_t start = pos - k;
    if (is_cont(p[start])) continue;
    size_t q = start;
    char32_t c = utf8_next(s, q);
    if (q == pos) {
      pos = start;
      return c;
    }
    break;
  }
  --pos;
  unsigned char b = p[pos];
  return b < 0x80 ? char32_t{b} : kEscapeBase + b;
}

void utf8_append(std::string& out, char32_t c) {
  // The exact reverse of the fallback in utf8_next: U+DCE9 becomes the single byte 0xE9.
  if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF)
    out.push_back(static_cast<char>(c - kEscapeBase));
  else
    sys::append_utf8(out, c);
}

std::u32string utf8_to_u32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) out.push_back(utf8_next(s, pos));
  return out;
}

std::string u32_to_utf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) utf8_append(out, c);
  return out;
}

size_t utf8_length(std::string_view s) {
  size_t n = 0, pos = 0;
  while (pos < s.size()) {
    utf8_next(s, pos);
    ++n;
  }
  return n;
}

std::string to_lower_full(std::string_view s) {
  // Full case mapping keeps ASCII within ASCII, so the cheap byte loop gives the same result.
  if (is_ascii(s)) return to_lower_ascii(s);
  return map_case(s, u_strToLower);
}

std::string to_upper_full(std::string_view s) {
  if (is_ascii(s)) return to_upper_ascii(s);
  return map_case(s, u_strToUpper);
}

std::string capitalize_first(std::string_view s) {
  if (s.empty()) return {};
  size_t pos = 0;
  (void)utf8_next(s, pos);
  return to_upper_full(s.substr(0, pos)) + std::string(s.substr(pos));
}

// The full lower-case mappings that turn one character into several all start
// with the character's simple mapping (U+0130 is the only unconditional one),
// so the simple mapping is the first character of the full one.
char32_t lower_first(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

std::string to_lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  return out;
}

std::string to_upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return out;
}

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
  // Folding A to Z never changes the byte length, so texts of different sizes cannot be equal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool starts_with_ignore_ascii_case(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equals_ignore_ascii_case(s.substr(0, prefix.size()), prefix);
}

bool is_combining_mark(char32_t c) {
  // No combining mark lies below U+0300, which spares most Latin text the ICU lookup.
  if (c < 0x300) return false;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
      return true;
    default:
      return false;
  }
}

// "É" decomposes into "E" and U+0301, and the mark is then left out; marks already separate in the
// input go too. Nothing is recomposed afterwards, so a Hangul syllable comes out as its separate
// jamo.
std::string remove_accents(std::string_view s) {
  if (is_ascii(s)) return std::string(s);
  std::u16string d = nfd_u16(s);
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < d.size()) {
    char32_t c = d[i++];
    if (U16_IS_LEAD(c) && i < d.size() && U16_IS_TRAIL(d[i])) c = U16_GET_SUPPLEMENTARY(c, d[i++]);
    if (!is_combining_mark(c)) utf8_append(out, c);
  }
  return out;
}

bool is_white_space(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool is_alphabetic(char32_t c) {
  // Setting bit 0x20 folds capitals onto small letters: "A" (0x41) becomes 0x61. The neighbours
  // "@" and "[" become 0x60 and 0x7B, just outside the range.
  if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

bool is_numeric(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  // Takes in more than digits: "Ⅷ" is a letter number and "½" an other number.
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
      return true;
    default:
      return false;
  }
}

std::string_view trim_white_start(std::string_view s) {
  size_t pos = 0;
  while (pos < s.size()) {
    // Decoding advances a copy, so the first character that is not white space stays in the
    // result.
    size_t next = pos;
    if (!is_white_space(utf8_next(s, next))) break;
    pos = next;
  }
  return s.substr(pos);
}

std::string_view trim_white_end(std::string_view s) {
  size_t end = s.size();
  while (end > 0) {
    size_t prev = end;
    // Whole characters are tested from the end, since white space such as U+3000 takes several
    // bytes.
    if (!is_white_space(utf8_prev(s, prev))) break;
    end = prev;
  }
  return s.substr(0, end);
}

std::string_view trim_white(std::string_view s) { return trim_white_end(trim_white_start(s)); }

}  // namespace orv::core
