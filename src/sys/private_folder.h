// Folders private to the user: made exclusively under a fresh random name with
// access for the owner only, for files the program keeps for a while (copies
// fetched for the preview).
#pragma once
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::sys {

// A new folder "<prefix>XXXXXX" inside `parent` (a Windows path), made
// exclusively with owner-only access; its Windows path.
Result<std::string> make_private_folder(std::string_view parent, std::string_view prefix);

// True when `path` is a real folder (not a link) owned by this user with
// owner-only access.
bool is_private_folder(std::string_view path);

// Makes `base` and each folder of the relative path `sub` below it ("a/b")
// that is missing, all with owner-only access; existing ones are narrowed to
// it. Failures are left to the step that writes there.
void make_private_host_folders(const std::string& base, const std::string& sub);

}  // namespace orv::sys
