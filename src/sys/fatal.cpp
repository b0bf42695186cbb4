/*
 * Writes the message to stderr as one line, flushes it, then aborts the process.
 */
#include "sys/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace orv::sys {
void fatal(std::string_view message) {
  std::fprintf(stderr, "orvanel: fatal: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}
}  // namespace orv::sys
