// The two places this library fills in itself: the folders of this
// computer's drives and shares, and the folders inside archive files.
#pragma once
#include "vfs/places.h"

namespace orv::vfs {

Place local_place();
Place archive_place();

}  // namespace orv::vfs
