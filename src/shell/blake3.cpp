#include "shell/blake3.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace orv::shell {
namespace {

constexpr uint32_t kIv[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                             0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
constexpr uint32_t kChunkStart = 1, kChunkEnd = 2, kParent = 4, kRoot = 8;
constexpr size_t kChunkLen = 1024, kBlockLen = 64;

// The message word order of each of the seven rounds: the permutation applied
// again before every round.
constexpr std::array<std::array<uint8_t, 16>, 7> make_schedule() {
  constexpr uint8_t perm[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};
  std::array<std::array<uint8_t, 16>, 7> s{};
  for (uint8_t i = 0; i < 16; ++i) s[0][i] = i;
  for (size_t r = 1; r < 7; ++r)
    for (size_t i = 0; i < 16; ++i) s[r][i] = s[r - 1][perm[i]];
  return s;
}
constexpr auto kSchedule = make_schedule();

inline uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

inline uint32_t load32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void load_block(const uint8_t* p, uint32_t w[16]) {
  for (int i = 0; i < 16; ++i) w[i] = load32(p + 4 * i);
}

inline void g(uint32_t* s, int a, int b, int c, int d, uint32_t x, uint32_t y) {
  s[a] = s[a] + s[b] + x;
  s[d] = rotr(s[d] ^ s[a], 16);
  s[c] = s[c] + s[d];
  s[b] = rotr(s[b] ^ s[c], 12);
  s[a] = s[a] + s[b] + y;
  s[d] = rotr(s[d] ^ s[a], 8);
  s[c] = s[c] + s[d];
  s[b] = rotr(s[b] ^ s[c], 7);
}

// The full 16-word state after the compression of one block.
void compress(const uint32_t cv[8], const uint32_t m[16], uint64_t counter, uint32_t block_len, uint32_t flags,
              uint32_t out[16]) {
  uint32_t s[16] = {cv[0],  cv[1],  cv[2],  cv[3],  cv[4],           cv[5],                   cv[6],     cv[7],
                    kIv[0], kIv[1], kIv[2], kIv[3], uint32_t(counter), uint32_t(counter >> 32), block_len, flags};
  for (const auto& r : kSchedule) {
    g(s, 0, 4, 8, 12, m[r[0]], m[r[1]]);
    g(s, 1, 5, 9, 13, m[r[2]], m[r[3]]);
    g(s, 2, 6, 10, 14, m[r[4]], m[r[5]]);
    g(s, 3, 7, 11, 15, m[r[6]], m[r[7]]);
    g(s, 0, 5, 10, 15, m[r[8]], m[r[9]]);
    g(s, 1, 6, 11, 12, m[r[10]], m[r[11]]);
    g(s, 2, 7, 8, 13, m[r[12]], m[r[13]]);
    g(s, 3, 4, 9, 14, m[r[14]], m[r[15]]);
  }
  for (int i = 0; i < 8; ++i) {
    out[i] = s[i] ^ s[i + 8];
    out[i + 8] = s[i + 8] ^ cv[i];
  }
}

void compress_cv(uint32_t cv[8], const uint32_t m[16], uint64_t counter, uint32_t block_len, uint32_t flags) {
  uint32_t out[16];
  compress(cv, m, counter, block_len, flags, out);
  std::memcpy(cv, out, 32);
}

std::array<uint32_t, 8> parent_cv(const std::array<uint32_t, 8>& left, const std::array<uint32_t, 8>& right) {
  uint32_t m[16];
  std::memcpy(m, left.data(), 32);
  std::memcpy(m + 8, right.data(), 32);
  std::array<uint32_t, 8> cv;
  std::memcpy(cv.data(), kIv, 32);
  compress_cv(cv.data(), m, 0, kBlockLen, kParent);
  return cv;
}

// The chaining value of one whole chunk.
std::array<uint32_t, 8> whole_chunk_cv(const uint8_t* p, uint64_t counter) {
  std::array<uint32_t, 8> cv;
  std::memcpy(cv.data(), kIv, 32);
  for (size_t b = 0; b < kChunkLen / kBlockLen; ++b) {
    uint32_t m[16];
    load_block(p + b * kBlockLen, m);
    uint32_t flags = (b == 0 ? kChunkStart : 0) | (b == 15 ? kChunkEnd : 0);
    compress_cv(cv.data(), m, counter, kBlockLen, flags);
  }
  return cv;
}

// ---- eight chunks side by side (AVX2): lane i works on chunk i ----

#define ORV_AVX2 __attribute__((target("avx2")))

ORV_AVX2 inline __m256i add(__m256i a, __m256i b) { return _mm256_add_epi32(a, b); }
ORV_AVX2 inline __m256i xr(__m256i a, __m256i b) { return _mm256_xor_si256(a, b); }
ORV_AVX2 inline __m256i rot16(__m256i x) {
  return _mm256_shuffle_epi8(x, _mm256_set_epi8(13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2, 13, 12, 15,
                                                14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2));
}
ORV_AVX2 inline __m256i rot8(__m256i x) {
  return _mm256_shuffle_epi8(x, _mm256_set_epi8(12, 15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1, 12, 15, 14,
                                                13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1));
}
ORV_AVX2 inline __m256i rot12(__m256i x) { return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20)); }
ORV_AVX2 inline __m256i rot7(__m256i x) { return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25)); }

