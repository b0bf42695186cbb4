// Whether the program runs with administrator rights, and restarting it with
// or without them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orv::shell {

// Started with administrator rights on request (root through sudo or pkexec).
bool is_elevated();

struct AdminStart {
  enum Kind { Started, Cancelled, Failed } kind = Failed;
  std::string error;  // for Failed
};

// Starts a program (Windows path) with administrator rights after the user's
// consent; the parameters are a command line split by Windows' rules.
AdminStart run_as_admin(std::string_view program_path, std::string_view parameters,
                        std::optional<std::string_view> working_folder);

}  // namespace orv::shell
