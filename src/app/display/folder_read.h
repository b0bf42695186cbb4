// Starting a read of a tab's folder on a thread of its own and taking its
// result on the UI thread: only the newest read of a tab is applied (by the
// tab's generation), a fresh read slower than 150 ms shows the loading bars,
// a folder change is read again 150 ms after the last change of a burst, and
// ORVANEL_TIMING gets one line per applied listing.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/display/listing.h"
#include "app/window/window_state.h"
#include "jobs/engine.h"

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
// Runs `then` on the UI thread once every listing handed to the workers so
// far (and any handed over meanwhile) has been freed; at once when none is
// left. A read that lists as much again waits for it: else the listing being
// freed, the one shown and the one read are all held at once.
void when_entries_retired(std::function<void()> then);

// A duration as "1.5s", "12.345ms", "250µs", "80ns".
std::string debug_duration(std::chrono::nanoseconds d);

// Lists again every shown folder among `folders` (a finished job touched
// them), selecting `select` in the windows whose key is `starter`; the
// windows' "folders changed" listeners hear of them. A tab whose rows took
// the job's renames in place is not read.
void list_touched_folders(const std::vector<std::string>& folders, const std::vector<std::string>& select,
                          std::optional<uint64_t> starter);

// Queues a job for the window with its watches of `folders` held until the
// job's end (the displays' here, the tree's through watch_holds_changed): the
// job's own changes there are then not told and read one by one. Only a job
// that starts at once is held so; one that waits (paused, or behind other
// work) is watched as any. Its id, or none when the engine refused it.
// `keep_changes`: the watches keep the changes made while held, for the
// tabs to take at the job's end (Tab::kept_changes). `started` hears of the
// job's id once it runs, also when it runs only once the user answered
// whether to run it without undo (it then runs unheld).
std::optional<std::string> submit_job_holding_watches(WindowState& window, jobs::JobSpec spec,
                                                      const std::vector<std::string>& folders,
                                                      bool keep_changes = false,
                                                      std::function<void(const std::string&)> started = {});
// The job's end: its holds let go, before the folders its end reads again
// (`refresh`) are read, so that the read shows what the job and others did
// meanwhile; a held folder that isn't among them is read again here.
void release_job_watches(WindowState& window, std::string_view job_id, const std::vector<std::string>& refresh);
// Whether a job of the window holds the watches of a folder (its path key).
bool folder_watch_held(const WindowState& window, std::string_view key);

}  // namespace orv::app
