// BLAKE3's sixteen-lane path: this file is compiled for AVX-512 (F and VL)
// and runs only where the processor has it. The lane code is shared with an
// emulation of these instructions that the tests run on any processor.
// GCC 12 takes the undefined fill of the unpack intrinsics for an
// uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include "shell/blake3_lanes.h"
#include "shell/blake3_rounds.h"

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
// c += d, c a word in a register in both groups (K ORV_REG), or with the
// second group's word 8 in memory (K ORV_MEM, see block_and_load): read
// where it is added to, into its register, and stored at once.
#define ORV_REG_ADDC_8(d) ORV_OP("vpaddd", d, 8)
#define ORV_REG_ADDC_9(d) ORV_OP("vpaddd", d, 9)
#define ORV_REG_ADDC_10(d) ORV_OP("vpaddd", d, 10)
#define ORV_REG_ADDC_11(d) ORV_OP("vpaddd", d, 11)
#define ORV_MEM_ADDC_8(d)                                                                                      \
  "vpaddd " ORV_ZA(d) ", " ORV_ZA(8) ", " ORV_ZA(8) "\n\tvpaddd %[v8], " ORV_ZB(d) ", " ORV_ZB(8) "\n\t" \
  "vmovdqa64 " ORV_ZB(8) ", %[v8]\n\t"
#define ORV_MEM_ADDC_9(d) ORV_OP("vpaddd", d, 9)
#define ORV_MEM_ADDC_10(d) ORV_OP("vpaddd", d, 10)
#define ORV_MEM_ADDC_11(d) ORV_OP("vpaddd", d, 11)
// Half of four G functions side by side: a += m + b, d = (d ^ a) >>> 16 or 8,
// c += d, b = (b ^ c) >>> 12 or 7.
#define ORV_HALF(K, m0, m1, m2, m3, a0, a1, a2, a3, b0, b1, b2, b3, c0, c1, c2, c3, d0, d1, d2, d3, r1, r2) \
  ORV_MSG(m0, a0) ORV_MSG(m1, a1) ORV_MSG(m2, a2) ORV_MSG(m3, a3)                                          \
  ORV_OP("vpaddd", b0, a0) ORV_OP("vpaddd", b1, a1) ORV_OP("vpaddd", b2, a2) ORV_OP("vpaddd", b3, a3)      \
  ORV_OP("vpxord", a0, d0) ORV_OP("vpxord", a1, d1) ORV_OP("vpxord", a2, d2) ORV_OP("vpxord", a3, d3)      \
  ORV_ROR(r1, d0) ORV_ROR(r1, d1) ORV_ROR(r1, d2) ORV_ROR(r1, d3)                                          \
  K##_ADDC_##c0(d0) K##_ADDC_##c1(d1) K##_ADDC_##c2(d2) K##_ADDC_##c3(d3)                                  \
  ORV_OP("vpxord", c0, b0) ORV_OP("vpxord", c1, b1) ORV_OP("vpxord", c2, b2) ORV_OP("vpxord", c3, b3)      \
  ORV_ROR(r2, b0) ORV_ROR(r2, b1) ORV_ROR(r2, b2) ORV_ROR(r2, b3)
// One round: the columns, then the diagonals, s0..s15 the message words in
// the round's order; x0..x3 (often empty) follow its four halves.
#define ORV_ROUND(K, x0, x1, x2, x3, s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15)  \
  ORV_HALF(K, s0, s2, s4, s6, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 12) x0              \
  ORV_HALF(K, s1, s3, s5, s7, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 8, 7) x1                \
  ORV_HALF(K, s8, s10, s12, s14, 0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14, 16, 12) x2           \
  ORV_HALF(K, s9, s11, s13, s15, 0, 1, 2, 3, 5, 6, 7, 4, 10, 11, 8, 9, 15, 12, 13, 14, 8, 7) x3
#define ORV_ROUND_OF(r) ORV_EXPAND(ORV_ROUND(ORV_REG, , , , , r))
// A round of block_and_load: x0..x3, then the round's message order.
#define ORV_ROUND_WITH(...) ORV_EXPAND(ORV_ROUND_W(__VA_ARGS__))
#define ORV_ROUND_W(x0, x1, x2, x3, ...) ORV_EXPAND(ORV_ROUND(ORV_MEM, x0, x1, x2, x3, __VA_ARGS__))

// h[i] of both groups into registers i, and tail[i] into 8 + i; at the end
// the chaining values back to h.
#define ORV_LOAD(i, from, k)                                              \
  "vmovdqa64 128*" #k "(%[" from "]), " ORV_ZA(i) "\n\t"                 \
  "vmovdqa64 128*" #k "+64(%[" from "]), " ORV_ZB(i) "\n\t"
