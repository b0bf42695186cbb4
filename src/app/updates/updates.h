// The UI thread's side of updates: "Check for updates" and its panel, the
// quiet weekly check at start, the download with its notice and "Stop", the
// ready notice whose "Restart now" installs, and what the next start says.
// One state per process: idle, downloading a version, or a version ready.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/updates/update_check.h"
#include "app/window/window_state.h"

namespace orv::app {

inline constexpr int64_t kUpdateCheckIntervalMs = 7LL * 24 * 60 * 60 * 1000;

// The version this program reports as its own (the build's; a test may set another).
std::string running_version();

// Starts a check: with `quiet` (the start's weekly check) nothing shows
// unless a newer version is out; else the panel shows every step. A check
// while a download runs or after one finished answers with its notice.
void check_for_updates(WindowState& window, bool quiet);
// Starts downloading the release's package for this copy.
void download_update(WindowState& window, const Release& release);
// "Restart now" of the ready notice: installs the downloaded update and ends.
void restart_to_update(WindowState& window);
// Closes the window's update panel (its check goes on, its answer is dropped).
void close_update_dialog(WindowState& window);

// Whether the weekly check is due now: `updates.auto` on, ORVANEL_SKIP_UPDATES
// absent, an address to look at, and "updates.last" absent, a week old or in
// the future.
bool weekly_check_due();
// The start's quiet check when it is due (never for a snapshot).
void maybe_check_for_updates_at_start(WindowState& window);
// Tells once, at the start after an installation began, whether it took.
void show_update_outcome(WindowState& window);

void wire_updates(WindowState& window);

}  // namespace orv::app
