// Unicode helpers over UTF-8 text: case mapping, decomposition, accent
// removal and the character properties the name and text rules test.
//
// Text that is not valid UTF-8 is never rejected: each byte that does not
// start a valid sequence decodes to the lone surrogate U+DC00 + byte (U+DC80
// to U+DCFF) and encodes back to that same byte, so every function here keeps
// such bytes unchanged and texts that differ stay different.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace orv::core {

// ---- UTF-8 -------------------------------------------------------------

// The character at `pos` (a byte offset, which moves past it). `pos` must be
// below s.size().
char32_t utf8_next(std::string_view s, size_t& pos);

// The character that ends just before byte `pos` (which moves back to its
// start). `pos` must be above 0.
char32_t utf8_prev(std::string_view s, size_t& pos);

// Appends one character (a U+DC80..U+DCFF escape becomes its raw byte).
void utf8_append(std::string& out, char32_t c);

std::u32string utf8_to_u32(std::string_view s);
std::string u32_to_utf8(std::u32string_view s);

// The number of characters of the text.
size_t utf8_length(std::string_view s);

// ---- Case mapping --------------------------------------------------------
// Unicode default case conversion, full mappings, no language tailoring: one
// character may become several ("ß" upper-cases to "SS", "İ" lower-cases to
// "i" and a combining dot) and a final capital sigma lower-cases to "ς".

std::string to_lower_full(std::string_view s);
std::string to_upper_full(std::string_view s);
// The text with its first character upper-cased by the full mapping ("ßa"
// gives "SSa"); the rest stays as it is.
std::string capitalize_first(std::string_view s);

// The first character of the full lower-case mapping of one character (no
// context: "Σ" gives "σ").
char32_t lower_first(char32_t c);

// Lower-cases the ASCII letters A to Z only.
std::string to_lower_ascii(std::string_view s);
std::string to_upper_ascii(std::string_view s);
// Equality ignoring the case of A to Z only.
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);
bool starts_with_ignore_ascii_case(std::string_view s, std::string_view prefix);

// ---- Normalisation -------------------------------------------------------

// True for a combining mark (general categories Mn, Mc, Me).
bool is_combining_mark(char32_t c);

// Canonical decomposition with every combining mark dropped: "Éclair" gives
// "Eclair", "Straße" stays "Straße".
std::string remove_accents(std::string_view s);

// ---- Character properties -------------------------------------------------

bool is_white_space(char32_t c);  // the White_Space property
bool is_alphabetic(char32_t c);   // the Alphabetic property
bool is_numeric(char32_t c);      // general categories Nd, Nl, No

// The text without White_Space characters at both ends / at the start / at the end.
std::string_view trim_white(std::string_view s);
std::string_view trim_white_start(std::string_view s);
std::string_view trim_white_end(std::string_view s);

}  // namespace orv::core
