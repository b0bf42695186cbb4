// Running commands by their id in a window: the one entry point that the
// toolbars, the menu bar, the keys and the pipe end in, the state a command's
// button or menu row shows, and the user's own commands (a built-in command,
// or a program started with the selection filled into its arguments).
//
// Each window has a registry of its commands: every feature adds the ids it
// owns when it is wired (add_command), and run_command and command_state look
// the id up. This is how one feature reaches another without knowing it.
// Besides the ids of the command table, a few internal ids serve only this
// meeting of features (an extract row of the item menu, an archive password,
// a server sign-in...): they are never offered to the user.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/command_ids.h"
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

// The ids features use among themselves: no command of the table, never in
// Customize, the toolbar editor or the command palette, refused by the pipe.
bool command_internal(std::string_view id);

// Where and on what a command runs: the display (the active one unless
// said), where a menu it opens is placed, and for a few internal ids the
// items, a place to put them and a row.
struct CommandCall {
  size_t display = 0;
  double x = 0, y = 0;
  std::string path;                // the item (an archive, a folder of the tree)
  std::string target;              // where it goes (empty: next to it)
  std::vector<std::string> paths;  // the items
  int row = -1;                    // its row (the tree's)
};
using CommandRun = std::function<void(WindowState&, const CommandCall&)>;
using CommandStateOf = std::function<void(WindowState&, CommandState&)>;

// Registers the window's handler of a command id (the feature that owns it,
// when it is wired); a later one replaces an earlier.
void add_command(WindowState& window, std::string_view id, CommandRun run, CommandStateOf state = {});
bool has_command(const WindowState& window, std::string_view id);

// A command is named by its constant of app/base/command_ids.h, never by a
// string literal, so that a misspelt id doesn't build; ids read at run time
// (hotkeys, toolbars, the pipe) come as std::string or std::string_view.
template <size_t N, class... Rest>
void add_command(WindowState&, const char (&)[N], Rest&&...) = delete;
template <size_t N>
bool has_command(const WindowState&, const char (&)[N]) = delete;
template <size_t N, class... Rest>
void run_command(WindowState&, const char (&)[N], Rest&&...) = delete;
template <size_t N>
void command_state(WindowState&, const char (&)[N], CommandState&) = delete;

// Runs the command in the window's active display; (x, y) is where a menu it
// opens is placed. Unknown ids do nothing; the command states follow afterwards.
void run_command(WindowState& window, std::string_view id, double x = 0, double y = 0);
// Runs the command with the call's display and arguments.
void run_command(WindowState& window, std::string_view id, const CommandCall& call);

// Sets the fields of `state` that the command's state concerns.
void command_state(WindowState& window, std::string_view id, CommandState& state);

// The states of the window's commands may have changed: its bars repaint them.
void command_states_changed(WindowState& window);
void add_command_states_listener(WindowState& window, std::function<void(WindowState&)> listener);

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
