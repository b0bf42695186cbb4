#include "app/language/language.h"

#include "app/base/prefs.h"
#include "app/window/commands.h"
#include "app/window/restart.h"
#include "app/window/window.h"
#include "app/window/window_notices.h"
#include "i18n/language.h"
#include "i18n/translate.h"
#include "sys/elevation.h"

namespace orv::app {

void change_ui_language(WindowState& w) {
  const std::string_view tag = i18n::language_of_choice(int64_t(pref(kUiLanguage)));
  const std::optional<i18n::RestartNotice> notice = i18n::restart_notice(tag);
  if (!notice) return;
  show_notice_with_action(w, NoticeKind::Info, notice->message, notice->detail, notice->action, restart_for_language);
  // It stays until the user restarts or dismisses it.
  if (w.notice.timer) w.notice.timer->stop();
}

RestartRequest language_restart_request() {
  RestartRequest request;
  request.arguments = {"--restarted"};
  // An elevated run comes back elevated, until it is closed.
  if (sys::process_elevation().elevated) request.arguments.insert(request.arguments.end(), {"--admin-for", "0"});
  // The variable chose the language of the run the user started, not of this one.
  request.drop_environment = {"ORVANEL_LANG"};
  return request;
}

void restart_for_language(WindowState& w) {
  if (refuse_while_busy(w, std::string(i18n::tr("Wait until nothing is being copied, moved or deleted, then restart it."))))
    return;
  save_every_session(&w);
  if (auto failed = start_program_again(language_restart_request())) {
    show_notice(w, NoticeKind::Error, std::string(i18n::tr("Couldn't restart Orvanel")), *failed);
    return;
  }
  close_all_windows();
}

void wire_language(WindowState& w) {
  add_command(w, std::string(kLanguageChanged), [](WindowState& window, const CommandCall&) { change_ui_language(window); });
}

}  // namespace orv::app
