// The Recycle Bin's own verbs: putting items back where they were deleted
// from (asking what to do when the place is taken), deleting them for good,
// emptying the bin, and the paths its items have in the trash for the
// clipboard. UI thread; the restore itself runs on a worker.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

bool is_recycle_bin_location(std::string_view location);

// The items' paths inside the trash (what a copy, move or delete takes).
std::vector<std::string> bin_item_targets(const std::vector<std::string>& bin_paths);

// Restores the items of the bin's listing; each whose former place is taken
// is asked about in turn (keep both, or replace with the box ticked).
void restore_from_bin(WindowState& window, std::vector<std::string> bin_paths);
// Deletes the items for good after the permanent-delete question.
void delete_from_bin(WindowState& window, const std::vector<std::string>& bin_paths);
// Deletes everything in the bin for good after the question; a notice when it is empty.
void empty_recycle_bin(WindowState& window);

// Displays showing the bin read it again when a job touched the trash.
void wire_recycle_bin(WindowState& window);

}  // namespace orv::app
