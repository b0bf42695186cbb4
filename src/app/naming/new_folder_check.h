// The new-folder dialog apart from the UI: what the typed names make, what
// stops them, the count and path-length line, the preview list, and the
// choice of what happens after the folders are made.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::app {

// The longest path this system takes, in bytes of its own form (a path
// holds fewer than 4096 with its end); a name is at most 255 (the name rules).
inline constexpr size_t kLongestPath = 4095;
// The preview lists this many folders, then "…and {0} more".
inline constexpr size_t kNewFolderPreviewRows = 200;

struct NewFolderCheck {
  std::string problem;  // what stops Create; empty when nothing does
  std::string warning;  // the count and length line
  bool too_long = false;  // a path is longer than this system takes (a problem too)
  std::vector<std::string> folders;  // the preview lines
  std::vector<std::string> paths;    // the relative paths the text makes
};

// The check of the typed names for folders made in `folder`; `exists` tells
// whether an item is at a full path.
NewFolderCheck check_new_folders(std::string_view folder, std::string_view names_text,
                                 const std::function<bool(std::string_view)>& exists);

// What happens after the folders are made (the setting new_folder.then).
enum class NewFolderThen : uint8_t { Stay = 0, Open = 1, OpenOther = 2, OpenTab = 3, OtherTab = 4 };
// A stored value: 0 to 4 as it is, anything else (or none) stays here.
NewFolderThen new_folder_then_of(std::optional<int64_t> stored);
// The choice's label, translated.
std::string new_folder_then_label(NewFolderThen then);

// "New folder" made free in the folder ("New folder (2)"...); the name
// itself when the folder can't be read.
std::string suggested_folder_name(std::string_view folder);

}  // namespace orv::app
