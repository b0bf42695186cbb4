// The client end of the instance pipe: the name and path of the running
// copy's socket, and sending it a request. A request is one line, a JSON
// array of strings; the reply is one line, {"ok":bool,"text":string}. Free of
// Qt: the small launcher links it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/expected.h"

namespace orv::app {

struct Reply {
  bool ok = false;
  std::string text;
  bool operator==(const Reply&) const = default;
};

// "orvanel-" and the FNV-1a 64 hash (16 lower-case hex digits) of the
// database path lower-cased (full Unicode mapping), or of "memory-<pid>"
// for an in-memory store.
std::string pipe_name(const std::optional<std::string>& db_path);
uint64_t fnv1a64(std::string_view bytes);
// The name of the pipe keyed by the database file itself (its device and
// inode, links followed), which every path to that file reaches: "orvanel.file-"
// and the FNV-1a 64 hash of "<device>:<inode>"; none while the file isn't there.
std::optional<std::string> file_pipe_name(const std::optional<std::string>& db_path);
// The pipe a later start asks: the running copy's of the database file when
// its pipe is there, else the one of pipe_name.
std::string instance_pipe_name(const std::optional<std::string>& db_path);
// The socket's path in the user's private folder, or the error.
sys::Expected<std::string, std::string> pipe_path(const std::string& name);

// A reply line: both members, of their types, each once; none otherwise.
std::optional<Reply> parse_reply(std::string_view line);

// The request that asks the running copy for a new window (on the folder).
std::vector<std::string> new_window_request(const std::optional<std::string>& folder);

// Sends words to the running instance; its reply, or the error text.
sys::Expected<Reply, std::string> send_to_instance(const std::string& name, const std::vector<std::string>& words);
// --send: prints the reply or the error and gives the exit code (0, 1 or 2).
int send_words(const std::string& name, const std::vector<std::string>& words);

}  // namespace orv::app
