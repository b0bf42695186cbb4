// The companion tool (PowerToys): where it is installed, where its settings
// are and which of its modules are enabled. Only reads; nothing is cached.
#pragma once
#include <optional>
#include <string>
#include <string_view>


namespace orv::shell {

// The installation folder: ORVANEL_POWERTOYS_DIR when set (and existing), else
// %LOCALAPPDATA%\PowerToys, then %ProgramFiles%\PowerToys, each only when it
// holds PowerToys.exe. Nothing when ORVANEL_POWERTOYS is "off" (any case).
std::optional<std::string> find_powertoys();

// ORVANEL_POWERTOYS_SETTINGS, else %LOCALAPPDATA%\Microsoft\PowerToys (not tested for existence).
std::optional<std::string> powertoys_settings_dir();

// True only when PowerToys is found and its settings.json enables the module
// ("enabled" object, exact member name, a JSON true).
bool powertoys_module_enabled(std::string_view module);

// The full path of a file inside the installation folder when it exists.
std::optional<std::string> powertoys_file(std::string_view relative);

}  // namespace orv::shell
