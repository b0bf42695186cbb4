// BLAKE3, unkeyed: the digest of the checksum column and of the file-hash
// tool. Whole chunks, and the parent nodes above them, are compressed many at
// a time in the lanes of the widest vector registers the processor has:
// sixteen with AVX-512 (two such groups side by side where there are enough),
// eight with AVX2 (two such groups block by block in turn), one at a time
// otherwise.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv::shell {

// The ways many inputs are compressed side by side. The last is the code of
// the sixteen-lane path on registers emulated in plain code: slow, it runs
// anywhere, for tests (shell/test_hooks.h chooses the path).
enum class Blake3Lanes { Portable, Avx2, Avx512, Avx512Emulated };

class Blake3 {
 public:
  static constexpr size_t kOutLen = 32;

  Blake3();
  void update(const void* data, size_t len);
  // The 32-byte digest of everything given so far; the hasher stays usable.
  std::array<uint8_t, kOutLen> finalize() const;
  // Extended output of any length (the first 32 bytes are the digest).
  void finalize_xof(std::span<uint8_t> out) const;

  using Path = Blake3Lanes;
  // The path every hasher uses: the widest the processor runs, unless a test
  // chose another.
  static Path path();

 private:
  using Cv = std::array<uint32_t, 8>;
  struct Chunk {
    Cv cv;
    uint64_t counter = 0;
    uint8_t block[64] = {};
    uint8_t block_len = 0;
    uint8_t blocks_done = 0;
    size_t len() const { return size_t(blocks_done) * 64 + block_len; }
  };
  struct Output {
    Cv cv;
    uint32_t block[16];
    uint64_t counter;
    uint32_t block_len;
    uint32_t flags;
  };

  void chunk_update(const uint8_t* data, size_t len);
  Output chunk_output() const;
  void start_chunk(uint64_t counter);
  void merge_stack(uint64_t total_chunks);
  void push_cv(const Cv& cv, uint64_t chunks_before);
  void root_bytes(const Output& out, std::span<uint8_t> dest) const;
  static Output parent_output(const Cv& left, const Cv& right);
  static Cv output_cv(const Output& o);

  Chunk chunk_;
  // Chaining values of the subtrees not yet merged, largest first; merged
  // only when more input shows that they aren't the root.
  std::array<Cv, 56> stack_;
  size_t stack_len_ = 0;
};

}  // namespace orv::shell
