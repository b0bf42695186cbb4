// The FTP and SFTP site manager of a main window: the list of quick connect,
// recent addresses and saved sites in their folders, the form of the selected
// entry, saving sites and folders in the store and connecting, which opens the
// server folder in the active display. Everything shown lives in
// FtpSitesState; the window's own state of the dialog is kept here by window.
// UI thread only.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/window/window_state.h"
#include "remote/target.h"
#include "store/remote.h"
#include "sys/expected.h"

namespace orv::app {

// Connects the dialog's callbacks (once per window); the demo scene "sites".
void wire_sites(WindowState& window);

// The command ftp: the dialog at quick connect with the active folder's server in the form.
void open_ftp_window(WindowState& window);
// Fills the list again; selects the site or folder of the id again when given.
void show_ftp_sites(WindowState& window, const std::optional<std::string>& reselect = std::nullopt);
// Puts a row of the list into the form.
void select_ftp_site(WindowState& window, int row);
// The kind of server chosen in the form: the port, sign-in and labels follow.
void set_ftp_protocol(WindowState& window, remote::RemoteProtocol protocol);
// The form as a server address, or the message of its first fault.
sys::Expected<remote::RemoteTarget, std::string> read_ftp_form(WindowState& window);
// The form as a site (with the id given, or a new one), or the message.
sys::Expected<store::FtpSite, std::string> site_from_form(WindowState& window, std::optional<std::string> id);
// Save: the selected folder's new name, the selected site, or a new site.
bool site_editor_save(WindowState& window);
// Connect: the address opens in the active display.
void connect_ftp(WindowState& window);
void close_ftp_window(WindowState& window);
// "Forget it": the password kept for the account the form was filled with.
void forget_site_password(WindowState& window);
// "New site": a site with the next free "New site" name, selected.
void add_ftp_site(WindowState& window, const std::optional<std::string>& folder_id);

// Puts the address at the front of the recent addresses (none twice, ten at most).
void add_ftp_recent(const std::string& address);

}  // namespace orv::app
