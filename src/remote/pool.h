// The blocking remote operations that every remote action of the program
// goes through, and the process-wide pool of idle signed-in connections they
// take sessions from. Any thread may call them; each runs on a session of its
// own.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "remote/error.h"
#include "remote/session.h"
#include "remote/target.h"

namespace orv::remote {

// The folder's entries handed to `stream` as they are read; their count. The
// stream is restarted before each try.
RemoteResult<size_t> remote_list_into(const RemoteTarget& target, EntryStream& stream);
// No entry (and no error) when nothing is at the path.
RemoteResult<std::optional<RemoteEntry>> remote_stat(const RemoteTarget& target);
// Signs in (or reuses a session) and asks for the target's details; the sign-in check of a typed password.
RemoteStatus remote_probe(const RemoteTarget& target);
// Copies the file from `offset` into the sink. A transfer that moved bytes is never repeated.
RemoteResult<uint64_t> remote_read(const RemoteTarget& target, uint64_t offset, ByteSink& sink,
                                   const Progress& progress);
// Writes the source to the file: offset 0 creates or replaces it; an offset
// above 0 continues it there, and only when the file's size equals the offset.
RemoteResult<uint64_t> remote_write(const RemoteTarget& target, uint64_t offset, ByteSource& source,
                                    const Progress& progress);
// A whole file written into a server folder: what it is to be.
struct UploadPlan {
  uint64_t offset = 0;    // above 0: the file there is continued where it is, from this size
  bool replace = false;   // a file of the name may be replaced; without it one that appears meanwhile fails
  FileStamp stamp;        // the times and permission bits it is to keep
  std::string temp_name;  // the hidden name beside it a new file is written under; empty: one is chosen
};
// What it came to.
struct Uploaded {
  uint64_t bytes = 0;
  Restamped lost;                  // what the server couldn't keep of the stamp
  bool old_removed_first = false;  // the server can't replace a file in one step: the old one went once the new one was whole
};
// Writes the source to the file as remote_write does, but a new file (or
// one that replaces another) goes under a hidden name beside it first
// (upload_temp_name) and takes its name only once it is whole, with the
// stamp's times and bits: until then a file of its name stays as it was. A
// server that can't replace a file in one step has the old one removed
// only after the new one is whole. What a failed or stopped upload wrote
// is removed (on a connection of its own when its own was lost).
RemoteResult<Uploaded> remote_upload(const RemoteTarget& target, const UploadPlan& plan, ByteSource& source,
                                     const Progress& progress);
// The hidden name a new file `name` is written under: "." and the name and ".orv-up-<random hex>".
std::string upload_temp_name(std::string_view name);
// The file's times and permission bits, as far as the server gives them.
RemoteResult<FileStamp> remote_stamp(const RemoteTarget& target);
RemoteStatus remote_mkdir(const RemoteTarget& target);
RemoteStatus remote_remove_file(const RemoteTarget& target);
// Removes one empty folder.
RemoteStatus remote_rmdir(const RemoteTarget& target);
// Removes the folder with everything in it; links are removed, never followed.
// `keep_going`, when given, is asked before each item; false ends the walk with
// Other("Cancelled"). `removed`, when given, takes the paths of what went:
// the folder itself, or, when the removal failed midway, each item inside
// that went whole (a folder for all in it); `failed_at` the path of the item
// it failed at (none when it was cut off between items).
RemoteStatus remote_remove_tree(const RemoteTarget& target, const std::function<bool()>& keep_going = {},
                                std::vector<std::string>* removed = nullptr, std::string* failed_at = nullptr);
RemoteStatus remote_rename(const RemoteTarget& target, const std::string& new_path);
// Asks the most recently used idle session of the server whether it still
// answers; false without one.
bool remote_keep_alive(const RemoteTarget& target);

// Opens and signs in a new session for the target (not pooled).
RemoteResult<SessionPtr> connect_remote(const RemoteTarget& target);

SessionPtr take_pooled_connection(const RemoteTarget& target);  // null when none
void return_pooled_connection(const RemoteTarget& target, SessionPtr session);
void drop_pooled_connections(const RemoteTarget& target);
// Sets the idle limit to max(seconds, 10) and returns it.
int set_remote_idle_limit(int seconds);

// True when the text holds no CR, LF or NUL: what may go to a server as a
// path, user name or password.
bool is_wire_safe(std::string_view text);
// The error text of a path, user name or password that isn't.
inline constexpr std::string_view kNotWireSafe =
    "A path, user name or password can't hold a line break or a NUL character";

}  // namespace orv::remote
