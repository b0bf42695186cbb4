// Running a helper program of the desktop (a thumbnailer) with limits: an
// argument vector (never a shell), no input, its output thrown away, a time
// limit after which it and its children are killed, and a limit on the size
// of any file it writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

struct RunLimits {
  int timeout_ms = 10'000;
  uint64_t max_file_bytes = 64ull << 20;  // a larger write ends the program (SIGXFSZ)
};

// Runs `program` (a host path, or a bare name looked up in PATH) with the
// arguments and waits for it: its exit code; ERROR_TIMEOUT when it ran out of
// time, ERROR_FILE_TOO_LARGE when it wrote past the size limit,
// 128 + the signal for another signal that ended it ("run_limited" fault).
Result<int> run_limited(const std::string& program, const std::vector<std::string>& args, const RunLimits& limits);

}  // namespace orv::sys
