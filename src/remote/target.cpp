#include "remote/target.h"

#include <array>
#include <functional>

#include "core/unicode.h"

namespace orv::remote {
namespace {

struct ProtocolInfo {
  std::string_view scheme;
  uint16_t port;
  std::string_view kind;
  std::string_view site;
};

constexpr std::array<ProtocolInfo, 4> kProtocols{{
    {"ftp", 21, "FTP", "ftp"},
    {"ftpes", 21, "FTP with TLS (explicit)", "ftps_explicit"},
    {"ftps", 990, "FTP with TLS (implicit)", "ftps_implicit"},
    {"sftp", 22, "SFTP (over SSH)", "sftp"},
}};

const ProtocolInfo& info(RemoteProtocol p) { return kProtocols[static_cast<size_t>(p)]; }

// "+"? digits, 1..65535.
std::optional<uint16_t> parse_port(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    if (value > 65535) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return static_cast<uint16_t>(value);
}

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

size_t ServerKeyHash::operator()(const ServerKey& k) const {
  size_t h = std::hash<std::string>{}(k.host);
  h = h * 31 + k.port;
  h = h * 31 + static_cast<size_t>(k.protocol);
  return h * 31 + std::hash<std::string>{}(k.user);
}

ServerKey server_key(const RemoteTarget& t) {
  return ServerKey{core::to_lower_full(t.host), t.port, t.protocol, t.user};
}

std::optional<ParsedRemoteUrl> parse_remote_url(std::string_view text) {
  size_t sep = text.find("://");
  if (sep == std::string_view::npos) return std::nullopt;
  std::string_view scheme = text.substr(0, sep);
  std::optional<RemoteProtocol> protocol;
  for (size_t i = 0; i < kProtocols.size(); ++i)
    if (core::equals_ignore_ascii_case(scheme, kProtocols[i].scheme)) protocol = static_cast<RemoteProtocol>(i);
  if (!protocol) return std::nullopt;

  std::string_view rest = text.substr(sep + 3);
  size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string path = slash == std::string_view::npos ? std::string("/") : std::string(rest.substr(slash));

  ParsedRemoteUrl out;
  RemoteTarget& t = out.target;
  t.protocol = *protocol;
  std::string_view host_part = authority;
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    std::string_view user_part = authority.substr(0, at);
    host_part = authority.substr(at + 1);
    size_t colon = user_part.find(':');
    if (colon == std::string_view::npos) {
      t.user = std::string(user_part);
    } else {
      t.user = std::string(user_part.substr(0, colon));
      out.password = std::string(user_part.substr(colon + 1));
    }
  }

  t.port = protocol_default_port(*protocol);
  if (!host_part.empty() && host_part.front() == '[') {
    size_t close = host_part.find(']', 1);
    if (close == std::string_view::npos) return std::nullopt;
    t.host = std::string(host_part.substr(1, close - 1));
    if (t.host.empty()) return std::nullopt;
    if (close + 1 < host_part.size() && host_part[close + 1] == ':') {
      auto port = parse_port(host_part.substr(close + 2));
      if (!port) return std::nullopt;
      t.port = *port;
    }
  } else {
    size_t colon = host_part.rfind(':');
    if (colon != std::string_view::npos) {
      auto port = parse_port(host_part.substr(colon + 1));
      if (!port) return std::nullopt;
      t.port = *port;
      host_part = host_part.substr(0, colon);
    }
    if (host_part.empty()) return std::nullopt;
    t.host = std::string(host_part);
  }

  for (char& c : path)
    if (c == '\\') c = '/';
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  t.path = std::move(path);
  return out;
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
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

}  // namespace orv::remote
