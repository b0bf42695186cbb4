/*
 * Converts between address text, targets and account keys, with one table supplying each
 * protocol's scheme, port and names. Parsing goes from text through the core address to target_of,
 * which fills in the protocol and default port; the prefix and URL functions go the other way and
 * leave that default port out again. The password travels beside the target, so URLs written from
 * a target never contain it.
 */
#include "remote/target.h"

#include <array>
#include <functional>

#include "core/location.h"
#include "core/unicode.h"

namespace orv::remote {
namespace {

struct ProtocolInfo {
  std::string_view scheme;
  uint16_t port;
  std::string_view kind;
  std::string_view site;
};

// Indexed by the enum's value, and target_of turns an index back into a protocol, so the rows must
// keep the enum's order.
constexpr std::array<ProtocolInfo, 4> kProtocols{{
    {"ftp", 21, "FTP", "ftp"},
    {"ftpes", 21, "FTP with TLS (explicit)", "ftps_explicit"},
    {"ftps", 990, "FTP with TLS (implicit)", "ftps_implicit"},
    {"sftp", 22, "SFTP (over SSH)", "sftp"},
}};

const ProtocolInfo& info(RemoteProtocol p) { return kProtocols[static_cast<size_t>(p)]; }

}  // namespace

std::string_view protocol_scheme(RemoteProtocol p) { return info(p).scheme; }
uint16_t protocol_default_port(RemoteProtocol p) { return info(p).port; }
std::string_view protocol_kind_name(RemoteProtocol p) { return info(p).kind; }
std::string_view protocol_site_text(RemoteProtocol p) { return info(p).site; }

RemoteProtocol protocol_from_site_text(std::string_view text) {
  if (text == "sftp") return RemoteProtocol::sftp;
  if (text == "ftps_explicit") return RemoteProtocol::ftpes;
  if (text == "ftps_implicit") return RemoteProtocol::ftps;
  return RemoteProtocol::ftp;
}

// Mixes the same four fields that equality compares; the host must already be lower-cased, as
// server_key does.
size_t ServerKeyHash::operator()(const ServerKey& k) const {
  size_t h = std::hash<std::string>{}(k.host);
  h = h * 31 + k.port;
  h = h * 31 + static_cast<size_t>(k.protocol);
  return h * 31 + std::hash<std::string>{}(k.user);
}

ServerKey server_key(const RemoteTarget& t) {
  return ServerKey{core::to_lower_full(t.host), t.port, t.protocol, t.user};
}

RemoteTarget target_of(const core::ServerAddress& address) {
  RemoteTarget t;
  // A scheme that matches no row leaves the target's default, plain FTP.
  for (size_t i = 0; i < kProtocols.size(); ++i)
    if (address.scheme == kProtocols[i].scheme) t.protocol = static_cast<RemoteProtocol>(i);
  t.host = address.host;
  t.user = address.user;
  // Port 0 means none was given: sftp then gets 22.
  t.port = address.port != 0 ? address.port : protocol_default_port(t.protocol);
  t.path = address.path;
  return t;
}

std::optional<ParsedRemoteUrl> parse_remote_url(std::string_view text) {
  auto address = core::parse_server_address(text);
  if (!address) return std::nullopt;
  return ParsedRemoteUrl{target_of(*address), std::move(address->password)};
}

std::optional<RemoteTarget> parse_remote_target(std::string_view text) {
  auto parsed = parse_remote_url(text);
  if (!parsed) return std::nullopt;
  return std::move(parsed->target);
}

std::string remote_target_prefix(const RemoteTarget& t) {
  std::string out(protocol_scheme(t.protocol));
  out += "://";
  if (!t.user.empty()) out += t.user + "@";
  if (t.host.find(':') != std::string::npos)
    out += "[" + t.host + "]";
  else
    out += t.host;
  if (t.port != protocol_default_port(t.protocol)) out += ":" + std::to_string(t.port);
  out += "/";
  return out;
}

std::string remote_target_url(const RemoteTarget& t) {
  // The prefix already ends in a slash, so "//pub" adds just "pub" and the root path adds nothing.
  std::string_view path = t.path;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return remote_target_prefix(t) + std::string(path);
}

RemoteTarget remote_target_at(const RemoteTarget& t, std::string_view path) {
  RemoteTarget out = t;
  out.path = !path.empty() && path.front() == '/' ? std::string(path) : "/" + std::string(path);
  return out;
}

std::string remote_child_path(std::string_view folder_path, std::string_view name) {
  std::string out(folder_path);
  // Adds a slash only where needed: "/" and "a" give "/a", "/pub" and "a" give "/pub/a".
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

}  // namespace orv::remote
