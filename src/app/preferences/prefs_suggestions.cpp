#include "app/preferences/prefs_suggestions.h"

#include "app/base/pref_rows.h"
#include "core/path.h"
#include "i18n/translate.h"
#include "shell/everything.h"
#include "shell/powertoys.h"
#include "store/settings.h"
#include "store/store.h"
#include "sys/locate.h"

namespace orv::app {
namespace {

bool stored_dismissal(std::string_view name) {
  auto v = store::store_get_setting_bool(store::ui_store(), "suggest." + std::string(name) + ".hidden");
  return v && *v && **v;
}

}  // namespace

ToolStatus look_at_tools() {
  ToolStatus s;
  s.known = true;
  s.everything_running = shell::everything_db_loaded();
  if (!s.everything_running) {
    s.everything_exe = shell::find_everything_exe();
    // The locate stand-in has something to serve only with a database.
    if (s.everything_exe && core::path_leaf_name(*s.everything_exe) == "plocate" &&
        !sys::locate_database_readable(sys::default_locate_database()))
      s.everything_exe.reset();
  }
  s.powertoys_installed = shell::find_powertoys().has_value();
  return s;
}

void read_suggestion_dismissals(ToolStatus& status) {
  status.everything_hidden = stored_dismissal("everything");
  status.powertoys_hidden = stored_dismissal("powertoys");
}

std::vector<std::string> suggestion_ids(uint32_t page, std::string_view search, bool use_everything,
                                        const ToolStatus& status) {
  // Only this machine's own file-name index, when it is there but not in use; nothing promotes a tool to
  // get (the other platform's search tool and companion tools don't run here).
  std::vector<std::string> ids;
  if (pref_search_active(search) || !status.known) return ids;
  if (pref_belongs_under(kFindPage, page) && use_everything && !status.everything_running &&
      status.everything_exe && !status.everything_hidden)
    ids.emplace_back("everything.start");
  return ids;
}

SuggestionTexts suggestion_texts(std::string_view id) {
  using i18n::tr;
  return {std::string(tr("Use the index")), std::string(id),
          std::string(tr("This machine keeps a list of its file names (the locate database). Find can look "
                         "through whole disks by name in under a second with it.")),
          std::string(tr("A file-name index is here, but not in use"))};
}

std::string suggestion_name(std::string_view id) { return std::string(id.substr(0, id.find('.'))); }

std::string suggestion_setting(std::string_view id) { return "suggest." + suggestion_name(id) + ".hidden"; }

}  // namespace orv::app
