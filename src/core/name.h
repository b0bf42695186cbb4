// Item names: the rules of this file system a new name must follow (no "/"
// or NUL, not "." or "..", at most 255 bytes; any other character is held,
// carried as a private-use code where a Windows path can't hold it), and the first free
// numbered name ("report (2).pdf") for an item that clashes (the folder
// being asked through a callback; vfs/free_name.h asks a local folder).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/error.h"

namespace orv::core {

// None when the name is valid, else the translated message of the first rule
// it breaks. The name is as typed or as carried: a private-use code that
// stands for a byte counts as that byte.
std::optional<std::string> check_item_name(std::string_view name);

// Whether a name from outside (a template's, a setting's) is one path step as
// it stands: a name by check_item_name, holding nothing that a Windows path
// carries only as a private-use code (\ : * ? " < > |, control characters).
// Such a name is joined to a path as it is.
bool is_plain_step(std::string_view name);

// As check_item_name for each backslash-separated step of the name.
std::optional<std::string> check_name_with_folders(std::string_view name);

// The characters no name can hold ("/", NUL) in order of appearance, a
// character dropped when it equals the one kept just before it. Empty: none.
std::vector<char32_t> forbidden_name_chars(std::string_view text);

// Answers whether an item of the candidate name exists: true (taken), false
// (free), or the error of a failed query.
using NameExistsFn = std::function<sys::Result<bool>(std::string_view name)>;

// The most numbered candidates free_name tries ("name (2)" to "name (100001)").
inline constexpr int kFreeNameMaxTries = 100000;

// The name itself when it is free, else the first of "stem (2).ext",
// "stem (3).ext", ... that is free (a folder, a name without a dot after its
// first character, keeps the whole name as stem). Fails with the query's error
// when an existence query fails (a failed query never counts as free), and
// with ERROR_CANNOT_MAKE after kFreeNameMaxTries taken candidates.
//
// A free name is only free at the moment it was tested: callers that create
// an item under it must create with no-replace semantics (O_EXCL,
// RENAME_NOREPLACE) and, when that fails because the name got taken, ask
// again for the next free name.
sys::Result<std::string> free_name(std::string_view name, bool is_folder,
                                   const NameExistsFn& exists);

}  // namespace orv::core
