#include "sys/process.h"

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "sys/faults.h"
#include "sys/posix/child_spawn.h"
#include "sys/split.h"

extern char** environ;

namespace orv::sys {

Result<int> spawn_child(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options) {
  if (auto f = injected_fault("spawn", program)) return std::unexpected(*f);
  ExecArgv argv(program, args);

  std::string path = program;
  if (options.search_path && program.find('/') == std::string::npos) {
    auto found = find_in_path(program);
    if (!found) return std::unexpected(program_missing(program));
    path = *found;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.working_folder) posix_spawn_file_actions_addchdir_np(&actions, options.working_folder->c_str());
  if (options.only_standard_descriptors) posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attr;
  init_child_spawn_attributes(attr);
  std::vector<char*> env;
  if (options.environment) {
    for (const auto& e : *options.environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
  }
  pid_t pid = 0;
  int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.pointers.data(), options.environment ? env.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return std::unexpected(Error{from_errno(rc), program});
  return static_cast<int>(pid);
}

ExecArgv::ExecArgv(const std::string& program, const std::vector<std::string>& args) {
  strings.push_back(program);
  strings.insert(strings.end(), args.begin(), args.end());
  for (auto& a : strings) pointers.push_back(a.data());
  pointers.push_back(nullptr);
}

void reap_in_background(int pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

Result<int> spawn_detached(const std::string& program, const std::vector<std::string>& args,
                           const SpawnOptions& options) {
  auto pid = spawn_child(program, args, options);
  if (pid) reap_in_background(*pid);
  return pid;
}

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
  if (n <= 0 || size_t(n) >= path.size()) return std::nullopt;
  path.resize(size_t(n));
  return path;
}

Error replace_process(const std::string& program, const std::string& name, const std::vector<std::string>& args) {
  ExecArgv argv(name, args);
  ::execv(program.c_str(), argv.pointers.data());
  return last_error(program);
}

void wait_for_process(uint32_t pid, int limit_ms) {
  if (pid == 0 || pid > 0x7FFFFFFFu || pid_t(pid) == ::getpid()) return;
  const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
  if (fd < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, int(left.count()));
    if (r < 0 && errno == EINTR) continue;
    break;
  }
  ::close(fd);
}

}  // namespace orv::sys
