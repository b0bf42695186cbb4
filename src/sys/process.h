// Starting other programs: always with an argument vector (posix_spawn),
// never through a shell.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

struct SpawnOptions {
  std::optional<std::string> working_folder;  // host folder; none: the caller's
  bool search_path = false;                   // a program name without '/' is looked up in PATH
  // The child's whole environment as NAME=value entries; none: this process's.
  std::optional<std::vector<std::string>> environment;
  // The child gets only the standard input, output and error of this process:
  // every other descriptor, close-on-exec or not, is closed in it.
  bool only_standard_descriptors = false;
};

// The processors this process may run on (its affinity mask), at least one.
unsigned usable_processors();

// Starts `program` (a host path, or a bare name with search_path) with the
// arguments (argv[0] is the program itself) and does not wait for it; the child
// is reaped in the background. Gives the process id.
Result<int> spawn_detached(const std::string& program, const std::vector<std::string>& args,
                           const SpawnOptions& options = {});

// A started child that the caller waits for.
Result<int> spawn_child(const std::string& program, const std::vector<std::string>& args,
                        const SpawnOptions& options = {});

// A child whose error output this process reads while it starts: a program
// the user asked for that fails at once is told by the first line it wrote,
// which then never reaches this program's own error output. Once the child
// has started, leave_started() gives its output back as it would have gone.
struct StartingChild {
  int pid = -1;
  int error_fd = -1;       // the read end of its error output; -1 once every writer closed it
  std::string error_text;  // what it wrote so far (the first 16 KiB)
  StartingChild() = default;
  StartingChild(const StartingChild&) = delete;
  StartingChild& operator=(const StartingChild&) = delete;
  StartingChild(StartingChild&& o) noexcept;
  StartingChild& operator=(StartingChild&&) = delete;
  ~StartingChild();  // closes the read end; the caller has reaped or handed on the child
};

// spawn_child() with the child's error output read here.
Result<StartingChild> spawn_starting(const std::string& program, const std::vector<std::string>& args,
                                     const SpawnOptions& options = {});

// Reads what the child wrote, waiting at most `ms` for something; false once
// every writer has closed its end.
bool read_child_error(StartingChild& child, int ms);

// The child has started: what it wrote so far, and everything it writes from
// now on, goes to this program's error output (through a relay that outlives
// this process, so that the child's writes never fail). Doesn't reap it.
void leave_started(StartingChild& child);

// The first line of a child's error output that holds text, without its line
// break and surrounding blanks; empty when it wrote none.
std::string first_error_line(std::string_view text);

// Starts the program without waiting and watches it for `watch_ms` on a
// thread of its own: when it ends badly in that time, `failed` is called
// there with the failure, whose text is the first line of its error output
// (else its exit status). When it ends well or still runs, its output is
// left alone. Gives the start's own failure (a missing program).
Status start_watched(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options,
                     int watch_ms, std::function<void(Error)> failed);

// How an ended child ended, as a failure; nothing when it ended well (exit
// status 0). The text is the first line of its error output when there is one.
std::optional<Error> ended_badly(int wait_status, std::string_view error_text);

// An argument vector for exec: the program, then the arguments, as strings
// and as the NUL-terminated array of pointers into them.
struct ExecArgv {
  std::vector<std::string> strings;
  std::vector<char*> pointers;
  ExecArgv(const std::string& program, const std::vector<std::string>& args);
  ExecArgv(const ExecArgv&) = delete;
  ExecArgv& operator=(const ExecArgv&) = delete;
};

// Hands a child started with spawn_child() to the background reaper.
void reap_in_background(int pid);

// Waits until the process has ended, at most `limit_ms`; returns at once when
// it isn't there (or can't be watched), for pid 0 and for this process itself.
void wait_for_process(uint32_t pid, int limit_ms);

// This process's id.
uint32_t own_process_id();

// The host path of this program's own executable file, or nothing.
std::optional<std::string> own_program_file();

// Runs `program` in place of this process (same process id and environment),
// `args` after argv[0] = `name`; returns only when that fails.
Error replace_process(const std::string& program, const std::string& name, const std::vector<std::string>& args);

// Splits a Windows command line into arguments by the rules Windows programs
// use: blanks and tabs separate, double quotes group, 2n backslashes before a
// quote give n backslashes and a quote mark, 2n+1 give n and a literal quote,
// and "" inside quotes gives one quote.
std::vector<std::string> split_command_line(std::string_view line);

// Whether the host path is a file this process may run.
bool is_runnable(const std::string& host_path);
// The host path of an executable file named like `name` in PATH, or nothing.
std::optional<std::string> find_in_path(std::string_view name);

// The failure of a program that isn't installed (ERROR_FILE_NOT_FOUND), in
// words that name it: "No terminal program is installed" for the desktop's
// terminal, "“name” isn't installed" for others.
Error program_missing(std::string_view name);

}  // namespace orv::sys
