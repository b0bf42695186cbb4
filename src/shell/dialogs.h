// The desktop's Open and Save dialogs with one file-type filter. Modal to the
// owner window; none when the user cancels or anything fails.
#pragma once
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

}  // namespace orv::shell
