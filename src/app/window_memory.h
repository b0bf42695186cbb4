// Where the memory of the windows' pictures comes from. A window drawn in
// software draws into a picture of its size, made anew at every size while it
// is resized; those pictures come from the heap, and their pages stay mapped
// when freed, so that the next size reuses them instead of mapping fresh pages
// (each fresh page costs a fault, about a thousand for a full-screen picture).
#pragma once
#include <cstddef>
#include <cstdint>

namespace orv::app {

struct HeapLimits {
  bool apply = false;         // false: the system's defaults stay
  size_t mmap_threshold = 0;  // blocks at least this large are mapped on their own
  size_t trim_threshold = 0;  // free memory at the heap's top kept up to this much
};

// The limits for a largest screen of `width` x `height` device pixels: a picture
// of that size comes from the heap, and two of them (the old one and the new one
// of a resize) stay mapped once freed. None where such a picture is too large for
// the heap's blocks or smaller than the system's own limit.
HeapLimits heap_limits_for_screen(int64_t width, int64_t height);

// Sets the limits for the largest screen; after the application object is made
// and before the first window shows.
void keep_window_pictures_in_heap();

}  // namespace orv::app
