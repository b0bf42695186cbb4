/*
 * Keeps server passwords under a target name by passing each call on to the secret store;
 * credential_target builds that name, and saving, reading and deleting must use the same one to
 * meet the same entry.
 */
#include "shell/credentials.h"

#include "sys/environment.h"
#include "sys/secret_store.h"

namespace orv::shell {

std::optional<SavedCredential> read_credential(std::string_view target) {
  auto stored = sys::read_secret(target);
  if (!stored) return std::nullopt;
  return SavedCredential{std::move(stored->user_name), std::move(stored->secret)};
}

sys::Status write_credential(std::string_view target, std::string_view user_name, std::string_view secret) {
  return sys::write_secret(target, user_name, secret);
}

sys::Status delete_credential(std::string_view target) { return sys::delete_secret(target); }

std::string credential_target(std::string_view protocol, std::string_view host, uint16_t port,
                              std::string_view user_name) {
  std::string t = sys::env_value("ORVANEL_CREDENTIALS").value_or("Orvanel");
  t += "/ftp/";
  t += protocol;
  t += "://";
  t += user_name;
  t += "@";
  // Only A to Z are lowered, so "Files" and "files" share an entry, while the user name keeps its
  // case.
  for (char c : host) t.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
  t += ":" + std::to_string(port);
  return t;
}

}  // namespace orv::shell
