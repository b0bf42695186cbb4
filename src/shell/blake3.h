// BLAKE3, unkeyed: the digest of the checksum column and of the file-hash
// tool. Whole chunks are compressed eight at a time where the processor has
// AVX2, one at a time otherwise.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv::shell {

class Blake3 {
 public:
  static constexpr size_t kOutLen = 32;

  Blake3();
  void update(const void* data, size_t len);
  // The 32-byte digest of everything given so far; the hasher stays usable.
  std::array<uint8_t, kOutLen> finalize() const;
  // Extended output of any length (the first 32 bytes are the digest).
  void finalize_xof(std::span<uint8_t> out) const;

  // Turns the eight-way path off (false) or back to what the processor allows.
  static void set_wide_path_for_testing(bool allowed);

 private:
  struct Chunk {
    std::array<uint32_t, 8> cv;
    uint64_t counter = 0;
    uint8_t block[64] = {};
    uint8_t block_len = 0;
    uint8_t blocks_done = 0;
    size_t len() const { return size_t(blocks_done) * 64 + block_len; }
  };
  struct Output {
    std::array<uint32_t, 8> cv;
    uint32_t block[16];
    uint64_t counter;
    uint32_t block_len;
    uint32_t flags;
  };

  void chunk_update(const uint8_t* data, size_t len);
  Output chunk_output() const;
  void push_chunk_cv(std::array<uint32_t, 8> cv, uint64_t total_chunks);
  void hash_whole_chunks(const uint8_t* data, size_t chunks);
  void root_bytes(const Output& out, std::span<uint8_t> dest) const;

  Chunk chunk_;
  std::array<std::array<uint32_t, 8>, 54> stack_;
  size_t stack_len_ = 0;
};

}  // namespace orv::shell
