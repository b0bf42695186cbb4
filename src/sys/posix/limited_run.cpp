/*
 * Runs a program with a time limit and a file size limit, its standard streams on /dev/null, and
 * returns its exit code. The child leads its own process group, so that a timeout or the final
 * cleanup reaches its helpers too. The parent alternates a non-blocking waitpid() with a short
 * wait until the child ends or the deadline passes.
 */
#include "sys/limited_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "sys/faults.h"
#include "sys/process.h"

extern char** environ;

namespace orv::sys {
namespace {

int pidfd_of(pid_t pid) { return int(::syscall(SYS_pidfd_open, pid, 0)); }

}  // namespace

Result<int> run_limited(const std::string& program, const std::vector<std::string>& args, const RunLimits& limits) {
  if (auto f = injected_fault("run_limited", program)) return std::unexpected(*f);
  std::string path = program;
  if (program.find('/') == std::string::npos) {
    auto found = find_in_path(program);
    if (!found) return std::unexpected(program_missing(program));
    path = *found;
  }
  // Everything the child needs is made before the fork: after it, only
  // calls that are safe in a child of a threaded process.
  ExecArgv argv(program, args);
  rlimit fsize{rlim_t(limits.max_file_bytes), rlim_t(limits.max_file_bytes)};

  pid_t pid = ::fork();
  if (pid < 0) return std::unexpected(Error{from_errno(errno), program});
  if (pid == 0) {
    ::setpgid(0, 0);
    // A blocked signal mask and ignored signals survive execve(), so both are reset for the
    // program.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGXFSZ, SIGPIPE, SIGINT, SIGTERM, SIGCHLD}) ::signal(s, SIG_DFL);
    ::setrlimit(RLIMIT_FSIZE, &fsize);
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      // With standard streams closed in the parent, open() may return 0 to 2 itself; closing that
      // would undo the redirection.
      if (null > 2) ::close(null);
    }
    ::execve(path.c_str(), argv.pointers.data(), environ);
    ::_exit(127);
  }
  ::setpgid(pid, pid);

  // Becomes readable when the child ends. Where the kernel has no pidfd, the loop sleeps 10 ms at
  // a time instead.
  int pidfd = pidfd_of(pid);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.timeout_ms);
  bool timed_out = false;
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) {
      if (pidfd >= 0) ::close(pidfd);
      return std::unexpected(Error{from_errno(errno), program});
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      // Reaps the killed child, which would otherwise stay a zombie.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    if (pidfd >= 0) {
      pollfd p{pidfd, POLLIN, 0};
      ::poll(&p, 1, int(std::min<long long>(left, 1000)));
    } else {
      ::usleep(10'000);
    }
  }
  if (pidfd >= 0) ::close(pidfd);
  // Helpers the program left behind in its group go with it.
  ::kill(-pid, SIGKILL);
  if (timed_out) return fail(ERROR_TIMEOUT, program);
  if (WIFSIGNALED(status)) {
    // The kernel sends SIGXFSZ when a write passes RLIMIT_FSIZE.
    if (WTERMSIG(status) == SIGXFSZ) return fail(ERROR_FILE_TOO_LARGE, program);
    // The shell's convention: a program ended by SIGKILL (9) gives 137.
    return 128 + WTERMSIG(status);
  }
  return WEXITSTATUS(status);
}

}  // namespace orv::sys
