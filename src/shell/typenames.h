// The type name the desktop shows for a file extension or for folders, from
// the shared MIME database in the UI's language; cached for all threads; and the
// extensions registered with the program's registry.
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

// The language the desktop's names are taken in from now on ("de",
// "pt_BR"...; "en" and other tags: English). Call it before other threads
// ask for names: it sets the process's default locale, which the MIME
// database chooses its comments by.
void set_type_name_language(std::string_view tag);

// Reads the desktop's type database ahead (on a worker, once the language is
// set), so that the first listing that names types doesn't wait for it.
void read_type_names_ahead();

// The extensions the desktop knows: those of the MIME database's "*.ext"
// patterns (letters, digits, "-" and "_") and of the program's registry,
// lower case, sorted, once each; gathered once per run.
const std::vector<std::string>& known_type_extensions();

// The extensions registered under HKEY_CLASSES_ROOT (the ".ext" keys of
// letters, digits, "-" and "_"), without their dot, lower case, sorted, once each.
std::vector<std::string> list_registered_extensions();

}  // namespace orv::shell
