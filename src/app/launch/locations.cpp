#include "app/launch/locations.h"

#include "core/path.h"
#include "shell/env_path.h"
#include "sys/environment.h"
#include "sys/host_files.h"
#include "sys/paths.h"

namespace orv::app {
namespace {

// Below the home folder when XDG_DATA_HOME isn't set: the program's data folder, its database.
constexpr const char* kDataBelowHome = ".local/share";
constexpr const char* kDataFolderName = "Orvanel";
constexpr const char* kDatabaseName = "orvanel.db";

// A desktop variable that names a folder by an absolute host path, else the
// folder below the home folder, as a Windows path.
std::optional<std::string> host_folder_variable(const char* name, const char* below_home) {
  const auto v = sys::env_value(name);
  std::string host;
  if (v && v->starts_with('/')) {
    host = *v;
  } else {
    const auto home = sys::env_value("HOME");
    if (!home || !home->starts_with('/')) return std::nullopt;
    host = *home + "/" + below_home;
  }
  auto win = sys::to_windows(host);
  if (!win) return std::nullopt;
  return *win;
}

}  // namespace

std::string temp_folder() {
  if (auto t = sys::to_windows(sys::host_temp_folder())) return *t;
  return sys::to_windows("/tmp").value_or("C:\\tmp");
}

std::optional<std::string> roaming_folder() {
  if (auto a = shell::env_path("APPDATA")) return a;
  return host_folder_variable("XDG_DATA_HOME", kDataBelowHome);
}

std::string local_folder() {
  if (auto a = shell::env_path("LOCALAPPDATA")) return *a;
  if (auto c = host_folder_variable("XDG_CACHE_HOME", ".cache")) return *c;
  return temp_folder();
}

std::string data_folder() { return core::join_path(roaming_folder().value_or(temp_folder()), kDataFolderName); }

std::string database_path() {
  if (auto db = sys::env_value("ORVANEL_DB")) return *db;
  return core::join_path(data_folder(), kDatabaseName);
}

std::string database_host_path_below_home(const std::string& host_home) {
  return host_home + "/" + kDataBelowHome + "/" + kDataFolderName + "/" + kDatabaseName;
}

std::string former_database_path() {
  return core::join_path(core::join_path(roaming_folder().value_or(temp_folder()), "Kestrin"), "kestrin.db");
}

}  // namespace orv::app
