// The type name the desktop shows for a file extension or for folders, from
// the shared MIME database; cached per thread; and the extensions registered
// with the program's registry.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::shell {

// The type name of files with this extension (without its dot, letter case
// kept as given) or of folders. Never fails: "XYZ file", "File" or "File
// folder" (translated) when the desktop has no name.
std::string file_type_name(std::string_view extension, bool is_folder);

// The extensions the desktop knows: those of the MIME database's "*.ext"
// patterns (letters, digits, "-" and "_") and of the program's registry,
// lower case, sorted, once each; gathered once per run.
const std::vector<std::string>& known_type_extensions();

// The extensions registered under HKEY_CLASSES_ROOT (the ".ext" keys of
// letters, digits, "-" and "_"), without their dot, lower case, sorted, once each.
std::vector<std::string> list_registered_extensions();

// Replaces the desktop's answer on this thread (tests count the questions);
// none restores the MIME database.
using TypeNameSource = std::function<std::optional<std::string>(std::string_view made_up_name, bool is_folder)>;
void set_type_name_source_for_testing(TypeNameSource source);

}  // namespace orv::shell
