// What a display shows in place of the file list, and with which words: the
// loading bars of a slow fresh read, the panel of an empty folder or of a
// filter that hides everything, and the panel of a folder that couldn't be
// read with its one action.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/tab/tab.h"

namespace orv::app {

// After a successful read: `listed` entries read, `shown` after the view.
void set_listed_state(Tab& tab, size_t listed, size_t shown);
// After a failed read.
void set_failed_state(Tab& tab, const vfs::ListError& error);
// The quick filter changed: Shown and "No items match the filter" follow it;
// Loading and Failed stay.
void update_filter_state(Tab& tab);

}  // namespace orv::app
