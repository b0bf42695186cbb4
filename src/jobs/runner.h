// The frame every job runs in: what the runner lends to the code of a job's
// kind (the context), what that code answers (the outcome), and the rules all
// kinds share for their row, file log, undo record and progress.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "jobs/clock.h"
#include "jobs/control.h"
#include "jobs/events.h"
#include "jobs/job_json.h"
#include "jobs/spec.h"
#include "jobs/stored_texts.h"
#include "shell/window.h"
#include "store/jobs.h"
#include "store/store.h"

namespace orv::jobs {

// Store writes done in their order on a thread of their own while the job's
// thread goes on (at once on the caller's thread when no thread can be made);
// finish() waits for the last of them.
class StoreWriter {
 public:
  StoreWriter();
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  void add(std::function<void()> task);
  // The same, returning once the task (and every one before it) is written.
  void add_and_wait(std::function<void()> task);
  void finish();
  // Nothing waits to be written and nothing is being written.
  bool idle() const { return pending_.load(std::memory_order_acquire) == 0; }

 private:
  void loop();
  std::atomic<size_t> pending_{0};  // tasks added and not yet done
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  bool ending_ = false;
  std::thread thread_;
};

struct JobDone {
  std::string text;
  std::vector<std::string> refresh;  // folders to list again
  std::vector<std::string> select;   // names to select
};
// The job didn't reach what it was asked for (stopped, or failed).
struct JobFailed {
  std::string text;
  std::vector<std::string> refresh;
};
using JobOutcome = std::variant<JobDone, JobFailed>;

inline bool is_failed(const JobOutcome& o) { return std::holds_alternative<JobFailed>(o); }

// The undo record the engine keeps for a job that changes files: opened
// (pending) with the job's row, before the job's first change; the job names
// each item in it before it makes or changes it, and ends it with what it
// did. A record the job didn't end is ended by the engine from what its
// names came to on the disk, as the next start does for a job cut off by
// the end of the program. Read and written by the job's store writes, in
// their order.
struct JobRecord {
  std::optional<UndoAction> action;  // none: the job keeps no record of its own
  std::string opened = "{}";         // the record's items at its start (UndoOpened)
  int64_t entry = 0;                 // once opened; 0 when it couldn't be
  bool ended = false;                // made done or dropped by the job
};

// What the runner lends to the code of a job's kind. Store errors of the row
// helpers are dropped: a failed write never changes a job's course, but for
// the names written ahead of the items: an item whose name the store refused
// is left alone, with all after it, and the job ends (names_refused).
struct JobContext {
  shell::WindowHandle owner_window = nullptr;  // for shell dialogs; null when none
  store::Store store;
  std::string id;
  std::string title;
  std::string queue_key;
  std::shared_ptr<JobControl> control;
  std::shared_ptr<const EventSink> sink;
  ReplyReceiver replies;
  const Clock* clock = &system_clock();
  uint64_t files_total = 0;  // set by kinds that count before they work
  uint64_t bytes_total = 0;
  bool warning = false;      // carried by the Finished event
  std::string undo_note;     // carried by the Finished event: what its undo can't take back
  // When set, the row, file log and undo writes below go through it in their
  // order instead of being made on the job's thread.
  StoreWriter* writer = nullptr;
  // The job's undo record (its action set by the engine before the job runs).
  std::shared_ptr<JobRecord> record = std::make_shared<JobRecord>();
  // What the job's work leaves behind, freed once its end is told: a large
  // job's lists take a while to free.
  std::vector<std::shared_ptr<const void>> leftovers;

 private:
  // What a start writes beside the row.
  struct RowStart {
    std::optional<JobState> state;
    std::optional<std::pair<uint64_t, uint64_t>> totals;  // files, bytes
    std::function<std::string()> first_names;
    std::function<void(const store::StoreStatus&)> written;
    bool settings_later = false;  // the settings come by write_settings
  };
  void write_start(JobKind kind, std::function<std::string()> make_settings, RowStart start) const;

 public:
  void send(JobEvent e) const;
  // A Progress event now.
  void send_progress() const;

  // After each finished item: waits while paused, false when stopped (nothing
  // counted then); else counts the item and reports every 20th file and every
  // file over 4 MiB.
  bool item_done(std::string_view name, uint64_t bytes);

