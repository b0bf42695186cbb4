// What a display says of its tab besides the rows: how many items, how many
// selected and how large they are, how many the quick filter hides, how full
// the drive is; the folder and file counts of the filter bar; the error of a
// filter text; and measured folder sizes put into the entries and rows.
#pragma once
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/tab/tab.h"

namespace orv::app {

// Recomputes status_text, free_text and used_fraction.
void tab_update_status(Tab& tab);
// "Folders {0}" and "Files {0}" over every entry of the tab.
std::pair<std::string, std::string> tab_kind_counts(const Tab& tab);
// The full paths of the selected shown entries, in display order.
std::vector<std::string> tab_selected_paths(const Tab& tab);
// The selected shown entries as jobs take them (job_item_location), in display order.
std::vector<core::Location> tab_selected_items(const Tab& tab);
// Why the filter text can't be used, or "".
std::string quick_filter_error(const QuickFilter& filter);
// Puts the measured folder sizes into the entries and their rows; with `only`,
// just the sizes of those paths (the ones measured since the last call).
void tab_apply_folder_sizes(Tab& tab, const std::unordered_set<std::string>* only = nullptr);

}  // namespace orv::app
