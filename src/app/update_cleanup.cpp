#include "app/update_cleanup.h"

#include <filesystem>

#include "app/launch/locations.h"
#include "core/path.h"
#include "sys/paths.h"
#include "sys/host_files.h"

namespace orv::app {

std::optional<std::string> program_host_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return path.string();
}

std::string update_folder() { return core::join_path(core::join_path(local_folder(), "Orvanel"), "updates"); }

void update_cleanup() {
  if (auto program = program_host_path()) {
    for (const char* suffix : {".old", ".new", ".new.partial"}) (void)sys::remove_host_if_present(*program + suffix);
  }
  auto folder = sys::to_host(update_folder());
  if (!folder) return;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
    std::error_code ignored;
    if (!entry.is_directory(ignored)) std::filesystem::remove(entry.path(), ignored);
  }
}

}  // namespace orv::app
