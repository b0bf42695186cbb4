// Lists one folder into entries (as a pane does) and prints the count, the
// time and the memory the entries take (to stderr).
// Usage: orv_bench_list_folder <host folder> [repeats] [--print]
// repeats: the listing is made that many times; --print: each entry of the
// last listing to stdout as "<size> <modified ms> <name>".
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sys/paths.h"
#include "vfs/listing.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  auto folder = orv::sys::to_windows(argv[1]);
  if (!folder) return 2;
  int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  bool print = argc > 3 && std::strcmp(argv[3], "--print") == 0;
  for (int r = 0; r < repeats; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    auto list = orv::vfs::list_folder(*folder);
    auto t1 = std::chrono::steady_clock::now();
    if (!list) {
      std::fprintf(stderr, "%s\n", orv::vfs::list_error_text(list.error()).c_str());
      return 1;
    }
    if (r + 1 < repeats) continue;
    size_t bytes = list->capacity() * sizeof(orv::core::Entry);
    for (const auto& e : *list)
      if (e.name.capacity() > 15) bytes += e.name.capacity() + 1;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::fprintf(stderr, "%zu entries in %.1f ms; entries %.1f MB; peak RSS %.1f MB\n", list->size(),
                 std::chrono::duration<double, std::milli>(t1 - t0).count(), bytes / 1e6, ru.ru_maxrss / 1e3);
    if (print)
      for (const auto& e : *list)
        std::printf("%llu %lld %s\n", static_cast<unsigned long long>(e.size), static_cast<long long>(e.modified),
                    e.name.c_str());
  }
  return 0;
}
