// The questions that let a display's failed listing go on: the sign-in of a
// server folder (user name, password), the trust of a server's new or changed
// host key, and the password of a protected archive. Each opens the window's
// text prompt; its answer stores what the next attempt looks for (the
// passwords of this run and the keyring, the trusted host keys in the store,
// the archive's password for this run) and reads the folder again. UI thread only.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "app/window/window_state.h"
#include "remote/error.h"

namespace orv::app {

// Opens the question the display's server folder is waiting for; false when
// there is none (a local folder, a listing that didn't fail, a failure no
// answer can mend).
bool prompt_server_login(WindowState& window, size_t display);

// After a listing of the tab failed: the question that can answer it opens
// once the current callback has returned.
void ask_after_failed_listing(WindowState& window, uint64_t tab_id);
// Joins the window's "listing failed" list with ask_after_failed_listing.
void wire_server_sign_in(WindowState& window);

}  // namespace orv::app
