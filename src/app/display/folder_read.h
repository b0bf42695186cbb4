// Starting a read of a tab's folder on a thread of its own and taking its
// result on the UI thread: only the newest read of a tab is applied (by the
// tab's generation), a fresh read slower than 150 ms shows the loading bars,
// a folder change is read again 150 ms after the last change of a burst, and
// ORVANEL_TIMING gets one line per applied listing.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/display/listing.h"
#include "app/window/window_state.h"

namespace orv::app {

inline constexpr int kLoadingDelayMs = 150;
inline constexpr int kChangeDelayMs = 150;
inline constexpr int kThumbnailDelayMs = 40;

// Reads the tab's folder again. `fresh`: a new visit (loading bars after 150
// ms, only `names` selected afterwards, the list back at its top); else a
// read in place that keeps the selection and the focus.
void start_folder_read(WindowState& window, const TabRef& tab, std::vector<std::string> names, bool fresh);

// The posted result: applied to the window with its key, dropped without one.
void take_listing(ListingResult result);
// Applies a result while its tab is open and still has its generation.
void apply_listing(WindowState& window, ListingResult result);

// The folder watch of a tab saw a change: one read 150 ms after the last.
void folder_changed(WindowState& window, uint64_t tab_id);

// Stops the tab's folder watch (on a worker unless `now`) and drops a watch
// still being set up.
void stop_tab_watch(Tab& tab, bool now = false);
// Stops the folder watch of every tab of the window.
void stop_folder_watches(WindowState& window, bool now = false);

// Frees a tab's data that is no longer wanted on a worker, so that dropping
// a big listing never holds up the UI thread (small data goes at once).
void retire_entries(std::vector<ListedEntry>&& entries);

// A duration as "1.5s", "12.345ms", "250µs", "80ns".
std::string debug_duration(std::chrono::nanoseconds d);

// Lists again every shown folder among `folders` (a finished job touched
// them), selecting `select` in the windows whose key is `starter`; the
// windows' "folders changed" listeners hear of them.
void list_touched_folders(const std::vector<std::string>& folders, const std::vector<std::string>& select,
                          std::optional<uint64_t> starter);

}  // namespace orv::app
