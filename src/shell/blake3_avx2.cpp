// BLAKE3's eight-lane path: this file is compiled for AVX2 and runs only where
// the processor has it.
#include <immintrin.h>

#include "shell/blake3_lanes.h"
#include "shell/blake3_rounds.h"

namespace orv::shell::blake3_lanes {
namespace {

// A block's compression in assembly: with sixteen registers for the sixteen
// words of state the compiler spills them in the middle of the dependency
// chains, where it costs most (the same code in C took a quarter longer). Here
// the message is read from memory, the byte rotations' masks too, and one
// word of the state, v8, lives in memory, leaving its register for the shift
// rotations: it is read where it is added to and stored at once, long before
// its next use.
#define ORV_V(i) "%%ymm" #i
#define ORV_V8 "%[v8]"
#define ORV_MSG(k) "32*" #k "(%[m])"
#define ORV_OP(op, x, y) op " " x ", " y ", " y "\n\t"
// c += d, with c v8 or one in a register.
#define ORV_ADDC_8(d) "vpaddd " ORV_V8 ", " ORV_V(d) ", %%ymm8\n\tvmovdqa %%ymm8, " ORV_V8 "\n\t"
#define ORV_ADDC_9(d) ORV_OP("vpaddd", ORV_V(d), ORV_V(9))
#define ORV_ADDC_10(d) ORV_OP("vpaddd", ORV_V(d), ORV_V(10))
#define ORV_ADDC_11(d) ORV_OP("vpaddd", ORV_V(d), ORV_V(11))
#define ORV_ROT(b, r, l) \
  "vpsrld $" #r ", " ORV_V(b) ", %%ymm8\n\t" "vpslld $" #l ", " ORV_V(b) ", " ORV_V(b) "\n\t" ORV_OP("vpor", "%%ymm8", ORV_V(b))
// Half of four G functions side by side: a += m + b, d = (d ^ a) >>> 16 or 8,
// c += d, b = (b ^ c) >>> 12 or 7. Register 8 holds v8 from its add to the
// xor that uses it, and is free otherwise.
#define ORV_HALF(m0, m1, m2, m3, a0, a1, a2, a3, b0, b1, b2, b3, c0, c1, c2, c3, d0, d1, d2, d3, mask, r, l) \
  ORV_OP("vpaddd", ORV_MSG(m0), ORV_V(a0)) ORV_OP("vpaddd", ORV_MSG(m1), ORV_V(a1))                        \
  ORV_OP("vpaddd", ORV_MSG(m2), ORV_V(a2)) ORV_OP("vpaddd", ORV_MSG(m3), ORV_V(a3))                        \
  ORV_OP("vpaddd", ORV_V(b0), ORV_V(a0)) ORV_OP("vpaddd", ORV_V(b1), ORV_V(a1))                            \
  ORV_OP("vpaddd", ORV_V(b2), ORV_V(a2)) ORV_OP("vpaddd", ORV_V(b3), ORV_V(a3))                            \
  ORV_OP("vpxor", ORV_V(a0), ORV_V(d0)) ORV_OP("vpxor", ORV_V(a1), ORV_V(d1))                              \
  ORV_OP("vpxor", ORV_V(a2), ORV_V(d2)) ORV_OP("vpxor", ORV_V(a3), ORV_V(d3))                              \
  ORV_OP("vpshufb", mask, ORV_V(d0)) ORV_OP("vpshufb", mask, ORV_V(d1))                                    \
  ORV_OP("vpshufb", mask, ORV_V(d2)) ORV_OP("vpshufb", mask, ORV_V(d3))                                    \
  ORV_ADDC_##c0(d0) ORV_ADDC_##c1(d1) ORV_ADDC_##c2(d2) ORV_ADDC_##c3(d3)                                  \
  ORV_OP("vpxor", ORV_V(c0), ORV_V(b0)) ORV_OP("vpxor", ORV_V(c1), ORV_V(b1))                              \
  ORV_OP("vpxor", ORV_V(c2), ORV_V(b2)) ORV_OP("vpxor", ORV_V(c3), ORV_V(b3))                              \
  ORV_ROT(b0, r, l) ORV_ROT(b1, r, l) ORV_ROT(b2, r, l) ORV_ROT(b3, r, l)
// One round: the columns, then the diagonals, s0..s15 the message words in
// the round's order; x0..x3 (often empty) follow its four halves.
#define ORV_ROUND(x0, x1, x2, x3, s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15)         \
  ORV_HALF(s0, s2, s4, s6, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, "%[r16]", 12, 20) x0          \
  ORV_HALF(s1, s3, s5, s7, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, "%[r8]", 7, 25) x1            \
  ORV_HALF(s8, s10, s12, s14, 0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14, "%[r16]", 12, 20) x2       \
  ORV_HALF(s9, s11, s13, s15, 0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14, "%[r8]", 7, 25) x3
#define ORV_ROUND_OF(r) ORV_EXPAND(ORV_ROUND(, , , , r))
#define ORV_ROUND_WITH(x0, x1, x2, x3, r) ORV_EXPAND(ORV_ROUND(x0, x1, x2, x3, r))

alignas(32) const uint8_t kRot16[32] = {2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,
                                        2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13};
alignas(32) const uint8_t kRot8[32] = {1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12,
                                       1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12};

#define ORV_LOAD_H(i) "vmovdqa 32*" #i "(%[h]), %%ymm" #i "\n\t"
#define ORV_LOAD_TAIL(k, i) "vmovdqa 32*" #k "(%[tail]), %%ymm" #i "\n\t"
#define ORV_FEED(i, j) "vpxor %%ymm" #j ", %%ymm" #i ", %%ymm" #i "\n\tvmovdqa %%ymm" #i ", 32*" #i "(%[h])\n\t"

// A block's start: h and the tail into registers 0-15, v8 into memory; and its
// end: the chaining values back to h.
#define ORV_START                                                                                                 \
  ORV_LOAD_H(0) ORV_LOAD_H(1) ORV_LOAD_H(2) ORV_LOAD_H(3) ORV_LOAD_H(4) ORV_LOAD_H(5) ORV_LOAD_H(6) ORV_LOAD_H(7) \
  "vmovdqa (%[tail]), %%ymm8\n\tvmovdqa %%ymm8, " ORV_V8 "\n\t" ORV_LOAD_TAIL(1, 9) ORV_LOAD_TAIL(2, 10)     \
  ORV_LOAD_TAIL(3, 11) ORV_LOAD_TAIL(4, 12) ORV_LOAD_TAIL(5, 13) ORV_LOAD_TAIL(6, 14) ORV_LOAD_TAIL(7, 15)
#define ORV_FINISH                                                                                           \
  "vpxor " ORV_V8 ", %%ymm0, %%ymm0\n\tvmovdqa %%ymm0, (%[h])\n\t" ORV_FEED(1, 9) ORV_FEED(2, 10) ORV_FEED(3, 11) \
  ORV_FEED(4, 12) ORV_FEED(5, 13) ORV_FEED(6, 14) ORV_FEED(7, 15)
#define ORV_BLOCK_OUTPUTS "+m"(*reinterpret_cast<__m256i(*)[8]>(h)), [v8] "=m"(v8)
#define ORV_BLOCK_INPUTS                                                                                       \
  [h] "r"(h), [m] "r"(m), [tail] "r"(tail), "m"(*reinterpret_cast<const __m256i(*)[16]>(m)),                  \
      "m"(*reinterpret_cast<const __m256i(*)[8]>(tail)), [r16] "m"(*reinterpret_cast<const __m256i*>(kRot16)), \
      [r8] "m"(*reinterpret_cast<const __m256i*>(kRot8))
#define ORV_BLOCK_CLOBBERS                                                                                        \
  "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", \
      "xmm14", "xmm15"

// One block of eight inputs, as block_in_c: h is updated in place.
void block_asm(__m256i* h, const __m256i* m, const __m256i* tail) {
  __m256i v8;  // the state word kept in memory
  asm(ORV_START ORV_ROUND_OF(ORV_R0) ORV_ROUND_OF(ORV_R1) ORV_ROUND_OF(ORV_R2) ORV_ROUND_OF(ORV_R3)
          ORV_ROUND_OF(ORV_R4) ORV_ROUND_OF(ORV_R5) ORV_ROUND_OF(ORV_R6) ORV_FINISH
      : ORV_BLOCK_OUTPUTS
      : ORV_BLOCK_INPUTS
      : ORV_BLOCK_CLOBBERS);
}

// The transposition of the next block's message (see Eight::load_message),
// spread over the rounds: the rounds leave many execution slots idle, waiting
// on their dependency chains, and register 8 is free after each half. With
// that one register the steps go through a scratch area, each a load, one
// shuffle and a store: a quarter q of the block is rows r0..r3 (input i and
// i + 4 in the two halves of row i), then their pairs interleaved by words
// (ab0 ab2 cd0 cd2), then by double words into the message words 4q..4q+3.
#define ORV_IN0 "(%[p0])"
#define ORV_IN1 "(%[p0],%[st],1)"
#define ORV_IN2 "(%[p0],%[st],2)"
#define ORV_IN3 "(%[p3])"
#define ORV_IN4 "(%[p3],%[st],1)"
#define ORV_IN5 "(%[p3],%[st],2)"
#define ORV_IN6 "(%[p6])"
#define ORV_IN7 "(%[p6],%[st],1)"
#define ORV_SCR(q, k) "32*8*" #q "+32*" #k "(%[s])"
// Row i of quarter q into scratch slot i.
#define ORV_TA(q, i, i4)                                                                                  \
  "vmovdqu 16*" #q ORV_IN##i ", %%xmm8\n\tvinserti128 $1, 16*" #q ORV_IN##i4 ", %%ymm8, %%ymm8\n\t" \
  "vmovdqa %%ymm8, " ORV_SCR(q, i) "\n\t"
// Slot k (4..7) of quarter q: rows x and y interleaved by words (op l or h).
#define ORV_TB(q, k, x, y, op)                                                                     \
  "vmovdqa " ORV_SCR(q, x) ", %%ymm8\n\tvpunpck" #op "dq " ORV_SCR(q, y) ", %%ymm8, %%ymm8\n\t" \
  "vmovdqa %%ymm8, " ORV_SCR(q, k) "\n\t"
// Message word j of the next block: slots x and y interleaved by double words.
#define ORV_TC(q, j, x, y, op)                                                                      \
  "vmovdqa " ORV_SCR(q, x) ", %%ymm8\n\tvpunpck" #op "qdq " ORV_SCR(q, y) ", %%ymm8, %%ymm8\n\t" \
  "vmovdqa %%ymm8, 32*" #j "(%[next])\n\t"
// Two steps of a kind, placed after each half of a round.
#define ORV_TA01(q) ORV_TA(q, 0, 4) ORV_TA(q, 1, 5)
#define ORV_TA23(q) ORV_TA(q, 2, 6) ORV_TA(q, 3, 7)
#define ORV_TB01(q) ORV_TB(q, 4, 0, 1, l) ORV_TB(q, 5, 0, 1, h)
#define ORV_TB23(q) ORV_TB(q, 6, 2, 3, l) ORV_TB(q, 7, 2, 3, h)
#define ORV_TC01(q, j0, j1) ORV_TC(q, j0, 4, 6, l) ORV_TC(q, j1, 4, 6, h)
#define ORV_TC23(q, j2, j3) ORV_TC(q, j2, 5, 7, l) ORV_TC(q, j3, 5, 7, h)

// block_asm, with the message of the next block (input i at in + i * stride)
// transposed into next meanwhile.
void block_and_load_asm(__m256i* h, const __m256i* m, const __m256i* tail, const uint8_t* in, size_t stride,
                        __m256i* next) {
  __m256i v8;
  alignas(32) __m256i scratch[32];
  // The rows are read through the pointers: hence "memory".
  asm(ORV_START                                                                                                 //
      ORV_ROUND_WITH(ORV_TA01(0), ORV_TA23(0), ORV_TA01(1), ORV_TA23(1), ORV_R0)                                //
      ORV_ROUND_WITH(ORV_TB01(0), ORV_TB23(0), ORV_TA01(2), ORV_TA23(2), ORV_R1)                                //
      ORV_ROUND_WITH(ORV_TB01(1), ORV_TB23(1), ORV_TC01(0, 0, 1), ORV_TC23(0, 2, 3), ORV_R2)                    //
      ORV_ROUND_WITH(ORV_TA01(3), ORV_TA23(3), ORV_TB01(2), ORV_TB23(2), ORV_R3)                                //
      ORV_ROUND_WITH(ORV_TC01(1, 4, 5), ORV_TC23(1, 6, 7), ORV_TB01(3), ORV_TB23(3), ORV_R4)                    //
      ORV_ROUND_WITH(ORV_TC01(2, 8, 9), ORV_TC23(2, 10, 11), ORV_TC01(3, 12, 13), ORV_TC23(3, 14, 15), ORV_R5)  //
      ORV_ROUND_OF(ORV_R6) ORV_FINISH
      : ORV_BLOCK_OUTPUTS, "=m"(scratch), "=m"(*reinterpret_cast<__m256i(*)[16]>(next))
      : ORV_BLOCK_INPUTS, [p0] "r"(in), [p3] "r"(in + 3 * stride), [p6] "r"(in + 6 * stride), [st] "r"(stride),
        [next] "r"(next), [s] "r"(scratch)
      : ORV_BLOCK_CLOBBERS, "memory");
}

struct Eight {
  using V = __m256i;
  static constexpr size_t N = 8;
  static V add(V a, V b) { return _mm256_add_epi32(a, b); }
  static V xor_(V a, V b) { return _mm256_xor_si256(a, b); }
  template <int n>
  static V rot(V x) {
    if constexpr (n == 16)
      return _mm256_shuffle_epi8(x, _mm256_set_epi8(13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2, 13, 12, 15,
                                                    14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2));
    else if constexpr (n == 8)
      return _mm256_shuffle_epi8(x, _mm256_set_epi8(12, 15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1, 12, 15, 14,
                                                    13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1));
    else
      return _mm256_or_si256(_mm256_srli_epi32(x, n), _mm256_slli_epi32(x, 32 - n));
  }
  static V set1(uint32_t w) { return _mm256_set1_epi32(int(w)); }
  static V loadu(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
  static void block(V* h, const V* m, const V* tail) { block_asm(h, m, tail); }
  static void block_and_load(V* h, const V* m, const V* tail, const uint8_t* in, size_t stride, V* next) {
    block_and_load_asm(h, m, tail, in, stride, next);
  }

  // Rows become columns: v[k] word j  <->  v[j] word k.
  static void transpose(V* v) {
    V ab0 = _mm256_unpacklo_epi32(v[0], v[1]), ab2 = _mm256_unpackhi_epi32(v[0], v[1]);
    V cd0 = _mm256_unpacklo_epi32(v[2], v[3]), cd2 = _mm256_unpackhi_epi32(v[2], v[3]);
    V ef0 = _mm256_unpacklo_epi32(v[4], v[5]), ef2 = _mm256_unpackhi_epi32(v[4], v[5]);
    V gh0 = _mm256_unpacklo_epi32(v[6], v[7]), gh2 = _mm256_unpackhi_epi32(v[6], v[7]);
    V abcd04 = _mm256_unpacklo_epi64(ab0, cd0), abcd15 = _mm256_unpackhi_epi64(ab0, cd0);
    V abcd26 = _mm256_unpacklo_epi64(ab2, cd2), abcd37 = _mm256_unpackhi_epi64(ab2, cd2);
    V efgh04 = _mm256_unpacklo_epi64(ef0, gh0), efgh15 = _mm256_unpackhi_epi64(ef0, gh0);
    V efgh26 = _mm256_unpacklo_epi64(ef2, gh2), efgh37 = _mm256_unpackhi_epi64(ef2, gh2);
    v[0] = _mm256_permute2x128_si256(abcd04, efgh04, 0x20);
    v[1] = _mm256_permute2x128_si256(abcd15, efgh15, 0x20);
    v[2] = _mm256_permute2x128_si256(abcd26, efgh26, 0x20);
    v[3] = _mm256_permute2x128_si256(abcd37, efgh37, 0x20);
    v[4] = _mm256_permute2x128_si256(abcd04, efgh04, 0x31);
    v[5] = _mm256_permute2x128_si256(abcd15, efgh15, 0x31);
    v[6] = _mm256_permute2x128_si256(abcd26, efgh26, 0x31);
    v[7] = _mm256_permute2x128_si256(abcd37, efgh37, 0x31);
  }
  // Word j of each input into m[j]: a quarter of a block at a time, inputs
  // i and i + 4 in the halves of one register (loaded so, with no lane
  // crossing shuffle), then interleaved.
  static void load_message(const uint8_t* in, size_t stride, size_t offset, V* m) {
    for (size_t q = 0; q < 4; ++q) {
      V r[4];
      for (size_t i = 0; i < 4; ++i) {
        const uint8_t* lo = in + i * stride + offset + 16 * q;
        const uint8_t* hi = lo + 4 * stride;
        if (q == 0) {
          _mm_prefetch(reinterpret_cast<const char*>(lo + 256), _MM_HINT_T0);
          _mm_prefetch(reinterpret_cast<const char*>(hi + 256), _MM_HINT_T0);
        }
        r[i] = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lo))),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi)), 1);
      }
      V ab0 = _mm256_unpacklo_epi32(r[0], r[1]), ab2 = _mm256_unpackhi_epi32(r[0], r[1]);
      V cd0 = _mm256_unpacklo_epi32(r[2], r[3]), cd2 = _mm256_unpackhi_epi32(r[2], r[3]);
      m[4 * q] = _mm256_unpacklo_epi64(ab0, cd0);
      m[4 * q + 1] = _mm256_unpackhi_epi64(ab0, cd0);
      m[4 * q + 2] = _mm256_unpacklo_epi64(ab2, cd2);
      m[4 * q + 3] = _mm256_unpackhi_epi64(ab2, cd2);
    }
  }
  static void store_cvs(const V* h, uint8_t* out) {
    V r[8];
    for (int i = 0; i < 8; ++i) r[i] = h[i];
    transpose(r);
    for (int i = 0; i < 8; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * i), r[i]);
  }
};

