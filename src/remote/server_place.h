// Server folders as a place of the table of places: their reader and the
// operations of their files (stat, read, write, make a folder, rename,
// remove), the token that cuts a read short, the keep-alive of the servers
// shown, and the panels of a failed listing; and the last failure of each
// server folder's listing during this run, which the sign-in and host-key
// prompts read.
#pragma once
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "remote/error.h"
#include "vfs/places.h"

namespace orv::remote {

// The server place's reader: the folder's items; a name its address can't
// carry (a separator of either kind, "." or "..") is left out.
vfs::PlaceListing list_server_place(const vfs::ListRequest& request);
// Puts the server place in the table of places.
void install_server_place();

// Keeps the failure of listing a server folder and gives what the display shows.
vfs::ListError remember_remote_error(std::string_view folder, const RemoteError& error);
void forget_remote_error(std::string_view folder);
std::optional<RemoteError> lookup_remote_error(std::string_view folder);

}  // namespace orv::remote
