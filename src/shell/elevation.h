// Whether the program runs with administrator rights, and restarting it with
// or without them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orv::shell {

// Started with administrator rights on request (root through sudo or pkexec).
bool is_elevated();
// The full type: the ordinary user who asked can be gone back to.
bool is_full_elevation();

// Starts the program at `program_path` (a Windows path) as the ordinary user:
// the user who asked for the rights when elevated, else this user. The error
// text when it can't start.
std::optional<std::string> relaunch_via_explorer(std::string_view program_path);

struct AdminStart {
  enum Kind { Started, Cancelled, Failed } kind = Failed;
  std::string error;  // for Failed
};

// Starts a program (Windows path) with administrator rights after the user's
// consent; the parameters are a command line split by Windows' rules.
AdminStart run_as_admin(std::string_view program_path, std::string_view parameters,
                        std::optional<std::string_view> working_folder);

}  // namespace orv::shell
