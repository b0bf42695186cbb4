/*
 * Runs the dialog that lists saved and recent servers and edits, stores and connects to them,
 * along with the site commands of the tree's menu. The list is rebuilt from the store after each
 * change, and selecting a row fills the form from it. Save and Connect read the form back into a
 * target or a site, and a typed password is tried on a worker when it is to be remembered. Each
 * window has its own state, holding the rows, the selection and what the form was filled with.
 * Listing or selecting clears the password and messages in many cases, so a password is taken out
 * of its field first and notes are set last.
 */
#include "app/sites/sites.h"

#include <algorithm>
#include <charconv>

#include "app/base/command_ids.h"
#include "app/base/remote_sign_in.h"
#include "app/base/settings.h"
#include "app/base/ui_thread.h"
#include "app/display/navigation.h"
#include "app/window/popup_menu.h"
#include "app/window/prompt.h"
#include "app/window/snapshot.h"
#include "app/base/sign_in.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "app/window/commands.h"
#include "app/window/wiring.h"
#include "remote/pool.h"
#include "core/path.h"
#include "core/unicode.h"
#include "i18n/translate.h"
#include "remote/server_place.h"
#include "shell/dialogs.h"
#include "store/ids.h"
#include "store/store.h"
#include "sys/expected.h"
#include "sys/files.h"
#include "ui/record_model.h"
#include "ui/shared_globals.h"

