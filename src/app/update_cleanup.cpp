#include "app/update_cleanup.h"

#include "sys/host_files.h"
#include "sys/paths.h"
#include "sys/process.h"

namespace orv::app {

void update_cleanup() {
  if (auto program = sys::own_program_file()) {
    for (const char* suffix : {".old", ".new", ".new.partial"}) (void)sys::remove_host_if_present(*program + suffix);
  }
  auto folder = sys::to_host(update_folder());
  if (!folder) return;
  for (const std::string& name : sys::host_folder_names(*folder)) {
    // Looked at without following a link: a link to a folder goes too.
    const std::string item = *folder + "/" + name;
    if (!sys::is_host_folder_itself(item)) (void)sys::remove_host_if_present(item);
  }
}

}  // namespace orv::app
