/*
 * Fills buffers from the kernel's random generator and builds random integers, hex text and
 * version 7 UUIDs on top. Random bits come in through one getrandom loop, and a failure there goes
 * to fatal instead of back to the caller. UUIDs also share a last time and a counter under a
 * mutex, so ids made in this process keep rising even when the clock stands still or goes back.
 */
#include "sys/random_source.h"

#include <sys/random.h>

#include <cerrno>
#include <mutex>

#include "sys/fatal.h"

namespace orv::sys {

void random_bytes(void* out, size_t n) {
  auto* p = static_cast<unsigned char*>(out);
  size_t got = 0;
  while (got < n) {
    // getrandom may give fewer bytes than asked for, or none when a signal interrupts it, so the
    // loop asks again for the rest.
    ssize_t r = ::getrandom(p + got, n - got, 0);
    if (r > 0) {
      got += static_cast<size_t>(r);
    } else if (r < 0 && errno != EINTR && errno != EAGAIN) {
      fatal("the system's random generator failed");
    }
  }
}

uint64_t random_u64() {
  uint64_t v = 0;
  random_bytes(&v, sizeof v);
  return v;
}

std::string random_hex(size_t bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes * 2);
  unsigned char buf[64];
  while (bytes > 0) {
    size_t n = bytes < sizeof buf ? bytes : sizeof buf;
    random_bytes(buf, n);
    for (size_t i = 0; i < n; ++i) out += kHex[buf[i] >> 4], out += kHex[buf[i] & 15];
    bytes -= n;
  }
  return out;
}

namespace {

constexpr uint64_t kCounterBits = 42;
constexpr uint64_t kCounterMax = (uint64_t{1} << kCounterBits) - 1;

std::mutex g_id_mutex;
uint64_t g_last_ms = 0;
uint64_t g_counter = 0;

}  // namespace

std::string uuid_v7(int64_t now) {
  uint64_t ms, counter;
  {
    std::lock_guard lock(g_id_mutex);
    uint64_t t = static_cast<uint64_t>(now < 0 ? 0 : now) & 0xffffffffffffull;
    if (t > g_last_ms) {
      g_last_ms = t;
      // Starting in the lower half of the 42-bit range leaves at least 2^41 steps before the
      // counter is used up.
      g_counter = random_u64() & ((uint64_t{1} << 41) - 1);  // below 2^41
    } else if (g_counter < kCounterMax) {
      ++g_counter;  // same millisecond (or the clock went back): count on
    } else {
      ++g_last_ms;  // counter used up: borrow the next millisecond
      g_counter = random_u64() & ((uint64_t{1} << 41) - 1);
    }
    ms = g_last_ms;
    counter = g_counter;
  }
  uint32_t rand32 = static_cast<uint32_t>(random_u64());
  // 48-bit time | version 7 | counter's top 12 bits | variant 10 | counter's low 30 bits | 32 random bits
  uint64_t hi = (ms << 16) | (uint64_t{7} << 12) | ((counter >> 30) & 0xfff);
  uint64_t lo = (uint64_t{2} << 62) | ((counter & 0x3fffffff) << 32) | rand32;
  static const char* hex = "0123456789abcdef";
  std::string out(36, '-');
  int pos = 0;
  auto put = [&](uint64_t v, int nibbles) {
    for (int i = nibbles - 1; i >= 0; --i) {
      // Steps over the dashes that already fill the string: 32 digits and 4 dashes make the 36
      // characters.
      if (pos == 8 || pos == 13 || pos == 18 || pos == 23) ++pos;
      out[pos++] = hex[(v >> (i * 4)) & 0xf];
    }
  };
  put(hi, 16);
  put(lo, 16);
  return out;
}

}  // namespace orv::sys
