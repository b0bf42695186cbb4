// The desktop's Secret Service (the login keyring): entries of this program
// found by a target name, each with a user name and a secret.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "sys/error.h"

namespace orv::sys {

struct StoredSecret {
  std::string user_name;  // empty when the entry has none
  std::string secret;     // invalid UTF-8 replaced
};

// The entry of the target name, or nothing (also on any failure).
std::optional<StoredSecret> read_secret(std::string_view target);
// Saves (or replaces) the entry of the target name; entries of the same
// target under another user name go. ERROR_NOT_SUPPORTED when no service answers.
Status write_secret(std::string_view target, std::string_view user_name, std::string_view secret);
// Removes the entry; a missing entry is no failure, an unreachable service is.
Status delete_secret(std::string_view target);

}  // namespace orv::sys
