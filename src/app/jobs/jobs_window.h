// The jobs of a main window: every file operation of the window starts here
// as a job, gets a row in the jobs bar (the 48-px strip at the bottom) and the
// progress card for the job in focus, asks its copy conflicts and the
// delete, recycle and wipe questions in the window's dialogs, and ends with
// its notice ("Undo" undoes that job's own undo entry). The job engine's
// events reach the window that started the job, or another open window once
// that one closed. UI thread only.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/jobs/jobs_rows.h"
#include "app/window/window_state.h"
#include "jobs/events.h"
#include "jobs/spec.h"

namespace orv::app {

// Connects the strip's, the card's and the dialogs' callbacks, the Delete,
// Shift+Delete and Ctrl+Z keys, and the demo scenes "progress", "delete" and
// "conflict" (once per window).
void wire_jobs(WindowState& window);

// Hands the request to the job engine for the window and adds its row; the
// job's id, or none when there is no engine yet (then nothing changes).
std::optional<std::string> submit_job(WindowState& window, jobs::JobSpec spec);

// One engine event for this window.
void handle_job_event(WindowState& window, const jobs::JobEvent& event);

// The job the card shows: the chosen one while it has a row, else the first started.
std::optional<std::string> selected_job_id(WindowState& window);
void update_jobs_bar(WindowState& window);
void toggle_job_pause(WindowState& window, std::string_view id);
// Moves a queued job among the queued rows; false when the engine kept it.
bool move_job_in_queue(WindowState& window, std::string_view id, int places);

// The copy-conflict dialog's answer.
void answer_conflict(WindowState& window, int answer, bool for_all, const std::string& new_name);
// Shows the oldest waiting question when none is open.
void show_next_question(WindowState& window);

// Delete (false) and Shift+Delete (true) on a display: collections, refusals,
// then the question.
void take_out_of_collection(WindowState& window, size_t display, bool permanent);
void check_can_delete_here(WindowState& window, size_t display, bool permanent);
void confirm_delete(WindowState& window, std::vector<core::Location> items, size_t read_only, bool permanent);
// The command wipe on a display, and its question.
void wipe_selection(WindowState& window, size_t display);
void confirm_wipe(WindowState& window, std::vector<core::Location> items);
// The confirmation dialog's answer (its check box is read from the window).
void answer_delete_confirmation(WindowState& window, bool accepted);
// Takes the items out of the selection of every display's active tab.
void deselect_in_displays(WindowState& window, const std::vector<core::Location>& items);

// Ctrl+Z: the newest undo entry that can still be undone.
void undo_last(WindowState& window);

}  // namespace orv::app
