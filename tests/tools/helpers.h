// Real folders for the tools' tests: files with chosen times, and the output
// of the reference programs (GNU find, rsync, jdupes) run over them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace orv::tools::test {

// 2023-11-14 22:13:20 UTC, whole seconds.
inline constexpr int64_t kBaseMs = 1'700'000'000'000;

struct Tree {
  orv::test::TempDir dir;
  // A file with its contents and, when given, its last-write time.
  std::string write(const std::string& rel, const std::string& contents = {},
                    std::optional<int64_t> modified_ms = std::nullopt) const;
  std::string win(const std::string& rel = "") const { return rel.empty() ? dir.win() : dir.win_path(rel); }
  std::string host(const std::string& rel = "") const { return rel.empty() ? dir.host() : dir.host_path(rel); }
};

// Runs a command through the shell; its standard output lines.
std::vector<std::string> command_lines(const std::string& command);
// A text quoted for the shell.
std::string shell_quote(const std::string& text);

}  // namespace orv::tools::test
