// Small text helpers shared by the filter, rule and rename code.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_set>
#include <string_view>

namespace orv::core {

inline bool is_ascii(std::string_view s) {
  // Eight bytes at a time, then the rest.
  size_t i = 0;
  uint64_t high = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    high |= word;
  }
  for (; i < s.size(); ++i) high |= static_cast<unsigned char>(s[i]);
  return (high & 0x8080808080808080u) == 0;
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
