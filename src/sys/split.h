// Cutting text at a separator: the one loop for ';'-lists, path steps and
// lines alike.
#pragma once
#include <string_view>
#include <vector>

namespace orv::sys {

// The pieces of `text` between the separators, in order, empty ones kept:
// "a;;b" gives "a", "", "b"; "" gives one empty piece. The pieces point into
// `text`.
inline std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace orv::sys
