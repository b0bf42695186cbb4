// Small text helpers shared by the filter, rule and rename code.
#pragma once
#include <string>
#include <string_view>

#include "core/unicode.h"

namespace orv::core {

inline bool is_ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Each character replaced by its own full lower-case mapping (no context).
std::u32string lower_chars(std::string_view s);

}  // namespace orv::core
