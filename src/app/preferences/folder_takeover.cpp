#include "app/preferences/folder_takeover.h"

#include "app/base/prefs.h"
#include "app/window/window_notices.h"
#include "i18n/translate.h"
#include "shell/takeover.h"
#include "store/settings.h"
#include "store/store.h"

namespace orv::app {

void take_over_folders_at_start(WindowState& w) {
  if (!shell::is_installed()) return;
  const store::Store& store = store::ui_store();
  auto stored = store::store_get_setting_bool(store, kExplorerReplace.key);
  const bool none_stored = stored && !*stored;
  if (stored && *stored && !**stored) return;
  const bool failed = shell::set_own_folder_takeover(true).has_value();
  (void)store::store_set_setting_bool(store, kExplorerReplace.key, shell::folders_open_here(shell::registry_root()));
  reload_preferences();
  if (none_stored && !failed)
    show_notice(w, NoticeKind::Info, std::string(i18n::tr("Folders open in Orvanel now")),
                std::string(i18n::tr("Folders opened from other programs and from the desktop come here. "
                                     "Preferences › General gives them back.")));
}

void toggle_folder_takeover(WindowState& w) {
  const std::string root = shell::registry_root();
  const bool want = !shell::folders_open_here(root);
  const std::optional<std::string> failed = shell::set_own_folder_takeover(want);
  // The stored row follows the real state, whatever the outcome.
  const bool now = shell::folders_open_here(root);
  if (auto saved = store::store_set_setting_bool(store::ui_store(), kExplorerReplace.key, now); !saved && !failed)
    show_notice(w, NoticeKind::Error,
                i18n::fill_placeholders(i18n::tr("Couldn't save your preferences: {0}"), {saved.error().text()}), {});
  reload_preferences();
  if (failed)
    show_notice(w, NoticeKind::Error,
                std::string(want ? i18n::tr("Folders still open in the other file manager")
                                 : i18n::tr("Folders still open in Orvanel")),
                *failed);
}

}  // namespace orv::app
