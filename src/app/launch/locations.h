// Where the program keeps its files, as Windows paths: the data folder (the
// user's application data: APPDATA when set, else the desktop's data folder),
// the database inside it, the former version's database, the temporary and
// local folders.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orv::app {

// TMPDIR when it names a folder by an absolute path, else /tmp.
std::string temp_folder();
// APPDATA, else $XDG_DATA_HOME, else ~/.local/share; none when none is set.
std::optional<std::string> roaming_folder();
// LOCALAPPDATA, else $XDG_CACHE_HOME, else ~/.cache, else the temporary folder.
std::string local_folder();

// "Orvanel" in the roaming folder, else in the temporary folder.
std::string data_folder();
// ORVANEL_DB unchanged when set, else "orvanel.db" in the data folder.
std::string database_path();
// The host path of the database of a start whose environment gives only its
// home folder (no APPDATA, XDG_DATA_HOME or ORVANEL_DB), as a user's copy
// started from an elevated run has.
std::string database_host_path_below_home(const std::string& host_home);
// "Kestrin\kestrin.db" in the roaming folder, else in the temporary folder.
std::string former_database_path();

// The file an elevated start leaves in the user's folder of instance sockets
// for the user's next start to take (see admin/handoff.h).
inline constexpr std::string_view kHandoffFileName = "orvanel-as-user.txt";

}  // namespace orv::app
