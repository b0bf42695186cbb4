#include "app/update_cleanup.h"

#include <filesystem>

#include "sys/host_files.h"
#include "sys/paths.h"

namespace orv::app {

void update_cleanup() {
  if (auto program = program_host_path()) {
    for (const char* suffix : {".old", ".new", ".new.partial"}) (void)sys::remove_host_if_present(*program + suffix);
  }
  auto folder = sys::to_host(update_folder());
  if (!folder) return;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
    // Looked at without following a link: a link to a folder goes too.
    std::error_code ignored;
    if (entry.symlink_status(ignored).type() != std::filesystem::file_type::directory)
      (void)sys::remove_host_if_present(entry.path().string());
  }
}

}  // namespace orv::app
