// The size of a folder tree as the folder-size column measures it.
// Usage: orv_bench_folder_size <host folder> [repeats]
// Prints "<bytes> <files>" (the last repeat's).
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "sys/paths.h"
#include "vfs/measure.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  auto folder = orv::sys::to_windows(argv[1]);
  if (!folder) return 2;
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  std::atomic<bool> stop{false};
  std::optional<orv::vfs::FolderMeasure> m;
  for (int r = 0; r < repeats; ++r) m = orv::vfs::measure_folder(*folder, stop);
  if (!m) return 1;
  std::printf("%llu %llu\n", static_cast<unsigned long long>(m->bytes), static_cast<unsigned long long>(m->files));
  return 0;
}