  // The row protocol: inserted queued with the JobSpec (a JSON object text;
  // server addresses in it lose their passwords), then states with the
  // control's counters. The file log keeps no password either. Error and
  // detail texts are stored as shown (sys::display_name); log paths stay names.
  void insert_row(JobKind kind, std::string_view settings_json) const;
  // The same with the job's settings made on the writer thread, where the row is written.
  void insert_row(JobKind kind, std::function<std::string()> make_settings) const;
  // The row inserted already in `state` (Counting or Running), as one write with
  // its record's opening: one transaction where insert_row and set_state make two.
  void start_row(JobKind kind, std::string_view settings_json, JobState state) const;
  // The same with the totals counted before the start (set in the context too).
  void start_row(JobKind kind, std::string_view settings_json, uint64_t files, uint64_t bytes, JobState state);
  // The same without the settings (write_settings writes them after) and, when
  // the record opens, with its first names ahead (the elements of its "intents",
  // made on the writer thread) in the same transaction: a large job's first
  // names are in the store without waiting for its settings. `written` is told
  // once the write is made, with the store's refusal when it didn't take the names.
  void start_row(JobKind kind, JobState state, std::function<std::string()> first_names,
                 std::function<void(const store::StoreStatus& named)> written) const;
  // The settings of a row started without them, made on the writer thread.
  void write_settings(std::function<std::string()> make_settings) const;
  void set_state(JobState state, const std::optional<std::string>& error = std::nullopt) const;
  // Counting done: the totals go into the row and the context.
  void set_totals(uint64_t files, uint64_t bytes);
  // The same with the row's next state in one write (a large job's row is
  // written whole each time).
  void set_totals(uint64_t files, uint64_t bytes, JobState state);
  void log(std::string_view action, std::string_view path, const std::optional<std::string>& dest,
           std::string_view result, const std::optional<std::string>& detail = std::nullopt) const;
  // The job's undo record made done with these items (its names ahead go);
  // a job without a record of its own pushes a new one.
  void push_undo(UndoAction action, std::string_view items_json) const;
  // The same with the items made on the writer thread, where the record is written.
  void push_undo(UndoAction action, std::function<std::string()> make_items) const;
  // The same with the job's log rows in the same transaction (a job cut off
  // has both or neither); without a record of its own, the rows, then a new one.
  void push_undo(UndoAction action, std::string items_json, std::vector<store::FileLogEntry> rows) const;
  // Names items in the job's record before they are made or changed; returns
  // once they are written. Nothing without a record. When the store refuses
  // them, the job leaves them alone and ends (names_refused).
  [[nodiscard]] store::StoreStatus name_ahead(const std::vector<UndoIntent>& items) const;
  // The same with elements of another form (attribute states), as a JSON
  // array text, for the record's member `member`.
  [[nodiscard]] store::StoreStatus name_ahead_json(std::string items_json, std::string_view member = "intents") const;
  // The end of a job whose names ahead the store refused (`why`, its text)
  // before it touched `item`: the row failed with the text. What it did is
  // in its record, which the engine ends from the names it holds.
  JobFailed names_refused(std::string_view item, std::string_view why, std::vector<std::string> refresh) const;
  // The end of a job that failed part-way through on one item: `done` items
  // went before it (the row's files done are at least those; `done_text` says so, "Permanently
  // deleted 3 items"), `failure` names the failing item by its path and why
  // ("Couldn't delete C:\x\R\f: The media is write protected."), which the
  // file log records as that item's "failed" row. The text tells both:
  // "{done_text}. {failure}", or the failure alone when nothing went.
  struct FailedItem {
    std::string action;  // the file log's action
    std::string path;
    std::optional<std::string> dest;
    std::string why;  // the reason alone
  };
  JobFailed failed_part_way(uint64_t done, std::string_view done_text, std::string_view failure,
                            const FailedItem& item, std::vector<std::string> refresh) const;
  // The text alone: "{done_text}. {failure}", or the failure when nothing went.
  static std::string part_way_text(uint64_t done, std::string_view done_text, std::string_view failure);
  // The job's own end of a record it leaves nothing in: dropped.
  void drop_record() const;
  // A store write: through the writer when there is one, else now.
  void write(std::function<void()> task) const;
  // The same, returning once it is written (what must be in the store before the job goes on).
  void write_now(std::function<void()> task) const;
};

// Sends the store writes of a job through a writer of their own, beside the
// job's work, while it lives; its end waits for the last of them.
class WritesBeside {
 public:
  explicit WritesBeside(JobContext& ctx) : ctx_(ctx) { ctx_.writer = &writer_; }
  ~WritesBeside() {
    writer_.finish();
    ctx_.writer = nullptr;
  }
  WritesBeside(const WritesBeside&) = delete;
  WritesBeside& operator=(const WritesBeside&) = delete;

 private:
  JobContext& ctx_;
  StoreWriter writer_;
};

// Sends a Progress event every 150 ms of the context's clock while it lives,
// beside a long step of the job's thread.
class ProgressTicker {
 public:
  explicit ProgressTicker(const JobContext& ctx);
  ~ProgressTicker();
  ProgressTicker(const ProgressTicker&) = delete;
  ProgressTicker& operator=(const ProgressTicker&) = delete;

 private:
  Wake stop_;
  std::thread thread_;
};

// The text of a job that left `item` (and what came after it) alone, as the
// store refused to name it in the job's record ahead (`why`, its text).
std::string names_refused_text(std::string_view item, std::string_view why);

// The text with one more sentence after it ("Access is denied" and "2 items
// weren't changed." read "Access is denied. 2 items weren't changed.").
std::string then_sentence(std::string text, std::string_view sentence);

// The item a job failed at, by its path: the one its failure names
// (`named`), else the first of the chosen `paths` still there by
// `still_there`; empty when neither.
std::string failing_item(const std::string& named, const std::vector<std::string>& paths,
                         const std::function<bool(const std::string&)>& still_there);

// The parents of the items, sorted by path identity, one per identity.
std::vector<std::string> touched_folders(const std::vector<std::string>& items);
// The same of both paths of each pair, without a list of them.
std::vector<std::string> touched_folders(const std::vector<PathPair>& pairs);
// Sorted as plain text, repeats dropped.
void sorted_unique_paths(std::vector<std::string>& paths);

}  // namespace orv::jobs