// Two groups of eight inputs, their blocks in turn: one group's block is a
// chain of dependent steps four wide, which leaves the vector units idle
// where each step takes two cycles; the other group's block, independent,
// runs in the gaps as far as the processor looks ahead. Both groups start
// at job.in (the second 8 * stride on); after is the first block of the
// pair after this one, if any.
void hash_pair(const Job& job, Messages<Eight>& ma, Messages<Eight>& mb, const uint8_t* after) {
  using V = __m256i;
  const uint8_t* in[2] = {job.in, job.in + 8 * job.stride};
  Messages<Eight>* msg[2] = {&ma, &mb};
  alignas(32) V h[2][8], tail[2][8];
  for (int g = 0; g < 2; ++g) {
    for (int i = 0; i < 8; ++i) h[g][i] = Eight::set1(job.key[i]);
    uint32_t lo[8], hi[8];
    for (size_t i = 0; i < 8; ++i) {
      uint64_t c = job.counter + (job.increment ? 8 * g + i : 0);
      lo[i] = uint32_t(c);
      hi[i] = uint32_t(c >> 32);
    }
    tail[g][0] = Eight::set1(kIv[0]), tail[g][1] = Eight::set1(kIv[1]), tail[g][2] = Eight::set1(kIv[2]);
    tail[g][3] = Eight::set1(kIv[3]), tail[g][4] = Eight::loadu(lo), tail[g][5] = Eight::loadu(hi);
    tail[g][6] = Eight::set1(uint32_t(kBlockLen));
  }
  uint32_t flags = job.flags | job.flags_start;
  for (size_t b = 0; b < job.blocks; ++b) {
    if (b + 1 == job.blocks) flags |= job.flags_end;
    for (int g = 0; g < 2; ++g) {
      tail[g][7] = Eight::set1(flags);
      const uint8_t* next = b + 1 < job.blocks ? in[g] + (b + 1) * kBlockLen : after ? after + 8 * g * job.stride : nullptr;
      Messages<Eight>& m = *msg[g];
      if (next)
        Eight::block_and_load(h[g], m.m[m.cur], tail[g], next, job.stride, m.m[m.cur ^ 1]);
      else
        Eight::block(h[g], m.m[m.cur], tail[g]);
      m.cur ^= 1;
    }
    flags = job.flags;
  }
  Eight::store_cvs(h[0], job.out);
  Eight::store_cvs(h[1], job.out + 32 * 8);
}

}  // namespace

size_t hash_avx2(const Job& job) {
  const size_t pairs = job.n / 16;
  if (pairs > 0) {
    Messages<Eight> ma, mb;
    Eight::load_message(job.in, job.stride, 0, ma.m[0]);
    Eight::load_message(job.in + 8 * job.stride, job.stride, 0, mb.m[0]);
    for (size_t k = 0; k < pairs; ++k) {
      Job g = job;
      g.in = job.in + k * 16 * job.stride;
      g.counter = job.counter + (job.increment ? k * 16 : 0);
      g.out = job.out + 32 * k * 16;
      hash_pair(g, ma, mb, k + 1 < pairs ? g.in + 16 * job.stride : nullptr);
    }
  }
  Job rest = job;
  const size_t done = pairs * 16;
  rest.in += done * job.stride;
  rest.n -= done;
  if (job.increment) rest.counter += done;
  rest.out += 32 * done;
  return done + hash_groups<Eight>(rest);
}

}  // namespace orv::shell::blake3_lanes
