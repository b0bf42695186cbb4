// "Terminal here" and "PowerShell here": a terminal started in a
// folder, with the folder as its working folder and an argument vector;
// the folder's name is never part of a command line. Programs are looked up
// only in the absolute folders of PATH.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/elevation.h"
#include "sys/error.h"

namespace orv::app {

struct TerminalLaunch {
  std::string program;            // host path
  std::vector<std::string> args;  // without the program itself
  std::string working_folder;     // host path
};

// The command prompt is the user's terminal (sys::terminal_program()); the
// PowerShell form runs pwsh (else powershell) inside it.
sys::Result<TerminalLaunch> terminal_launch(std::string_view folder, bool powershell);

// Starts it without waiting. A terminal that can't start (it ends badly in
// its first seconds) is told to `failed`, on a thread of its own, with the
// first line of its error output; a terminal that runs keeps its output.
sys::Status start_terminal(const TerminalLaunch& launch, std::function<void(sys::Error)> failed);
// Starts it with administrator rights after the user's consent: the folder is
// the working folder and one argument of the elevation helper, never shell text.
sys::AdminStart start_terminal_as_admin(const TerminalLaunch& launch);

// The program's name in messages: "PowerShell", "the terminal".
std::string terminal_name(bool powershell);

}  // namespace orv::app
