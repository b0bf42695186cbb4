// What an update leaves behind, swept away at the next start.
#pragma once
#include <optional>
#include <string>

namespace orv::app {

// The running program's file (host path), or none when it can't be told.
std::optional<std::string> program_host_path();
// "Orvanel\updates" in the local folder.
std::string update_folder();

// Deletes "<program>.old", "<program>.new" and "<program>.new.partial" and
// every file of the update folder, ignoring every failure.
void update_cleanup();

}  // namespace orv::app