namespace orv::app {
namespace {

using remote::RemoteProtocol;

// The list keeps this many recent addresses; the one used longest ago drops off the end.
constexpr int kRecentKept = 10;
// SQLite's extended code for a broken UNIQUE constraint: the primary code 19 in the low byte and 8
// above it, 8 * 256 + 19 = 2067.
constexpr int kSqliteConstraintUnique = 2067;

// Built from pointer and length, so a view that doesn't end in a zero byte converts correctly.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
std::string str(const QString& s) { return s.toStdString(); }
std::string tr(std::string_view text) { return i18n::translate("", text); }

// One row of the list as the window keeps it.
struct FtpRow {
  // The kind says which of the fields below is filled: `address` for Recent, `folder` for Folder,
  // `site` for Site, and none for QuickConnect. A default-built row is therefore the quick connect
  // row.
  enum Kind { QuickConnect, Recent, Folder, Site };
  Kind kind = QuickConnect;
  std::string address;  // Recent
  store::FtpFolder folder;
  store::FtpSite site;
};

// A menu row with what it does. The label and tick are copied into the shown model, while the
// action stays here and is found again by row index, so both lists must keep the same order.
struct MenuChoice {
  std::string label;
  bool checked = false;
  std::function<void(WindowState&)> action;
};

// The dialog's state for one window. `rows` runs parallel to the list model on screen, so a row
// number from the UI indexes it directly; the two are replaced together in show_ftp_sites.
struct SitesWindow {
  std::vector<FtpRow> rows;
  // SIZE_MAX means no row is selected. It fails each `selected < rows.size()` check, so no
  // separate flag is needed.
  size_t selected = SIZE_MAX;
  // The folder a saved site goes into; empty stands for the top. The folder menu changes it here,
  // and nothing is stored before Save.
  std::optional<std::string> editor_folder_id;
  RemoteProtocol protocol = RemoteProtocol::sftp;
  // What the form was filled with: a stored sign-in or passive setting the
  // form can't show stays unless the user changes that control.
  std::optional<store::FtpSite> loaded_site;
  // 0 is anonymous, 1 a password, 2 a key file, the same numbers the form's login_kind uses.
  int loaded_login_kind = 1;
  bool loaded_passive = true;
  // The account whose kept password the form reports ("Forget it" acts on it).
  std::optional<remote::ServerKey> kept_account;
  // A typed password is being tried on its server: Save and Connect wait.
  bool trying = false;
  // The actions of the open menu, emptied when a row is chosen or the menu is dismissed.
  std::vector<MenuChoice> menu;
  QPointer<QAbstractItemModel> menu_model;
};

SitesWindow& sites_of(WindowState& w) { return w.state_slots.get<SitesWindow>(); }
ui::FtpSitesState* ui_of(WindowState& w) { return w.globals->ftp_sites_state(); }

// Runs the action of a clicked menu row. A click that arrives when this menu is no longer the one
// showing, or a row outside the list, does nothing.
void choose_menu_row(WindowState& w, int row) {
  SitesWindow& s = sites_of(w);
  if (!popup_menu_shows(w, s.menu_model)) return;
  if (row < 0 || size_t(row) >= s.menu.size()) return;
  // Copied out first: clearing `s.menu` destroys the stored function, and the action itself may
  // open another menu that fills it again.
  auto action = s.menu[size_t(row)].action;
  s.menu.clear();
  s.menu_model.clear();
  w.face->set_popup_menu_open(false);
  run_chosen_row(w, action, [](WindowState& window) { ui::request_list_focus(window.face); });
}

// Opens a popup menu at the given point. The rows stay in the window's state until one is chosen
// through choose_menu_row, or until the owner's second callback clears them without running
// anything.
void show_menu(WindowState& w, std::vector<MenuChoice> rows, double x, double y) {
  SitesWindow& s = sites_of(w);
  std::vector<ui::MenuRow> shown;
  for (const MenuChoice& r : rows) {
    ui::MenuRow m;
    m.label = qs(r.label);
    m.checked = r.checked;
    shown.push_back(m);
  }
  s.menu = std::move(rows);
  s.menu_model = new_menu_rows(*w.face, std::move(shown));
  // The two ways a menu ends: a chosen row, or a dismissal. The dismissal returns focus to the
  // list only when asked to.
  PopupOwner owner{choose_menu_row, [](WindowState& window, bool restore_focus) {
                     SitesWindow& sw = sites_of(window);
                     sw.menu.clear();
                     sw.menu_model.clear();
                     window.face->set_popup_menu_open(false);
                     if (restore_focus) ui::request_list_focus(window.face);
                   }};
  open_popup_menu(w, s.menu_model, std::move(owner), x, y);
}

// Goes from the stored protocol text to the protocol and then to its scheme, which the list shows
// beside the site's name.
std::string badge_of(const store::FtpSite& site) {
  return std::string(remote::protocol_scheme(remote::protocol_from_site_text(site.protocol)));
}

// The label of a recent address: its last folder's name, or the server.
std::string recent_label(const std::string& address) {
  // For a server address ending in /var/www the label is "www"; for the root folder it is the
  // host. An address that doesn't parse is shown whole.
  auto target = remote::parse_remote_target(address);
  if (!target) return address;
  if (target->path != "/") {
    std::string leaf = core::path_leaf_name(remote::remote_target_url(*target));
    if (!leaf.empty()) return leaf;
  }
  return target->host;
}

// The order is the one the store lists them in; nothing is sorted here. A failed read gives an
// empty list, so the callers show no folders instead of an error.
std::vector<store::FtpFolder> folders_sorted() {
  auto folders = store::store_list_ftp_folders(store::ui_store());
  if (!folders) return {};
  return *folders;
}

// Shows the name of the folder chosen in `editor_folder_id`. An id that isn't among the stored
// folders leaves the text for the top.
void show_site_folder(WindowState& w) {
  SitesWindow& s = sites_of(w);
  std::string name = tr("(the top)");
  if (s.editor_folder_id)
    for (const auto& f : folders_sorted())
      if (f.id == *s.editor_folder_id) name = f.name;
  ui_of(w)->set_folders_text(qs(name));
}

// Picks the sign-in choice the form shows. Key and anonymous come from the stored site; otherwise
// a user name or SFTP means a password. A stored "ask" or "agent" has no choice of its own and
// falls through to the last line, which is why site_from_form restores it later.
int default_login_kind(const remote::RemoteTarget& t, const store::FtpSite* site) {
  if (site && site->auth == "key") return 2;
  if (site && site->auth == "anonymous") return 0;
  return !t.user.empty() || t.protocol == RemoteProtocol::sftp ? 1 : 0;
}

// Sets the protocol both in the state and on screen. read_ftp_form takes it from the state, since
// the form holds only its display name.
void show_protocol(WindowState& w, RemoteProtocol p) {
  sites_of(w).protocol = p;
  ui_of(w)->set_protocol_text(qs(remote::protocol_kind_name(p)));
  ui_of(w)->set_is_sftp(p == RemoteProtocol::sftp);
}

// Fills the form from a target and, for a saved site, from the settings a target doesn't carry:
// folder, key file, sign-in and passive mode. `site` is null for quick connect and recent
// addresses. The name field isn't touched; select_ftp_site sets that.
void fill_ftp_form(WindowState& w, const remote::RemoteTarget& t, const store::FtpSite* site) {
  SitesWindow& s = sites_of(w);
  ui::FtpSitesState* ui = ui_of(w);
  s.editor_folder_id = site ? site->folder_id : std::nullopt;
  // A copy, so that Save can compare the form with what was loaded even after the rows have been
  // replaced.
  s.loaded_site = site ? std::optional<store::FtpSite>(*site) : std::nullopt;
  show_protocol(w, t.protocol);
  ui->set_host(qs(t.host));
  ui->set_port_text(QString::number(t.port));
  ui->set_user(qs(t.user));
  s.loaded_login_kind = default_login_kind(t, site);
  ui->set_login_kind(s.loaded_login_kind);
  ui->set_key_path(qs(site && site->key_path ? *site->key_path : std::string()));
  ui->set_folder(qs(t.path == "/" ? std::string() : t.path));
  // The box has two states and the setting three: "on" and "inherit" both show as ticked, only
  // "off" doesn't. The value is remembered so that Save can tell whether the user changed it.
  s.loaded_passive = !(site && site->passive == "off");
  ui->set_passive(s.loaded_passive);
  // The account is fixed here and doesn't follow later typing in the host or user field, so
  // forgetting a password acts on the account that the form reported.
  s.kept_account = remote::server_key(t);
  ui->set_has_password(has_saved_password(*s.kept_account));
  // Remembering is chosen anew for each filled form; it doesn't carry over from one server to the
  // next.
  ui->set_save_password(false);
  show_site_folder(w);
}

// Accepts a whole decimal number from 1 to 65535, with an optional plus sign. "+22" gives 22; "",
// "0", "22x" and "70000" give nothing, as does a number too large for `unsigned`, which from_chars
// reports as an error. Blanks must be trimmed by the caller.
std::optional<uint16_t> parse_port(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return std::nullopt;
  return uint16_t(value);
}

std::string store_text(const store::StoreError& e) { return e.text(); }
// Lets save_entry tell a name that is already taken from other store errors, which are shown with
// their own text.
bool is_unique_error(const store::StoreError& e) {
  return e.kind == store::StoreError::Kind::sqlite && e.extended_code == kSqliteConstraintUnique;
}

// Why a password that was to be remembered isn't in the keyring.
std::string not_kept_reason(const PasswordTry& tried) {
  if (!tried.signed_in) return remote::remote_error_text(tried.signed_in.error());
  return tried.kept ? std::string() : tried.kept.error().message();
}

// Whether the form names that server account now.
bool form_names(WindowState& w, const remote::ServerKey& account) {
  auto target = read_ftp_form(w);
  return target && remote::server_key(*target) == account;
}

// A password typed in the form, and whether to remember it in the keyring.
struct TypedPassword {
  std::string text;
  bool remember = false;
};

// Takes the typed password out of its field; none when the sign-in isn't by
// password or nothing is typed.
std::optional<TypedPassword> take_typed_password(WindowState& w) {
  // Emptying the field is part of taking the password: a second call finds nothing, so one typed
  // password is handed on once.
  ui::FtpSitesState* ui = ui_of(w);
  std::string password = str(ui->password());
  if (ui->login_kind() != 1 || password.empty()) return std::nullopt;
  ui->set_password({});
  return TypedPassword{std::move(password), ui->save_password()};
}

// What came of a typed password: none was tried (none typed, or it is kept
// for the run only), or the server's and the keyring's answers.
using PasswordDone = std::function<void(WindowState&, const std::optional<PasswordTry>&)>;

// Hands a typed password to the sign-in of the target's server. Not to be
// remembered, it is kept for the run at once; to be remembered, the server is
// asked first on a worker and the keyring gets it only once the server took
// it. A refusal, or a password that couldn't be kept, is the form's message
// while the form still names that account. `done` runs on the UI thread after.
void use_password(WindowState& w, const remote::RemoteTarget& target, const std::optional<TypedPassword>& typed,
                  PasswordDone done) {
  // The account is worked out before the worker starts, so the result is matched against the
  // server that was asked and not against whatever the form says by then.
  const remote::ServerKey account = remote::server_key(target);
  // Without a password to remember there is no server to ask: `done` runs before this function
  // returns, with no result.
  if (!typed || !typed->remember) {
    if (typed) (void)remember_password(account, typed->text, false);
    return done(w, std::nullopt);
  }
  sites_of(w).trying = true;
  // Called on the worker, so it holds the window's key and not a reference: the window may be
  // closed before the server answers. All work on the state and the form happens in the posted
  // part.
  auto finish = [key = w.window_key, account, done](PasswordTry tried) {
    (void)post_to_window(key, [account, done, tried](WindowState& win) {
      sites_of(win).trying = false;
      ui::FtpSitesState* ui = ui_of(win);
      // If the user typed another host or chose another row meanwhile, the message would appear
      // beside the wrong server. The trying flag is cleared and `done` called regardless.
      if (form_names(win, account)) {
        if (!tried.signed_in && remote::is_login_needed(tried.signed_in.error()))
          ui->set_message(qs(tr("The server didn't take that password.")));
        else if (!tried.signed_in || !tried.kept)
          ui->set_message(qs(i18n::fill_placeholders(tr("Couldn't keep the password: {0}"), {not_kept_reason(tried)})));
        // Asked again instead of assumed, since the attempt may have failed and an older password
        // may still be kept.
        ui->set_has_password(has_saved_password(account));
      }
      // Runs after the form's message is set and `trying` is cleared, so the callback may close
      // the dialog or start something new.
      done(win, tried);
    });
  };
  // The worker gets copies of the target and the password; nothing in it refers to the window.
  if (!start_worker([target, password = typed->text, finish] { finish(try_password(target, password, true)); })) {
    sites_of(w).trying = false;
    ui_of(w)->set_message(qs(tr("The password couldn't be tried.")));
  }
}

// False when nothing is selected, so callers needn't check the selection first.
bool selected_is(WindowState& w, FtpRow::Kind kind) {
  SitesWindow& s = sites_of(w);
  return s.selected < s.rows.size() && s.rows[s.selected].kind == kind;
}

// Only saved sites and folders have an id. Quick connect and recent rows give nothing, which is
// how show_ftp_sites knows that there is no stored entry to find again.
std::optional<std::string> selected_id(WindowState& w) {
  SitesWindow& s = sites_of(w);
  if (s.selected >= s.rows.size()) return std::nullopt;
  const FtpRow& r = s.rows[s.selected];
  if (r.kind == FtpRow::Site) return r.site.id;
  if (r.kind == FtpRow::Folder) return r.folder.id;
  return std::nullopt;
}

// Offers the protocols in a fixed order with the current one ticked. A choice goes through
// set_ftp_protocol, so that the port and sign-in follow it.
void show_protocol_menu(WindowState& w, float x, float y) {
  const RemoteProtocol order[] = {RemoteProtocol::sftp, RemoteProtocol::ftp, RemoteProtocol::ftpes,
                                  RemoteProtocol::ftps};
  std::vector<MenuChoice> rows;
  for (RemoteProtocol p : order)
    rows.push_back({std::string(remote::protocol_kind_name(p)), p == sites_of(w).protocol,
                    [p](WindowState& window) {
                      if (ui_of(window)->open()) set_ftp_protocol(window, p);  // not once the editor closed
                    }});
  show_menu(w, std::move(rows), x, y);
}

void show_folder_menu(WindowState& w, float x, float y) {
  // An empty optional equals no folder's id, so exactly the top row is ticked when no folder is
  // set.
  const auto current = sites_of(w).editor_folder_id;
  // Builds the action for one row. The id is captured by value because the loop's folder is gone
  // by the time the row is clicked.
  auto choose = [](std::optional<std::string> id) {
    return [id](WindowState& window) {
      sites_of(window).editor_folder_id = id;
      show_site_folder(window);
    };
  };
  std::vector<MenuChoice> rows{{tr("(the top)"), !current, choose(std::nullopt)}};
  for (const auto& f : folders_sorted()) rows.push_back({f.name, current == f.id, choose(f.id)});
  show_menu(w, std::move(rows), x, y);
}

// Only fills in the field; a cancelled dialog leaves it as it was. Whether the path is a file is
// checked in site_from_form.
void pick_key_file(WindowState& w) {
  auto path = shell::pick_open_path(w.native_window, tr("Choose an SSH key"), tr("Key files"), "*");
  if (path) ui_of(w)->set_key_path(qs(*path));
}

// Appends the first free number from 2 up when the name is taken, ignoring ASCII case: with "New
// site" and "new site (2)" stored, "New site" becomes "New site (3)". If the sites can't be read,
// the base name is returned as it is.
std::string unique_site_name(const std::string& base) {
  std::vector<std::string> names;
  if (auto sites = store::store_list_ftp_sites(store::ui_store()))
    for (const auto& s : *sites) names.push_back(s.name);
  auto taken = [&](const std::string& n) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& o) { return core::equals_ignore_ascii_case(o, n); });
  };
  if (!taken(base)) return base;
  // The number goes before the last dot's part: "a.b" becomes "a (2).b". A dot in first place
  // doesn't count, so ".b" becomes ".b (2)".
  const size_t dot = base.rfind('.');
  const bool cut = dot != std::string::npos && dot != 0;
  const std::string stem = cut ? base.substr(0, dot) : base, ext = cut ? base.substr(dot) : std::string();
  for (int n = 2;; ++n) {
    std::string candidate = stem + " (" + std::to_string(n) + ")" + ext;
    if (!taken(candidate)) return candidate;
  }
}

