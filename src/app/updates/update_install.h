// Putting a downloaded update in place: a portable copy swaps its own
// program file and starts the new one; an installed copy (an "unins000.exe"
// beside the program) starts the downloaded installer. Every failure after a
// move undoes the moves done. Host paths throughout.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/expected.h"

namespace orv::app {

// Installed when "unins000.exe" lies beside the program; portable otherwise,
// and when the program's path can't be told.
bool is_portable_copy();

// Where a download of this kind of copy goes (a host path): "<program>.new"
// for a portable copy, "OrvanelSetup-<version>.exe" in the private update
// folder for an installed one; the failure's sentence otherwise.
sys::Expected<std::string, std::string> update_target(bool portable, std::string_view version);

// The SHA-256 digest of a file in lower-case hexadecimal, or none.
std::optional<std::string> file_sha256(const std::string& host_path);

// Whether the downloaded file is still there, a plain file, with the
// announced digest: it may have gone or changed since the download (another
// instance's start-up clean-up, the disk). Nothing moves or starts without it.
sys::Expected<void, std::string> verify_downloaded_update(const std::string& file, std::string_view sha256);

// Installs `file`: the portable swap or the installer's start. Nothing or
// the failure's sentence.
sys::Expected<void, std::string> install_update(const std::string& file, bool portable);

// The installer's arguments, in order.
const std::vector<std::string>& installer_arguments();

// The program file an installation replaces (the running one's, or the one
// a test set).
std::optional<std::string> update_program_path();

}  // namespace orv::app
