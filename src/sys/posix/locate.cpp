/*
 * Searches the plocate database by running the plocate program and reading its zero-separated
 * output through a pipe. locate_paths() finds the program, starts it, collects paths until the
 * output ends, and only then waits for the exit status.
 */
#include "sys/locate.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "sys/faults.h"
#include "sys/process.h"
#include "sys/utf8.h"

extern char** environ;

namespace orv::sys {

// The fixed places come first, so PATH matters only when neither has the program.
std::optional<std::string> locate_program() {
  for (const char* p : {"/usr/bin/plocate", "/usr/local/bin/plocate"})
    if (::access(p, X_OK) == 0) return std::string(p);
  return find_in_path("plocate");
}

std::string default_locate_database() { return "/var/lib/plocate/plocate.db"; }

bool locate_database_readable(const std::string& database) { return ::access(database.c_str(), R_OK) == 0; }

Result<std::vector<std::string>> locate_paths(const std::string& database, std::string_view text, size_t limit) {
  if (auto f = injected_fault("locate", text)) return std::unexpected(*f);
  auto program = locate_program();
  if (!program) return fail(ERROR_NOT_SUPPORTED, "plocate");
  int out[2];
  // O_CLOEXEC keeps both ends out of other programs started meanwhile; the copy made by dup2 as
  // descriptor 1 stays open in the child.
  if (::pipe2(out, O_CLOEXEC) != 0) return std::unexpected(last_error("pipe"));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string limit_text = std::to_string(limit);
  std::string needle(text);
  // The tool can't ignore case in a text that is not UTF-8: such a text is matched exactly.
  std::vector<std::string> args = {*program, "-d", database, "-0", "-i", "-l", limit_text, "--", needle};
  // Removes "-i", the fifth element; a change in the order of `args` must keep this index right.
  if (!is_valid_utf8(needle)) args.erase(args.begin() + 4);
  // Points into the strings of `args`, which must not change from here until the spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int rc = ::posix_spawn(&pid, program->c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    ::close(out[0]);
    // posix_spawn() returns its error instead of setting errno, where last_error() looks.
    errno = rc;
    return std::unexpected(last_error(*program));
  }
  std::vector<std::string> paths;
  std::string pending;
  char buf[65536];
  ssize_t n;
  // The parent's write end is closed by now, so reading ends when the child's does. Waiting for
  // the child first could hang on a full pipe.
  while ((n = ::read(out[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
    for (ssize_t i = 0; i < n; ++i) {
      // A path may be split between two reads; `pending` carries its start over.
      if (buf[i] != '\0') {
        pending += buf[i];
      } else if (!pending.empty()) {
        paths.push_back(std::move(pending));
        pending.clear();
      }
    }
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // plocate exits 1 when nothing matched.
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1))
    return fail(ERROR_GEN_FAILURE, "plocate");
  return paths;
}

}  // namespace orv::sys
