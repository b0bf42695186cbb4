// A short text file that an elevated program leaves for the ordinary user who
// started it, in that user's private runtime folder (the folder of the
// program's instance sockets), and that the user's next start takes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sys/error.h"
#include "sys/fs_walk.h"

namespace orv::sys {

// A folder of another user's held open while this process writes or reads
// its files there, with its path to show.
struct UserFolder {
  OpenFolder folder;
  std::string path;
};

// Where the hand-off folders are looked for: the runtime folders' parent,
// the shared temporary folder and the user's home.
struct HandoffPlaces {
  std::string runtime_root = "/run/user";
  std::string tmp = "/tmp";
  std::string home;
};

// The private folder of user `uid`'s instance sockets, as that user's own
// programs find it (message_window_folder): "orvanel-msg" in
// /run/user/<uid>, else /tmp/orvanel-msg-<uid>, else in the user's cache or
// data folder; the first that is the user's own real folder with
// owner-only access, made for the user when missing. Each step below the
// runtime folders' parent and the home is opened from the one before,
// never through a link, and must be a folder of the user's that nobody else
// can write; only the last step is made, in its open parent. None found:
// the error's text says of each place why.
Result<UserFolder> private_folder_of_user(uint32_t uid);
Result<UserFolder> private_folder_of_user(uint32_t uid, const HandoffPlaces& places);

// Writes `text` as the file `name` of the folder for user `uid`: any item of
// that name goes first, then the file is made exclusively, never through a
// link, mode 0600, and given to the user. The folder by path is opened
// without following a link at its last step.
Status write_file_for_user(const UserFolder& folder, std::string_view name, uint32_t uid, std::string_view text);
Status write_file_for_user(const std::string& folder, std::string_view name, uint32_t uid, std::string_view text);

// The text of the file `name` of the folder when it is a regular file (not a
// link) owned by `owner` with no group or other permission bits, and at most
// 64 KiB; with `remove`, whatever is at that name is deleted in every case.
std::optional<std::string> read_private_file(const UserFolder& folder, std::string_view name, uint32_t owner,
                                             bool remove);
std::optional<std::string> read_private_file(const std::string& folder, std::string_view name, uint32_t owner,
                                             bool remove);

// This process's effective user id.
uint32_t effective_user_id();

}  // namespace orv::sys
