#include "sys/elevation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "sys/process.h"

namespace orv::sys {
namespace {

constexpr const char* kPkexec = "/usr/bin/pkexec";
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
// is one), the user's runtime folder where it exists, a plain PATH and this
// session's display; nothing else of this process's.
std::vector<std::string> environment_of_user(uint32_t uid, const struct passwd* pw) {
  std::vector<std::string> env = {"PATH=/usr/local/bin:/usr/bin:/bin"};
  if (pw) {
    env.push_back("HOME=" + std::string(pw->pw_dir));
    env.push_back("USER=" + std::string(pw->pw_name));
    env.push_back("LOGNAME=" + std::string(pw->pw_name));
    env.push_back("SHELL=" + std::string(pw->pw_shell));
  }
  std::string runtime = "/run/user/" + std::to_string(uid);
  struct stat st {};
  if (::stat(runtime.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid)
    env.push_back("XDG_RUNTIME_DIR=" + runtime);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  return env;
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
  auto pid = spawn_child(launcher, argv);
  if (!pid) return {AdminStartKind::Failed, pid.error().message()};
  // The consent program replaces itself with the program once the user agreed;
  // until then it runs as itself, and it ends when the user declined.
  std::string first = exe_of(*pid);
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(*pid, &status, WNOHANG);
    if (r == *pid) {
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (code == 126) return {AdminStartKind::Cancelled, {}};
      if (code == 127) return {AdminStartKind::Failed, system_message(ERROR_ACCESS_DENIED)};
      if (code < 0) return {AdminStartKind::Failed, system_message(ERROR_GEN_FAILURE)};
      // Any other end is the program's own: it started and already ended.
      return {AdminStartKind::Started, {}};
    }
    if (r < 0 && errno != EINTR) return {AdminStartKind::Failed, last_error().message()};
    std::string now = exe_of(*pid);
    if (!now.empty() && !first.empty() && now != first) {
      reap_in_background(*pid);
      return {AdminStartKind::Started, {}};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

AdminStart run_as_admin(const std::string& program_host, const std::vector<std::string>& args,
                        const std::optional<std::string>& working_folder_host) {
  return run_as_admin_with(kPkexec, program_host, args, working_folder_host);
}

Status start_as_invoking_user(const std::string& program_host, const std::vector<std::string>& args) {
  Elevation e = process_elevation();
  if (!e.elevated || !e.invoking_uid) {
    auto pid = spawn_detached(program_host, args);
    if (!pid) return std::unexpected(pid.error());
    return {};
  }
  uint32_t uid = *e.invoking_uid;
  uint32_t gid = uid;
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buf[4096];
  if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found) gid = found->pw_gid;
  std::vector<std::string> argv = {"--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
                                   found ? "--init-groups" : "--clear-groups", "--", program_host};
  argv.insert(argv.end(), args.begin(), args.end());
  SpawnOptions options;
  options.environment = environment_of_user(uid, found);
  auto pid = spawn_detached(kSetpriv, argv, options);
  if (!pid) return std::unexpected(pid.error());
  return {};
}

}  // namespace orv::sys
