/*
 * Finds the terminal program, its arguments and the working folder, then starts it with the user's
 * own rights or as administrator. terminal_launch starts no process: it fills a TerminalLaunch or
 * returns an error, and that one value serves both start_terminal and start_terminal_as_admin.
 */
#include "app/naming/terminal_here.h"

#include "app/base/test_hooks.h"
#include "i18n/translate.h"
#include "sys/paths.h"
#include "sys/desktop_apps.h"
#include "sys/process.h"

namespace orv::app {

sys::Result<TerminalLaunch> terminal_launch(std::string_view folder, bool powershell) {
  auto host = sys::to_host(folder);
  if (!host) return std::unexpected(host.error());
  auto terminal = sys::terminal_program();
  if (!terminal) return std::unexpected(sys::program_missing("x-terminal-emulator"));
  TerminalLaunch launch{terminal->program, {}, *host};
  if (powershell) {
    auto shell = sys::find_in_path("pwsh");
    // pwsh wins when both are on the path; when neither is, the error names pwsh.
    if (!shell) shell = sys::find_in_path("powershell");
    if (!shell) return std::unexpected(sys::program_missing("pwsh"));
    // The program to start stays the terminal, so the shell goes behind the terminal's own command
    // flag. Without PowerShell the arguments stay empty.
    launch.args = {terminal->command_flag, *shell};
  }
  return launch;
}

// How long a terminal is watched for failing at start.
constexpr int kTerminalWatchMs = 5000;

sys::Status start_terminal(const TerminalLaunch& launch, std::function<void(sys::Error)> failed) {
  sys::SpawnOptions options;
  options.working_folder = launch.working_folder;
  return sys::start_watched(launch.program, launch.args, options, kTerminalWatchMs, std::move(failed));
}

namespace {
std::string& admin_terminal_launcher() {
  static std::string launcher;
  return launcher;
}
}  // namespace

sys::AdminStart start_terminal_as_admin(const TerminalLaunch& launch) {
  // The launcher is empty until set_admin_terminal_launcher gives one, and then run_as_admin is
  // used.
  if (!admin_terminal_launcher().empty())
    return sys::run_as_admin_with(admin_terminal_launcher(), launch.program, launch.args, launch.working_folder);
  return sys::run_as_admin(launch.program, launch.args, launch.working_folder);
}

void set_admin_terminal_launcher(std::string launcher) { admin_terminal_launcher() = std::move(launcher); }

std::string terminal_name(bool powershell) {
  return powershell ? std::string("PowerShell") : i18n::translate("", "the terminal");
}

}  // namespace orv::app
