// What an update leaves behind, swept away at the next start.
#pragma once

#include "app/updates/update_folder.h"

namespace orv::app {

// Deletes "<program>.old", "<program>.new" and "<program>.new.partial" and
// every file and link of the update folder (never following a link, never
// entering a sub-folder), ignoring every failure.
void update_cleanup();

}  // namespace orv::app
