#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace orv::vfs {

// An LZMA2 encoder made for speed, for the fast level: hash chains over 5
// bytes, the quick parse (the longest match against the four repeated
// distances, with one step of lazy look ahead) and a range coder of its own.
// Literals are modelled on 4 bits of the byte before and none of the
// position; matches on 2 bits of the position.
class Lzma2Fast {
 public:
  struct Settings {
    uint32_t dict = 256u << 10;  // the dictionary: a power of two
    uint32_t nice = 12;          // a match this long is taken at once
    uint32_t depth = 16;         // the most links of a hash chain walked
  };
  // The bytes of one stored piece (LZMA2's largest stored chunk).
  static constexpr size_t kPiece = 64u << 10;
  // The properties byte of the chunks (lc, lp, pb).
  static constexpr uint8_t kLcLpPb = (2 * 5 + 0) * 9 + 4;

  explicit Lzma2Fast(Settings s);
  ~Lzma2Fast();
  Lzma2Fast(const Lzma2Fast&) = delete;
  Lzma2Fast& operator=(const Lzma2Fast&) = delete;

  // Appends the LZMA2 chunks of `data` to `out`, without the end byte. `at`
  // is where `data` starts in the stream: at 0 the stream starts here (with a
  // dictionary reset); past it, `preset` holds the bytes just before `data`,
  // all of them in the decoder's dictionary, and matches may reach into the
  // last dictionary of them. Every piece of kPiece bytes of `data` flagged in
  // `stored` goes in as it is (a chunk of stored bytes keeps the dictionary).
  // False, with `out` as it was, when `stop` is set (or `at` is past 0
  // with no preset).
  bool encode(std::span<const uint8_t> data, std::span<const uint8_t> preset, uint64_t at,
              const std::vector<bool>& stored, const std::atomic<bool>& stop, std::vector<uint8_t>& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether liblzma's decoder gives back exactly `data` from `packed`: LZMA2
// chunks of `data` as Lzma2Fast::encode wrote them (with or without the end
// byte) for a stream position `at`, after `preset` (the bytes before `data`,
// as given to encode), with a dictionary of `dict`. The check of every block
// the fast encoder writes, by a decoder of another make.
class Lzma2Check {
 public:
  Lzma2Check();
  ~Lzma2Check();
  Lzma2Check(const Lzma2Check&) = delete;
  Lzma2Check& operator=(const Lzma2Check&) = delete;
  bool gives_back(std::span<const uint8_t> packed, std::span<const uint8_t> data, std::span<const uint8_t> preset,
                  uint64_t at, uint32_t dict);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orv::vfs
