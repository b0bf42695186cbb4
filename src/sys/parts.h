// A range of work split into parts that run at once on several threads.
#pragma once
#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "sys/process.h"

namespace orv::sys {

// Calls `part(begin, end)` over [0, count) in at most `most_parts` parts of
// at least `least` items each (one per usable processor at most): the first
// part on the calling thread, the others on threads of their own. Returns
// once every part is done. A part whose thread can't be started is done on
// the calling thread.
template <class Part>
void in_parts(size_t count, size_t least, size_t most_parts, Part&& part) {
  const size_t by_size = least == 0 ? count : count / least;
  const size_t parts = std::max<size_t>(1, std::min({by_size, most_parts, size_t{usable_processors()}}));
  if (parts == 1) {
    if (count > 0) part(size_t{0}, count);
    return;
  }
  const size_t each = (count + parts - 1) / parts;
  std::vector<std::pair<size_t, size_t>> left;
  std::vector<std::jthread> others;  // joined as they go out of scope
  others.reserve(parts - 1);
  for (size_t begin = each; begin < count; begin += each) {
    const size_t end = std::min(count, begin + each);
    try {
      others.emplace_back([&part, begin, end] { part(begin, end); });
    } catch (const std::system_error&) {
      left.emplace_back(begin, end);
    }
  }
  part(size_t{0}, each);
  for (auto [begin, end] : left) part(begin, end);
}

}  // namespace orv::sys
