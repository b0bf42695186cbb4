#include "sys/memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace orv::sys {

void prefer_large_pages(void* data, size_t bytes) {
  constexpr uintptr_t kLarge = uintptr_t{2} << 20;
  auto start = reinterpret_cast<uintptr_t>(data);
  uintptr_t from = (start + kLarge - 1) & ~(kLarge - 1);
  uintptr_t to = (start + bytes) & ~(kLarge - 1);
  if (to <= from) return;
  // Refused where transparent huge pages are off; the array is then filled
  // page by page as before.
  (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace orv::sys
