// The filter box over a list of names: the names are read into memory (one
// a line), the typed text is compiled as the filter box compiles it, and
// every name is tested, `passes` times over. Prints the number of names that
// pass and "seconds <s>": the time of the tests (reading the file is not
// timed: the filter box filters a list already in memory).
//   orv_bench_filter <names file> plain|regex <text> [passes]
// "plain" takes the text as typed with every option off (a word is a part
// of the name, '*' and '?' make a wildcard); "regex" with the regular
// expression option on.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/filter.h"

namespace {

// Memory in one mapping that the system may give in large pages (a few
// faults in place of one per 4 KiB); pages never touched cost nothing.
struct LargeBlock {
  void* at = nullptr;
  size_t size = 0;
  bool take(size_t bytes) {
    constexpr size_t kLarge = size_t(2) << 20;
    size = (bytes + kLarge - 1) / kLarge * kLarge;
    at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (at == MAP_FAILED) {
      at = nullptr;
      std::perror("mmap");
      return false;
    }
    (void)madvise(at, size, MADV_HUGEPAGE);
    return true;
  }
  ~LargeBlock() {
    if (at) munmap(at, size);
  }
};

// The names in one arena: the file's bytes in one block, each name ending at
// its line's end, and in a second block the offset where each line starts
// (one more at the end, past the last line's end).
struct NameArena {
  LargeBlock bytes_block, starts_block;
  const char* bytes = nullptr;
  const uint32_t* starts = nullptr;
  size_t lines = 0;

  std::string_view name(size_t i) const {
    const size_t end = starts[i + 1] - 1;  // the line's end, its '\n' left out
    return {bytes + starts[i], end - starts[i]};
  }
};

// Writes where the line after every '\n' of `bytes` starts; gives the count.
size_t line_starts(const char* bytes, size_t size, uint32_t* out) {
  uint32_t* const begin = out;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i newline = _mm_set1_epi8('\n');
  for (; i + 16 <= size; i += 16) {
    auto hits = unsigned(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)), newline)));
    while (hits) {
      *out++ = uint32_t(i + unsigned(__builtin_ctz(hits)) + 1);
      hits &= hits - 1;
    }
  }
#endif
  for (; i < size; ++i)
    if (bytes[i] == '\n') *out++ = uint32_t(i + 1);
  return size_t(out - begin);
}

// The whole file in one read.
bool read_names(const char* path, NameArena& arena) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    std::perror(path);
    if (fd >= 0) close(fd);
    return false;
  }
  const size_t size = size_t(st.st_size);
  // Room for a '\n' after a last line without one; as many lines as bytes at most.
  if (size >= UINT32_MAX - 1) {
    std::fprintf(stderr, "%s: too large\n", path);
    close(fd);
    return false;
  }
  if (!arena.bytes_block.take(size + 1) || !arena.starts_block.take((size + 2) * sizeof(uint32_t))) {
    close(fd);
    return false;
  }
  char* bytes = static_cast<char*>(arena.bytes_block.at);
  size_t got = 0;
  while (got < size) {
    const ssize_t r = read(fd, bytes + got, size - got);
    if (r < 0) {
      std::perror(path);
      close(fd);
      return false;
    }
    if (r == 0) break;
    got += size_t(r);
  }
  close(fd);
  if (got > 0 && bytes[got - 1] != '\n') bytes[got++] = '\n';
  auto* starts = static_cast<uint32_t*>(arena.starts_block.at);
  starts[0] = 0;
  arena.lines = line_starts(bytes, got, starts + 1);
  arena.bytes = bytes;
  arena.starts = starts;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s <names file> plain|regex <text> [passes]\n", argv[0]);
    return 2;
  }
  NameArena names;
  if (!read_names(argv[1], names)) return 1;
  orv::core::FilterOptions options;
  options.regex = std::string_view(argv[2]) == "regex";
  auto filter = orv::core::compile_name_filter(argv[3], options);
  if (!filter || !*filter) {
    std::fprintf(stderr, "%s\n", filter ? "nothing to filter by" : filter.error().c_str());
    return 1;
  }
  const int passes = argc == 5 ? std::max(1, std::atoi(argv[4])) : 1;
  size_t passed = 0;
  auto start = std::chrono::steady_clock::now();
  for (int p = 0; p < passes; ++p) {
    passed = 0;
    for (size_t i = 0; i < names.lines; ++i) passed += orv::core::name_filter_matches(**filter, names.name(i));
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu\nseconds %.6f\n", passed, seconds);
  return 0;
}
