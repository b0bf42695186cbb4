/*
 * Starts other programs and keeps track of them, and has helpers for command lines, program lookup
 * and this process itself. Starts go through spawn_with(), which can send the child's error output
 * into a pipe. start_watched() uses that pipe to tell an early failure from a good start: a thread
 * collects the text and polls for the child's end until a time limit. A child that survives is
 * handed over by leave_started(), which keeps its error output flowing, and reap_in_background(),
 * which collects its exit status. A child's status may be collected by one party alone, so whoever
 * has waited for it successfully must not hand it on to be reaped.
 */
#include "sys/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <thread>

#include "sys/faults.h"
#include "sys/posix/child_spawn.h"
#include "sys/split.h"

extern char** environ;

namespace orv::sys {

namespace {

// The relay that carries a started child's error output on to this program's.
constexpr const char* kRelay = "/bin/cat";
// What is kept of a starting child's error output.
constexpr size_t kErrorTextLimit = 16 * 1024;

// spawn_child(), the child's standard error being `error_fd` when that is set.
Result<int> spawn_with(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options,
                       int error_fd) {
  if (auto f = injected_fault("spawn", program)) return std::unexpected(*f);
  // The child sees the name as it was given in its first argument, even when the lookup below
  // finds a full path.
  ExecArgv argv(program, args);

  std::string path = program;
  if (options.search_path && program.find('/') == std::string::npos) {
    auto found = find_in_path(program);
    if (!found) return std::unexpected(program_missing(program));
    path = *found;
  }
  // The child carries these actions out in the order they are added. The error pipe must be copied
  // to descriptor 2 before descriptors from 3 up are closed, since the pipe's own descriptor is
  // among those. The folder change also comes before the program is opened, so a relative program
  // path with a slash counts from the working folder.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.working_folder) posix_spawn_file_actions_addchdir_np(&actions, options.working_folder->c_str());
  if (error_fd >= 0) posix_spawn_file_actions_adddup2(&actions, error_fd, STDERR_FILENO);
  if (options.only_standard_descriptors) posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attr;
  init_child_spawn_attributes(attr);
  std::vector<char*> env;
  // An environment that is set but empty starts the child with no variables at all; one that isn't
  // set passes on this program's. The pointers refer to the strings in options, which outlive the
  // call.
  if (options.environment) {
    for (const auto& e : *options.environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
  }
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.pointers.data(), options.environment ? env.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // posix_spawn() returns the error number instead of setting errno.
  if (rc != 0) return std::unexpected(Error{from_errno(rc), program});
  return static_cast<int>(pid);
}

// Copies everything that comes on `fd` to this program's error output, then closes it.
void forward_until_closed(int fd) {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const ssize_t w = ::write(STDERR_FILENO, buf + at, size_t(n - at));
      if (w < 0 && errno == EINTR) continue;
      // A failed write drops the rest of this block, but the reading goes on, so the child never
      // blocks on a full pipe because this program's error output is gone.
      if (w <= 0) break;
      at += w;
    }
  }
  ::close(fd);
}

void write_all_to_error_output(std::string_view text) {
  while (!text.empty()) {
    const ssize_t w = ::write(STDERR_FILENO, text.data(), text.size());
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    text.remove_prefix(size_t(w));
  }
}

}  // namespace

Result<int> spawn_child(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options) {
  return spawn_with(program, args, options, -1);
}

// The source gives up the descriptor, so that its destructor doesn't close the one now owned here.
StartingChild::StartingChild(StartingChild&& o) noexcept
    : pid(o.pid), error_fd(o.error_fd), error_text(std::move(o.error_text)) {
  o.pid = -1;
  o.error_fd = -1;
}

// Closes the pipe but neither ends the child nor waits for it; the owner of the pid has to see to
// that.
StartingChild::~StartingChild() {
  if (error_fd >= 0) ::close(error_fd);
}

Result<StartingChild> spawn_starting(const std::string& program, const std::vector<std::string>& args,
                                     const SpawnOptions& options) {
  int ends[2] = {-1, -1};
  // Close-on-exec keeps both ends out of other children started meanwhile. The copy made on
  // descriptor 2 doesn't inherit the flag, so the intended child keeps it.
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(last_error("pipe"));
  auto pid = spawn_with(program, args, options, ends[1]);
  ::close(ends[1]);
  // This process's write end is closed by now. If it stayed open, reading would never come to an
  // end, even after the child had gone.
  if (!pid) {
    ::close(ends[0]);
    return std::unexpected(pid.error());
  }
  StartingChild child;
  child.pid = *pid;
  child.error_fd = ends[0];
  return child;
}