// The callback's result decides the prompt's outcome: a text is the reason it was refused, nullopt
// means done. The new folder has no parent and is selected in the list straight away.
void ask_new_folder(WindowState& w) {
  WindowPrompt p;
  p.title = tr("New folder for sites");
  p.label = tr("A name for the folder.");
  p.ok_text = tr("Make it");
  open_window_prompt(w, p, [](WindowState& window, const std::string& text, bool) -> std::optional<std::string> {
    if (text.empty()) return tr("Type a name.");
    store::FtpFolder folder{store::new_id(), std::nullopt, text};
    auto saved = store::store_save_ftp_folder(store::ui_store(), folder);
    if (!saved) return store_text(saved.error());
    show_ftp_sites(window, folder.id);
    return std::nullopt;
  });
}

// The site goes with its kept password; a password that can't be removed keeps the site.
std::optional<std::string> delete_site(const store::FtpSite& site) {
  if (auto gone = forget_password(remote::server_key(site_remote_target(site))); !gone)
    return i18n::fill_placeholders(tr("Couldn't forget the password: {0}"), {gone.error().message()});
  if (auto done = store::store_delete_ftp_site(store::ui_store(), site.id); !done) return store_text(done.error());
  return std::nullopt;
}

void ask_delete(WindowState& w) {
  SitesWindow& s = sites_of(w);
  if (s.selected >= s.rows.size()) return;
  // A copy, which the prompt's callback keeps: the list may be rebuilt before the user answers,
  // and the index could then name another entry.
  const FtpRow row = s.rows[s.selected];
  if (row.kind != FtpRow::Site && row.kind != FtpRow::Folder) return;
  WindowPrompt p;
  p.confirm_only = true;
  p.ok_text = tr("Delete");
  if (row.kind == FtpRow::Folder) {
    p.title = i18n::fill_placeholders(tr("Delete the folder {0}?"), {row.folder.name});
    p.label = tr("The sites in it go too.");
  } else {
    p.title = i18n::fill_placeholders(tr("Delete the site {0}?"), {row.site.name});
    p.label = tr("Its settings go, and the password kept for it.");
  }
  open_window_prompt(w, p, [row](WindowState& window, const std::string&, bool) -> std::optional<std::string> {
    if (row.kind == FtpRow::Folder) {
      if (auto done = store::store_delete_ftp_folder(store::ui_store(), row.folder.id); !done)
        return store_text(done.error());
    } else if (auto refused = delete_site(row.site)) {
      return refused;
    }
    show_ftp_sites(window);
    // Moves to quick connect whatever was selected before. Selecting also clears the message, the
    // note and the password field.
    select_ftp_site(window, 0);
    return std::nullopt;
  });
}

