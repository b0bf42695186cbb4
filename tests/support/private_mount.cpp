/*
 * Forks a child, gives it a private mount namespace, runs a callback there and brings the
 * callback's text back over a pipe. Both public runners share that path and differ only in the
 * set-up step done before the callback. The exit status tells "not possible here" from "the body
 * had a problem", and the pipe carries the problem's text. Changes the callback makes to memory
 * stay in the child.
 */
#include "support/private_mount.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv::test {

namespace {

// Runs `body` in a child process with a mount namespace of its own, after
// `setup` there (false: no such namespace or mount here).
std::optional<std::string> in_child_namespace(const std::function<bool()>& setup,
                                              const std::function<std::string()>& body) {
  int pipe_fds[2];
  // Failing to get a pipe or a child is reported as a problem; nullopt is kept for a machine that
  // refuses the namespace or the mount.
  if (::pipe(pipe_fds) != 0) return std::string("no pipe");
  const pid_t child = ::fork();
  if (child < 0) return std::string("no child process");
  if (child == 0) {
    ::close(pipe_fds[0]);
    // 2: no namespace or mount here; 1: the body's problem, on the pipe.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !setup())
      ::_exit(2);
    const std::string problem = body();
    // A write to a pipe may take only part of the text, so the loop goes on from where the last
    // one ended.
    for (size_t done = 0; done < problem.size();) {
      const ssize_t n = ::write(pipe_fds[1], problem.data() + done, problem.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    ::_exit(problem.empty() ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  // The parent has closed its own write end, or read would never see the end of the data. It reads
  // before waiting, since a text larger than the pipe's buffer would otherwise leave the child
  // blocked in write and the parent in waitpid.
  std::string told;
  char buf[512];
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) told.append(buf, size_t(n));
  ::close(pipe_fds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::string("the child process ended abnormally");
  if (WEXITSTATUS(status) == 2) return std::nullopt;
  // Covers a status such as 1 with nothing on the pipe, which would otherwise be returned as an
  // empty text and count as success.
  if (WEXITSTATUS(status) != 0 && told.empty()) return std::string("a problem without a text");
  return told;
}

}  // namespace

std::optional<std::string> on_private_tmpfs(const std::string& host_folder, const std::function<std::string()>& body,
                                            const std::string& options) {
  return in_child_namespace(
      [&] { return ::mount("none", host_folder.c_str(), "tmpfs", 0, options.empty() ? nullptr : options.c_str()) == 0; },
      body);
}

std::optional<std::string> in_private_mounts(const std::function<std::string()>& body) {
  return in_child_namespace([] { return true; }, body);
}

bool bind(const std::string& from, const std::string& to, bool read_only) {
  if (::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
  // Linux doesn't apply the read-only flag while making a bind mount, so it takes a second call
  // that remounts it.
  return !read_only || ::mount(nullptr, to.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void unbind(const std::string& at) { ::umount2(at.c_str(), MNT_DETACH); }

}  // namespace orv::test
