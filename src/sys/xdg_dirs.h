// The desktop's base folders (XDG Base Directory rules), as host paths: where
// the user's and the system's data, settings and caches live. Relative values
// of the variables are ignored, as the rules say.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace orv::sys {

// $HOME without trailing slashes, when it is an absolute path.
std::optional<std::string> home_folder();

// $XDG_DATA_HOME, else $HOME/.local/share; none without a home.
std::optional<std::string> xdg_data_home();
// $XDG_DATA_DIRS, else /usr/local/share and /usr/share.
std::vector<std::string> xdg_data_dirs();
// $XDG_CONFIG_HOME, else $HOME/.config; none without a home.
std::optional<std::string> xdg_config_home();
// $XDG_CONFIG_DIRS, else /etc/xdg.
std::vector<std::string> xdg_config_dirs();
// $XDG_CACHE_HOME, else $HOME/.cache; none without a home.
std::optional<std::string> xdg_cache_home();

// The data folders in lookup order: the user's first, then the system's.
std::vector<std::string> xdg_data_search_dirs();

// The names in $XDG_CURRENT_DESKTOP (colon-separated), lower-cased.
std::vector<std::string> xdg_current_desktops();

}  // namespace orv::sys