// Reads the store afresh, so an id taken from a menu is checked against what exists now. An
// unknown id and a failed read both give nothing.
std::optional<store::FtpFolder> folder_by_id(const std::string& id) {
  if (auto folders = store::store_list_ftp_folders(store::ui_store()))
    for (const store::FtpFolder& f : *folders)
      if (f.id == id) return f;
  return std::nullopt;
}

std::optional<store::FtpSite> site_by_id(const std::string& id) {
  if (auto sites = store::store_list_ftp_sites(store::ui_store()))
    for (const store::FtpSite& s : *sites)
      if (s.id == id) return s;
  return std::nullopt;
}

// After a change made from the tree: the open dialog's list and every tree follow.
void sites_changed(WindowState& w) {
  if (ui_of(w)->open())
    show_ftp_sites(w);
  else
    saved_sites_changed();
}

void ask_rename_folder(WindowState& w, const store::FtpFolder& folder) {
  WindowPrompt p;
  p.title = tr("Rename the folder");
  p.label = tr("A new name for the folder.");
  p.ok_text = tr("Rename");
  p.text = folder.name;
  open_window_prompt(w, p, [folder](WindowState& window, const std::string& text, bool) -> std::optional<std::string> {
    const std::string name(core::trim_white(text));
    if (name.empty()) return tr("Type a name.");
    // Starts from the stored folder, so its id and parent stay and only the name changes. The same
    // id makes the save apply to that folder.
    store::FtpFolder renamed = folder;
    renamed.name = name;
    if (auto saved = store::store_save_ftp_folder(store::ui_store(), renamed); !saved) return store_text(saved.error());
    sites_changed(window);
    return std::nullopt;
  });
}

void ask_delete_folder(WindowState& w, const store::FtpFolder& folder) {
  WindowPrompt p;
  p.confirm_only = true;
  p.ok_text = tr("Delete");
  p.title = i18n::fill_placeholders(tr("Delete the folder {0}?"), {folder.name});
  p.label = tr("The sites in it go too.");
  open_window_prompt(w, p, [id = folder.id](WindowState& window, const std::string&, bool) -> std::optional<std::string> {
    if (auto done = store::store_delete_ftp_folder(store::ui_store(), id); !done) return store_text(done.error());
    sites_changed(window);
    return std::nullopt;
  });
}

void ask_delete_site(WindowState& w, const store::FtpSite& site) {
  WindowPrompt p;
  p.confirm_only = true;
  p.ok_text = tr("Delete");
  p.title = i18n::fill_placeholders(tr("Delete the site {0}?"), {site.name});
  p.label = tr("Its settings go, and the password kept for it.");
  // The site is captured whole, not just its id: delete_site needs its server account to remove
  // the kept password.
  open_window_prompt(w, p, [site](WindowState& window, const std::string&, bool) -> std::optional<std::string> {
    if (auto refused = delete_site(site)) return refused;
    sites_changed(window);
    return std::nullopt;
  });
}

