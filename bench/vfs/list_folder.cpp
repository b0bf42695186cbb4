// Lists one folder into entries (as a pane does) and prints the count, the
// time and the memory the entries take.
// Usage: orv_bench_list_folder <host folder>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "sys/paths.h"
#include "vfs/listing.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  auto folder = orv::sys::to_windows(argv[1]);
  if (!folder) return 2;
  auto t0 = std::chrono::steady_clock::now();
  auto list = orv::vfs::list_folder(*folder);
  auto t1 = std::chrono::steady_clock::now();
  if (!list) {
    std::fprintf(stderr, "%s\n", orv::vfs::list_error_text(list.error()).c_str());
    return 1;
  }
  size_t bytes = list->capacity() * sizeof(orv::core::Entry);
  for (const auto& e : *list)
    if (e.name.capacity() > 15) bytes += e.name.capacity() + 1;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::fprintf(stderr, "%zu entries in %.1f ms; entries %.1f MB; peak RSS %.1f MB\n", list->size(),
               std::chrono::duration<double, std::milli>(t1 - t0).count(), bytes / 1e6, ru.ru_maxrss / 1e3);
  return 0;
}
