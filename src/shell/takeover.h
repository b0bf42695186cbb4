// Opening folders in this program in place of the file manager: the verbs
// written under HKEY_CURRENT_USER\<root>\Classes (Directory, Drive and, when
// another program claims it, Folder), and the Win+E verb; on the desktop, this
// program's desktop file (installed under the user's data folder) as the
// default application of "inode/directory" in the user's list where the
// desktop looks first (sys::user_mimeapps_list), the
// default it replaced kept under <root>\Orvanel\DesktopFolders and given
// back on release, which removes the desktop file again.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::shell {

// The registry root: ORVANEL_REGISTRY when it is set and valid Unicode, else
// "Software".
std::string registry_root();

// True when the takeover is in force under the root, and the desktop answers
// this program's desktop file as the folders' default application.
bool folders_open_here(std::string_view root);

// Writes the takeover for the program at `program_path` (a Windows or host
// path); the first error ends it.
sys::Status take_over_folders(std::string_view root, std::string_view program_path);

// Gives folders back; reports nothing (a failed key deletion goes to stderr).
// The desktop's default goes back only while it still names this program.
void remove_folder_takeover(std::string_view root);

// True when "Classes\Folder\shell" has a default value that is neither empty
// nor "Orvanel".
bool folder_shell_claimed(std::string_view root);

// Turns the takeover on or off for the running program (at `program_path`);
// the error's message text when turning it on failed.
std::optional<std::string> set_folder_takeover(bool on, std::string_view program_path);

// The same for this program's own executable; a program path that can't be
// told makes turning it on change nothing, and a takeover that fails half-way
// is given back.
std::optional<std::string> set_own_folder_takeover(bool on);

// The --give-back-folders switch.
void give_back_folders();

// Whether the copy at that host path (of this program, for the first form)
// was installed by the installer: its uninstaller "unins000.exe" lies beside
// it. No when the path or its folder can't be told.
bool is_installed();
bool is_installed_at(std::string_view program_host_path);

// This program's desktop file: its id, where it is installed (none without
// a data folder), and its text for the program at a host path.
inline constexpr std::string_view kDesktopFileId = "orvanel.desktop";
std::optional<std::string> desktop_file_path();
std::string desktop_file_text(std::string_view host_program);

// The primitives of the takeover, by key path under HKEY_CURRENT_USER.
std::optional<std::string> read_user_text(std::string_view key, std::string_view value);
sys::Status write_user_text(std::string_view key, std::string_view value, std::string_view text);

}  // namespace orv::shell
