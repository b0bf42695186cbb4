#include "app/display/server_sign_in.h"

#include <QTimer>

#include "app/base/command_ids.h"
#include "app/base/remote_sign_in.h"
#include "app/base/ui_thread.h"
#include "app/display/folder_read.h"
#include "app/display/listing_state.h"
#include "app/display/navigation.h"
#include "app/window/prompt.h"
#include "app/window/commands.h"
#include "app/window/window.h"
#include "app/window/window_list.h"
#include "app/window/window_notices.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "remote/pool.h"
#include "remote/server_place.h"
#include "remote/target.h"
#include "store/remote.h"
#include "store/store.h"
#include "vfs/archive_kind.h"
#include "vfs/archive_list.h"
#include "ui/shared_globals.h"
#include "ui/surfaces_gen.h"

namespace orv::app {
namespace {

std::string tr(std::string_view text) { return i18n::translate("", text); }

size_t clamped(const WindowState& w, size_t display) {
  return w.displays.empty() ? 0 : std::min(display, w.displays.size() - 1);
}

// Reads the display's folder again, with its loading indication.
void read_again(WindowState& w, size_t display, const std::string& folder) {
  remote::forget_remote_error(folder);
  if (w.displays.empty()) return;
  start_folder_read(w, display_active_tab(w, clamped(w, display)), {}, true);
}

void ask_host_key(WindowState& w, size_t display, const std::string& folder, const remote::HostKeyInfo& key,
                  bool changed) {
  const std::string fingerprint = remote::fingerprint_text(key.fingerprint);
  WindowPrompt p;
  p.confirm_only = true;
  if (changed) {
    p.title = i18n::fill_placeholders(tr("{0}'s key has changed"), {key.host});
    // The same words in every language: they are what the user checks against.
    auto before = store::store_known_host_fingerprint(store::ui_store(), key.host, key.port, key.key_type);
    const std::string trusted = before && *before ? "\nThe key trusted until now:\n" + **before : std::string();
    p.label = key.host + " now shows a different " + key.key_type + " key:\n" + fingerprint + trusted +
              "\nThat happens when a server is set up again, and when someone is in between. Trust the new key "
              "only if you know why it changed.";
    p.ok_text = tr("Trust the new key");
    p.keys_decline = true;
  } else {
    p.title = i18n::fill_placeholders(tr("Trust {0}?"), {key.host});
    p.label = i18n::fill_placeholders(tr("This computer hasn't connected to {0} before. Its {1} key's fingerprint is\n{2}\nIf "
                                   "that's the one its owner gave you, trust it from now on."),
                                {key.host, key.key_type, fingerprint});
    p.ok_text = tr("Trust it");
  }
  open_window_prompt(w, p, [display, folder, key](WindowState& window, const std::string&, bool) -> PromptResult {
    auto saved = store::store_save_known_host(store::ui_store(), key.host, key.port, key.key_type,
                                              remote::fingerprint_text(key.fingerprint));
    if (!saved) return saved.error().text();
    read_again(window, display, folder);
    return std::nullopt;
  });
}

void ask_password(WindowState& w, size_t display, const std::string& folder, const remote::RemoteTarget& target) {
  // A password of this run or of the keyring was there to sign in with: the
  // server refused it, and the prompt says so from the start.
  const remote::ServerKey account = remote::server_key(target);
  const bool refused = remembered_password(account).has_value() || has_saved_password(account);
  WindowPrompt p;
  p.password = true;
  p.title = i18n::fill_placeholders(tr("Log in to {0}"), {target.host});
  p.label = i18n::fill_placeholders(tr("The password for {0} on {1}."), {target.user, target.host});
  p.ok_text = tr("Log in");
  p.check_label = tr("Remember it in the desktop's keyring");
  p.checked = false;
  open_window_prompt_later(
      w, p,
      [display, folder, target](WindowState& window, const std::string& password, bool keep,
                                std::function<void(WindowState&, PromptResult)> done) {
        if (password.empty()) return done(window, tr("Type the password."));
        if (!remote::is_wire_safe(password)) return done(window, std::string(remote::kNotWireSafe));
        // The server is asked on a worker; the prompt waits, the window keeps painting.
        const uint64_t key = window.window_key;
        auto finish = [key, done, display, folder](PasswordTry tried) {
          (void)post_to_window(key, [=](WindowState& win) {
            if (!tried.signed_in && remote::is_login_needed(tried.signed_in.error()))
              return done(win, tr("The server didn't take that password."));
            if (!tried.kept)
              show_notice(win, NoticeKind::Error, tr("Couldn't keep the password"), tried.kept.error().message());
            read_again(win, display, folder);
            done(win, std::nullopt);
          });
        };
        if (!start_worker([target, password, keep, finish] { finish(try_password(target, password, keep)); }))
          done(window, tr("The password couldn't be tried."));
      });
  if (refused)
    w.globals->main_state()->set_prompt_error(QString::fromStdString(tr("The server didn't take that password.")));
}

void ask_user_name(WindowState& w, size_t display, const remote::RemoteTarget& target) {
  WindowPrompt p;
  p.title = i18n::fill_placeholders(tr("Log in to {0}"), {target.host});
  p.label = tr("The server doesn't take anonymous visitors. Your user name there:");
  p.ok_text = tr("Next");
  open_window_prompt(w, p, [display, target](WindowState& window, const std::string& user, bool) -> PromptResult {
    if (user.empty()) return tr("Type your user name.");
    if (!remote::is_wire_safe(user)) return std::string(remote::kNotWireSafe);
    remote::RemoteTarget named = target;
    named.user = user;
    if (!window.displays.empty())
      open_location(window, clamped(window, display), remote::remote_target_url(named), HistoryMode::New);
    return std::nullopt;
  });
}

}  // namespace

bool prompt_server_login(WindowState& w, size_t display) {
  if (display >= w.displays.size()) return false;
  const std::string folder = display_active_tab(w, display)->location.text();
  auto target = remote::parse_remote_target(folder);
  if (!target) return false;
  auto error = remote::lookup_remote_error(folder);
  if (!error) return false;
  if (auto* k = std::get_if<remote::err::UnknownHostKey>(&*error)) {
    ask_host_key(w, display, folder, *k, false);
    return true;
  }
  if (auto* k = std::get_if<remote::err::HostKeyChanged>(&*error)) {
    ask_host_key(w, display, folder, *k, true);
    return true;
  }
  if (!remote::is_login_needed(*error)) return false;
  if (target->user.empty())
    ask_user_name(w, display, *target);
  else
    ask_password(w, display, folder, *target);
  return true;
}

void ask_after_failed_listing(WindowState& w, uint64_t tab_id) {
  QTimer::singleShot(0, w.face, [weak = w.weak_from_this(), tab_id] {
    WindowRef win = weak.lock();
    if (!win || !window_by_key(win->window_key)) return;
    for (size_t d = 0; d < win->displays.size(); ++d) {
      TabRef tab = display_active_tab(*win, d);
      if (tab->id != tab_id) continue;
      if (tab->status.panel_action_code == PanelAction::LogIn)
        prompt_server_login(*win, d);
      else if (tab->status.panel_action_code == PanelAction::Password)
        run_command(*win, cmd::kArchivePassword, CommandCall{.display = d});
      return;
    }
  });
}

void wire_server_sign_in(WindowState& w) { w.listeners.listing_failed.push_back(ask_after_failed_listing); }

}  // namespace orv::app
