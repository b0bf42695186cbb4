// Small text helpers shared by the filter, rule and rename code.
#pragma once
#include <functional>
#include <string>
#include <unordered_set>
#include <string_view>

#include "core/unicode.h"

namespace orv::core {

inline bool is_ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A hash of texts that finds std::string keys by std::string_view.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// Each character replaced by its own full lower-case mapping (no context).
std::u32string lower_chars(std::string_view s);

}  // namespace orv::core
