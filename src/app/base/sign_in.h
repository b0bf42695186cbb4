// What remote sessions sign in with: the stored site of a server (its key
// file, agent or passive setting), the password typed for it in this run or
// else the one saved in the keyring, and the host keys trusted before.
#pragma once
#include <functional>
#include <memory>

#include "remote/sign_in_and_transcript.h"
#include "store/store.h"

namespace orv::app {

std::shared_ptr<remote::SignInProvider> store_sign_in_provider(store::Store store);

// The stored sites changed (the site manager saved or removed one): the
// listeners (the trees' FTP sections) follow. UI thread only.
void add_saved_sites_listener(std::function<void()> listener);
void saved_sites_changed();

}  // namespace orv::app