// The tree's menu reaches the sites by id.
void add_site_commands(WindowState& w) {
  // For these commands `c.path` carries a site's or folder's id, not a file path. An empty one for
  // adding a site means the top.
  add_command(w, cmd::kSiteAdd, [](WindowState& window, const CommandCall& c) {
    add_ftp_site(window, c.path.empty() ? std::nullopt : std::optional<std::string>(c.path));
  });
  add_command(w, cmd::kSiteFolderNew, [](WindowState& window, const CommandCall&) { ask_new_folder(window); });
  // The folder is looked up when the command runs, so an id whose folder has since been deleted
  // does nothing.
  add_command(w, cmd::kSiteFolderRename, [](WindowState& window, const CommandCall& c) {
    if (auto folder = folder_by_id(c.path)) ask_rename_folder(window, *folder);
  });
  add_command(w, cmd::kSiteFolderDelete, [](WindowState& window, const CommandCall& c) {
    if (auto folder = folder_by_id(c.path)) ask_delete_folder(window, *folder);
  });
  add_command(w, cmd::kSiteDelete, [](WindowState& window, const CommandCall& c) {
    if (auto site = site_by_id(c.path)) ask_delete_site(window, *site);
  });
  add_command(w, cmd::kSiteEdit, [](WindowState& window, const CommandCall& c) {
    // Checked before the window opens, so a site that is gone doesn't bring up an unrelated
    // dialog.
    if (!site_by_id(c.path)) return;
    // Opening comes first because it resets the selection to quick connect; the site is selected
    // after that.
    if (!ui_of(window)->open()) open_ftp_window(window);
    show_ftp_sites(window, c.path);
  });
}

void add_sites_demo_scene() {
  // Wiring runs for a window at a time while the demo scene is added once for the whole program,
  // hence the static flag.
  static bool added = false;
  if (added) return;
  added = true;
  add_demo_scene("sites", [](WindowState& w) { open_ftp_window(w); });
}

}  // namespace

// Removing the address before putting it in front keeps each address once: using C again turns A,
// B, C into C, A, B. With ten addresses kept, a new one pushes out the last.
void add_ftp_recent(const std::string& address) {
  std::vector<std::string> list = get_setting_strings("ftp.recent").value_or(std::vector<std::string>{});
  std::erase(list, address);
  list.insert(list.begin(), address);
  if (list.size() > size_t(kRecentKept)) list.resize(kRecentKept);
  note_incidental("ftp.recent", set_setting_strings("ftp.recent", list));
}

// Rebuilds the list from the store. With `reselect` that entry is selected and the form filled
// from it; without, the current entry is found again by id and the form is left alone, so typing
// that isn't saved survives.
void show_ftp_sites(WindowState& w, const std::optional<std::string>& reselect) {
  // Shown after every change of the sites: the trees' FTP sections follow.
  saved_sites_changed();
  SitesWindow& s = sites_of(w);
  std::vector<store::FtpSite> sites;
  if (auto read = store::store_list_ftp_sites(store::ui_store())) sites = std::move(*read);
  // Sorted once before grouping, so the sites at the top and those inside each folder come out in
  // name order. Names equal apart from case keep the store's order.
  std::stable_sort(sites.begin(), sites.end(), [](const store::FtpSite& a, const store::FtpSite& b) {
    return core::to_lower_full(a.name) < core::to_lower_full(b.name);
  });
  const std::vector<store::FtpFolder> folders = folders_sorted();

  // The quick connect row comes first in each rebuild. Other code relies on this by selecting row
  // 0 to get it.
  std::vector<FtpRow> rows{FtpRow{}};
  for (const std::string& a : get_setting_strings("ftp.recent").value_or(std::vector<std::string>{}))
    rows.push_back(FtpRow{FtpRow::Recent, a, {}, {}});
  for (const auto& site : sites)
    if (!site.folder_id) rows.push_back(FtpRow{FtpRow::Site, {}, {}, site});
  // Each folder is followed directly by its sites. This grouping is the only thing that places a
  // site under its folder on screen, together with the level set below.
  for (const auto& f : folders) {
    rows.push_back(FtpRow{FtpRow::Folder, {}, f, {}});
    for (const auto& site : sites)
      if (site.folder_id == f.id) rows.push_back(FtpRow{FtpRow::Site, {}, {}, site});
  }

  std::vector<ui::SiteListEntry> shown;
  for (const FtpRow& r : rows) {
    ui::SiteListEntry e;
    // These kind numbers belong to the list entries: 2 is a folder and 3 a site. The form's
    // entry_kind counts differently, with 1 for a site.
    switch (r.kind) {
      case FtpRow::QuickConnect: e.name = qs(tr("Quick connect")); e.kind = 0; break;
      case FtpRow::Recent: e.name = qs(recent_label(r.address)); e.detail = QStringLiteral("recent"); e.kind = 1; break;
      case FtpRow::Folder: e.name = qs(r.folder.name); e.kind = 2; break;
      case FtpRow::Site:
        e.name = qs(r.site.name);
        e.detail = qs(badge_of(r.site));
        e.kind = 3;
        e.level = r.site.folder_id ? 1 : 0;
        break;
    }
    shown.push_back(e);
  }
  // What the form names stays selected; a row that went leaves nothing selected.
  const std::optional<std::string> keep = reselect ? reselect : selected_id(w);
  // Read from the old rows, like `keep` above, so both must come before `s.rows` is replaced; the
  // old index means nothing in the new rows.
  const bool was_unsaved = !reselect && s.selected < s.rows.size() &&
                           (s.rows[s.selected].kind == FtpRow::QuickConnect || s.rows[s.selected].kind == FtpRow::Recent);
  s.rows = std::move(rows);
  auto* model = new ui::RecordListModel<ui::SiteListEntry>(ui_of(w));
  model->set_rows(std::move(shown));
  QAbstractItemModel* old = ui_of(w)->sites();
  // The new model is in place before the old one goes, so the UI doesn't point at a deleted model.
  // Only a model owned by this UI object is deleted, and only once control is back in the event
  // loop.
  ui_of(w)->set_sites(model);
  if (old && old->parent() == ui_of(w)) old->deleteLater();

  if (keep) {
    for (size_t i = 0; i < s.rows.size(); ++i) {
      const FtpRow& r = s.rows[i];
      if ((r.kind == FtpRow::Site && r.site.id == *keep) || (r.kind == FtpRow::Folder && r.folder.id == *keep)) {
        // Without `reselect` the entry has merely moved, so just the index follows. Calling
        // select_ftp_site here would refill the form and clear the typed password.
        if (reselect) {
          select_ftp_site(w, int(i));
        } else {
          s.selected = i;
          ui_of(w)->set_selected_site(int(i));
        }
        return;
      }
    }
    // The edited site or folder is gone: quick connect, so Save never writes onto another.
    select_ftp_site(w, 0);
    return;
  }
  if (was_unsaved) {
    // A recent address may have moved: the form keeps what it shows, quick connect is selected.
    s.selected = 0;
    ui_of(w)->set_selected_site(0);
  }
  // Reached when no stored entry was to be kept. While the dialog is still being opened it isn't
  // open yet, and the focus request is skipped.
  if (ui_of(w)->open()) ui::request_list_focus(w.face);
}

