// BLAKE3's eight-lane path: this file is compiled for AVX2 and runs only where
// the processor has it.
#include <immintrin.h>

#include "shell/blake3_lanes.h"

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
// the round's order.
#define ORV_ROUND(s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15)                         \
  ORV_HALF(s0, s2, s4, s6, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, "%[r16]", 12, 20)             \
  ORV_HALF(s1, s3, s5, s7, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, "%[r8]", 7, 25)               \
  ORV_HALF(s8, s10, s12, s14, 0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14, "%[r16]", 12, 20)          \
  ORV_HALF(s9, s11, s13, s15, 0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14, "%[r8]", 7, 25)
// The message order of each round (checked against the schedule below).
#define ORV_R0 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
#define ORV_R1 2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8
#define ORV_R2 3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1
#define ORV_R3 10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6
#define ORV_R4 12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4
#define ORV_R5 9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7
#define ORV_R6 11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13
#define ORV_EXPAND(x) x
#define ORV_ROUND_OF(r) ORV_EXPAND(ORV_ROUND(r))

constexpr bool same_schedule() {
  constexpr uint8_t rows[7][16] = {{ORV_R0}, {ORV_R1}, {ORV_R2}, {ORV_R3}, {ORV_R4}, {ORV_R5}, {ORV_R6}};
  for (int r = 0; r < 7; ++r)
    for (int i = 0; i < 16; ++i)
      if (rows[r][i] != kSchedule.s[r][i]) return false;
  return true;
}
static_assert(same_schedule());

alignas(32) const uint8_t kRot16[32] = {2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,
                                        2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13};
alignas(32) const uint8_t kRot8[32] = {1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12,
                                       1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12};

#define ORV_LOAD_H(i) "vmovdqa 32*" #i "(%[h]), %%ymm" #i "\n\t"
#define ORV_LOAD_TAIL(i) "vmovdqa 32*" #i "(%[tail]), %%ymm" #i "\n\t"
#define ORV_FEED(i, j) "vpxor %%ymm" #j ", %%ymm" #i ", %%ymm" #i "\n\tvmovdqa %%ymm" #i ", 32*" #i "(%[h])\n\t"

// One block of eight inputs, as block_in_c: h is updated in place.
void block_asm(__m256i* h, const __m256i* m, const __m256i* tail) {
  __m256i v8;  // the state word kept in memory
  asm(ORV_LOAD_H(0) ORV_LOAD_H(1) ORV_LOAD_H(2) ORV_LOAD_H(3) ORV_LOAD_H(4) ORV_LOAD_H(5) ORV_LOAD_H(6)
          ORV_LOAD_H(7) "vmovdqa (%[tail]), %%ymm8\n\tvmovdqa %%ymm8, " ORV_V8 "\n\t"
      "vmovdqa 32(%[tail]), %%ymm9\n\t" "vmovdqa 64(%[tail]), %%ymm10\n\t" "vmovdqa 96(%[tail]), %%ymm11\n\t"
      "vmovdqa 128(%[tail]), %%ymm12\n\t" "vmovdqa 160(%[tail]), %%ymm13\n\t" "vmovdqa 192(%[tail]), %%ymm14\n\t"
      "vmovdqa 224(%[tail]), %%ymm15\n\t"                                                     //
      ORV_ROUND_OF(ORV_R0) ORV_ROUND_OF(ORV_R1) ORV_ROUND_OF(ORV_R2) ORV_ROUND_OF(ORV_R3)    //
      ORV_ROUND_OF(ORV_R4) ORV_ROUND_OF(ORV_R5) ORV_ROUND_OF(ORV_R6)                         //
      "vpxor " ORV_V8 ", %%ymm0, %%ymm0\n\tvmovdqa %%ymm0, (%[h])\n\t"                       //
      ORV_FEED(1, 9) ORV_FEED(2, 10) ORV_FEED(3, 11) ORV_FEED(4, 12) ORV_FEED(5, 13) ORV_FEED(6, 14) ORV_FEED(7, 15)
      : "+m"(*reinterpret_cast<__m256i(*)[8]>(h)), [v8] "=m"(v8)
      : [h] "r"(h), [m] "r"(m), [tail] "r"(tail), "m"(*reinterpret_cast<const __m256i(*)[16]>(m)),
        "m"(*reinterpret_cast<const __m256i(*)[8]>(tail)), [r16] "m"(*reinterpret_cast<const __m256i*>(kRot16)),
        [r8] "m"(*reinterpret_cast<const __m256i*>(kRot8))
      : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12",
        "xmm13", "xmm14", "xmm15");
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

}  // namespace

size_t hash_avx2(const Job& job) { return hash_groups<Eight>(job); }

}  // namespace orv::shell::blake3_lanes
