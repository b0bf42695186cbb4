/*
 * Gives wall-clock milliseconds since the epoch, never below zero, and steady-clock milliseconds
 * that suit only measuring intervals.
 */
#include "sys/clock.h"

#include <chrono>

namespace orv::sys {

int64_t now_ms() {
  using namespace std::chrono;
  int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return ms < 0 ? 0 : ms;
}

int64_t steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace orv::sys
