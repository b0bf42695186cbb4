// Hints about the memory behind big arrays.
#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace orv::sys {

// Bytes of spare capacity worth reserving at the end of a big array passed to
// prefer_large_pages, so that its last part lands on a large page too.
inline constexpr size_t kLargePageSlack = size_t{2} << 20;

// The whole large pages of a range that prefer_large_pages asked for.
struct LargePages {
  void* start = nullptr;
  size_t bytes = 0;
};

// Asks for large pages behind a big array that is about to be filled, where
// the system offers them: one page fault per 2 MiB instead of per 4 KiB. Only
// the whole large pages inside the range are affected; nothing happens for
// small ranges or where the system has no large pages. Ended by
// end_large_pages once the array is filled or before it moves.
LargePages prefer_large_pages(void* data, size_t bytes);

// Ends the request for `pages` (and empties it): the pages already large stay
// so while the array lives. Without it the request would outlast the array:
// taken from the heap, its place then serves the heap's later small blocks,
// and each of those would keep a whole 2 MiB page resident, the system also
// gathering the scattered pages there into large ones, so that the resident
// memory grows in long use with nothing more in use.
void end_large_pages(LargePages& pages);

// Maps the pages behind a big array that is about to be written, several
// threads at once for a big one, where the system can: far cheaper than a
// page fault at each first write. The contents stay as they are; only whole
// pages inside the range are affected, and nothing happens for small ranges.
void map_for_writing(void* data, size_t bytes);

// Pages mapped on their own for a block of `bytes` (whole pages, zeroed):
// freed by unmap_own_pages, they go back to the system at once, leaving no
// room in the heap for smaller blocks to settle in. None (a null start) where
// the system gives none.
struct OwnPages {
  void* start = nullptr;
  size_t bytes = 0;
};
OwnPages map_own_pages(size_t bytes);
void unmap_own_pages(const OwnPages& pages);

// Room for `count` items in `items`, its pages mapped ahead as above: for an
// array about to be filled that far.
template <class T>
void reserve_mapped(std::vector<T>& items, size_t count) {
  items.reserve(count);
  map_for_writing(items.data() + items.size(), (items.capacity() - items.size()) * sizeof(T));
}

// Room in `items` for `more` items past its size, for an array filled a part
// at a time: it grows fourfold (to `least` items at first), the new room only
// reserved, and the pages the coming items fill are mapped at once.
template <class T>
void make_room_mapped(std::vector<T>& items, size_t more, size_t least) {
  const size_t filled = items.size() + more;
  if (items.capacity() >= filled) {
    map_for_writing(items.data() + items.size(), more * sizeof(T));
    return;
  }
  std::vector<T> room;
  room.reserve(std::max({filled, 4 * items.capacity(), least}));
  map_for_writing(room.data(), filled * sizeof(T));
  std::move(items.begin(), items.end(), std::back_inserter(room));
  items = std::move(room);
}

}  // namespace orv::sys
