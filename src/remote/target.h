// Server addresses: the text form scheme://[user[:password]@]host[:port][/path]
// (no percent-encoding, no query, no fragment), the RemoteTarget it is read
// into, the text written back from a target, and the ServerKey by which the
// connection pool and the remembered passwords file a server account.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/location.h"

namespace orv::remote {

enum class RemoteProtocol : uint8_t {
  ftp = 0,    // plain FTP
  ftpes = 1,  // FTP with AUTH TLS on the control connection
  ftps = 2,   // FTP inside TLS from the first byte
  sftp = 3,   // SFTP over SSH-2
};

std::string_view protocol_scheme(RemoteProtocol p);     // "ftp", "ftpes", "ftps", "sftp"
uint16_t protocol_default_port(RemoteProtocol p);       // 21, 21, 990, 22
std::string_view protocol_kind_name(RemoteProtocol p);  // "FTP", ..., "SFTP (over SSH)"
std::string_view protocol_site_text(RemoteProtocol p);  // "ftp", "ftps_explicit", "ftps_implicit", "sftp"
// The protocol of a stored site's protocol text; any unknown text is plain FTP.
RemoteProtocol protocol_from_site_text(std::string_view text);

struct RemoteTarget {
  std::string host;  // as typed; an IPv6 address without brackets
  std::string user;  // empty: anonymous
  std::string path = "/";  // always begins with "/"
  uint16_t port = 21;
  RemoteProtocol protocol = RemoteProtocol::ftp;

  bool operator==(const RemoteTarget&) const = default;
};

struct ParsedRemoteUrl {
  RemoteTarget target;
  std::optional<std::string> password;  // present (maybe empty) when the user part holds ':'
};

// The identity of one server account: host lower-cased (full Unicode mapping),
// port, protocol, user name with its case.
struct ServerKey {
  std::string host;
  uint16_t port = 0;
  RemoteProtocol protocol = RemoteProtocol::ftp;
  std::string user;

  bool operator==(const ServerKey&) const = default;
};

struct ServerKeyHash {
  size_t operator()(const ServerKey& k) const;
};

ServerKey server_key(const RemoteTarget& target);

std::optional<ParsedRemoteUrl> parse_remote_url(std::string_view text);
// The target of a server location's address (its password aside).
RemoteTarget target_of(const core::ServerAddress& address);
std::optional<RemoteTarget> parse_remote_target(std::string_view text);

// "scheme://[user@]host[:port]/" (port only when not the default).
std::string remote_target_prefix(const RemoteTarget& target);
// The prefix followed by the path without its leading slashes.
std::string remote_target_url(const RemoteTarget& target);
// A copy of the target with another path ("/" added in front when missing).
RemoteTarget remote_target_at(const RemoteTarget& target, std::string_view path);
// The path of `name` inside the server folder `folder_path`.
std::string remote_child_path(std::string_view folder_path, std::string_view name);

}  // namespace orv::remote
