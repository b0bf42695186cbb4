#include "sys/memory.h"

#include <sys/mman.h>

#include <unistd.h>

#include <cstdint>

#include "sys/parts.h"

// Older C libraries lack the name; older kernels refuse the request.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace orv::sys {

OwnPages map_own_pages(size_t bytes) {
  if (bytes == 0) return {};
  const auto page = size_t(::sysconf(_SC_PAGESIZE));
  const size_t whole = (bytes + page - 1) / page * page;
  void* start = ::mmap(nullptr, whole, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return {};
  return {start, whole};
}

void unmap_own_pages(const OwnPages& pages) {
  if (pages.start) (void)::munmap(pages.start, pages.bytes);
}

LargePages prefer_large_pages(void* data, size_t bytes) {
  constexpr uintptr_t kLarge = uintptr_t{2} << 20;
  auto start = reinterpret_cast<uintptr_t>(data);
  uintptr_t from = (start + kLarge - 1) & ~(kLarge - 1);
  uintptr_t to = (start + bytes) & ~(kLarge - 1);
  if (to <= from) return {};
  // Refused where transparent huge pages are off; the array is then filled
  // page by page as before.
  if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return {};
  return {reinterpret_cast<void*>(from), to - from};
}

void end_large_pages(LargePages& pages) {
  if (pages.bytes) (void)::madvise(pages.start, pages.bytes, MADV_NOHUGEPAGE);
  pages = {};
}

void map_for_writing(void* data, size_t bytes) {
  constexpr uintptr_t kPage = 4096;
  constexpr size_t kPagesPerPart = 256;  // 1 MiB: less is quicker on one thread
  constexpr size_t kMostParts = 4;
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t from = (start + kPage - 1) & ~(kPage - 1);
  const uintptr_t to = (start + bytes) & ~(kPage - 1);
  if (to <= from + kPage) return;
  in_parts((to - from) / kPage, kPagesPerPart, kMostParts, [from](size_t first, size_t end) {
    // Refused by kernels before 5.14: the pages then fault in as they are written.
    (void)::madvise(reinterpret_cast<void*>(from + first * kPage), (end - first) * kPage, MADV_POPULATE_WRITE);
  });
}

}  // namespace orv::sys
