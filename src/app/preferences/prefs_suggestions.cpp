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
  // No page promotes the other platform's tools (its search tool, its companion tools) here: Find's
  // file-name index is the locate database, and no companion tool runs on this desktop.
  (void)page, (void)search, (void)use_everything, (void)status;
  return {};
}

SuggestionTexts suggestion_texts(std::string_view id) {
  using i18n::tr;
  if (id == "everything.get")
    return {std::string(tr("Get Everything")), std::string(id),
            std::string(tr("Everything is a free tool from voidtools that keeps a list of every file name on your "
                           "drives. While it's running, Find looks through a whole drive by name in under a second "
                           "instead of minutes. Orvanel uses it by itself, with nothing to set up. Its installer asks "
                           "for permission to make changes to your PC.")),
            std::string(tr("Search whole drives in a moment"))};
  if (id == "everything.start")
    return {std::string(tr("Start Everything")), std::string(id),
            std::string(tr("Start it, and Find looks through whole drives by name in under a second.")),
            std::string(tr("Everything is here, but not running"))};
  return {std::string(tr("Get PowerToys")), std::string(id),
          std::string(tr("Microsoft PowerToys is a free set of tools from Microsoft. With it, Space can open Peek, "
                         "the preview pane shows Markdown, code, SVG and PDF files, and New lists your own file and "
                         "folder templates. Orvanel picks them up by itself.")),
          std::string(tr("Get more from Space, the preview pane and New"))};
}

std::string suggestion_name(std::string_view id) { return std::string(id.substr(0, id.find('.'))); }

std::string suggestion_setting(std::string_view id) { return "suggest." + suggestion_name(id) + ".hidden"; }

}  // namespace orv::app
