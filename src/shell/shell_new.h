// The File > New menu's entries for file types registered with a ShellNew key
// under HKEY_CLASSES_ROOT, then the desktop's templates (the user's XDG
// Templates folder and the data folders' "templates" folders), and making
// the item of an entry in a folder.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sys/error.h"

namespace orv::shell {

struct ShellNewNullFile {
  bool operator==(const ShellNewNullFile&) const = default;
};
struct ShellNewFileName {
  std::string path;  // the template file
  bool operator==(const ShellNewFileName&) const = default;
};
struct ShellNewData {
  std::vector<uint8_t> bytes;
  bool operator==(const ShellNewData&) const = default;
};
struct ShellNewCommand {
  std::string line;
  bool operator==(const ShellNewCommand&) const = default;
};
using ShellNewKind = std::variant<ShellNewNullFile, ShellNewFileName, ShellNewData, ShellNewCommand>;

struct ShellNewEntry {
  std::string extension;  // with its dot, lower case
  std::string label;      // the menu text
  std::string item_name;  // base name of a new item, without extension
  ShellNewKind kind;
  bool operator==(const ShellNewEntry&) const = default;
};

// The menu's list: the registered types, read once (on first use or by the
// background start) and kept for the run, concurrent first users waiting for
// the same result; then the desktop's templates, read anew at each call, so
// that a template added or removed while the program runs shows at once.
std::vector<ShellNewEntry> list_shell_new_entries();

// Makes the entry's item in the folder under its first free name ("New Text
// Document (2).txt"), created with no-replace and tried again with the next
// number when the name got taken meanwhile; a failed existence query is an
// error, never "free", and the numbering stops at core::kFreeNameMaxTries.
// The new item's path, or the error.
sys::Result<std::string> create_shell_new_item(std::string_view folder, const ShellNewEntry& entry);

// The desktop's templates, one FileName entry per template file, named by its
// display name (a plain file's name without its extension, or the Name of a
// "Type=Link" desktop entry that points at the file), sorted by label; the
// user's Templates folder first, a label already taken leaves later ones out.
std::vector<ShellNewEntry> template_entries();
std::optional<ShellNewEntry> shell_new_entry(std::string_view extension_with_dot);
std::string expand_env_vars(std::string_view text);
std::string load_indirect_text(std::string_view text);

}  // namespace orv::shell
