#include "shell/blake3.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <utility>

#include "shell/blake3_lanes.h"
#include "shell/test_hooks.h"

namespace orv::shell {
namespace blake3_lanes {
namespace {

inline uint32_t load32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void store32(uint8_t* p, uint32_t w) {
  for (int k = 0; k < 4; ++k) p[k] = uint8_t(w >> (8 * k));
}

// One input at a time, in plain words.
struct One {
  using V = uint32_t;
  static constexpr size_t N = 1;
  static V add(V a, V b) { return a + b; }
  static V xor_(V a, V b) { return a ^ b; }
  template <int n>
  static V rot(V x) {
    return (x >> n) | (x << (32 - n));
  }
  static V set1(uint32_t w) { return w; }
  static V loadu(const uint32_t* w) { return *w; }
  static void hide(const V*&) {}
  static void block(V* h, const V* m, const V* tail) { block_in_c<One>(h, m, tail); }
  static void load_message(const uint8_t* in, size_t, size_t offset, V* m) {
    for (int i = 0; i < 16; ++i) m[i] = load32(in + offset + 4 * i);
  }
  static void store_cvs(const V* h, uint8_t* out) {
    for (int i = 0; i < 8; ++i) store32(out + 4 * i, h[i]);
  }
};

// The AVX-512 instructions the sixteen-lane code uses, in plain code with
// their documented meaning.
struct Emulated {
  struct V {
    uint32_t w[16];
  };
  static V add(V a, V b) {
    for (int i = 0; i < 16; ++i) a.w[i] += b.w[i];
    return a;
  }
  static V xor_(V a, V b) {
    for (int i = 0; i < 16; ++i) a.w[i] ^= b.w[i];
    return a;
  }
  template <int n>
  static V ror(V x) {
    for (auto& w : x.w) w = One::rot<n>(w);
    return x;
  }
  static V set1(uint32_t w) {
    V r;
    std::fill(std::begin(r.w), std::end(r.w), w);
    return r;
  }
  static V loadu(const void* p) {
    V r;
    std::memcpy(r.w, p, 64);
    return r;
  }
  static void storeu8(void* p, V x) { std::memcpy(p, x.w, 32); }
  // Within each 128-bit quarter: the low (or high) two words of a and b in turn.
  static V unpack32(V a, V b, int half) {
    V r;
    for (int q = 0; q < 16; q += 4) {
      r.w[q] = a.w[q + 2 * half];
      r.w[q + 1] = b.w[q + 2 * half];
      r.w[q + 2] = a.w[q + 2 * half + 1];
      r.w[q + 3] = b.w[q + 2 * half + 1];
    }
    return r;
  }
  static V unpacklo32(V a, V b) { return unpack32(a, b, 0); }
  static V unpackhi32(V a, V b) { return unpack32(a, b, 1); }
  // Within each quarter: the low (or high) 64 bits of a, then of b.
  static V unpack64(V a, V b, int half) {
    V r;
    for (int q = 0; q < 16; q += 4) {
      r.w[q] = a.w[q + 2 * half];
      r.w[q + 1] = a.w[q + 2 * half + 1];
      r.w[q + 2] = b.w[q + 2 * half];
      r.w[q + 3] = b.w[q + 2 * half + 1];
    }
    return r;
  }
  static V unpacklo64(V a, V b) { return unpack64(a, b, 0); }
  static V unpackhi64(V a, V b) { return unpack64(a, b, 1); }
  // Quarters 0 and 1 from a, 2 and 3 from b, each chosen by two bits of imm.
  template <int imm>
  static V shuffle128(V a, V b) {
    V r;
    for (int q = 0; q < 4; ++q) {
      const V& src = q < 2 ? a : b;
      int from = (imm >> (2 * q)) & 3;
      for (int k = 0; k < 4; ++k) r.w[4 * q + k] = src.w[4 * from + k];
    }
    return r;
  }
  static void hide(const V*&) {}
  static void prefetch(const void*) {}
};

// The full 16-word state after the compression of one block.
void compress(const uint32_t cv[8], const uint32_t m[16], uint64_t counter, uint32_t block_len, uint32_t flags,
              uint32_t out[16]) {
  uint32_t v[16] = {cv[0],  cv[1],  cv[2],  cv[3],  cv[4],           cv[5],                   cv[6],     cv[7],
                    kIv[0], kIv[1], kIv[2], kIv[3], uint32_t(counter), uint32_t(counter >> 32), block_len, flags};
  seven_rounds<One>(v, m);
  for (int i = 0; i < 8; ++i) {
    out[i] = v[i] ^ v[i + 8];
    out[i + 8] = v[i + 8] ^ cv[i];
  }
}

void compress_cv(uint32_t cv[8], const uint32_t m[16], uint64_t counter, uint32_t block_len, uint32_t flags) {
  uint32_t out[16];
  compress(cv, m, counter, block_len, flags, out);
  std::memcpy(cv, out, 32);
}

using Path = Blake3::Path;

bool runs(Path p) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  static const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
  switch (p) {
    case Path::Portable:
    case Path::Avx512Emulated: return true;
    case Path::Avx2: return avx2;
    case Path::Avx512: return avx512;
  }
  return false;
}

Path widest() {
  static const Path p = runs(Path::Avx512) ? Path::Avx512 : runs(Path::Avx2) ? Path::Avx2 : Path::Portable;
  return p;
}

std::atomic<int> g_chosen{-1};  // a path a test chose, or -1 for the widest

Path current() {
  int c = g_chosen.load(std::memory_order_relaxed);
  return c < 0 ? widest() : Path(c);
}

Job skip(Job job, size_t done) {
  job.in += done * job.stride;
  job.n -= done;
  if (job.increment) job.counter += done;
  job.out += 32 * done;
  return job;
}

// A job on the widest lanes it fills, the rest on narrower ones.
void hash_many(const Job& job) {
  Path p = current();
  size_t done = 0;
  if (p == Path::Avx512)
    done = hash_avx512(job);
  else if (p == Path::Avx512Emulated)
    done = hash_sixteen_emulated(job);
  if (p != Path::Portable && runs(Path::Avx2)) {
    if (job.n - done >= 8) done += hash_avx2(skip(job, done));
    // A few parents left (the top levels of a subtree): eight lanes with
    // some idle cost less than one compression after another.
    size_t left = job.n - done;
    if (left >= 2 && job.blocks == 1) {
      alignas(32) uint8_t in[8 * kBlockLen] = {}, out[8 * 32];
      for (size_t i = 0; i < left; ++i) std::memcpy(in + i * kBlockLen, job.in + (done + i) * job.stride, kBlockLen);
      Job padded = skip(job, done);
      padded.in = in;
      padded.stride = kBlockLen;
      padded.n = 8;
      padded.out = out;
      hash_avx2(padded);
      std::memcpy(job.out + 32 * done, out, 32 * left);
      done = job.n;
    }
  }
  if (done < job.n) hash_groups<One>(skip(job, done));
}

// The largest subtree hashed in one go (its chaining values stay in the cache).
constexpr size_t kMaxSubtreeChunks = 512;

// The two children of the root of a subtree of whole chunks (a power of two,
// at least two): its chunks side by side, then each level of parents.
void subtree_children(const uint8_t* data, size_t chunks, uint64_t counter, uint8_t out[64]) {
  alignas(64) uint8_t a[kMaxSubtreeChunks * 32];
  alignas(64) uint8_t b[kMaxSubtreeChunks * 16];
  hash_many({data, kChunkLen, chunks, kChunkLen / kBlockLen, kIv, counter, true, 0, kChunkStart, kChunkEnd, a});
  uint8_t *cur = a, *next = b;
  for (size_t n = chunks; n > 2; n /= 2) {
    hash_many({cur, 2 * 32, n / 2, 1, kIv, 0, false, kParent, 0, 0, next});
    std::swap(cur, next);
  }
  std::memcpy(out, cur, 64);
}

}  // namespace

size_t hash_sixteen_emulated(const Job& job) {
  size_t done = hash_groups<Two<Sixteen<Emulated>>>(job);
  return done + hash_groups<Sixteen<Emulated>>(skip(job, done));
}

}  // namespace blake3_lanes