#define ORV_FEED(i, j)                                                                   \
  ORV_OP("vpxord", j, i) "vmovdqa64 " ORV_ZA(i) ", 128*" #i "(%[h])\n\t"                \
  "vmovdqa64 " ORV_ZB(i) ", 128*" #i "+64(%[h])\n\t"

// The transposition of the next block's message (as Sixteen::load_message
// does it, for each group), in steps placed after each half of a round: the
// rounds keep the arithmetic units busy but leave the shuffle units part of
// the time, which the transposition, done between blocks, had to itself. Its
// one register is the second group's word 8 (S), which lives in memory: each
// step loads a row or an earlier step's result into S, combines it with a
// second from memory and stores it in the scratch area: for group g, slots
// 48g + 4k + w the rows interleaved by words (lo0 hi0 lo1 hi1 of rows
// 4k .. 4k + 3), 48g + 16 + j the c[j] of load_step, 48g + 32 + 4t + i its
// p0..p3 for t.
#define ORV_S "%%zmm24"
#define ORV_SLOT(g, i) "64*48*" #g "+64*" #i "(%[s])"
// Rows p and p + stride interleaved by words into slots lo and hi; p moves
// on two rows.
#define ORV_T1(g, lo, hi)                                                                              \
  "vmovdqu64 (%[p]), " ORV_S "\n\tvpunpckldq (%[p],%[st],1), " ORV_S ", " ORV_S "\n\t"                \
  "vmovdqa64 " ORV_S ", " ORV_SLOT(g, lo) "\n\t"                                                       \
  "vmovdqu64 (%[p]), " ORV_S "\n\tvpunpckhdq (%[p],%[st],1), " ORV_S ", " ORV_S "\n\t"                \
  "vmovdqa64 " ORV_S ", " ORV_SLOT(g, hi) "\n\tlea (%[p],%[st],2), %[p]\n\t"
// Slot out = op(slot a, slot b), as the intrinsic op(a, b); ORV_TM into word
// j of the next block's message instead.
#define ORV_TS(op, g, a, b, out)                                                             \
  "vmovdqa64 " ORV_SLOT(g, a) ", " ORV_S "\n\t" op " " ORV_SLOT(g, b) ", " ORV_S ", " ORV_S "\n\t" \
  "vmovdqa64 " ORV_S ", " ORV_SLOT(g, out) "\n\t"
#define ORV_TM(op, g, a, b, j)                                                               \
  "vmovdqa64 " ORV_SLOT(g, a) ", " ORV_S "\n\t" op " " ORV_SLOT(g, b) ", " ORV_S ", " ORV_S "\n\t" \
  "vmovdqa64 " ORV_S ", 128*" #j "+64*" #g "(%[next])\n\t"
// Rows 4k .. 4k + 3 of group g (p is at row 4k), into slots l0 h0 l1 h1.
#define ORV_T1K(g, l0, h0, l1, h1) ORV_T1(g, l0, h0) ORV_T1(g, l1, h1)
// load_step's c[k], c[4 + k], c[8 + k], c[12 + k] from slots l0 h0 l1 h1 of
// rows 4k .. 4k + 3 (the slots' numbers are written out: the assembler's
// expressions can't be parenthesised in an address).
#define ORV_T2(g, l0, h0, l1, h1, c0, c4, c8, c12)                                                  \
  ORV_TS("vpunpcklqdq", g, l0, l1, c0) ORV_TS("vpunpckhqdq", g, l0, l1, c4) ORV_TS("vpunpcklqdq", g, h0, h1, c8) \
  ORV_TS("vpunpckhqdq", g, h0, h1, c12)
// Its p0..p3 for t, from c[4t] .. c[4t + 3].
#define ORV_T3(g, c0, c1, c2, c3, p0, p1, p2, p3)                                                               \
  ORV_TS("vshufi32x4 $0x88,", g, c0, c1, p0) ORV_TS("vshufi32x4 $0xdd,", g, c0, c1, p1)                          \
  ORV_TS("vshufi32x4 $0x88,", g, c2, c3, p2) ORV_TS("vshufi32x4 $0xdd,", g, c2, c3, p3)
// Message words t, 8 + t, 4 + t, 12 + t from p0..p3 for t.
#define ORV_T4(g, p0, p1, p2, p3, j0, j1, j2, j3)                                                          \
  ORV_TM("vshufi32x4 $0x88,", g, p0, p2, j0) ORV_TM("vshufi32x4 $0xdd,", g, p0, p2, j1)                     \
  ORV_TM("vshufi32x4 $0x88,", g, p1, p3, j2) ORV_TM("vshufi32x4 $0xdd,", g, p1, p3, j3)