// Waits up to ms milliseconds and does at most one successful read. True means that the pipe is
// still open, whether or not anything came; false means that it is closed, now or earlier.
bool read_child_error(StartingChild& child, int ms) {
  if (child.error_fd < 0) return false;
  pollfd p{child.error_fd, POLLIN, 0};
  const int r = ::poll(&p, 1, ms);
  if (r <= 0) return true;
  char buf[4096];
  ssize_t n = ::read(child.error_fd, buf, sizeof buf);
  while (n < 0 && errno == EINTR) n = ::read(child.error_fd, buf, sizeof buf);
  if (n < 0 && errno == EAGAIN) return true;
  if (n <= 0) {
    ::close(child.error_fd);
    child.error_fd = -1;
    return false;
  }
  // Text past the limit is still read, just not kept, so that a talkative child doesn't block on a
  // full pipe. With 16000 bytes held and 4096 read, 16384 - 16000 = 384 are added.
  if (child.error_text.size() < kErrorTextLimit)
    child.error_text.append(buf, std::min(size_t(n), kErrorTextLimit - child.error_text.size()));
  return true;
}

// Ends the collecting of error output and lets it flow on. The text held so far is written first,
// before a relay can read anything newer, which keeps the order.
void leave_started(StartingChild& child) {
  write_all_to_error_output(child.error_text);
  child.error_text.clear();
  if (child.error_fd < 0) return;
  const int fd = child.error_fd;
  // From here on the descriptor belongs to this function, and the child's destructor won't close
  // it under the relay or the thread.
  child.error_fd = -1;
  // The relay reads what the child writes and writes it where this program's
  // error output goes, for as long as the child (or what it started) writes.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe becomes the relay's input and this program's error output becomes its output. Both
  // copies must be made before the originals from 3 up are closed.
  posix_spawn_file_actions_adddup2(&actions, fd, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attr;
  init_child_spawn_attributes(attr);
  ExecArgv argv(kRelay, {});
  pid_t relay = 0;
  const int rc = posix_spawn(&relay, kRelay, &actions, &attr, argv.pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc == 0) {
    ::close(fd);
    reap_in_background(relay);
    return;
  }
  // Without the relay this process forwards it for as long as it runs.
  try {
    // The thread takes over the descriptor and closes it when the output ends.
    std::thread([fd] { forward_until_closed(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);
  }
}

// Gives the first line that isn't blank, trimmed at both ends, or an empty string: a blank line
// followed by "  no display" and a carriage return gives "no display".
std::string first_error_line(std::string_view text) {
  for (std::string_view line : split(text, '\n')) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (!line.empty()) return std::string(line);
  }
  return {};
}

// Exit status 0 is no error, whatever the child wrote. Otherwise the child's own first line is the
// message, and the status or signal number stands in when it wrote nothing. The context is left
// empty for the caller to fill.
std::optional<Error> ended_badly(int wait_status, std::string_view error_text) {
  std::string text = first_error_line(error_text);
  if (WIFEXITED(wait_status)) {
    const int code = WEXITSTATUS(wait_status);
    if (code == 0) return std::nullopt;
    if (text.empty()) text = "It ended at once with exit status " + std::to_string(code) + ".";
  } else {
    if (text.empty())
      text = "It ended at once on signal " + std::to_string(WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0) + ".";
  }
  return Error{ERROR_GEN_FAILURE, {}, std::move(text)};
}

// An error is returned here just when the child can't be started. A bad end within watch_ms is
// reported later through failed, at most once and on the watching thread, so the callback must be
// fit to run there.
Status start_watched(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options,
                     int watch_ms, std::function<void(Error)> failed) {
  auto started = spawn_starting(program, args, options);
  if (!started) return std::unexpected(started.error());
  // Shared because the closure is copied into the thread, and because the fallback below still
  // needs the child if no thread can be made.
  auto child = std::make_shared<StartingChild>(std::move(*started));
  auto watch = [child, program, watch_ms, failed = std::move(failed)] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(watch_ms);
    for (;;) {
      int status = 0;
      pid_t r = ::waitpid(child->pid, &status, WNOHANG);
      while (r < 0 && errno == EINTR) r = ::waitpid(child->pid, &status, WNOHANG);
      // The exit status has now been collected and the pid may be used again by the system, so
      // this branch returns without reaching reap_in_background().
      if (r == child->pid) {
        // What it wrote last, unless something it started keeps the output open.
        const auto drained = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        // Reads on until the pipe closes or 200 ms have passed, so that the reason the child gave
        // just before it ended gets into the message.
        while (std::chrono::steady_clock::now() < drained && read_child_error(*child, 20)) {
        }
        if (auto bad = ended_badly(status, child->error_text)) {
          bad->context = program;
          failed(std::move(*bad));
        } else {
          leave_started(*child);
        }
        return;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // The child has outlived the watch, which counts as a good start; a later bad end isn't
      // reported.
      if (left.count() <= 0) break;
      // While the pipe is open, waiting for output also paces the loop, at most 50 ms a turn. Once
      // it is closed the call returns at once, and the sleep keeps the loop from spinning.
      if (!read_child_error(*child, int(std::min<long>(left.count(), 50))))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long>(left.count(), 20)));
    }
    leave_started(*child);
    reap_in_background(child->pid);
  };
  try {
    std::thread(watch).detach();
  } catch (const std::system_error&) {
    // No thread to watch it with: it is left alone.
    leave_started(*child);
    reap_in_background(child->pid);
  }
  return {};
}

