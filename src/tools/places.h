// The places a tool may look in: plain folders, and the folder lists typed
// into the tools' folder fields ("C:\A; D:\B").
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::tools {

// A typed location made regular: a local or host path with backslashes and
// no trailing separator (a drive root keeps one), a server address as it
// stands; none for a text that names no place (a relative path).
std::optional<std::string> normalize_folder_text(std::string_view text);
using Normalize = std::function<std::optional<std::string>(std::string_view)>;

// A folder of the file system: not a shell place ("::"), not a collection
// ("coll://"), not inside an archive, not a server address.
bool is_plain_place(std::string_view path);

// The locations of a folder field: the parts between ";" trimmed, empty
// parts skipped, %NAME% expanded, each normalised; the list ends before the
// first part that can't be.
std::vector<std::string> resolve_folder_input(std::string_view text, const Normalize& normalize);

// The folder list with `folder` added after "; " (trailing semicolons of the
// list dropped first), or the folder alone for an empty list; none when the
// list already names that place or the folder is no plain place.
std::optional<std::string> add_folder_to_list(std::string_view list, std::string_view folder);

// A folder list as a folder field shows it: this machine's folders as host
// paths ("/home/me; /mnt/usb").
std::string shown_folder_list(std::string_view list);
// A folder field's text as it is kept and compared: each part that names a
// place in its regular Windows form (a host path mapped), the others as
// typed, joined with "; ".
std::string stored_folder_list(std::string_view text);

}  // namespace orv::tools
