// The one failure type of the remote connections and its English texts.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "sys/error.h"
#include "sys/expected.h"

namespace orv::remote {

struct HostKeyInfo {
  std::string host;  // exactly as the target gives it
  uint16_t port = 0;
  std::string key_type;     // "ssh-ed25519", "ssh-rsa", ...
  std::string fingerprint;  // "SHA256:" and 43 Base64 characters
  bool operator==(const HostKeyInfo&) const = default;
};

namespace err {
struct LoginNeeded {
  bool operator==(const LoginNeeded&) const = default;
};
struct UnknownHostKey : HostKeyInfo {};
struct HostKeyChanged : HostKeyInfo {};
struct Unreachable {
  std::string detail;
  bool operator==(const Unreachable&) const = default;
};
struct NotFound {
  bool operator==(const NotFound&) const = default;
};
struct NotAllowed {
  bool operator==(const NotAllowed&) const = default;
};
struct Other {
  std::string text;
  bool operator==(const Other&) const = default;
};
}  // namespace err

// The tag of each kind is its index: LoginNeeded 0 ... Other 6.
using RemoteError = std::variant<err::LoginNeeded, err::UnknownHostKey, err::HostKeyChanged, err::Unreachable,
                                 err::NotFound, err::NotAllowed, err::Other>;

template <class T>
using RemoteResult = sys::Expected<T, RemoteError>;
using RemoteStatus = sys::Expected<void, RemoteError>;

inline std::unexpected<RemoteError> remote_fail(RemoteError e) { return std::unexpected(std::move(e)); }
inline std::unexpected<RemoteError> unreachable(std::string detail) {
  return std::unexpected(RemoteError(err::Unreachable{std::move(detail)}));
}
inline std::unexpected<RemoteError> other_error(std::string text) {
  return std::unexpected(RemoteError(err::Other{std::move(text)}));
}

inline bool is_unreachable(const RemoteError& e) { return std::holds_alternative<err::Unreachable>(e); }
inline bool is_not_found(const RemoteError& e) { return std::holds_alternative<err::NotFound>(e); }
inline bool is_login_needed(const RemoteError& e) { return std::holds_alternative<err::LoginNeeded>(e); }

// The English text of the error (never translated).
std::string remote_error_text(const RemoteError& e);

// The error as the place of servers gives it (vfs/places.h), its English text
// kept: ERROR_LOGON_FAILURE for a sign-in the server wants, ERROR_BAD_NETPATH
// for a server that couldn't be reached, ERROR_CONNECTION_ABORTED for a host
// key not trusted, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_CANCELLED
// for a cancelled operation, else ERROR_GEN_FAILURE.
sys::Error place_error(const RemoteError& e);

// A fingerprint as the host-key prompt shows it: "SHA256:" in front unless it is there.
std::string fingerprint_text(std::string_view fingerprint);

// The text of a cancelled transfer.
inline constexpr std::string_view kCancelled = "Cancelled";

}  // namespace orv::remote
