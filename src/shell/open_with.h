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

// Why an opening failed, as the user reads it: no application for the type,
// a terminal application without a terminal, a missing program, else the
// error's own text.
std::string open_failure_text(const sys::Error& error);

// Opens a local file with the default application of its type; the error
// when its type has none (ERROR_NO_ASSOCIATION with the type) or the
// application can't start.
sys::Status open_with_default(std::string_view path);

// Every installed application shown in menus, by name (in the UI language's
// order of letters, case aside).
std::vector<OpenWithApp> installed_apps();

// The name of a MIME type in the UI language ("Plain text document"), else the type itself.
std::string mime_type_name(std::string_view mime_type);

// Makes the application the default of the type in the user's mimeapps.list
// (its other lines stay).
sys::Status make_default_app(std::string_view mime_type, std::string_view app_id);

}  // namespace orv::shell
