// What a window shows of its jobs, apart from the window: the rows of the
// jobs bar with their counters and rate, the texts of the progress card, the
// cards of the copy-conflict dialog and the delete, recycle and wipe
// questions. Pure functions of their inputs (the texts in the user's language).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/location.h"
#include "jobs/conflict.h"
#include "jobs/control.h"

namespace orv::app {

enum class JobRowState : uint8_t { Queued = 0, Started = 1, Waiting = 2 };

// One job of the window, from its submission to its end.
struct JobRow {
  std::string id;
  std::string title;
  std::string item;  // the item the job reported last
  std::optional<std::pair<int64_t, uint64_t>> sample;  // (ms, bytes done then) for the rate
  uint64_t files_done = 0, files_total = 0, bytes_done = 0, bytes_total = 0;
  double rate = 0;  // bytes per second, smoothed
  bool paused = false;
  JobRowState state = JobRowState::Queued;
};

// The progress bar's look: 0 normal, 1 paused or waiting, 4 indeterminate.
int job_look(const JobRow& row);
// Bytes done of the total, else files done of theirs, else 0.
float job_fraction(const JobRow& row);
// The strip item's label: the title, or "{0} · needs your answer" while it waits.
std::string job_label(const JobRow& row);
// The card's status line and file counts.
std::string job_status_text(const JobRow& row);
std::string job_files_text(const JobRow& row);
// "less than a minute left", "about {0} min left", "about {0} h left".
std::string time_left_text(double seconds);

// Takes a progress report into the row: counters, item, and the rate sampled
// at most every 500 ms (0.3 of the new value, 0.7 of the old).
void take_progress(JobRow& row, int64_t now_ms, uint64_t files_done, uint64_t files_total, uint64_t bytes_done,
                   uint64_t bytes_total, std::string item);

// After a move in the engine: the waiting rows of jobs in `queue` (the ids of
// one engine queue, in its order, other windows' jobs among them) take that
// order among the places they hold; every other row stays where it is.
void order_rows_as_queue(std::vector<JobRow>& rows, const std::vector<std::string>& queue);

// The conflict dialog's answer button → the engine's choice; any value
// outside the eight answers stops the job.
jobs::ConflictChoice conflict_choice_of(int answer);

// One side of a conflict as its card shows it.
struct ConflictCardText {
  std::string label;  // "New" or "Already there"
  std::string name, location, size, date, badge;
};
// "Newer", "Larger", "Newer, larger" or nothing, for one side against the other.
std::string conflict_badge(uint64_t size, int64_t modified, uint64_t other_size, int64_t other_modified);
// Equal sizes and the same 2-second step of time.
bool conflict_identical(const jobs::Conflict& c);
ConflictCardText conflict_card(const jobs::Conflict& c, bool incoming);
// "There's already an item (a folder) named “{0}” in {1}".
std::string conflict_heading(const jobs::Conflict& c, const std::string& folder_title);

// A question of the confirmation dialog.
struct Question {
  std::string title, message;
  std::vector<std::string> items;
  std::string ok_text, cancel_text, check_text;
  bool danger = false;
};

// The one question for deleting `items` (already made permanent when a
// server's item is among them); `read_only` of them are read-only.
Question delete_question(const std::vector<core::Location>& items, size_t read_only, bool permanent);
// The question about one item of several: item `number` of `total`.
Question delete_item_question(const std::string& path, size_t number, size_t total, bool permanent);
Question wipe_question(const std::vector<core::Location>& items);
// The question before collections (of these names) are deleted; their files stay.
Question delete_collections_question(const std::vector<std::string>& names);
// Whether a delete of these items can only be permanent (a server's item among them).
bool delete_is_permanent(const std::vector<core::Location>& items, bool asked_permanent);

}  // namespace orv::app