// Makes a row current and fills the form from it. Message, note and password are cleared for each
// row, so a caller with something to report sets it after this call. A row outside the list counts
// as no selection.
void select_ftp_site(WindowState& w, int row) {
  SitesWindow& s = sites_of(w);
  ui::FtpSitesState* ui = ui_of(w);
  // A copy of the row, so what follows doesn't depend on `s.rows` staying as it is.
  const std::optional<FtpRow> chosen =
      row >= 0 && size_t(row) < s.rows.size() ? std::optional<FtpRow>(s.rows[size_t(row)]) : std::nullopt;
  s.selected = chosen ? size_t(row) : SIZE_MAX;
  ui->set_selected_site(row);  // a row beyond the list too: the form below is the empty one
  ui->set_message({});
  ui->set_note({});
  ui->set_password({});
  // Quick connect clears the name but leaves host, port and the other fields as they are;
  // open_ftp_window fills them itself after selecting this row.
  if (!chosen || chosen->kind == FtpRow::QuickConnect) {
    ui->set_entry_kind(0);
    ui->set_site_name({});
    return;
  }
  switch (chosen->kind) {
    case FtpRow::Recent:
      ui->set_entry_kind(0);
      ui->set_site_name({});
      // A recent address that no longer parses is still selected, and the fields keep their
      // earlier content.
      if (auto t = remote::parse_remote_target(chosen->address)) fill_ftp_form(w, *t, nullptr);
      break;
    case FtpRow::Folder:
      ui->set_entry_kind(2);
      ui->set_site_name(qs(chosen->folder.name));
      // For a folder the text shows where the folder itself lies, so its parent is taken and not
      // its own id.
      s.editor_folder_id = chosen->folder.parent_id;
      show_site_folder(w);
      break;
    case FtpRow::Site:
      ui->set_entry_kind(1);
      ui->set_site_name(qs(chosen->site.name));
      fill_ftp_form(w, site_remote_target(chosen->site), &chosen->site);
      break;
    case FtpRow::QuickConnect: break;
  }
}

void set_ftp_protocol(WindowState& w, RemoteProtocol protocol) {
  SitesWindow& s = sites_of(w);
  ui::FtpSitesState* ui = ui_of(w);
  // The port follows the protocol only while it is empty or still the old protocol's default:
  // going from SFTP to FTP replaces 22, but a typed 2222 stays. This must come before
  // show_protocol, which overwrites the old protocol.
  const std::string port(core::trim_white(str(ui->port_text())));
  if (port.empty() || port == std::to_string(remote::protocol_default_port(s.protocol)))
    ui->set_port_text(QString::number(remote::protocol_default_port(protocol)));
  show_protocol(w, protocol);
  // Keeps the sign-in possible for the protocol: a key file is for SFTP only, and anonymous is not
  // offered with it. Both fall back to a password.
  if (protocol != RemoteProtocol::sftp && ui->login_kind() == 2) ui->set_login_kind(1);
  if (protocol == RemoteProtocol::sftp && ui->login_kind() == 0) ui->set_login_kind(1);
}

// Turns the form into a target, or into the text of the first thing wrong with it. It changes
// nothing in the form, so form_names can also call it just to compare accounts.
sys::Expected<remote::RemoteTarget, std::string> read_ftp_form(WindowState& w) {
  SitesWindow& s = sites_of(w);
  ui::FtpSitesState* ui = ui_of(w);
  const std::string host(core::trim_white(str(ui->host())));
  if (host.empty()) return std::unexpected(tr("Type the server's name or address."));
  const std::string port_text(core::trim_white(str(ui->port_text())));
  // An empty port field means the protocol's default; a field with anything else in it must be a
  // valid port.
  uint16_t port = remote::protocol_default_port(s.protocol);
  if (!port_text.empty()) {
    auto parsed = parse_port(port_text);
    if (!parsed) return std::unexpected(tr("The port is a number from 1 to 65535."));
    port = *parsed;
  }
  const int login = ui->login_kind();
  // An anonymous sign-in ignores whatever stands in the user field, so a leftover name doesn't end
  // up in the target or its account key.
  const std::string user = login != 0 ? std::string(core::trim_white(str(ui->user()))) : std::string();
  if (login != 0 && user.empty()) return std::unexpected(tr("Type the user name."));
  std::string folder(core::trim_white(str(ui->folder())));
  if (folder.empty()) folder = "/";
  remote::RemoteTarget t;
  t.host = host;
  t.user = user;
  t.port = port;
  t.protocol = s.protocol;
  // Nothing typed may reach a server as a second command line.
  if (!remote::is_wire_safe(host) || !remote::is_wire_safe(user) || !remote::is_wire_safe(folder))
    return std::unexpected(std::string(remote::kNotWireSafe));
  return remote::remote_target_at(t, folder);
}

