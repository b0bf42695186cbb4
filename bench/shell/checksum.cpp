// The checksum of one file as the property column computes it.
//   orv_bench_checksum <kind> <host path>   kind: md5 sha1 sha256 sha512 crc32 blake3
// Prints the digest and the path, as the command-line tools do.
//   orv_bench_checksum blake3-lanes          the lanes BLAKE3 runs on here
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/blake3.h"
#include "shell/computed_props.h"
#include "sys/paths.h"

int main(int argc, char** argv) {
  using orv::shell::HashKind;
  if (argc == 2 && std::strcmp(argv[1], "blake3-lanes") == 0) {
    using L = orv::shell::Blake3Lanes;
    L lanes = orv::shell::Blake3::path();
    std::printf("%s\n", lanes == L::Avx512 ? "AVX-512, 16 lanes" : lanes == L::Avx2 ? "AVX2, 8 lanes" : "portable, 1 lane");
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <md5|sha1|sha256|sha512|crc32|blake3> <file>\n", argv[0]);
    return 2;
  }
  const std::pair<const char*, HashKind> kinds[] = {{"md5", HashKind::MD5},       {"sha1", HashKind::SHA1},
                                                    {"sha256", HashKind::SHA256}, {"sha512", HashKind::SHA512},
                                                    {"crc32", HashKind::CRC32},   {"blake3", HashKind::BLAKE3}};
  const HashKind* kind = nullptr;
  for (const auto& k : kinds)
    if (std::strcmp(argv[1], k.first) == 0) kind = &k.second;
  auto path = orv::sys::to_windows(argv[2]);
  if (!kind || !path) {
    std::fprintf(stderr, "unknown kind or path\n");
    return 2;
  }
  std::atomic<uint8_t> cancel{0};
  auto digest = orv::shell::hash_file(*path, *kind, cancel);
  if (!digest) {
    std::fprintf(stderr, "can't read %s\n", argv[2]);
    return 1;
  }
  std::printf("%s  %s\n", digest->c_str(), argv[2]);
  return 0;
}
