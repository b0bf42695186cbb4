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
  size_t done = hash_groups<Two<Sixteen<Avx512>>>(job);
  return done + hash_groups<Sixteen<Avx512>>(after(job, done));
}

}  // namespace orv::shell::blake3_lanes
