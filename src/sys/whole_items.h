// Whole items copied, moved and removed: a file, link or folder with
// everything in it. Links are copied and moved as
// links, never followed.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::sys {

class OpenFolder;

// Copies the item to `target`. An existing file (or link) at the target is
// replaced (the copy is written beside it and renamed over it); a folder
// meeting a folder is merged; a folder meeting a file, or the other way
// round, fails with ERROR_ALREADY_EXISTS. Modification times and permission
// bits come along. A folder can't go into itself (ERROR_INVALID_PARAMETER)
// ("copy" fault with the source).
Status copy_tree(std::string_view source, std::string_view target);

// Moves the item to `target` with the same replacing and merging rules: a
// rename on one volume, a copy and removal across volumes ("move" fault with
// the source).
Status move_tree(std::string_view source, std::string_view target);

// Removes the item and, for a real folder, everything in it; a link goes
// itself ("delete" fault with the path). `removed` (when given) takes what
// went: the path itself, or, when it failed midway, each item inside that
// went whole (a folder for all in it), as Windows paths; the failure's
// context names the item that failed.
Status remove_tree(std::string_view path, std::vector<std::string>* removed = nullptr);
// remove_tree of the item `name` of an open folder, never reached through a
// link put in that folder's place; `windows_path` is its whole path, which
// errors name ("delete" fault with it).
Status remove_tree_in(const OpenFolder& folder, std::string_view name, std::string_view windows_path);

}  // namespace orv::sys
