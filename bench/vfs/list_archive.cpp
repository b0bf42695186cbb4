// Lists an archive's table of contents as the program reads it.
// Usage: orv_bench_list_archive <host archive> [--print]
// The count and time go to stderr; with --print, each file (not folder) to
// stdout as "<size> <path with '/'>".
#include <chrono>
#include <cstdio>
#include <cstring>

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
    std::fprintf(stderr, "%s\n", list.error().text.c_str());
    return 1;
  }
  std::fprintf(stderr, "%zu entries in %.1f ms\n", list->size(),
               std::chrono::duration<double, std::milli>(t1 - t0).count());
  if (argc > 2 && std::strcmp(argv[2], "--print") == 0) {
    for (const auto& e : *list) {
      if (e.is_dir) continue;
      std::string p = e.path;
      for (char& c : p)
        if (c == '\\') c = '/';
      std::printf("%llu %s\n", static_cast<unsigned long long>(e.size), p.c_str());
    }
  }
  return 0;
}
