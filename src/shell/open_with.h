// "Open with": the applications the desktop associates with an item's file
// type (shared-mime-info for the type, the XDG mimeapps.list files and the
// data folders' .desktop files for the applications), and starting one of
// them on items. The window's menus call these.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::shell {

// One application of the "Open with" list.
struct OpenWithApp {
  std::string id;    // desktop file id
  std::string name;  // its name in the UI language
  std::string icon;  // icon name or path, may be empty
  bool is_default = false;
  bool operator==(const OpenWithApp&) const = default;
};

// The locale that picks texts of the desktop's files (application and
// template names): the UI language's tag, empty for English.
std::string desktop_locale();

// The MIME type of an item, from its name and content ("inode/directory"
// for folders); "application/octet-stream" when nothing is known.
std::string item_mime_type(std::string_view path);

// The applications that open every one of the items: the default of the
// first item's type first (marked), then the others associated with the
// type; with `extended`, also those associated only with the type's parent
// types. Empty when the desktop associates nothing, or an item doesn't map to
// a host path.
std::vector<OpenWithApp> open_with_apps(const std::vector<std::string>& paths, bool extended = false);

// The default application of the item's type, when there is one.
std::optional<OpenWithApp> default_app_for(std::string_view path);

// Starts the application (by desktop file id) on the items; its Exec line
// becomes argument vectors, never a shell command. ERROR_FILE_NOT_FOUND when
// the application isn't installed any more.
sys::Status open_with(std::string_view app_id, const std::vector<std::string>& paths);

}  // namespace orv::shell