// Builds the site to store from the form. With an `id` it replaces that site; without one it gets
// a new id. Settings the form can't show are carried over from the loaded site.
sys::Expected<store::FtpSite, std::string> site_from_form(WindowState& w, std::optional<std::string> id) {
  SitesWindow& s = sites_of(w);
  ui::FtpSitesState* ui = ui_of(w);
  auto target = read_ftp_form(w);
  if (!target) return std::unexpected(target.error());
  store::FtpSite site;
  const int login = ui->login_kind();
  site.auth = login == 0 ? "anonymous" : login == 2 ? "key" : "password";
  if (login == 2) {
    const std::string key(core::trim_white(str(ui->key_path())));
    // An empty path is treated as a file that wasn't found, so it ends in the same message as a
    // missing file or a directory. The content of the file isn't read here.
    auto attributes = key.empty() ? sys::Result<uint32_t>(std::unexpected(sys::Error{sys::ERROR_FILE_NOT_FOUND, {}}))
                                  : sys::get_file_attributes(key);
    if (!attributes || (*attributes & sys::FILE_ATTRIBUTE_DIRECTORY)) return std::unexpected(tr("Choose the key file (an OpenSSH private key)."));
    site.key_path = key;
  }
  // A stored "ask" or "agent" sign-in the form can't show stays while the sign-in choice is untouched.
  const std::optional<store::FtpSite>& loaded = s.loaded_site;
  // The loaded site counts only if it is the one being saved. A new site made from quick connect
  // after looking at another one doesn't inherit that one's hidden settings.
  const bool same_site = loaded && id && loaded->id == *id;
  // "agent" is kept only while the protocol is SFTP; after a change to FTP the sign-in becomes
  // what the form shows. "ask" stays with each protocol.
  if (same_site && login == s.loaded_login_kind && (loaded->auth == "ask" || loaded->auth == "agent") &&
      (loaded->auth != "agent" || s.protocol == RemoteProtocol::sftp))
    site.auth = loaded->auth;
  const std::string name(core::trim_white(str(ui->site_name())));
  // A site without a name is stored under its host.
  site.name = name.empty() ? target->host : name;
  site.id = id ? *id : store::new_id();
  site.folder_id = s.editor_folder_id;
  site.protocol = std::string(remote::protocol_site_text(s.protocol));
  site.host = target->host;
  site.username = target->user;
  site.port = target->port;
  site.initial_dir = target->path == "/" ? std::string() : target->path;
  site.passive = ui->passive() ? "inherit" : "off";
  // A ticked box would turn a stored "on" into "inherit". If the box is as it was loaded, "on"
  // stays; if the user unticked it, "off" from the line above stands.
  if (same_site && loaded->passive == "on" && ui->passive() == s.loaded_passive) site.passive = "on";
  return site;
}

namespace {

// Stores the folder or site of the form and lists the sites again with it
// selected; the typed password goes to `password` first, before the form is
// filled again. False (with the form's message) when nothing was stored.
bool save_entry(WindowState& w, const std::function<void(WindowState&, const remote::RemoteTarget&)>& password) {
  SitesWindow& s = sites_of(w);
  ui::FtpSitesState* ui = ui_of(w);
  std::string saved_id;
  if (selected_is(w, FtpRow::Folder)) {
    // A copy of the selected folder with its id and parent, so the save changes just the name.
    store::FtpFolder folder = s.rows[s.selected].folder;
    const std::string name(core::trim_white(str(ui->site_name())));
    if (name.empty()) {
      ui->set_message(qs(tr("Type a name.")));
      return false;
    }
    folder.name = name;
    auto done = store::store_save_ftp_folder(store::ui_store(), folder);
    if (!done) {
      ui->set_message(qs(store_text(done.error())));
      return false;
    }
    saved_id = folder.id;
  } else {
    // Quick connect, a recent address and no selection all count as not existing: saving them adds
    // a new site and leaves the stored ones alone.
    const bool existing = selected_is(w, FtpRow::Site);
    auto site = site_from_form(w, existing ? std::optional<std::string>(s.rows[s.selected].site.id) : std::nullopt);
    if (!site) {
      ui->set_message(qs(site.error()));
      return false;
    }
    auto done = store::store_save_ftp_site(store::ui_store(), *site);
    if (!done) {
      ui->set_message(is_unique_error(done.error()) ? QStringLiteral("There's a site with that name already.")
                                                    : qs(store_text(done.error())));
      return false;
    }
    saved_id = site->id;
  }
  // Reached only after the store accepted the entry, so a refused save leaves the typed password
  // in its field for another try.
  if (password)
    if (auto target = read_ftp_form(w)) password(w, *target);
  show_ftp_sites(w, saved_id);
  // Set last, since selecting the saved entry clears the note.
  ui->set_note(qs(tr("Saved.")));
  return true;
}

// Opens the server folder of the form in the active display; the dialog closes.
void go_to_server(WindowState& w, const remote::RemoteTarget& target, bool saved_site) {
  const std::string address = remote::remote_target_url(target);
  // A saved site has its own row already, so only other servers go into the recent list.
  if (!saved_site) add_ftp_recent(address);
  close_ftp_window(w);
  remote::forget_remote_error(address);
  if (!w.displays.empty()) open_location(w, w.active_display, address, HistoryMode::New);
}

}  // namespace

bool site_editor_save(WindowState& w) {
  // A second save during a trial could start another one, and the first answer would then clear
  // `trying` while the second was still out.
  if (sites_of(w).trying) return false;
  return save_entry(w, [](WindowState& window, const remote::RemoteTarget& target) {
    use_password(window, target, take_typed_password(window), [](WindowState&, const std::optional<PasswordTry>&) {});
  });
}

