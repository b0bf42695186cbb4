// The commands of the instance pipe, run on the UI thread: the first word
// (lower-cased) is the command, the other words joined by spaces its argument.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/launch/pipe_client.h"
#include "app/window/window_state.h"

namespace orv::app {

// Never fails: every problem is a reply with ok false.
Reply handle_pipe_command(const std::vector<std::string>& words);

// A command that acts on the target window (the focused window, else the one
// opened last), with the argument.
using WindowCommand = std::function<Reply(WindowState& window, const std::string& argument)>;
// The window commands by name; a name without one is an unknown word.
const std::vector<std::pair<std::string_view, WindowCommand>>& window_commands();

}  // namespace orv::app
