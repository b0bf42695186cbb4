// The program a user starts is a small launcher: it answers --send itself,
// without loading the window's libraries, and runs the full program in its
// place (same process, same arguments) for every other start.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace orv::app {

// The full program's file name; it lies beside the launcher.
inline constexpr const char* kFullProgramName = "orvanel-ui";
// The launcher's file name.
inline constexpr const char* kLauncherName = "orvanel";

// The language of the messages: ORVANEL_LANG, else the stored choice, else the system's.
void choose_language(std::optional<int64_t> stored_choice);

// The launcher's main: the exit code of --send, else of the full program's
// start failing (it only returns when the full program couldn't be run).
int run_launcher(int argc, char** argv);

}  // namespace orv::app