// Signs in if needed and then opens the server's folder. A folder row has no server of its own,
// and during a trial a second connect is ignored.
void connect_ftp(WindowState& w) {
  ui::FtpSitesState* ui = ui_of(w);
  if (selected_is(w, FtpRow::Folder) || sites_of(w).trying) return;
  auto target = read_ftp_form(w);
  if (!target) {
    ui->set_message(qs(target.error()));
    return;
  }
  const bool saved_site = selected_is(w, FtpRow::Site);
  // The target read from the form has no field filled with the key path; only a stored site
  // carries it. A key sign-in from quick connect or a recent address is therefore turned away
  // here.
  if (ui->login_kind() == 2 && !saved_site) {
    ui->set_message(qs(tr("Save it as a site to log in with a key file.")));
    return;
  }
  // Taken before the save, because saving selects the site again and that empties the password
  // field.
  const std::optional<TypedPassword> typed = take_typed_password(w);
  if (saved_site) {
    // The empty callback leaves the password out of the save; it is handed to use_password below,
    // whose answer decides whether the dialog closes.
    save_entry(w, {});
    // Saving fills the form again from the stored site, so the target is read anew to match it.
    if (auto again = read_ftp_form(w)) target = again;
  }
  ui->set_message({});
  // Only a password to be remembered is tried on the server first, which takes time; in the other
  // cases the callback below runs straight away.
  if (typed && typed->remember) ui->set_note(qs(tr("Signing in\u2026")));
  // `tried` is empty when no password was typed or it is kept for the run only, and the server is
  // then opened at once. The target is captured by value, as the form may have changed when the
  // answer comes.
  use_password(w, *target, typed, [target = *target, saved_site](WindowState& win, const std::optional<PasswordTry>& tried) {
    if (tried) {
      ui::FtpSitesState* ui = ui_of(win);
      ui->set_note({});
      // A refused password, or one the keyring couldn't keep: the dialog stays and says why.
      if (tried->signed_in ? !tried->kept : remote::is_login_needed(tried->signed_in.error())) return;
      if (!ui->open()) return;  // closed meanwhile: nothing to go on with
      // The server couldn't be asked: the display shows why; the password is kept for the run only.
      if (!tried->signed_in)
        show_notice(win, NoticeKind::Error, tr("Couldn't keep the password"), not_kept_reason(*tried));
    }
    go_to_server(win, target, saved_site);
  });
}

void close_ftp_window(WindowState& w) {
  ui::FtpSitesState* ui = ui_of(w);
  // Cleared on closing too, so a password typed but not used doesn't wait in the hidden form.
  ui->set_password({});
  ui->set_open(false);
  ui::request_list_focus(w.face);
}

void forget_site_password(WindowState& w) {
  SitesWindow& s = sites_of(w);
  ui::FtpSitesState* ui = ui_of(w);
  // Nothing to do without an account or when the form reports no kept password.
  if (!s.kept_account || !ui->has_password()) return;
  auto gone = forget_password(*s.kept_account);
  if (!gone) {
    ui->set_message(qs(i18n::fill_placeholders(tr("Couldn't forget the password: {0}"), {gone.error().message()})));
    return;
  }
  // Asked again after the removal, so the form shows what is really kept for the account.
  ui->set_has_password(has_saved_password(*s.kept_account));
  ui->set_note(qs(tr("The password is gone from the desktop's keyring.")));
}

// Stores a new site with defaults and then opens it for editing. It is in the store before the
// user types a host, so closing the dialog without saving leaves it in the list.
void add_ftp_site(WindowState& w, const std::optional<std::string>& folder_id) {
  store::FtpSite site;
  site.id = store::new_id();
  site.folder_id = folder_id;
  // The store can refuse a name that is taken, so a free one is found first; a second new site
  // gets "New site (2)" in English.
  site.name = unique_site_name(std::string(i18n::translate_static("", "New site")));
  site.protocol = "sftp";
  site.port = 22;
  site.auth = "password";
  site.passive = "inherit";
  auto done = store::store_save_ftp_site(store::ui_store(), site);
  if (!done) {
    show_notice(w, NoticeKind::Error, tr("Couldn't add the site"), store_text(done.error()));
    return;
  }
  // Opening resets the form to quick connect, so the new site must be selected after it, not
  // before.
  if (!ui_of(w)->open()) open_ftp_window(w);
  show_ftp_sites(w, site.id);
}

void open_ftp_window(WindowState& w) {
  w.face->set_popup_menu_open(false);
  const std::string folder = w.displays.empty() ? std::string() : display_active_tab(w, w.active_display)->location.text();
  // Forgets the selection of the last time the dialog was open. Otherwise show_ftp_sites would
  // look for that entry again and keep it selected.
  sites_of(w).selected = SIZE_MAX;
  show_ftp_sites(w);
  select_ftp_site(w, 0);
  // Starts as a blank SFTP form with port 22. If the active tab's address parses as a server, that
  // server is filled in instead, ready to be connected to or saved.
  remote::RemoteTarget target;
  target.port = 22;
  target.protocol = RemoteProtocol::sftp;
  if (auto t = remote::parse_remote_target(folder)) target = *t;
  // Comes after selecting row 0, which leaves the fields alone; without this the form would still
  // show the server from last time.
  fill_ftp_form(w, target, nullptr);
  if (target.host.empty()) ui_of(w)->set_login_kind(1);
  // Opened last, once list and form are filled.
  ui_of(w)->set_open(true);
}

// Connects the dialog of one window: its commands and the UI's signals. Handlers get the window
// passed in, so they keep no state of their own.
void wire_sites(WindowState& w) {
  sites_of(w);
  add_command(w, cmd::kFtp, [](WindowState& window, const CommandCall&) { open_ftp_window(window); });
  // The FTP log panel's button shows whether the panel is open.
  add_command(w, cmd::kFtpLog, {}, [](WindowState& window, CommandState& s) {
    s.checkable = true;
    s.checked = window.globals->ftp_log_state()->shown();
  });
  ui::FtpSitesState* ui = ui_of(w);
  on(w, ui, &ui::FtpSitesState::select_site, select_ftp_site);
  on(w, ui, &ui::FtpSitesState::protocol_menu, show_protocol_menu);
  on(w, ui, &ui::FtpSitesState::folder_menu, show_folder_menu);
  on(w, ui, &ui::FtpSitesState::pick_key, pick_key_file);
  on(w, ui, &ui::FtpSitesState::forget_password, forget_site_password);
  on(w, ui, &ui::FtpSitesState::new_site, [](WindowState& window) { add_ftp_site(window, std::nullopt); });
  on(w, ui, &ui::FtpSitesState::new_folder, ask_new_folder);
  on(w, ui, &ui::FtpSitesState::delete_entry, ask_delete);
  // The wrapper drops the returned bool; a failed save has already put its reason in the form's
  // message.
  on(w, ui, &ui::FtpSitesState::save, [](WindowState& window) { site_editor_save(window); });
  on(w, ui, &ui::FtpSitesState::connect, connect_ftp);
  on(w, ui, &ui::FtpSitesState::close, close_ftp_window);
  add_site_commands(w);
  add_sites_demo_scene();
}

}  // namespace orv::app