ExecArgv::ExecArgv(const std::string& program, const std::vector<std::string>& args) {
  strings.push_back(program);
  strings.insert(strings.end(), args.begin(), args.end());
  // The pointers lead into the strings, so they are taken after the last insertion, which could
  // have moved them. The object must live until the exec or spawn call is done.
  for (auto& a : strings) pointers.push_back(a.data());
  pointers.push_back(nullptr);
}

// A thread blocks until the child ends, so it doesn't stay behind as a zombie. The caller must not
// wait for this pid itself.
void reap_in_background(int pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// The pid returned may belong to another process once the child has ended and been reaped.
Result<int> spawn_detached(const std::string& program, const std::vector<std::string>& args,
                           const SpawnOptions& options) {
  auto pid = spawn_child(program, args, options);
  if (pid) reap_in_background(*pid);
  return pid;
}

// Splits at blanks outside quotes, with the Windows rules for quotes and backslashes. A pair of
// quotes with nothing between them gives an empty argument, and a quote left open runs to the end
// of the line.
std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n) {
      char c = line[i];
      if (!quoted && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        size_t bs = 0;
        while (i < n && line[i] == '\\') {
          ++bs;
          ++i;
        }
        // Backslashes are special just before a quote, so C:\dir\file stays as it is. Each pair
        // becomes one, and an odd one left over makes the quote literal: three and a quote give
        // one backslash and a quote. After an even number the quote isn't consumed here, and the
        // next turn treats it as opening or closing.
        if (i < n && line[i] == '"') {
          arg.append(bs / 2, '\\');
          if (bs % 2) {
            arg.push_back('"');
            ++i;
          }
        } else {
          arg.append(bs, '\\');
        }
        continue;
      }
      if (c == '"') {
        // Inside quotes a doubled quote is one literal quote and the quoting goes on: "a""b" gives
        // a"b.
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg.push_back('"');
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg.push_back(c);
      ++i;
    }
    out.push_back(std::move(arg));
  }
  return out;
}

bool is_runnable(const std::string& host_path) { return ::access(host_path.c_str(), X_OK) == 0; }

Error program_missing(std::string_view name) {
  std::string text;
  if (name == "x-terminal-emulator")
    text = "No terminal program is installed";
  else if (name == "pwsh" || name == "powershell")
    text = "PowerShell isn't installed";
  else
    text = "\u201C" + std::string(name) + "\u201D isn't installed";
  return Error{ERROR_FILE_NOT_FOUND, std::string(name), std::move(text)};
}

// The first runnable match in PATH order wins. A name with a slash is refused, as it isn't looked
// up in PATH. The built-in folders serve when PATH is unset; a PATH that is set but empty finds
// nothing.
std::optional<std::string> find_in_path(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const char* env = std::getenv("PATH");
  std::string_view path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  for (std::string_view dir : split(path, ':')) {
    // Only absolute folders: an empty or relative PATH step would mean the
    // current folder.
    if (!dir.empty() && dir[0] == '/') {
      std::string candidate = std::string(dir) + "/" + std::string(name);
      if (is_runnable(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

uint32_t own_process_id() { return uint32_t(::getpid()); }

std::optional<std::string> own_program_file() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  // readlink() cuts a long path without an error, so a completely filled buffer is taken as a
  // failure.
  if (n <= 0 || size_t(n) >= path.size()) return std::nullopt;
  path.resize(size_t(n));
  return path;
}

// Returns just when execv() fails, since on success the new program runs in this same process. The
// program is the file to run, without a PATH lookup, and name is what it sees as its first
// argument.
Error replace_process(const std::string& program, const std::string& name, const std::vector<std::string>& args) {
  ExecArgv argv(name, args);
  ::execv(program.c_str(), argv.pointers.data());
  return last_error(program);
}

// Works for processes that aren't children, and leaves a child's exit status uncollected. It
// doesn't tell whether the process ended or the limit ran out.
void wait_for_process(uint32_t pid, int limit_ms) {
  // Zero and numbers that don't fit a positive pid_t name no process, and waiting for this one
  // would use up the whole limit.
  if (pid == 0 || pid > 0x7FFFFFFFu || pid_t(pid) == ::getpid()) return;
  const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
  if (fd < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  for (;;) {
    // The time left is worked out anew each turn, so a signal that interrupts poll() doesn't
    // lengthen the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, int(left.count()));
    if (r < 0 && errno == EINTR) continue;
    break;
  }
  ::close(fd);
}

unsigned usable_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Counts the processors this process may run on: bound to 2 of 8, it gives 2.
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
  // hardware_concurrency() may return 0 when it can't tell, so the result is raised to at least 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace orv::sys
