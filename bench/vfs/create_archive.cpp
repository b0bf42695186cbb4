// Writes a new archive of one folder, as an archive job does.
// Usage: orv_bench_create_archive zip|7z <level 0-3> <host target> <host folder>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sys/paths.h"
#include "vfs/archive_create.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s zip|7z <level 0-3> <target> <folder>\n", argv[0]);
    return 2;
  }
  std::string kind_name = argv[1];
  auto kind = kind_name == "7z" ? orv::vfs::ArchiveKind::SevenZ : orv::vfs::ArchiveKind::Zip;
  auto target = orv::sys::to_windows(argv[3]);
  auto source = orv::sys::to_windows(argv[4]);
  if (!target || !source) return 2;
  auto r = orv::vfs::create_archive({*source}, *target, kind, static_cast<uint8_t>(std::atoi(argv[2])), nullptr, {});
  if (!r) {
    std::fprintf(stderr, "%s\n", r.error().c_str());
    return 1;
  }
  std::printf("%llu files\n", static_cast<unsigned long long>(r->files));
  // A benchmark's archive holds the whole tree: an item left out would make its figure wrong.
  if (!r->skipped.empty()) {
    std::fprintf(stderr, "%zu items couldn't be read\n", r->skipped.size());
    return 1;
  }
  return 0;
}
