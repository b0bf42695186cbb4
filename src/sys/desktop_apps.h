// The desktop's applications and their file types: the .desktop files of the
// data folders' "applications" folders, the XDG mimeapps.list files (default
// applications, added and removed associations), and starting an application
// on files with its Exec line as an argument vector.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

// One installed application (a valid "Type=Application" desktop entry whose
// program is there).
struct DesktopApp {
  std::string id;         // desktop file id ("org.example.Editor.desktop")
  std::string file;       // its host path
  std::string name;       // localised Name
  std::string icon;       // Icon, may be empty
  std::string exec;       // Exec, string escapes resolved
  std::string work_dir;   // Path, may be empty
  bool terminal = false;  // Terminal=true: runs inside a terminal
  bool shown = true;      // false for NoDisplay, or OnlyShowIn/NotShowIn ruling out this desktop
  std::vector<std::string> mime_types;
  bool operator==(const DesktopApp&) const = default;
};

// The application of a desktop file id, looked up in the data folders in
// order; none when it is missing, hidden, not an application, or its program
// (TryExec, then the Exec program) can't be found. `locale` picks the names
// ("de_DE"; empty: untranslated).
std::optional<DesktopApp> find_desktop_app(std::string_view id, std::string_view locale = {});

// Every installed application shown in menus (see DesktopApp::shown), each
// desktop file id once (the first data folder's), in id order.
std::vector<DesktopApp> installed_desktop_apps(std::string_view locale = {});

// The user's terminal, for applications with Terminal=true and for a terminal
// opened in a folder: x-terminal-emulator (the desktop's default terminal),
// else the first installed of the common desktops' terminals, on the program
// search path; none when there is no terminal. `command_flag` comes before
// the argument vector of a program to run in it ("--" for GNOME's terminal,
// which takes a single string after -e, "-e" for the others).
struct Terminal {
  std::string program;  // host path
  std::string command_flag;
};
std::optional<Terminal> terminal_program();

// The mimeapps.list files in lookup order: for each config folder, then each
// data folder's "applications" folder, first the current desktops'
// <desktop>-mimeapps.list, then mimeapps.list.
std::vector<std::string> mimeapps_list_files();

// A file type as the applications are looked up for it: the MIME type, its
// other names, and its ancestors (parents first, nearest first).
struct MimeTypeChain {
  std::string type;
  std::vector<std::string> aliases;
  std::vector<std::string> ancestors;
};

// The applications for a file type:
// - `default_app`: the first installed application that a "Default
//   Applications" entry names for the type, else for its ancestors in order,
//   else the first associated one;
// - `associated`: the default first, then the applications associated with
//   the type itself ("Added Associations", then the desktop files' MimeType,
//   without "Removed Associations"), each once;
// - `fallback`: those associated only with the ancestors.
struct MimeApps {
  std::optional<DesktopApp> default_app;
  std::vector<DesktopApp> associated;
  std::vector<DesktopApp> fallback;
};
MimeApps apps_for_mime_types(const MimeTypeChain& chain, std::string_view locale = {});

// Starts the application on the files (host paths): one process per
// argument vector of its Exec line (never through a shell), in its Path
// folder, inside the terminal (terminal_program()) when it asks for one.
// The error of the first start that failed ("launch" fault with the id);
// ERROR_NOT_SUPPORTED with the context "terminal" when it needs a terminal
// and there is none, before anything starts.
Status launch_desktop_app(const DesktopApp& app, const std::vector<std::string>& files, std::string_view locale = {});

// The user's own list where the desktop looks first: the first current
// desktop's $XDG_CONFIG_HOME/<desktop>-mimeapps.list that exists, else
// $XDG_CONFIG_HOME/mimeapps.list.
std::optional<std::string> user_mimeapps_list();
// The raw value of the type's line under "Default Applications" of that file.
std::optional<std::string> user_default_entry(std::string_view mime_type);
// Sets the line (or removes it, with none) and writes the file anew: other
// lines, groups and comments stay; the file is replaced in one rename.
Status set_user_default_entry(std::string_view mime_type, const std::optional<std::string>& value);

// The desktop file id that `xdg-mime query default <type>` answers on a
// desktop of its generic kind, from the same files in the same order: the
// first entry of the type's "Default Applications" line of each
// mimeapps_list_files() in turn, taken when that application is installed;
// else the first line naming the type in the data folders' defaults.list and
// mimeinfo.cache ($XDG_MENU_PREFIX's first); else the desktop file that lists
// the type with the highest InitialPreference, the user's folder first.
std::optional<std::string> desktop_default_app_id(std::string_view mime_type);

// Writes a file through a temporary sibling renamed over it at the end, with
// the mode given (folders missing on the way are made 0700).
Status write_file_atomically(const std::string& host_path, std::string_view bytes, unsigned mode);

}  // namespace orv::sys
