// Extracts a whole archive into a folder, as an extraction job does.
// Usage: orv_bench_extract <host archive> <host folder>
#include <chrono>
#include <cstdio>

#include "sys/paths.h"
#include "vfs/archive_extract.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  auto path = orv::sys::to_windows(argv[1]);
  auto dest = orv::sys::to_windows(argv[2]);
  if (!path || !dest) return 2;
  auto t0 = std::chrono::steady_clock::now();
  auto r = orv::vfs::extract_archive_items(*path, {}, *dest, {});
  auto t1 = std::chrono::steady_clock::now();
  if (!r) {
    std::fprintf(stderr, "%s\n", r.error().text.c_str());
    return 1;
  }
  std::fprintf(stderr, "%llu files in %.1f ms, %zu failures\n", static_cast<unsigned long long>(r->extracted),
               std::chrono::duration<double, std::milli>(t1 - t0).count(), r->failures.size());
  return r->failures.empty() ? 0 : 1;
}
