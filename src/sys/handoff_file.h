// A short text file that an elevated program leaves for the ordinary user who
// started it, in that user's private runtime folder (the folder of the
// program's instance sockets), and that the user's next start takes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::sys {

// The private folder of user `uid`'s instance sockets, as that user's own
// programs find it (message_window_folder): "orvanel-msg" in /run/user/<uid>,
// else /tmp/orvanel-msg-<uid>, else in the user's cache or data folder; the
// first that is the user's own real folder with owner-only access, made for
// the user when missing.
Result<std::string> private_folder_of_user(uint32_t uid);

// Writes `text` as the file `name` of `folder` for user `uid`: any item of that
// name goes first, then the file is made exclusively, never through a link,
// mode 0600, and given to the user.
Status write_file_for_user(const std::string& folder, std::string_view name, uint32_t uid, std::string_view text);

// The text of the file `name` of `folder` when it is a regular file (not a
// link) owned by `owner` with no group or other permission bits, and at most
// 64 KiB; with `remove`, whatever is at that name is deleted in every case.
std::optional<std::string> read_private_file(const std::string& folder, std::string_view name, uint32_t owner,
                                             bool remove);

// This process's effective user id.
uint32_t effective_user_id();

}  // namespace orv::sys
