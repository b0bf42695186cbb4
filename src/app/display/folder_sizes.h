// Measuring the sizes of the folders a tab lists, on a worker of its own: a
// newer run of the tab stops the older one, and each size that arrives goes
// into the tab's entries and rows while the tab still shows that listing.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/window/window_state.h"

namespace orv::app {

// The folders of the tab still to measure, as (name, path): its folders on
// disk whose names have no measured size yet; with `entry`, that entry only.
std::vector<std::pair<std::string, std::string>> folders_to_measure(const Tab& tab, std::optional<size_t> entry);

// Starts measuring the folders of the display's active tab (all of them, or
// the one entry); nothing for collections, archives, servers, shell items
// and network paths.
void start_folder_sizes(WindowState& window, size_t display, std::optional<size_t> entry);

// Stops the tab's running measuring, if any.
void stop_tab_folder_sizes(Tab& tab);
// Stops the measuring of every tab of the window.
void stop_folder_sizes(WindowState& window);

}  // namespace orv::app