ORV_AVX2 inline void g8(__m256i* v, int a, int b, int c, int d, __m256i x, __m256i y) {
  v[a] = add(add(v[a], v[b]), x);
  v[d] = rot16(xr(v[d], v[a]));
  v[c] = add(v[c], v[d]);
  v[b] = rot12(xr(v[b], v[c]));
  v[a] = add(add(v[a], v[b]), y);
  v[d] = rot8(xr(v[d], v[a]));
  v[c] = add(v[c], v[d]);
  v[b] = rot7(xr(v[b], v[c]));
}

// Rows become columns: v[k] word j  <->  v[j] word k.
ORV_AVX2 inline void transpose8(__m256i* v) {
  __m256i ab0 = _mm256_unpacklo_epi32(v[0], v[1]), ab2 = _mm256_unpackhi_epi32(v[0], v[1]);
  __m256i cd0 = _mm256_unpacklo_epi32(v[2], v[3]), cd2 = _mm256_unpackhi_epi32(v[2], v[3]);
  __m256i ef0 = _mm256_unpacklo_epi32(v[4], v[5]), ef2 = _mm256_unpackhi_epi32(v[4], v[5]);
  __m256i gh0 = _mm256_unpacklo_epi32(v[6], v[7]), gh2 = _mm256_unpackhi_epi32(v[6], v[7]);
  __m256i abcd04 = _mm256_unpacklo_epi64(ab0, cd0), abcd15 = _mm256_unpackhi_epi64(ab0, cd0);
  __m256i abcd26 = _mm256_unpacklo_epi64(ab2, cd2), abcd37 = _mm256_unpackhi_epi64(ab2, cd2);
  __m256i efgh04 = _mm256_unpacklo_epi64(ef0, gh0), efgh15 = _mm256_unpackhi_epi64(ef0, gh0);
  __m256i efgh26 = _mm256_unpacklo_epi64(ef2, gh2), efgh37 = _mm256_unpackhi_epi64(ef2, gh2);
  v[0] = _mm256_permute2x128_si256(abcd04, efgh04, 0x20);
  v[1] = _mm256_permute2x128_si256(abcd15, efgh15, 0x20);
  v[2] = _mm256_permute2x128_si256(abcd26, efgh26, 0x20);
  v[3] = _mm256_permute2x128_si256(abcd37, efgh37, 0x20);
  v[4] = _mm256_permute2x128_si256(abcd04, efgh04, 0x31);
  v[5] = _mm256_permute2x128_si256(abcd15, efgh15, 0x31);
  v[6] = _mm256_permute2x128_si256(abcd26, efgh26, 0x31);
  v[7] = _mm256_permute2x128_si256(abcd37, efgh37, 0x31);
}

