// The message order of each BLAKE3 round as macro arguments, for the
// kernels written in assembly, which expand a round by its order; checked
// here against the schedule the other paths compute.
#pragma once
#include <cstdint>

#include "shell/blake3_lanes.h"

#define ORV_R0 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
#define ORV_R1 2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8
#define ORV_R2 3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1
#define ORV_R3 10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6
#define ORV_R4 12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4
#define ORV_R5 9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7
#define ORV_R6 11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13
#define ORV_EXPAND(x) x

namespace orv::shell::blake3_lanes::rounds {

constexpr bool same_schedule() {
  constexpr uint8_t rows[7][16] = {{ORV_R0}, {ORV_R1}, {ORV_R2}, {ORV_R3}, {ORV_R4}, {ORV_R5}, {ORV_R6}};
  for (int r = 0; r < 7; ++r)
    for (int i = 0; i < 16; ++i)
      if (rows[r][i] != kSchedule.s[r][i]) return false;
  return true;
}
static_assert(same_schedule());

}  // namespace orv::shell::blake3_lanes::rounds