// Each step for group g, in order.
#define ORV_T1_ALL(g) ORV_T1K(g, 0, 1, 2, 3), ORV_T1K(g, 4, 5, 6, 7), ORV_T1K(g, 8, 9, 10, 11), ORV_T1K(g, 12, 13, 14, 15)
#define ORV_T2_ALL(g)                                                                                 \
  ORV_T2(g, 0, 1, 2, 3, 16, 20, 24, 28), ORV_T2(g, 4, 5, 6, 7, 17, 21, 25, 29),                       \
      ORV_T2(g, 8, 9, 10, 11, 18, 22, 26, 30), ORV_T2(g, 12, 13, 14, 15, 19, 23, 27, 31)
#define ORV_T3_ALL(g)                                                                                 \
  ORV_T3(g, 16, 17, 18, 19, 32, 33, 34, 35), ORV_T3(g, 20, 21, 22, 23, 36, 37, 38, 39),               \
      ORV_T3(g, 24, 25, 26, 27, 40, 41, 42, 43), ORV_T3(g, 28, 29, 30, 31, 44, 45, 46, 47)

struct TwoBlocks : Two<Sixteen<Avx512>> {
  // block, with the next block's message (input i at in + i * stride)
  // transposed into next meanwhile.
  static void block_and_load(V* h, const V* m, const V* tail, const uint8_t* in, size_t stride, V* next) {
    alignas(64) __m512i v8, scratch[96];
    const uint8_t* p = in;
    // The rows are read through p: hence "memory".
    asm(ORV_LOAD(0, "h", 0) ORV_LOAD(1, "h", 1) ORV_LOAD(2, "h", 2) ORV_LOAD(3, "h", 3) ORV_LOAD(4, "h", 4)
            ORV_LOAD(5, "h", 5) ORV_LOAD(6, "h", 6) ORV_LOAD(7, "h", 7) ORV_LOAD(8, "t", 0)
                "vmovdqa64 " ORV_S ", %[v8]\n\t" ORV_LOAD(9, "t", 1) ORV_LOAD(10, "t", 2) ORV_LOAD(11, "t", 3)
                    ORV_LOAD(12, "t", 4) ORV_LOAD(13, "t", 5) ORV_LOAD(14, "t", 6) ORV_LOAD(15, "t", 7)  //
        ORV_ROUND_WITH(ORV_T1_ALL(0), ORV_R0) ORV_ROUND_WITH(ORV_T1_ALL(1), ORV_R1)      //
        ORV_ROUND_WITH(ORV_T2_ALL(0), ORV_R2) ORV_ROUND_WITH(ORV_T2_ALL(1), ORV_R3)      //
        ORV_ROUND_WITH(ORV_T3_ALL(0), ORV_R4) ORV_ROUND_WITH(ORV_T3_ALL(1), ORV_R5)      //
        ORV_ROUND_WITH(ORV_T4(0, 32, 33, 34, 35, 0, 8, 4, 12) ORV_T4(0, 36, 37, 38, 39, 1, 9, 5, 13),
                       ORV_T4(0, 40, 41, 42, 43, 2, 10, 6, 14) ORV_T4(0, 44, 45, 46, 47, 3, 11, 7, 15),
                       ORV_T4(1, 32, 33, 34, 35, 0, 8, 4, 12) ORV_T4(1, 36, 37, 38, 39, 1, 9, 5, 13),
                       ORV_T4(1, 40, 41, 42, 43, 2, 10, 6, 14) ORV_T4(1, 44, 45, 46, 47, 3, 11, 7, 15), ORV_R6)  //
        // The feed-forward, the second group's word 8 from memory.
        "vpxord " ORV_ZA(8) ", " ORV_ZA(0) ", " ORV_ZA(0) "\n\tvpxord %[v8], " ORV_ZB(0) ", " ORV_ZB(0) "\n\t"
        "vmovdqa64 " ORV_ZA(0) ", (%[h])\n\tvmovdqa64 " ORV_ZB(0) ", 64(%[h])\n\t"  //
        ORV_FEED(1, 9) ORV_FEED(2, 10) ORV_FEED(3, 11) ORV_FEED(4, 12) ORV_FEED(5, 13) ORV_FEED(6, 14)
            ORV_FEED(7, 15)
        : "+m"(*reinterpret_cast<V(*)[8]>(h)), [v8] "=m"(v8), "=m"(scratch),
          "=m"(*reinterpret_cast<V(*)[16]>(next)), [p] "+r"(p)
        : [h] "r"(h), [m] "r"(m), [t] "r"(tail), "m"(*reinterpret_cast<const V(*)[16]>(m)),
          "m"(*reinterpret_cast<const V(*)[8]>(tail)), [st] "r"(stride), [s] "r"(scratch), [next] "r"(next)
        : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",
          "xmm12", "xmm13", "xmm14", "xmm15", "xmm16", "xmm17", "xmm18", "xmm19", "xmm20", "xmm21", "xmm22",
          "xmm23", "xmm24", "xmm25", "xmm26", "xmm27", "xmm28", "xmm29", "xmm30", "xmm31", "memory");
  }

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
