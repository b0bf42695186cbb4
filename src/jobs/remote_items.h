// Places a job reads from or writes to, local paths and server targets alike:
// what a place is, its text, joining a name and finding the parent, and the
// few operations the server copies and moves need on either kind (stat, list,
// make a folder, rename). Failures are texts ready for the job's messages.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "remote/target.h"
#include "sys/expected.h"

namespace orv::jobs {

namespace endpoint {
struct Local {
  std::string path;  // a Windows path
  bool operator==(const Local&) const = default;
};
struct Remote {
  remote::RemoteTarget target;
  bool operator==(const Remote&) const = default;
};
}  // namespace endpoint

using Endpoint = std::variant<endpoint::Local, endpoint::Remote>;

inline bool is_remote(const Endpoint& e) { return std::holds_alternative<endpoint::Remote>(e); }

// What stat_endpoint finds: absent, or an item.
struct EndpointStat {
  bool present = false;
  bool is_dir = false;
  uint64_t size = 0;     // 0 for folders
  int64_t modified = 0;  // ms since 1970 UTC; 0 when unknown or before 1970
  bool operator==(const EndpointStat&) const = default;
};

struct EndpointItem {
  std::string name;
  uint64_t size = 0;
  bool is_dir = false;
  int64_t modified = 0;
  bool operator==(const EndpointItem&) const = default;
};

// Every location is on this computer: a job on them runs here, not through a server.
bool all_nearby(const std::vector<std::string>& locations);

template <class T>
using EndpointResult = sys::Expected<T, std::string>;

// A server address (any letter case of the scheme) becomes Remote, or fails
// with "{0} isn't a server's address"; any other text is Local, unchanged.
EndpointResult<Endpoint> parse_endpoint(std::string_view text);

// The local path, or the server address without any password.
std::string endpoint_text(const Endpoint& e);
std::string endpoint_leaf_name(const Endpoint& e);
Endpoint endpoint_join(const Endpoint& folder, std::string_view name);
std::optional<Endpoint> endpoint_parent(const Endpoint& e);

// Both on one server account: protocol, host (ASCII case ignored), port and
// user name (exact); the paths don't matter.
bool same_server(const Endpoint& a, const Endpoint& b);

EndpointResult<EndpointStat> stat_endpoint(const Endpoint& e);
EndpointResult<std::vector<EndpointItem>> list_endpoint(const Endpoint& e);
// A local folder with its missing parents; one server folder.
EndpointResult<void> make_endpoint_folder(const Endpoint& e);
// Local: replaces a file of the new name. Server: both must be on one server.
EndpointResult<void> rename_endpoint(const Endpoint& from, const Endpoint& to);

// Whether a name from a listing may become a step of a path inside `folder`:
// for a local folder a name in the form local paths carry it (see
// sys/host_names.h) that passes the shared check of outside names (no
// separator, "." or "..", device name); for a server folder no "/", "." or
// ".." and nothing the server protocol can't carry.
bool usable_listed_name(std::string_view name, const Endpoint& folder);
// "The name {0} can't be used here", for a name usable_listed_name refused.
std::string unusable_name_text(std::string_view name);

// A name listed in `from` as the same item's name in `folder`: between this
// PC and a server the local form of a name (sys/host_names.h) and the
// server's own bytes are turned into each other.
std::string name_between(std::string_view name, const Endpoint& from, const Endpoint& folder);

// A location text with any password taken out of its server part; the text
// stored and shown for what the user typed.
std::string without_password(std::string_view text);
// The leaf name of a path as texts show and store it: a server's root gives
// its "user@host" without the password.
std::string shown_leaf_name(std::string_view path);
// A folder a job puts items in, as its texts name it: its leaf name; a
// drive's root, which has none, as the host path it is ("/", "/mnt/usb").
std::string shown_folder_name(std::string_view path);

// How many transfers a job runs against servers at once: 1 to 8 (4 until set).
// 0 gives 1 and anything above 8 gives 8.
void set_transfer_limit(uint32_t count);
uint32_t transfer_limit();

// The text before the first backslash, or the whole text.
std::string first_path_step(std::string_view relative);

}  // namespace orv::jobs
