// What a job tells the UI (events handed to the engine's sink), the title it
// shows from submission to end, and the count texts titles and final texts share.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "jobs/conflict_question.h"
#include "jobs/spec.h"

namespace orv::jobs {

class JobControl;

namespace event {
struct Started {
  std::string id;
  std::string title;
};
struct Progress {
  std::string id;
  std::string title;
  std::string current;  // the item in work
  uint64_t files_done = 0;
  uint64_t files_total = 0;  // 0 until the job counted its work
  uint64_t bytes_done = 0;
  uint64_t bytes_total = 0;
};
// The job waits in waiting_user for an Answer.
struct Conflict {
  std::string id;
  jobs::Conflict conflict;
};
// The job waits in waiting_user for a Failure answer: an item failed on its
// own; skip it, skip every such item, try it again, or stop?
struct ItemFailed {
  std::string id;
  std::string source;
  std::string text;    // what failed and why, as the job's failure would read
  std::string reason;  // why alone
  bool move = false;
};
// The job waits for Elevate: may the refused items be done as administrator?
struct NeedsElevation {
  uint64_t count = 0;  // items Windows refused
  std::string id;
};
struct Finished {
  std::string id;
  std::string title;
  bool undoable = false;  // it made the newest undo record
  bool warning = false;
  bool failed = false;
  std::string text;
  std::vector<std::string> refresh;  // folders to list again in every window
  std::vector<std::string> select;   // names to select in the window that started it
  // What its undo can't take back, said beside the undo hint (empty: it takes back everything).
  std::string undo_note;
};
}  // namespace event

using JobEvent = std::variant<event::Started, event::Progress, event::Conflict, event::NeedsElevation, event::Finished,
                              event::ItemFailed>;

// Called on job threads and the UI thread, possibly at once.
using EventSink = std::function<void(JobEvent)>;

// A snapshot of the job's progress.
event::Progress progress_event(const std::string& id, const std::string& title, const JobControl& control,
                               uint64_t files_total, uint64_t bytes_total);

// "{n} item" / "{n} items" in the user's language.
std::string items_text(uint64_t n);
// The first few names of a list, "a.txt, b.txt, …" past three.
std::string first_names(const std::vector<std::string>& names, size_t count);
// "Couldn't copy a.txt: reason", or with several items "Couldn't copy 2
// items (a.txt, b.txt): reason", the first few named; `done` follows.
std::string failed_items_text(bool move, const std::vector<std::string>& names, size_t count, std::string_view reason,
                              std::string_view done = {});
// Beside the undo hint of a job that replaced items: its undo can't bring
// them back ("Ctrl+Z takes back the new items; the 3 replaced can't come back.").
std::string replaced_undo_note(bool move, uint64_t replaced);
// "{n} file" / "{n} files" in the user's language.
std::string files_text(uint64_t n);
// "{n} symbolic link(s)", "{n} hard link(s)", "{n} junction(s)".
std::string links_text(vfs::LinkKind kind, uint64_t n);

// The title a job keeps from its submission to its end, as shown.
std::string job_title(const JobSpec& spec);

}  // namespace orv::jobs