ORV_AVX2 void eight_chunk_cvs(const uint8_t* p, uint64_t counter, std::array<uint32_t, 8>* out) {
  __m256i h[8];
  for (int i = 0; i < 8; ++i) h[i] = _mm256_set1_epi32(int(kIv[i]));
  alignas(32) uint32_t lo[8], hi[8];
  for (int i = 0; i < 8; ++i) {
    lo[i] = uint32_t(counter + i);
    hi[i] = uint32_t((counter + i) >> 32);
  }
  const __m256i ctr_lo = _mm256_load_si256(reinterpret_cast<const __m256i*>(lo));
  const __m256i ctr_hi = _mm256_load_si256(reinterpret_cast<const __m256i*>(hi));
  for (size_t b = 0; b < kChunkLen / kBlockLen; ++b) {
    __m256i m[16];
    for (int i = 0; i < 8; ++i) {
      const uint8_t* block = p + i * kChunkLen + b * kBlockLen;
      m[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
      m[i + 8] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
    }
    transpose8(m);
    transpose8(m + 8);
    uint32_t flags = (b == 0 ? kChunkStart : 0) | (b == 15 ? kChunkEnd : 0);
    __m256i v[16] = {h[0],
                     h[1],
                     h[2],
                     h[3],
                     h[4],
                     h[5],
                     h[6],
                     h[7],
                     _mm256_set1_epi32(int(kIv[0])),
                     _mm256_set1_epi32(int(kIv[1])),
                     _mm256_set1_epi32(int(kIv[2])),
                     _mm256_set1_epi32(int(kIv[3])),
                     ctr_lo,
                     ctr_hi,
                     _mm256_set1_epi32(int(kBlockLen)),
                     _mm256_set1_epi32(int(flags))};
    for (const auto& r : kSchedule) {
      g8(v, 0, 4, 8, 12, m[r[0]], m[r[1]]);
      g8(v, 1, 5, 9, 13, m[r[2]], m[r[3]]);
      g8(v, 2, 6, 10, 14, m[r[4]], m[r[5]]);
      g8(v, 3, 7, 11, 15, m[r[6]], m[r[7]]);
      g8(v, 0, 5, 10, 15, m[r[8]], m[r[9]]);
      g8(v, 1, 6, 11, 12, m[r[10]], m[r[11]]);
      g8(v, 2, 7, 8, 13, m[r[12]], m[r[13]]);
      g8(v, 3, 4, 9, 14, m[r[14]], m[r[15]]);
    }
    for (int i = 0; i < 8; ++i) h[i] = xr(v[i], v[i + 8]);
  }
  transpose8(h);
  for (int i = 0; i < 8; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[i].data()), h[i]);
}

bool cpu_has_avx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
std::atomic<bool> g_wide_allowed{true};

}  // namespace

void Blake3::set_wide_path_for_testing(bool allowed) { g_wide_allowed = allowed; }

Blake3::Blake3() { std::memcpy(chunk_.cv.data(), kIv, 32); }

void Blake3::chunk_update(const uint8_t* data, size_t len) {
  while (len > 0) {
    if (chunk_.block_len == kBlockLen) {
      uint32_t m[16];
      load_block(chunk_.block, m);
      compress_cv(chunk_.cv.data(), m, chunk_.counter, kBlockLen, chunk_.blocks_done == 0 ? kChunkStart : 0);
      ++chunk_.blocks_done;
      chunk_.block_len = 0;
      std::memset(chunk_.block, 0, sizeof chunk_.block);
    }
    size_t take = std::min(kBlockLen - chunk_.block_len, len);
    std::memcpy(chunk_.block + chunk_.block_len, data, take);
    chunk_.block_len = uint8_t(chunk_.block_len + take);
    data += take;
    len -= take;
  }
}

