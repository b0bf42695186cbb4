// Lists an archive's table of contents. Usage: orv_bench_list_archive <host archive>
#include <chrono>
#include <cstdio>

#include "sys/paths.h"
#include "vfs/archive_list.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  auto path = orv::sys::to_windows(argv[1]);
  if (!path) return 2;
  auto t0 = std::chrono::steady_clock::now();
  auto list = orv::vfs::list_archive(*path);
  auto t1 = std::chrono::steady_clock::now();
  if (!list) {
    std::fprintf(stderr, "%s\n", list.error().c_str());
    return 1;
  }
  std::fprintf(stderr, "%zu entries in %.1f ms\n", list->size(),
               std::chrono::duration<double, std::milli>(t1 - t0).count());
  return 0;
}
