/*
 * Turns a RemoteError into English text, and into a system error that carries a code with that
 * same text. It also gives fingerprints their prefix.
 */
#include "remote/error.h"

namespace orv::remote {

std::string remote_error_text(const RemoteError& e) {
  // std::visit needs an overload for each alternative, so a new error kind without a text fails to
  // compile.
  struct Text {
    std::string operator()(const err::LoginNeeded&) const { return "The server wants a user name and password"; }
    std::string operator()(const err::UnknownHostKey& k) const { return k.host + " hasn't been seen from this PC before"; }
    std::string operator()(const err::HostKeyChanged& k) const {
      return k.host + " has a different key than before: someone may be in between";
    }
    std::string operator()(const err::Unreachable& u) const { return "The server couldn't be reached: " + u.detail; }
    std::string operator()(const err::NotFound&) const { return "It isn't on the server"; }
    std::string operator()(const err::NotAllowed&) const { return "The server doesn't allow that"; }
    std::string operator()(const err::Other& o) const { return o.text; }
  };
  return std::visit(Text{}, e);
}

sys::Error place_error(const RemoteError& e) {
  uint32_t code = sys::ERROR_GEN_FAILURE;
  // The cases are positions in the RemoteError variant, so reordering its alternatives would
  // change the codes without a compile error. Unreachable, for example, is index 3 and gives
  // ERROR_BAD_NETPATH.
  switch (e.index()) {
    case 0: code = sys::ERROR_LOGON_FAILURE; break;
    case 1:
    case 2: code = sys::ERROR_CONNECTION_ABORTED; break;
    case 3: code = sys::ERROR_BAD_NETPATH; break;
    case 4: code = sys::ERROR_FILE_NOT_FOUND; break;
    case 5: code = sys::ERROR_ACCESS_DENIED; break;
    default:
      // A cancel has no kind of its own: it is an Other whose text equals kCancelled exactly.
      // Rewording or translating that text where the error is made would turn it into
      // ERROR_GEN_FAILURE.
      if (std::get<err::Other>(e).text == kCancelled) code = sys::ERROR_CANCELLED;
      break;
  }
  return sys::Error{code, {}, remote_error_text(e)};
}

std::string fingerprint_text(std::string_view fingerprint) {
  // Keeps the prefix from doubling: "abc" becomes "SHA256:abc", which passes through unchanged a
  // second time.
  if (fingerprint.starts_with("SHA256:")) return std::string(fingerprint);
  return "SHA256:" + std::string(fingerprint);
}

}  // namespace orv::remote
