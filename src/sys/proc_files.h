// Which processes hold a file open: the stand-in for the restart manager's
// list, from the open descriptors of every process this user may look at.
#pragma once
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

}  // namespace orv::sys
