/*
 * Trims and counts UTF-8 text by characters rather than bytes, stepping with next_char, so that a
 * byte that starts no valid sequence counts as one character.
 */
#include "i18n/text.h"

namespace orv::i18n::detail {

bool is_white(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string_view trim(std::string_view s) {
  size_t start = 0;
  while (start < s.size()) {
    size_t p = start;
    if (!is_white(next_char(s, p))) break;
    start = p;
  }
  size_t end = s.size();
  while (end > start) {
    // Step back to the start of the last character.
    size_t b = end - 1;
    while (b > start && (static_cast<unsigned char>(s[b]) & 0xC0) == 0x80 && end - b < 4) --b;
    size_t p = b;
    char32_t c = next_char(s, p);
    // When decoding from `b` doesn't end exactly at `end`, the last bytes aren't one whole
    // character; they are kept.
    if (p != end || !is_white(c)) break;
    end = b;
  }
  return s.substr(start, end - start);
}

size_t char_count(std::string_view s) {
  size_t n = 0;
  for (size_t p = 0; p < s.size(); ++n) next_char(s, p);
  return n;
}

}  // namespace orv::i18n::detail
