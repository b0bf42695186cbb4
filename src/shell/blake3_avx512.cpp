// BLAKE3's sixteen-lane path: this file is compiled for AVX-512 (F and VL)
// and runs only where the processor has it. The lane code is shared with an
// emulation of these instructions that the tests run on any processor.
// GCC 12 takes the undefined fill of the unpack intrinsics for an
// uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include "shell/blake3_lanes.h"

namespace orv::shell::blake3_lanes {
namespace {

struct Avx512 {
  using V = __m512i;
  static V add(V a, V b) { return _mm512_add_epi32(a, b); }
  static V xor_(V a, V b) { return _mm512_xor_si512(a, b); }
  template <int n>
  static V ror(V x) {
    return _mm512_ror_epi32(x, n);
  }
  static V set1(uint32_t w) { return _mm512_set1_epi32(int(w)); }
  static V loadu(const void* p) { return _mm512_loadu_si512(p); }
  static void storeu8(void* p, V x) { _mm256_storeu_si256(static_cast<__m256i*>(p), _mm512_castsi512_si256(x)); }
  static V unpacklo32(V a, V b) { return _mm512_unpacklo_epi32(a, b); }
  static V unpackhi32(V a, V b) { return _mm512_unpackhi_epi32(a, b); }
  static V unpacklo64(V a, V b) { return _mm512_unpacklo_epi64(a, b); }
  static V unpackhi64(V a, V b) { return _mm512_unpackhi_epi64(a, b); }
  template <int imm>
  static V shuffle128(V a, V b) {
    return _mm512_shuffle_i32x4(a, b, imm);
  }
  static void hide(const V*& p) { asm("" : "+r"(p)); }
  static void prefetch(const void* p) { _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0); }
};

// The block of two groups of sixteen inputs in assembly: their states take
// the 32 registers exactly (the first group's in 0-15, the second's in 16-31)
// and every step of a round works in place, the message read from memory; in
// C the compiler spilled some 170 registers a block, on the rounds'
// dependency chains. A Two<Sixteen>::V is the two groups' registers one after
// the other: word j of the first group at 128 * j, of the second at
// 128 * j + 64.
#define ORV_ZA(i) "%%zmm" #i
#define ORV_ZB(i) ORV_ZB_##i
#define ORV_ZB_0 "%%zmm16"
#define ORV_ZB_1 "%%zmm17"
#define ORV_ZB_2 "%%zmm18"
#define ORV_ZB_3 "%%zmm19"
#define ORV_ZB_4 "%%zmm20"
#define ORV_ZB_5 "%%zmm21"
#define ORV_ZB_6 "%%zmm22"
#define ORV_ZB_7 "%%zmm23"
#define ORV_ZB_8 "%%zmm24"
#define ORV_ZB_9 "%%zmm25"
#define ORV_ZB_10 "%%zmm26"
#define ORV_ZB_11 "%%zmm27"
#define ORV_ZB_12 "%%zmm28"
#define ORV_ZB_13 "%%zmm29"
#define ORV_ZB_14 "%%zmm30"
#define ORV_ZB_15 "%%zmm31"
// y = y op x in both groups.
#define ORV_OP(op, x, y) \
  op " " ORV_ZA(x) ", " ORV_ZA(y) ", " ORV_ZA(y) "\n\t" op " " ORV_ZB(x) ", " ORV_ZB(y) ", " ORV_ZB(y) "\n\t"
// a += message word k.
#define ORV_MSG(k, a) \
  "vpaddd 128*" #k "(%[m]), " ORV_ZA(a) ", " ORV_ZA(a) "\n\tvpaddd 128*" #k "+64(%[m]), " ORV_ZB(a) ", " ORV_ZB(a) "\n\t"
#define ORV_ROR(n, x) \
  "vprord $" #n ", " ORV_ZA(x) ", " ORV_ZA(x) "\n\tvprord $" #n ", " ORV_ZB(x) ", " ORV_ZB(x) "\n\t"
// Half of four G functions side by side: a += m + b, d = (d ^ a) >>> 16 or 8,
// c += d, b = (b ^ c) >>> 12 or 7.
#define ORV_HALF(m0, m1, m2, m3, a0, a1, a2, a3, b0, b1, b2, b3, c0, c1, c2, c3, d0, d1, d2, d3, r1, r2)     \
  ORV_MSG(m0, a0) ORV_MSG(m1, a1) ORV_MSG(m2, a2) ORV_MSG(m3, a3)                                          \
  ORV_OP("vpaddd", b0, a0) ORV_OP("vpaddd", b1, a1) ORV_OP("vpaddd", b2, a2) ORV_OP("vpaddd", b3, a3)      \
  ORV_OP("vpxord", a0, d0) ORV_OP("vpxord", a1, d1) ORV_OP("vpxord", a2, d2) ORV_OP("vpxord", a3, d3)      \
  ORV_ROR(r1, d0) ORV_ROR(r1, d1) ORV_ROR(r1, d2) ORV_ROR(r1, d3)                                          \
  ORV_OP("vpaddd", d0, c0) ORV_OP("vpaddd", d1, c1) ORV_OP("vpaddd", d2, c2) ORV_OP("vpaddd", d3, c3)      \
  ORV_OP("vpxord", c0, b0) ORV_OP("vpxord", c1, b1) ORV_OP("vpxord", c2, b2) ORV_OP("vpxord", c3, b3)      \
  ORV_ROR(r2, b0) ORV_ROR(r2, b1) ORV_ROR(r2, b2) ORV_ROR(r2, b3)
// One round: the columns, then the diagonals, s0..s15 the message words in
// the round's order.
#define ORV_ROUND(s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15)           \
  ORV_HALF(s0, s2, s4, s6, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 12)          \
  ORV_HALF(s1, s3, s5, s7, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 8, 7)            \
  ORV_HALF(s8, s10, s12, s14, 0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14, 16, 12)       \
  ORV_HALF(s9, s11, s13, s15, 0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14, 8, 7)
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

// h[i] of both groups into registers i, and tail[i] into 8 + i; at the end
// the chaining values back to h.
#define ORV_LOAD(i, from, k)                                              \
  "vmovdqa64 128*" #k "(%[" from "]), " ORV_ZA(i) "\n\t"                 \
  "vmovdqa64 128*" #k "+64(%[" from "]), " ORV_ZB(i) "\n\t"
#define ORV_FEED(i, j)                                                                   \
  ORV_OP("vpxord", j, i) "vmovdqa64 " ORV_ZA(i) ", 128*" #i "(%[h])\n\t"                \
  "vmovdqa64 " ORV_ZB(i) ", 128*" #i "+64(%[h])\n\t"

struct TwoBlocks : Two<Sixteen<Avx512>> {
  static void block(V* h, const V* m, const V* tail) {
    asm(ORV_LOAD(0, "h", 0) ORV_LOAD(1, "h", 1) ORV_LOAD(2, "h", 2) ORV_LOAD(3, "h", 3) ORV_LOAD(4, "h", 4)
            ORV_LOAD(5, "h", 5) ORV_LOAD(6, "h", 6) ORV_LOAD(7, "h", 7) ORV_LOAD(8, "t", 0) ORV_LOAD(9, "t", 1)
                ORV_LOAD(10, "t", 2) ORV_LOAD(11, "t", 3) ORV_LOAD(12, "t", 4) ORV_LOAD(13, "t", 5)
                    ORV_LOAD(14, "t", 6) ORV_LOAD(15, "t", 7)                                        //
        ORV_ROUND_OF(ORV_R0) ORV_ROUND_OF(ORV_R1) ORV_ROUND_OF(ORV_R2) ORV_ROUND_OF(ORV_R3)          //
        ORV_ROUND_OF(ORV_R4) ORV_ROUND_OF(ORV_R5) ORV_ROUND_OF(ORV_R6)                               //
        ORV_FEED(0, 8) ORV_FEED(1, 9) ORV_FEED(2, 10) ORV_FEED(3, 11) ORV_FEED(4, 12) ORV_FEED(5, 13)  //
        ORV_FEED(6, 14) ORV_FEED(7, 15)
        : "+m"(*reinterpret_cast<V(*)[8]>(h))
        : [h] "r"(h), [m] "r"(m), [t] "r"(tail), "m"(*reinterpret_cast<const V(*)[16]>(m)),
          "m"(*reinterpret_cast<const V(*)[8]>(tail))
        : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",
          "xmm12", "xmm13", "xmm14", "xmm15", "xmm16", "xmm17", "xmm18", "xmm19", "xmm20", "xmm21", "xmm22",
          "xmm23", "xmm24", "xmm25", "xmm26", "xmm27", "xmm28", "xmm29", "xmm30", "xmm31");
  }
};

// The job less its first `done` inputs.
Job after(Job job, size_t done) {
  job.in += done * job.stride;
  job.n -= done;
  if (job.increment) job.counter += done;
  job.out += 32 * done;
  return job;
}

}  // namespace

size_t hash_avx512(const Job& job) {
  size_t done = hash_groups<TwoBlocks>(job);
  return done + hash_groups<Sixteen<Avx512>>(after(job, done));
}

}  // namespace orv::shell::blake3_lanes
