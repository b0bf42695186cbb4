#include "app/naming/terminal_here.h"

#include "i18n/translate.h"
#include "sys/paths.h"
#include "sys/process.h"

#include <optional>

namespace orv::app {

sys::Result<TerminalLaunch> terminal_launch(std::string_view folder, bool powershell) {
  auto host = sys::to_host(folder);
  if (!host) return std::unexpected(host.error());
  // The desktop's own terminal (Debian's choice of it), else the first
  // terminal of the common desktops that is installed.
  static constexpr const char* kTerminals[] = {"x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal",
                                               "mate-terminal", "lxterminal", "qterminal", "tilix", "xterm"};
  std::optional<std::string> terminal;
  std::string_view which;
  for (const char* name : kTerminals)
    if ((terminal = sys::find_in_path(name))) {
      which = name;
      break;
    }
  if (!terminal) return std::unexpected(sys::program_missing("x-terminal-emulator"));
  TerminalLaunch launch{*terminal, {}, *host};
  if (powershell) {
    auto shell = sys::find_in_path("pwsh");
    if (!shell) shell = sys::find_in_path("powershell");
    if (!shell) return std::unexpected(sys::program_missing("pwsh"));
    // GNOME's terminal takes the program after "--"; the others after -e.
    launch.args = {which == "gnome-terminal" ? "--" : "-e", *shell};
  }
  return launch;
}

sys::Status start_terminal(const TerminalLaunch& launch) {
  sys::SpawnOptions options;
  options.working_folder = launch.working_folder;
  auto pid = sys::spawn_detached(launch.program, launch.args, options);
  if (!pid) return std::unexpected(pid.error());
  return {};
}

std::string terminal_name(bool powershell) {
  return powershell ? std::string("PowerShell") : i18n::translate("", "the command prompt");
}

}  // namespace orv::app
