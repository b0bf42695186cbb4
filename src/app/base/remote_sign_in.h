// Sign-in state of the server connections for this run: the passwords typed
// for a server (kept in memory and, when asked, in the desktop's keyring) and
// the server address of a stored site. The last failure of each server
// folder, which the sign-in and host-key prompts read, is kept by the server
// place (remote/server_place.h).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "remote/error.h"
#include "remote/target.h"
#include "store/remote.h"
#include "sys/error.h"

namespace orv::app {

// The keyring name of a server account's saved password.
std::string credential_target(const remote::ServerKey& key);

// Keeps the password for the run; with `save` also in the keyring. A failed
// save puts "couldn't keep the password: <reason>" on standard error and is
// returned; the password still works for this run. Idle connections of the
// server are dropped either way so the next operation signs in again.
sys::Status remember_password(const remote::ServerKey& key, std::string_view password, bool save);
// What came of signing in with a typed password.
struct PasswordTry {
  remote::RemoteStatus signed_in;  // the server's answer to a sign-in with it
  sys::Status kept;                // the keyring's answer, when asked to keep it
};
// Signs in to the target's server with the password and waits for the answer
// (a worker's call). A password the server took stays for the run and, with
// `save`, goes into the keyring; one it refused is dropped and the password
// kept for the run before comes back. The keyring is written only after the
// server took the password, and a refused one leaves it as it was.
PasswordTry try_password(const remote::RemoteTarget& target, std::string_view password, bool save);
// Removes the password from memory and from the keyring; the keyring's
// failure is returned (a password that was never saved is no failure).
sys::Status forget_password(const remote::ServerKey& key);
// The password typed in this run, if any.
std::optional<std::string> remembered_password(const remote::ServerKey& key);
// Whether the keyring holds a password for the account.
bool has_saved_password(const remote::ServerKey& key);

// The address of a stored site: its start folder (or "/"), no user for an
// anonymous sign-in.
remote::RemoteTarget site_remote_target(const store::FtpSite& site);

}  // namespace orv::app
