// The desktop's Open and Save dialogs with one file-type filter. Modal to the
// owner window; none when the user cancels or anything fails. Where the
// desktop offers no dialog, the chooser the program installed asks instead.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/window.h"

namespace orv::shell {

// The filter's pattern: "*." and the extension; "*" matches every file.
std::string dialog_filter(std::string_view display_name, std::string_view extension);

std::optional<std::string> pick_open_path(WindowHandle owner, std::string_view title, std::string_view filter_name,
                                          std::string_view extension);

std::optional<std::string> pick_save_path(WindowHandle owner, std::string_view title, std::string_view file_name,
                                          std::string_view filter_name, std::string_view extension);

// What an Open or Save dialog is asked.
struct PathRequest {
  WindowHandle owner = nullptr;
  bool save = false;
  std::string title;
  std::string file_name;    // suggested (Save only)
  std::string filter_name;  // the file type's name
  std::string extension;    // "*": every file
};

// Asks for a path and answers it in the program's form, or none. Runs its
// own event loop until answered.
using PathChooser = std::function<std::optional<std::string>(const PathRequest&)>;

// The program's own chooser, asked when the desktop has no file dialog.
void set_fallback_path_chooser(PathChooser chooser);

// Whether the desktop's file-chooser service answers on the session bus; it
// is asked first when it does.
bool desktop_file_chooser_available();

}  // namespace orv::shell
