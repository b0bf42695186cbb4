// Running commands by their id in a window: the one entry point that the
// toolbars, the menu bar, the keys and the pipe end in, the state a command's
// button or menu row shows, and the user's own commands (a built-in command,
// or a program started with the selection filled into its arguments).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"
#include "records/customize.h"

namespace orv::app {

// What a command's button or menu row shows now.
struct CommandState {
  std::string label;
  std::string tooltip;
  int icon = 0;
  bool checkable = false;
  bool checked = false;
  bool enabled = true;
};

// Whether the command's operation exists in this program: the others show
// disabled and do nothing when run.
bool command_available(std::string_view id);

// Whether the id is a built-in command or a user command of `config`.
bool command_exists(const records::Config& config, std::string_view id);

// Runs the command in the window; (x, y) is where a menu it opens is placed.
// Unknown ids do nothing; the toolbars follow afterwards.
void run_command(WindowState& window, std::string_view id, double x = 0, double y = 0);

// Sets the fields of `state` that the command's state concerns.
void command_state(WindowState& window, std::string_view id, CommandState& state);

// Switches between one and two displays; the second display keeps its tabs
// while hidden.
void toggle_second_pane(WindowState& window);
void toggle_tree(WindowState& window);
void toggle_vertical(WindowState& window);

// A user program ready to start: the host program, its arguments and the
// host folder it starts in (none: the program's own).
struct UserLaunch {
  std::string program;
  std::vector<std::string> args;
  std::optional<std::string> working_folder;
};

// What a Run command starts in the window: the items are the active tab's
// selected entries (else the item in focus), the folder its location, the
// other folder the other display's. Each filled-in path is one argument.
UserLaunch user_command_launch(WindowState& window, const records::Run& run);

}  // namespace orv::app
