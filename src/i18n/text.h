// Small text helpers of the translation code (it sits below the core and
// cannot use the core's).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "sys/utf8.h"

namespace orv::i18n::detail {

// The character at `pos` (moved past it); a byte that starts no valid
// sequence is taken alone as U+FFFD.
inline char32_t next_char(std::string_view s, size_t& pos) {
  return sys::next_utf8(s, pos).value_or(sys::kReplacementChar);
}
// The White_Space property.
bool is_white(char32_t c);
// Without White_Space characters at both ends.
std::string_view trim(std::string_view s);
size_t char_count(std::string_view s);

}  // namespace orv::i18n::detail
