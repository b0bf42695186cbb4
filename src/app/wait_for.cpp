/*
 * Opens a descriptor for the process and polls it, since a pidfd becomes readable when its process
 * ends.
 */
#include "app/wait_for.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace orv::app {

void wait_for_process(uint32_t pid, int limit_ms) {
  if (pid == 0 || pid > 0x7FFFFFFFu || pid_t(pid) == ::getpid()) return;
  const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
  if (fd < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  for (;;) {
    // The time left is worked out anew in each round, so signals that interrupt the poll can't
    // stretch the wait beyond the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, int(left.count()));
    if (r < 0 && errno == EINTR) continue;
    break;
  }
  ::close(fd);
}

}  // namespace orv::app
