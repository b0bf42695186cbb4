// The parts of BLAKE3 shared by its paths: the constants, one round written
// once for any register type, and the compression of many inputs side by
// side, lane i of each register working on input i.
//
// This header is included by files compiled for different instruction sets
// (AVX2, AVX-512). Everything in it that holds code is a template used only
// with types of an unnamed namespace, so that each such file keeps its own
// copy and no copy built for a wide instruction set can stand in for another.
#pragma once
#include <cstddef>
#include <cstdint>

namespace orv::shell::blake3_lanes {

inline constexpr uint32_t kIv[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                    0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
inline constexpr uint32_t kChunkStart = 1, kChunkEnd = 2, kParent = 4, kRoot = 8;
inline constexpr size_t kChunkLen = 1024, kBlockLen = 64;

// The message word order of each of the seven rounds: the permutation applied
// again before every round.
struct Schedule {
  uint8_t s[7][16];
};
constexpr Schedule make_schedule() {
  constexpr uint8_t perm[16] = {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8};
  Schedule r{};
  for (uint8_t i = 0; i < 16; ++i) r.s[0][i] = i;
  for (int k = 1; k < 7; ++k)
    for (int i = 0; i < 16; ++i) r.s[k][i] = r.s[k - 1][perm[i]];
  return r;
}
inline constexpr Schedule kSchedule = make_schedule();

// Many inputs of the same number of blocks: input i at in + i * stride, its
// chaining value written to out + 32 * i. Chunks count up from `counter`
// when `increment` (parents all take counter 0).
struct Job {
  const uint8_t* in;
  size_t stride;
  size_t n;
  size_t blocks;
  const uint32_t* key;
  uint64_t counter;
  bool increment;
  uint32_t flags, flags_start, flags_end;
  uint8_t* out;
};

// Each hashes the inputs of a job in whole groups of its width and returns
// how many it did (the rest is left to a narrower path). Call only where the
// processor has the instruction set.
size_t hash_avx2(const Job& job);    // eight lanes
size_t hash_avx512(const Job& job);  // sixteen lanes
// The sixteen-lane code of the AVX-512 path on registers emulated in plain
// code, instruction by instruction: it runs anywhere, so that the logic of
// that path is tested where the processor lacks AVX-512.
size_t hash_sixteen_emulated(const Job& job);

// One round of the state v with the message m. T gives the register type V
// and its add, xor and rotate-right.
template <class T, int R>
__attribute__((always_inline)) inline void round(typename T::V* v, const typename T::V* m) {
  constexpr const uint8_t* s = kSchedule.s[R];
  // The four columns side by side.
  v[0] = T::add(v[0], m[s[0]]), v[1] = T::add(v[1], m[s[2]]), v[2] = T::add(v[2], m[s[4]]), v[3] = T::add(v[3], m[s[6]]);
  v[0] = T::add(v[0], v[4]), v[1] = T::add(v[1], v[5]), v[2] = T::add(v[2], v[6]), v[3] = T::add(v[3], v[7]);
  v[12] = T::xor_(v[12], v[0]), v[13] = T::xor_(v[13], v[1]), v[14] = T::xor_(v[14], v[2]), v[15] = T::xor_(v[15], v[3]);
  v[12] = T::template rot<16>(v[12]), v[13] = T::template rot<16>(v[13]);
  v[14] = T::template rot<16>(v[14]), v[15] = T::template rot<16>(v[15]);
  v[8] = T::add(v[8], v[12]), v[9] = T::add(v[9], v[13]), v[10] = T::add(v[10], v[14]), v[11] = T::add(v[11], v[15]);
  v[4] = T::xor_(v[4], v[8]), v[5] = T::xor_(v[5], v[9]), v[6] = T::xor_(v[6], v[10]), v[7] = T::xor_(v[7], v[11]);
  v[4] = T::template rot<12>(v[4]), v[5] = T::template rot<12>(v[5]);
  v[6] = T::template rot<12>(v[6]), v[7] = T::template rot<12>(v[7]);
  v[0] = T::add(v[0], m[s[1]]), v[1] = T::add(v[1], m[s[3]]), v[2] = T::add(v[2], m[s[5]]), v[3] = T::add(v[3], m[s[7]]);
  v[0] = T::add(v[0], v[4]), v[1] = T::add(v[1], v[5]), v[2] = T::add(v[2], v[6]), v[3] = T::add(v[3], v[7]);
  v[12] = T::xor_(v[12], v[0]), v[13] = T::xor_(v[13], v[1]), v[14] = T::xor_(v[14], v[2]), v[15] = T::xor_(v[15], v[3]);
  v[12] = T::template rot<8>(v[12]), v[13] = T::template rot<8>(v[13]);
  v[14] = T::template rot<8>(v[14]), v[15] = T::template rot<8>(v[15]);
  v[8] = T::add(v[8], v[12]), v[9] = T::add(v[9], v[13]), v[10] = T::add(v[10], v[14]), v[11] = T::add(v[11], v[15]);
  v[4] = T::xor_(v[4], v[8]), v[5] = T::xor_(v[5], v[9]), v[6] = T::xor_(v[6], v[10]), v[7] = T::xor_(v[7], v[11]);
  v[4] = T::template rot<7>(v[4]), v[5] = T::template rot<7>(v[5]);
  v[6] = T::template rot<7>(v[6]), v[7] = T::template rot<7>(v[7]);
  // The four diagonals: (0 5 10 15) (1 6 11 12) (2 7 8 13) (3 4 9 14).
  v[0] = T::add(v[0], m[s[8]]), v[1] = T::add(v[1], m[s[10]]), v[2] = T::add(v[2], m[s[12]]), v[3] = T::add(v[3], m[s[14]]);
  v[0] = T::add(v[0], v[5]), v[1] = T::add(v[1], v[6]), v[2] = T::add(v[2], v[7]), v[3] = T::add(v[3], v[4]);
  v[15] = T::xor_(v[15], v[0]), v[12] = T::xor_(v[12], v[1]), v[13] = T::xor_(v[13], v[2]), v[14] = T::xor_(v[14], v[3]);
  v[15] = T::template rot<16>(v[15]), v[12] = T::template rot<16>(v[12]);
  v[13] = T::template rot<16>(v[13]), v[14] = T::template rot<16>(v[14]);
  v[10] = T::add(v[10], v[15]), v[11] = T::add(v[11], v[12]), v[8] = T::add(v[8], v[13]), v[9] = T::add(v[9], v[14]);
  v[5] = T::xor_(v[5], v[10]), v[6] = T::xor_(v[6], v[11]), v[7] = T::xor_(v[7], v[8]), v[4] = T::xor_(v[4], v[9]);
  v[5] = T::template rot<12>(v[5]), v[6] = T::template rot<12>(v[6]);
  v[7] = T::template rot<12>(v[7]), v[4] = T::template rot<12>(v[4]);
  v[0] = T::add(v[0], m[s[9]]), v[1] = T::add(v[1], m[s[11]]), v[2] = T::add(v[2], m[s[13]]), v[3] = T::add(v[3], m[s[15]]);
  v[0] = T::add(v[0], v[5]), v[1] = T::add(v[1], v[6]), v[2] = T::add(v[2], v[7]), v[3] = T::add(v[3], v[4]);
  v[15] = T::xor_(v[15], v[0]), v[12] = T::xor_(v[12], v[1]), v[13] = T::xor_(v[13], v[2]), v[14] = T::xor_(v[14], v[3]);
  v[15] = T::template rot<8>(v[15]), v[12] = T::template rot<8>(v[12]);
  v[13] = T::template rot<8>(v[13]), v[14] = T::template rot<8>(v[14]);
  v[10] = T::add(v[10], v[15]), v[11] = T::add(v[11], v[12]), v[8] = T::add(v[8], v[13]), v[9] = T::add(v[9], v[14]);
  v[5] = T::xor_(v[5], v[10]), v[6] = T::xor_(v[6], v[11]), v[7] = T::xor_(v[7], v[8]), v[4] = T::xor_(v[4], v[9]);
  v[5] = T::template rot<7>(v[5]), v[6] = T::template rot<7>(v[6]);
  v[7] = T::template rot<7>(v[7]), v[4] = T::template rot<7>(v[4]);
}

// The message is read from memory in each round (T::hide makes its address
// opaque to the compiler): kept in registers it would push the state out.
template <class T>
__attribute__((always_inline)) inline void seven_rounds(typename T::V* v, const typename T::V* m) {
  T::hide(m), round<T, 0>(v, m);
  T::hide(m), round<T, 1>(v, m);
  T::hide(m), round<T, 2>(v, m);
  T::hide(m), round<T, 3>(v, m);
  T::hide(m), round<T, 4>(v, m);
  T::hide(m), round<T, 5>(v, m);
  T::hide(m), round<T, 6>(v, m);
}

// One block of T::N inputs: the chaining values h (eight registers) after
// compressing the message m, the last eight words of the state starting as
// tail (the IV's first four words, the counter's low and high words, the
// block's length, its flags).
template <class T>
__attribute__((always_inline)) inline void block_in_c(typename T::V* h, const typename T::V* m,
                                                      const typename T::V* tail) {
  typename T::V v[16];
  for (int i = 0; i < 8; ++i) v[i] = h[i], v[i + 8] = tail[i];
  seven_rounds<T>(v, m);
  for (int i = 0; i < 8; ++i) h[i] = T::xor_(v[i], v[i + 8]);
}

// The two message buffers of a T that gives block_and_load: the block being
// compressed, and the next one, which may be the first of the next group.
template <class T>
struct Messages {
  alignas(64) typename T::V m[2][16];
  int cur = 0;
};

// T::N inputs of a job, from the first. Besides the round's operations T
// gives block (as block_in_c), set1 and loadu (a register from one word, and
// from T::N words), load_message (the words of one block of every input,
// transposed: register j holds word j of each input) and store_cvs (the
// reverse for the eight words of the chaining values). A T may also give
// block_and_load: block, transposing the next block's message meanwhile; then
// msg holds the group's first block already, and the first block of the
// group after this one, if any, is at after.
template <class T>
void hash_group(const Job& job, Messages<T>& msg, const uint8_t* after) {
  using V = typename T::V;
  constexpr size_t N = T::N;
  alignas(64) V h[8];
  for (int i = 0; i < 8; ++i) h[i] = T::set1(job.key[i]);
  uint32_t lo[N], hi[N];
  for (size_t i = 0; i < N; ++i) {
    uint64_t c = job.counter + (job.increment ? i : 0);
    lo[i] = uint32_t(c);
    hi[i] = uint32_t(c >> 32);
  }
  alignas(64) V tail[8] = {T::set1(kIv[0]), T::set1(kIv[1]), T::set1(kIv[2]),              T::set1(kIv[3]),
                           T::loadu(lo),    T::loadu(hi),    T::set1(uint32_t(kBlockLen)), T::set1(0)};
  uint32_t flags = job.flags | job.flags_start;
  for (size_t b = 0; b < job.blocks; ++b) {
    if (b + 1 == job.blocks) flags |= job.flags_end;
    tail[7] = T::set1(flags);
    if constexpr (requires { &T::block_and_load; }) {
      const uint8_t* next = b + 1 < job.blocks ? job.in + (b + 1) * kBlockLen : after;
      if (next)
        T::block_and_load(h, msg.m[msg.cur], tail, next, job.stride, msg.m[msg.cur ^ 1]);
      else
        T::block(h, msg.m[msg.cur], tail);
      msg.cur ^= 1;
    } else {
      V* m = msg.m[0];
      T::load_message(job.in, job.stride, b * kBlockLen, m);
      T::block(h, m, tail);
    }
    flags = job.flags;
  }
  T::store_cvs(h, job.out);
}

template <class T>
size_t hash_groups(const Job& job) {
  const size_t groups = job.n / T::N;
  if (groups == 0) return 0;
  Messages<T> msg;
  if constexpr (requires { &T::block_and_load; }) T::load_message(job.in, job.stride, 0, msg.m[0]);
  for (size_t k = 0; k < groups; ++k) {
    Job g = job;
    g.in = job.in + k * T::N * job.stride;
    g.counter = job.counter + (job.increment ? k * T::N : 0);
    g.out = job.out + 32 * k * T::N;
    hash_group<T>(g, msg, k + 1 < groups ? g.in + T::N * job.stride : nullptr);
  }
  return groups * T::N;
}

// The sixteen-lane register type of the AVX-512 path, written on a small set
// of operations P gives with the meaning of the instructions of that name:
// add, xor_, ror<n>, set1, loadu/storeu8 (sixteen words in, the first eight
// out), unpacklo32/unpackhi32/unpacklo64/unpackhi64 (within each 128-bit
// quarter) and shuffle128<imm> (_mm512_shuffle_i32x4).
template <class P>
struct Sixteen {
  using V = typename P::V;
  static constexpr size_t N = 16;
  static V add(V a, V b) { return P::add(a, b); }
  static V xor_(V a, V b) { return P::xor_(a, b); }
  template <int n>
  static V rot(V x) {
    return P::template ror<n>(x);
  }
  static V set1(uint32_t w) { return P::set1(w); }
  static V loadu(const uint32_t* w) { return P::loadu(w); }
  static void hide(const V*& p) { P::hide(p); }
  static void block(V* h, const V* m, const V* tail) { block_in_c<Sixteen>(h, m, tail); }

  // Row i of r becomes column i.
  static void transpose(V* r) {
    // Pairs of rows interleaved word by word, then pairs of pairs: quarter q
    // of c[t][k] holds word 4q + t of rows 4k .. 4k + 3.
    V c[4][4];
    for (int k = 0; k < 4; ++k) {
      V lo0 = P::unpacklo32(r[4 * k], r[4 * k + 1]), hi0 = P::unpackhi32(r[4 * k], r[4 * k + 1]);
      V lo1 = P::unpacklo32(r[4 * k + 2], r[4 * k + 3]), hi1 = P::unpackhi32(r[4 * k + 2], r[4 * k + 3]);
      c[0][k] = P::unpacklo64(lo0, lo1);
      c[1][k] = P::unpackhi64(lo0, lo1);
      c[2][k] = P::unpacklo64(hi0, hi1);
      c[3][k] = P::unpackhi64(hi0, hi1);
    }
    // For each t the quarters of c[t][0..3] transposed: column 4q + t is
    // quarter q of c[t][0], c[t][1], c[t][2], c[t][3].
    for (int t = 0; t < 4; ++t) {
      V p0 = P::template shuffle128<0x88>(c[t][0], c[t][1]), p1 = P::template shuffle128<0xdd>(c[t][0], c[t][1]);
      V p2 = P::template shuffle128<0x88>(c[t][2], c[t][3]), p3 = P::template shuffle128<0xdd>(c[t][2], c[t][3]);
      r[t] = P::template shuffle128<0x88>(p0, p2);
      r[8 + t] = P::template shuffle128<0xdd>(p0, p2);
      r[4 + t] = P::template shuffle128<0x88>(p1, p3);
      r[12 + t] = P::template shuffle128<0xdd>(p1, p3);
    }
  }
  // An eighth of the transposition of the block at in + i * stride (i the
  // input), as transpose does it: steps 0-3 load rows 4k .. 4k + 3 and
  // interleave them into c, steps 4-7 make words t, t + 4, t + 8, t + 12 of m.
  __attribute__((always_inline)) static void load_step(int k, const uint8_t* in, size_t stride, V* c, V* m) {
    if (k < 4) {
      const uint8_t* p = in + 4 * k * stride;
      V r[4];
      for (int i = 0; i < 4; ++i) {
        P::prefetch(p + i * stride + 256);
        r[i] = P::loadu(p + i * stride);
      }
      V lo0 = P::unpacklo32(r[0], r[1]), hi0 = P::unpackhi32(r[0], r[1]);
      V lo1 = P::unpacklo32(r[2], r[3]), hi1 = P::unpackhi32(r[2], r[3]);
      c[k] = P::unpacklo64(lo0, lo1);
      c[4 + k] = P::unpackhi64(lo0, lo1);
      c[8 + k] = P::unpacklo64(hi0, hi1);
      c[12 + k] = P::unpackhi64(hi0, hi1);
    } else {
      int t = k - 4;
      const V* ct = c + 4 * t;
      V p0 = P::template shuffle128<0x88>(ct[0], ct[1]), p1 = P::template shuffle128<0xdd>(ct[0], ct[1]);
      V p2 = P::template shuffle128<0x88>(ct[2], ct[3]), p3 = P::template shuffle128<0xdd>(ct[2], ct[3]);
      m[t] = P::template shuffle128<0x88>(p0, p2);
      m[8 + t] = P::template shuffle128<0xdd>(p0, p2);
      m[4 + t] = P::template shuffle128<0x88>(p1, p3);
      m[12 + t] = P::template shuffle128<0xdd>(p1, p3);
    }
  }
  static void load_message(const uint8_t* in, size_t stride, size_t offset, V* m) {
    V c[16];
    for (int k = 0; k < 8; ++k) load_step(k, in + offset, stride, c, m);
  }
  // block, with the next block's message (at in) transposed into next a step
  // after each round: the shuffles, which run on one port only, then share
  // the ports with the rounds' arithmetic instead of coming in a burst
  // between two blocks, where they cost an eighth of a block's time.
  static void block_and_load(V* h, const V* m, const V* tail, const uint8_t* in, size_t stride, V* next) {
    alignas(64) V c[16];
    V v[16];
    for (int i = 0; i < 8; ++i) v[i] = h[i], v[i + 8] = tail[i];
    P::hide(m), round<Sixteen, 0>(v, m), load_step(0, in, stride, c, next);
    P::hide(m), round<Sixteen, 1>(v, m), load_step(1, in, stride, c, next);
    P::hide(m), round<Sixteen, 2>(v, m), load_step(2, in, stride, c, next);
    P::hide(m), round<Sixteen, 3>(v, m), load_step(3, in, stride, c, next);
    P::hide(m), round<Sixteen, 4>(v, m), load_step(4, in, stride, c, next), load_step(5, in, stride, c, next);
    P::hide(m), round<Sixteen, 5>(v, m), load_step(6, in, stride, c, next), load_step(7, in, stride, c, next);
    P::hide(m), round<Sixteen, 6>(v, m);
    for (int i = 0; i < 8; ++i) h[i] = P::xor_(v[i], v[i + 8]);
  }
  static void store_cvs(const V* h, uint8_t* out) {
    V r[16];
    for (int i = 0; i < 8; ++i) r[i] = h[i];
    for (int i = 8; i < 16; ++i) r[i] = P::set1(0);
    transpose(r);
    for (int i = 0; i < 16; ++i) P::storeu8(out + 32 * i, r[i]);
  }
};

// Two groups of T side by side, each operation done on both: the rounds of
// one group are a chain of dependent operations four wide, too narrow to
// keep the vector units busy where each takes two cycles; two independent
// groups fill the gaps. Their states take every register of AVX-512, the
// messages are read from memory.
template <class T>
struct Two {
  struct V {
    typename T::V a, b;
  };
  static constexpr size_t N = 2 * T::N;
  static V add(V x, V y) { return {T::add(x.a, y.a), T::add(x.b, y.b)}; }
  static V xor_(V x, V y) { return {T::xor_(x.a, y.a), T::xor_(x.b, y.b)}; }
  template <int n>
  static V rot(V x) {
    return {T::template rot<n>(x.a), T::template rot<n>(x.b)};
  }
  static V set1(uint32_t w) { return {T::set1(w), T::set1(w)}; }
  static V loadu(const uint32_t* w) { return {T::loadu(w), T::loadu(w + T::N)}; }
  static void hide(const V*& p) {
    const typename T::V* q = &p->a;
    T::hide(q);
    p = reinterpret_cast<const V*>(q);
  }
  static void block(V* h, const V* m, const V* tail) { block_in_c<Two>(h, m, tail); }
  static void load_message(const uint8_t* in, size_t stride, size_t offset, V* m) {
    typename T::V x[16], y[16];
    T::load_message(in, stride, offset, x);
    T::load_message(in + T::N * stride, stride, offset, y);
    for (int i = 0; i < 16; ++i) m[i] = {x[i], y[i]};
  }
  static void store_cvs(const V* h, uint8_t* out) {
    typename T::V x[8], y[8];
    for (int i = 0; i < 8; ++i) x[i] = h[i].a, y[i] = h[i].b;
    T::store_cvs(x, out);
    T::store_cvs(y, out + 32 * T::N);
  }
};

}  // namespace orv::shell::blake3_lanes
