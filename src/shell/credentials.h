// Saved server passwords, kept by the desktop's Secret Service (the login
// keyring), never in a file of this program. With no Secret Service
// reachable, saving fails and reading finds nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::shell {

struct SavedCredential {
  std::string user_name;  // empty when the entry has none
  std::string secret;
};

// The entry saved under the target name, or nothing (also on any failure).
std::optional<SavedCredential> read_credential(std::string_view target);

// Saves (or replaces) the entry of the target name.
sys::Status write_credential(std::string_view target, std::string_view user_name, std::string_view secret);

// Removes the entry; a missing entry is no failure, an unreachable service is.
sys::Status delete_credential(std::string_view target);

// The target name of a server's saved password: the prefix (ORVANEL_CREDENTIALS,
// or "Orvanel"), "/ftp/", the protocol, "://", user, "@", host in lower case,
// ":" and the port.
std::string credential_target(std::string_view protocol, std::string_view host, uint16_t port,
                              std::string_view user_name);

}  // namespace orv::shell
