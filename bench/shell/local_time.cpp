// Local-time conversions as the date columns make them: `count` different
// file times (spread over ten years) turned into local calendar fields.
// Usage: orv_bench_local_time <count> [repeats]
// Prints a sum of the fields (the same zone gives the same sum) and
// "seconds <s>", the time of the conversions.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "shell/local_time.h"

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::atol(argv[1]) : 100000;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 1;
  const int64_t first = 1'500'000'000'000;  // 2017
  const int64_t step = 315'576'000'000 / count;
  unsigned long long sum = 0;
  auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < repeats; ++r)
    for (long i = 0; i < count; ++i) {
      auto t = orv::shell::local_date_time(first + i * step + 7 * r);
      sum += t.year + t.month + t.day + t.hour + t.minute;
    }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("sum %llu\nseconds %.6f\n", sum, s);
  return 0;
}