using namespace blake3_lanes;

bool blake3_lanes_run(Blake3Lanes p) { return runs(p); }
Blake3::Path Blake3::path() { return current(); }
bool set_blake3_lanes_for_testing(Blake3Lanes p) {
  if (!runs(p)) return false;
  g_chosen = int(p);
  return true;
}
void reset_blake3_lanes_for_testing() { g_chosen = -1; }

Blake3::Blake3() { start_chunk(0); }

void Blake3::start_chunk(uint64_t counter) {
  chunk_ = Chunk{};
  std::memcpy(chunk_.cv.data(), kIv, 32);
  chunk_.counter = counter;
}

void Blake3::chunk_update(const uint8_t* data, size_t len) {
  while (len > 0) {
    if (chunk_.block_len == kBlockLen) {  // a full block and more input: it isn't the chunk's last
      uint32_t m[16];
      One::load_message(chunk_.block, 0, 0, m);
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
  One::load_message(chunk_.block, 0, 0, o.block);
  o.counter = chunk_.counter;
  o.block_len = chunk_.block_len;
  o.flags = kChunkEnd | (chunk_.blocks_done == 0 ? kChunkStart : 0);
  return o;
}

Blake3::Output Blake3::parent_output(const Cv& left, const Cv& right) {
  Blake3::Output o;
  std::memcpy(o.cv.data(), kIv, 32);
  std::memcpy(o.block, left.data(), 32);
  std::memcpy(o.block + 8, right.data(), 32);
  o.counter = 0;
  o.block_len = kBlockLen;
  o.flags = kParent;
  return o;
}

Blake3::Cv Blake3::output_cv(const Output& o) {
  Cv cv = o.cv;
  compress_cv(cv.data(), o.block, o.counter, o.block_len, o.flags);
  return cv;
}

// Merges the subtrees that more input has shown complete: after
// `total_chunks` chunks as many remain as it has bits set.
void Blake3::merge_stack(uint64_t total_chunks) {
  size_t keep = size_t(std::popcount(total_chunks));
  while (stack_len_ > keep) {
    Cv right = stack_[--stack_len_];
    stack_[stack_len_ - 1] = output_cv(parent_output(stack_[stack_len_ - 1], right));
  }
}

void Blake3::push_cv(const Cv& cv, uint64_t chunks_before) {
  merge_stack(chunks_before);
  stack_[stack_len_++] = cv;
}

void Blake3::update(const void* input, size_t len) {
  auto data = static_cast<const uint8_t*>(input);
  if (chunk_.len() > 0) {
    size_t take = std::min(kChunkLen - chunk_.len(), len);
    chunk_update(data, take);
    data += take;
    len -= take;
    if (len == 0) return;
    // The chunk is full and more input follows: it isn't the root.
    push_cv(output_cv(chunk_output()), chunk_.counter);
    start_chunk(chunk_.counter + 1);
  }
  // Whole subtrees while more than a chunk is left (the last chunk may be the root).
  while (len > kChunkLen) {
    size_t chunks = std::bit_floor(std::min(len / kChunkLen, kMaxSubtreeChunks));
    while ((chunk_.counter & (chunks - 1)) != 0) chunks /= 2;  // a subtree starts at a multiple of its size
    uint64_t counter = chunk_.counter;
    if (chunks == 1) {
      Cv cv;
      hash_many({data, kChunkLen, 1, kChunkLen / kBlockLen, kIv, counter, true, 0, kChunkStart, kChunkEnd,
                 reinterpret_cast<uint8_t*>(cv.data())});
      push_cv(cv, counter);
    } else {
      uint8_t pair[64];
      subtree_children(data, chunks, counter, pair);
      Cv left, right;
      std::memcpy(left.data(), pair, 32);
      std::memcpy(right.data(), pair + 32, 32);
      push_cv(left, counter);
      push_cv(right, counter + chunks / 2);
    }
    chunk_.counter += chunks;  // the chunk is still empty: only its counter moves
    data += chunks * kChunkLen;
    len -= chunks * kChunkLen;
  }
  if (len > 0) {
    chunk_update(data, len);
    merge_stack(chunk_.counter);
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
  size_t n = stack_len_;
  Output out;
  if (n == 0 || chunk_.len() > 0) {
    out = chunk_output();
  } else {  // the input ended on a subtree: the root joins the last two
    out = parent_output(stack_[n - 2], stack_[n - 1]);
    n -= 2;
  }
  while (n > 0) out = parent_output(stack_[--n], output_cv(out));
  root_bytes(out, dest);
}

std::array<uint8_t, Blake3::kOutLen> Blake3::finalize() const {
  std::array<uint8_t, kOutLen> out;
  finalize_xof(out);
  return out;
}

}  // namespace orv::shell
