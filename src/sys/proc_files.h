// Which processes hold a file open: the stand-in for the restart manager's
// list, from the open descriptors of every process this user may look at;
// and which process holds a lock on a file, from the system's lock table.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

struct HoldingProcess {
  int pid = 0;
  std::string app_name;  // the program file's name (its short command name when that can't be read)
};

// The processes with the file open, by process id; the error when the path
// names no readable item ("proc_scan" fault).
Result<std::vector<HoldingProcess>> processes_holding(std::string_view windows_path);

// Another process that holds a lock (flock or a byte-range lock) on the file
// at the host path, a writing one before one that reads; none when the lock
// table names none.
std::optional<HoldingProcess> lock_holder(const std::string& host_path);

}  // namespace orv::sys
