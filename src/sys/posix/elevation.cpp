#include "sys/elevation.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "sys/posix/child_spawn.h"
#include "sys/process.h"
#include "sys/test_hooks.h"

namespace orv::sys {
namespace {

// The consent program, looked up in PATH's absolute folders.
constexpr const char* kPkexec = "pkexec";
constexpr const char* kEnv = "/usr/bin/env";
constexpr const char* kSetpriv = "/usr/bin/setpriv";

std::mutex g_mutex;
std::optional<Elevation> g_forced;

std::optional<uint32_t> parse_uid(const char* text) {
  if (!text || !*text) return std::nullopt;
  uint32_t v = 0;
  const char* end = text + std::strlen(text);
  auto [p, ec] = std::from_chars(text, end, v);
  if (ec != std::errc() || p != end) return std::nullopt;
  return v;
}

std::string exe_of(int pid) {
  char buf[4096];
  std::string link = "/proc/" + std::to_string(pid) + "/exe";
  ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

// The environment a program started for user `uid` gets: the user's own HOME,
// USER, LOGNAME and SHELL (from the password database entry `pw`, when there
// is one), the user's runtime folder and session bus where they exist, a
// plain PATH and this session's display; nothing else of this process's.
std::vector<std::string> environment_of_user(uint32_t uid, const struct passwd* pw, const std::string& runtime_root) {
  std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin"};
  if (pw) {
    env.push_back("HOME=" + std::string(pw->pw_dir));
    env.push_back("USER=" + std::string(pw->pw_name));
    env.push_back("LOGNAME=" + std::string(pw->pw_name));
    env.push_back("SHELL=" + std::string(pw->pw_shell));
  }
  // The runtime folder only as the user's own private folder, never through
  // a link, and the bus in it only as the user's own socket.
  const std::string id = std::to_string(uid);
  const std::string runtime = runtime_root + "/" + id;
  const int parent = ::open(runtime_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int folder = parent >= 0 ? ::openat(parent, id.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
  struct stat st {};
  if (folder >= 0 && ::fstat(folder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0) {
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
    // Without it the program's desktop libraries would start a bus of their own.
    if (::fstatat(folder, "bus", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == uid)
      env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtime + "/bus");
  }
  if (folder >= 0) ::close(folder);
  if (parent >= 0) ::close(parent);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  return env;
}

// The password database entry of `uid` (null when there is none), kept in `buf`.
struct passwd* user_entry(uint32_t uid, struct passwd& pw, std::vector<char>& buf) {
  struct passwd* found = nullptr;
  buf.assign(16384, 0);
  if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0) return nullptr;
  return found;
}

// The real uid of a process, from /proc.
std::optional<uint32_t> real_uid_of(int pid) {
  FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "re");
  if (!f) return std::nullopt;
  std::optional<uint32_t> uid;
  char line[256];
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "Uid:", 4) == 0) {
      unsigned long v = 0;
      if (std::sscanf(line + 4, "%lu", &v) == 1) uid = uint32_t(v);
      break;
    }
  std::fclose(f);
  return uid;
}

// How an ended setpriv child ended, as a failure; nothing when it ended well.
std::optional<Error> ended_child_failure(int status) {
  if (WIFEXITED(status)) {
    // setpriv's own codes: the program can't be run, or isn't there.
    if (WEXITSTATUS(status) == 126) return Error{ERROR_ACCESS_DENIED, {}, {}};
    if (WEXITSTATUS(status) == 127) return Error{ERROR_FILE_NOT_FOUND, {}, {}};
  }
  return ended_badly(status, {});
}

constexpr const char* kStartedFd = "ORVANEL_STARTED_FD";
// The descriptor the started program reports on.
constexpr int kStartedFdNumber = 3;

// setpriv started with `argv` and `env`, with the write end `report` (or -1)
// as the child's descriptor kStartedFdNumber.
Result<int> spawn_setpriv(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                          int report) {
  ExecArgv argv(kSetpriv, args);
  std::vector<char*> env;
  for (const auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the standard descriptors and the report go to the child.
  if (report >= 0) posix_spawn_file_actions_adddup2(&actions, report, kStartedFdNumber);
  posix_spawn_file_actions_addclosefrom_np(&actions, report >= 0 ? kStartedFdNumber + 1 : 3);
  posix_spawnattr_t attr;
  init_child_spawn_attributes(attr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, kSetpriv, &actions, &attr, argv.pointers.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return std::unexpected(Error{from_errno(rc), kSetpriv});
  return int(pid);
}

}  // namespace

Elevation elevation_of(uint32_t euid, const char* sudo_uid, const char* pkexec_uid) {
  Elevation e;
  if (euid != 0) return e;
  auto who = parse_uid(sudo_uid);
  if (!who) who = parse_uid(pkexec_uid);
  // Root asking for root through sudo is still a plain root session.
  if (!who || *who == 0) return e;
  e.elevated = true;
  e.full = true;
  e.invoking_uid = who;
  return e;
}

Elevation process_elevation() {
  {
    std::lock_guard lock(g_mutex);
    if (g_forced) return *g_forced;
  }
  return elevation_of(::geteuid(), std::getenv("SUDO_UID"), std::getenv("PKEXEC_UID"));
}

void set_elevation_for_testing(std::optional<Elevation> e) {
  std::lock_guard lock(g_mutex);
  g_forced = e;
}

AdminStart run_as_admin_with(const std::string& launcher, const std::string& program_host,
                             const std::vector<std::string>& args,
                             const std::optional<std::string>& working_folder_host) {
  if (::access(launcher.c_str(), X_OK) != 0) return {AdminStartKind::Failed, system_message(ERROR_NOT_SUPPORTED)};
  std::vector<std::string> argv;
  if (working_folder_host) {
    argv = {kEnv, "-C", *working_folder_host, program_host};
  } else {
    argv = {program_host};
  }
  argv.insert(argv.end(), args.begin(), args.end());
  // What the consent program says until the program runs is read here: why it
  // failed goes into the failure, never onto this program's error output.
  auto child = spawn_starting(launcher, argv);
  if (!child) return {AdminStartKind::Failed, child.error().message()};
  const int pid = child->pid;
  // The consent program replaces itself with the program once the user agreed;
  // until then it runs as itself, and it ends when the user declined.
  std::string first = exe_of(pid);
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      while (read_child_error(*child, 0)) {
      }
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (code == 126) return {AdminStartKind::Cancelled, {}};
      const std::string said = first_error_line(child->error_text);
      if (code == 127) return {AdminStartKind::Failed, said.empty() ? system_message(ERROR_ACCESS_DENIED) : said};
      if (code < 0) return {AdminStartKind::Failed, said.empty() ? system_message(ERROR_GEN_FAILURE) : said};
      // Any other end is the program's own: it started and already ended.
      leave_started(*child);
      return {AdminStartKind::Started, {}};
    }
    if (r < 0 && errno != EINTR) return {AdminStartKind::Failed, last_error().message()};
    std::string now = exe_of(pid);
    if (!now.empty() && !first.empty() && now != first) {
      leave_started(*child);
      reap_in_background(pid);
      return {AdminStartKind::Started, {}};
    }
    // Waits for what it writes, 20 ms at most.
    if (!read_child_error(*child, 20)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

AdminStart run_as_admin(const std::string& program_host, const std::vector<std::string>& args,
                        const std::optional<std::string>& working_folder_host) {
  const auto launcher = find_in_path(kPkexec);
  if (!launcher) return {AdminStartKind::Failed, system_message(ERROR_NOT_SUPPORTED)};
  return run_as_admin_with(*launcher, program_host, args, working_folder_host);
}

std::vector<std::string> environment_of_invoking_user(uint32_t uid, const std::string& runtime_root) {
  struct passwd pw {};
  std::vector<char> buf;
  return environment_of_user(uid, user_entry(uid, pw, buf), runtime_root);
}

std::optional<std::string> home_of_user(uint32_t uid) {
  struct passwd pw {};
  std::vector<char> buf;
  const struct passwd* found = user_entry(uid, pw, buf);
  if (!found || !found->pw_dir) return std::nullopt;
  return std::string(found->pw_dir);
}

Status start_as_invoking_user(const std::string& program_host, const std::vector<std::string>& args,
                              StartCheck check, int limit_ms) {
  Elevation e = process_elevation();
  if (!e.elevated || !e.invoking_uid) {
    auto pid = spawn_detached(program_host, args);
    if (!pid) return std::unexpected(pid.error());
    return {};
  }
  uint32_t uid = *e.invoking_uid;
  struct passwd pw {};
  std::vector<char> buf;
  const struct passwd* found = user_entry(uid, pw, buf);
  const uint32_t gid = found ? found->pw_gid : uid;
  std::vector<std::string> argv = {"--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
                                   found ? "--init-groups" : "--clear-groups", "--", program_host};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = environment_of_user(uid, found, "/run/user");

  // The program reports on a pipe; this end is read, the child's is closed here.
  int report[2] = {-1, -1};
  if (check == StartCheck::Ready) {
    if (::pipe2(report, O_CLOEXEC) != 0) return std::unexpected(last_error("pipe"));
    // A write end that already has the child's number would keep its close-on-exec mark.
    if (report[1] == kStartedFdNumber) {
      const int moved = ::fcntl(report[1], F_DUPFD_CLOEXEC, kStartedFdNumber + 1);
      ::close(report[1]);
      report[1] = moved;
      if (moved < 0) {
        ::close(report[0]);
        return std::unexpected(last_error("pipe"));
      }
    }
    env.push_back(std::string(kStartedFd) + "=" + std::to_string(kStartedFdNumber));
  }
  auto pid = spawn_setpriv(argv, env, report[1]);
  if (report[1] >= 0) ::close(report[1]);
  struct ReadEnd {
    int fd;
    ~ReadEnd() {
      if (fd >= 0) ::close(fd);
    }
  } read_end{report[0]};
  if (!pid) return std::unexpected(pid.error());

  char real[PATH_MAX];
  const std::string program = ::realpath(program_host.c_str(), real) ? std::string(real) : program_host;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  bool report_open = read_end.fd >= 0;
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(*pid, &status, WNOHANG);
    if (r == *pid) {
      if (auto failed = ended_child_failure(status)) return std::unexpected(*failed);
      return {};
    }
    if (r < 0 && errno != EINTR) return std::unexpected(last_error("waitpid"));
    if (check == StartCheck::ProgramRuns) {
      // setpriv replaces itself with the program once it changed user.
      if (exe_of(*pid) == program && real_uid_of(*pid) == uid) {
        reap_in_background(*pid);
        return {};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else if (report_open) {
      struct pollfd p {read_end.fd, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        char c = 0;
        const ssize_t n = ::read(read_end.fd, &c, 1);
        if (n == 1) {
          reap_in_background(*pid);
          return {};
        }
        // Every writer is gone without a word: the child's end tells how it went.
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) report_open = false;
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      // Neither up nor ended in time: it is ended, so that no copy turns up later.
      ::kill(*pid, SIGTERM);
      reap_in_background(*pid);
      return fail(ERROR_TIMEOUT, program_host);
    }
  }
}

void report_started_to_starter() {
  const char* text = std::getenv(kStartedFd);
  if (!text) return;
  const auto fd = parse_uid(text);
  ::unsetenv(kStartedFd);
  if (!fd || *fd != uint32_t(kStartedFdNumber)) return;
  // Only the pipe the starter gave: a descriptor that is something else is left alone.
  struct stat st {};
  if (::fstat(kStartedFdNumber, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  const char c = '1';
  while (::write(kStartedFdNumber, &c, 1) < 0 && errno == EINTR) {
  }
  ::close(kStartedFdNumber);
}

}  // namespace orv::sys
