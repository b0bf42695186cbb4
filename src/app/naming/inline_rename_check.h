// Renaming one item by typing its name where it is shown (the file list's
// editor, the folder tree's box, a preview row of the rename dialog): which
// places allow it, the message while typing, and what ending the editor does.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/location.h"

namespace orv::app {

// Where naming commands act: a folder on a drive, a server folder, or a
// place without names of its own (shell places, collections, archives).
enum class NamingPlace : uint8_t { Folder, Server, Special };
NamingPlace naming_place_of(const core::Location& location);
// The same for an item's path (a folder of the list or the tree).
NamingPlace naming_place_of(std::string_view location);

// Why a typed name can't be one item's name (the first broken rule, or a
// name that would not come back as typed from the disk); none when it can.
std::optional<std::string> typed_name_problem(std::string_view name);

// The message under the editor while typing: only characters a name can't
// hold are told at once; the other rules wait for the end.
std::string typing_message(std::string_view text);

// How an editor ends (the UI's end codes): Escape, Enter (keeps the editor
// open on a problem), focus lost or another action (gives up on a problem).
enum class CommitMode : int { Cancel = 0, Confirm = 1, GiveUp = 2 };

struct InlineRenameEnd {
  enum class Kind : uint8_t {
    Ended,    // nothing to rename
    Rename,   // rename old -> new, the editor ends
    KeepOpen, // the editor stays with `problem`
    GaveUp,   // the editor ends with the warning "“{old}” wasn't renamed"
  } kind = Kind::Ended;
  std::string problem;
  std::string new_name;
};

// The end of an in-place rename of the item `old_name` in `folder`. The text
// is trimmed; the same name (as stored or as shown) ends it; a name taken by
// another item is a problem unless only its case changes. The new name is in
// the folder's form: carried on a drive (a typed ":" or "*" is the character
// itself, never a wildcard), as typed on a server.
InlineRenameEnd end_inline_rename(int mode, std::string_view old_name, std::string_view text, std::string_view folder,
                                  const std::function<bool(std::string_view)>& exists);

}  // namespace orv::app
