/*
 * Holds the passwords typed in this run in one mutex-guarded map and copies them to the keyring on
 * request. The host is lower-cased before the map or the keyring is used, so both go by one
 * spelling per account. Remembering or forgetting a password also drops the server's pooled
 * connections. Trying one puts it in the map, probes the server, and undoes the entry when the
 * sign-in is refused.
 */
#include "app/base/remote_sign_in.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <unordered_map>

#include "core/path.h"
#include "core/unicode.h"
#include "remote/pool.h"
#include "shell/credentials.h"

namespace orv::app {
namespace {

// "Files.Example.ORG" and "files.example.org" become one key; the user, port and protocol stay as
// given, so a user name that differs in case is another account.
remote::ServerKey lowered(remote::ServerKey key) {
  key.host = core::to_lower_full(key.host);
  return key;
}

remote::RemoteTarget target_of(const remote::ServerKey& key) {
  remote::RemoteTarget t;
  t.host = key.host;
  t.user = key.user;
  t.port = key.port;
  t.protocol = key.protocol;
  return t;
}

// The lock is held just for the work on the map, never across a keyring or server call, which may
// take long.
struct Passwords {
  std::mutex lock;
  std::unordered_map<remote::ServerKey, std::string, remote::ServerKeyHash> map;
};
Passwords& passwords() {
  static auto* p = new Passwords;  // outlives the sign-ins of threads still running at exit
  return *p;
}

// Writes the password into the keyring; a failure is told on standard error too.
sys::Status keep_in_keyring(const remote::ServerKey& k, std::string_view password) {
  sys::Status saved = shell::write_credential(credential_target(k), k.user, password);
  if (!saved) std::fprintf(stderr, "couldn't keep the password: %s\n", saved.error().message().c_str());
  return saved;
}

}  // namespace

std::string credential_target(const remote::ServerKey& key) {
  return shell::credential_target(remote::protocol_scheme(key.protocol), key.host, key.port, key.user);
}

sys::Status remember_password(const remote::ServerKey& key, std::string_view password, bool save) {
  const remote::ServerKey k = lowered(key);
  {
    std::lock_guard g(passwords().lock);
    passwords().map[k] = std::string(password);
  }
  sys::Status saved;
  if (save) saved = keep_in_keyring(k, password);
  remote::drop_pooled_connections(target_of(k));
  return saved;
}

PasswordTry try_password(const remote::RemoteTarget& target, std::string_view password, bool save) {
  const remote::ServerKey k = lowered(remote::server_key(target));
  // Taken before the new password overwrites the entry, since a refusal is undone from this copy.
  const std::optional<std::string> before = remembered_password(k);
  // In memory first, the server's connections dropped: the sign-in uses it.
  (void)remember_password(k, password, false);
  PasswordTry tried{remote::remote_probe(target), {}};
  // With "a" kept before and "b" typed, a refusal puts "a" back; with nothing kept before, the
  // entry is erased. Another failure, such as a server out of reach, says nothing about the
  // password, so "b" stays in memory but isn't saved.
  if (!tried.signed_in && remote::is_login_needed(tried.signed_in.error())) {
    std::lock_guard g(passwords().lock);
    if (before) passwords().map[k] = *before;
    else passwords().map.erase(k);
    return tried;
  }
  if (tried.signed_in && save) tried.kept = keep_in_keyring(k, password);
  return tried;
}

sys::Status forget_password(const remote::ServerKey& key) {
  const remote::ServerKey k = lowered(key);
  {
    std::lock_guard g(passwords().lock);
    passwords().map.erase(k);
  }
  sys::Status deleted = shell::delete_credential(credential_target(k));
  // Runs even when the keyring refused the deletion, so that no idle connection signed in with the
  // forgotten password is reused.
  remote::drop_pooled_connections(target_of(k));
  return deleted;
}

std::optional<std::string> remembered_password(const remote::ServerKey& key) {
  const remote::ServerKey k = lowered(key);
  std::lock_guard g(passwords().lock);
  auto it = passwords().map.find(k);
  if (it == passwords().map.end()) return std::nullopt;
  return it->second;
}

bool has_saved_password(const remote::ServerKey& key) {
  return shell::read_credential(credential_target(lowered(key))).has_value();
}

remote::RemoteTarget site_remote_target(const store::FtpSite& site) {
  remote::RemoteTarget t;
  t.host = site.host;
  t.port = site.port;
  // The comparison is exact: with another auth text the stored user name is used.
  t.user = site.auth == "anonymous" ? std::string() : site.username;
  t.protocol = remote::protocol_from_site_text(site.protocol);
  return remote::remote_target_at(t, site.initial_dir.empty() ? std::string_view("/") : site.initial_dir);
}

}  // namespace orv::app