Blake3::Output Blake3::chunk_output() const {
  Output o;
  o.cv = chunk_.cv;
  load_block(chunk_.block, o.block);
  o.counter = chunk_.counter;
  o.block_len = chunk_.block_len;
  o.flags = kChunkEnd | (chunk_.blocks_done == 0 ? kChunkStart : 0);
  return o;
}

// Adds the chaining value of a finished chunk; merges every subtree that it
// completes (more input follows, so none of them is the root).
void Blake3::push_chunk_cv(std::array<uint32_t, 8> cv, uint64_t total_chunks) {
  while ((total_chunks & 1) == 0) {
    cv = parent_cv(stack_[--stack_len_], cv);
    total_chunks >>= 1;
  }
  stack_[stack_len_++] = cv;
}

void Blake3::hash_whole_chunks(const uint8_t* data, size_t chunks) {
  uint64_t counter = chunk_.counter;
  if (g_wide_allowed && cpu_has_avx2()) {
    std::array<uint32_t, 8> cvs[8];
    for (; chunks >= 8; chunks -= 8, data += 8 * kChunkLen, counter += 8) {
      eight_chunk_cvs(data, counter, cvs);
      for (uint64_t i = 0; i < 8; ++i) push_chunk_cv(cvs[i], counter + i + 1);
    }
  }
  for (; chunks > 0; --chunks, data += kChunkLen, ++counter) push_chunk_cv(whole_chunk_cv(data, counter), counter + 1);
  chunk_ = Chunk{};
  std::memcpy(chunk_.cv.data(), kIv, 32);
  chunk_.counter = counter;
}

void Blake3::update(const void* input, size_t len) {
  auto data = static_cast<const uint8_t*>(input);
  while (len > 0) {
    if (chunk_.len() == kChunkLen) {  // a full chunk and more input: it is no root
      Output o = chunk_output();
      uint32_t cv[8];
      std::memcpy(cv, o.cv.data(), 32);
      compress_cv(cv, o.block, o.counter, o.block_len, o.flags);
      uint64_t next = chunk_.counter + 1;
      push_chunk_cv(std::to_array(cv), next);
      chunk_ = Chunk{};
      std::memcpy(chunk_.cv.data(), kIv, 32);
      chunk_.counter = next;
    }
    if (chunk_.len() == 0 && len > kChunkLen) {
      size_t whole = (len - 1) / kChunkLen;  // keep at least one byte back for the last chunk
      hash_whole_chunks(data, whole);
      data += whole * kChunkLen;
      len -= whole * kChunkLen;
      continue;
    }
    size_t take = std::min(kChunkLen - chunk_.len(), len);
    chunk_update(data, take);
    data += take;
    len -= take;
  }
}

void Blake3::root_bytes(const Output& out, std::span<uint8_t> dest) const {
  uint64_t block_counter = 0;
  size_t pos = 0;
  while (pos < dest.size()) {
    uint32_t words[16];
    compress(out.cv.data(), out.block, block_counter++, out.block_len, out.flags | kRoot, words);
    for (int i = 0; i < 16 && pos < dest.size(); ++i)
      for (int k = 0; k < 4 && pos < dest.size(); ++k) dest[pos++] = uint8_t(words[i] >> (8 * k));
  }
}

void Blake3::finalize_xof(std::span<uint8_t> dest) const {
  Output out = chunk_output();
  for (size_t n = stack_len_; n > 0; --n) {
    uint32_t cv[8];
    std::memcpy(cv, out.cv.data(), 32);
    compress_cv(cv, out.block, out.counter, out.block_len, out.flags);
    Output parent;
    std::memcpy(parent.block, stack_[n - 1].data(), 32);
    std::memcpy(parent.block + 8, cv, 32);
    std::memcpy(parent.cv.data(), kIv, 32);
    parent.counter = 0;
    parent.block_len = kBlockLen;
    parent.flags = kParent;
    out = parent;
  }
  root_bytes(out, dest);
}

std::array<uint8_t, Blake3::kOutLen> Blake3::finalize() const {
  std::array<uint8_t, kOutLen> out;
  finalize_xof(out);
  return out;
}

}  // namespace orv::shell
