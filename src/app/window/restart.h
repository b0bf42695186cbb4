// Starting the program again: the check that no file job is running or
// waiting in any window, saving every window's session, and starting this
// program's own executable once more, detached, with an argument vector
// (never through a shell). The caller ends the run with close_all_windows()
// once the new process is started. UI thread only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

// Whether a file job of any window is running, waiting for an answer or
// waiting in a queue.
bool file_jobs_busy();

// When file_jobs_busy(): shows in `window` the warning "Orvanel is still
// copying" with `detail` (it stays until dismissed) and gives true; else
// false and shows nothing.
bool refuse_while_busy(WindowState& window, const std::string& detail);

// Stores every window's session; `last` (when open) is saved after the
// others, so its tabs are the session the next start restores.
void save_every_session(WindowState* last = nullptr);

struct RestartRequest {
  // Arguments after "--wait-for" <this process's id>: "--restarted", say.
  std::vector<std::string> arguments;
  // Environment variables the new process doesn't get (ORVANEL_LANG for a
  // language restart).
  std::vector<std::string> drop_environment;
  // The program to start; none: this program's own executable.
  std::optional<std::string> program;
};

// The argument vector of a restart: "--wait-for", this process's id, then
// the request's arguments.
std::vector<std::string> restart_arguments(const RestartRequest& request);

// This process's environment without the named variables, as NAME=value.
std::vector<std::string> environment_without(const std::vector<std::string>& names);

// Starts the program again, detached; the reason as text when it couldn't
// be started.
std::optional<std::string> start_program_again(const RestartRequest& request);

}  // namespace orv::app
