#include "store/ids.h"

#include <sys/random.h>

#include <atomic>
#include <chrono>
#include <mutex>

namespace orv::store {
namespace {

int64_t system_ms() {
  using namespace std::chrono;
  // duration_cast truncates toward zero; a time before 1970 gives a negative value.
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::atomic<int64_t (*)()> g_clock{&system_ms};

uint64_t random_u64() {
  uint64_t v = 0;
  size_t got = 0;
  while (got < sizeof v) {
    ssize_t n = getrandom(reinterpret_cast<char*>(&v) + got, sizeof v - got, 0);
    if (n > 0) got += static_cast<size_t>(n);
  }
  return v;
}

constexpr uint64_t kCounterBits = 42;
constexpr uint64_t kCounterMax = (uint64_t{1} << kCounterBits) - 1;

std::mutex g_id_mutex;
uint64_t g_last_ms = 0;
uint64_t g_counter = 0;

}  // namespace

int64_t now_ms() {
  int64_t t = g_clock.load()();
  return t < 0 ? 0 : t;
}

ScopedClock::ScopedClock(int64_t (*read)()) : previous_(g_clock.exchange(read)) {}
ScopedClock::~ScopedClock() { g_clock.store(previous_); }

std::string new_id() {
  uint64_t ms, counter;
  {
    std::lock_guard lock(g_id_mutex);
    uint64_t now = static_cast<uint64_t>(now_ms()) & 0xffffffffffffull;
    if (now > g_last_ms) {
      g_last_ms = now;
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
      if (pos == 8 || pos == 13 || pos == 18 || pos == 23) ++pos;
      out[pos++] = hex[(v >> (i * 4)) & 0xf];
    }
  };
  put(hi, 16);
  put(lo, 16);
  return out;
}

}  // namespace orv::store
