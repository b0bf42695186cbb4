// File jobs, the undo stack and the file log in the store.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace orv::store {

// The texts the `kind` column of jobs accepts.
inline constexpr const char* JOB_KINDS[] = {"copy",    "move",    "recycle",       "delete",     "secure_delete",
                                            "rename",  "create_folder", "extract", "archive",    "attributes",
                                            "metadata", "sync",   "link",          "image_convert"};
// The texts the `state` column of jobs accepts; the last three are finished.
inline constexpr const char* JOB_STATES[] = {"queued", "counting", "running", "paused",
                                             "waiting_user", "failed", "aborted", "done"};
// The texts the `action` column of undo entries accepts.
inline constexpr const char* UNDO_ACTIONS[] = {"copy",       "move",     "rename",  "create_folder", "recycle",
                                               "attributes", "metadata", "extract", "zip",           "sync",
                                               "convert",    "label",    "link"};

struct UndoEntry {
  int64_t id = 0;
  std::optional<std::string> job_id;
  std::string action;
  nlohmann::json items;  // null when the stored text does not parse
  int64_t created_at = 0;
  std::string state;     // filled by store_list_undo_entries (and the lookups built on it)
};

struct FileLogRow {
  int64_t created_at = 0;
  std::string action;
  std::string path;
  std::optional<std::string> dest;
  std::string result;
  std::optional<std::string> detail;
};

StoreStatus store_insert_job(const Store& store, std::string_view id, std::string_view kind, std::string_view queue_key,
                             const nlohmann::json& spec);
// The same with the job's settings as a record writer's JSON text, stored as it is
// (checked to be UTF-8): no parse and no second writing of a large job.
StoreStatus store_insert_job_record(const Store& store, std::string_view id, std::string_view kind,
                                    std::string_view queue_key, std::string spec_json);
// A job's start in one transaction: its row and settings (as
// store_insert_job_record), already in its first state when one is given,
// with its totals when given, and its undo entry opened pending (as
// store_open_undo) with its first part when given. A job cut off while it
// starts has all of them or none. Gives the entry's id; 0 without one.
// With settings_later, the row goes without its settings, which
// store_add_job_settings writes after (a job cut off before has none, read as "{}").
struct JobStart {
  std::string_view id;
  std::string_view kind;
  std::string_view queue_key;
  std::string settings_json;               // a record writer's JSON text
  bool settings_later = false;             // settings_json unused
  std::string_view state = "queued";       // not a finished one
  std::optional<int64_t> files_total;      // with bytes_total when set
  int64_t bytes_total = 0;
  std::optional<std::string_view> undo_action;  // none: no entry
  std::string undo_items;
  std::optional<std::pair<std::string_view, std::string>> first_part;  // member, elements
};
StoreResult<int64_t> store_start_job(const Store& store, const JobStart& start);
// The settings of a job started without them (settings_later), or in place of
// the ones it has; a record writer's JSON text, as store_insert_job_record.
StoreStatus store_add_job_settings(const Store& store, std::string_view id, std::string settings_json);
StoreStatus store_update_job(const Store& store, std::string_view id, std::string_view state, int64_t files_done,
                             int64_t bytes_done, const std::optional<std::string>& error);
StoreStatus store_set_job_totals(const Store& store, std::string_view id, int64_t files_total, int64_t bytes_total);
// Ends the job's row as failed with the error when it isn't done, failed or
// aborted already; true when it did.
StoreResult<bool> store_fail_unfinished_job(const Store& store, std::string_view id, std::string_view error);
// The totals and an unfinished state with its counters in one update.
StoreStatus store_set_job_totals(const Store& store, std::string_view id, int64_t files_total, int64_t bytes_total,
                                 std::string_view state, int64_t files_done, int64_t bytes_done);

// The counters of a running job, written as it goes; its state stays.
StoreStatus store_set_job_progress(const Store& store, std::string_view id, int64_t files_done, int64_t bytes_done);

StoreResult<int64_t> store_push_undo(const Store& store, const std::optional<std::string>& job_id,
                                     std::string_view action, const nlohmann::json& items);
// The same with the items as a record writer's JSON text, stored as it is.
StoreResult<int64_t> store_push_undo_record(const Store& store, const std::optional<std::string>& job_id,
                                            std::string_view action, std::string items_json);
// A large entry written while its job runs: opened "pending" with the items'
// object (whose array members the parts extend), then parts, then made
// "done" at the job's end. A pending entry is never read or listed; the
// start-up removes those that a job's end never closed.
StoreResult<int64_t> store_open_undo(const Store& store, const std::optional<std::string>& job_id,
                                     std::string_view action, std::string items_json);
// Made done at the job's end: its write-ahead parts ("intents") go.
StoreStatus store_close_undo(const Store& store, int64_t id);
// The same with the items' object written anew (the entry's other parts extend its members).
StoreStatus store_close_undo(const Store& store, int64_t id, std::string items_json);
// A pending entry of a job whose every change can't be taken back (it only
// replaced items): kept, listed, never undone (state "expired"); its items'
// object written anew when given.
StoreStatus store_close_undo_final(const Store& store, int64_t id, std::optional<std::string> items_json = std::nullopt);
// The same for a job without a pending entry: a new entry in that state.
StoreResult<int64_t> store_push_final_undo_record(const Store& store, const std::optional<std::string>& job_id,
                                                  std::string_view action, std::string items_json);
// A pending entry of a job that changed nothing: removed with its parts.
StoreStatus store_drop_undo(const Store& store, int64_t id);
// Elements for the array `member` of an entry's items, as one part.
StoreStatus store_add_undo_part(const Store& store, int64_t id, std::string_view member, std::string items_json);
StoreResult<std::optional<UndoEntry>> store_last_done_undo(const Store& store);
// Whether the newest entry that store_last_done_undo gives is the job's own
// (its items are not read).
StoreResult<bool> store_last_done_undo_is(const Store& store, std::string_view job_id);
StoreResult<std::optional<UndoEntry>> store_done_undo_entry(const Store& store, int64_t id);
// The job's newest listed entry when it is done (its items are not read).
StoreResult<std::optional<int64_t>> store_done_undo_of_job(const Store& store, std::string_view job_id);
StoreStatus store_mark_undo_undone(const Store& store, int64_t id);
// Marks the done undo entries of other jobs that made or moved an item at
// one of the replaced paths, or a folder that holds one: each such entry's
// items get the paths of theirs that were changed since under "changed" (a
// part of the entry), so that its undo leaves those items alone. Called by a
// job that replaced items, with the paths it replaced.
StoreStatus store_mark_undo_changed(const Store& store, const std::optional<std::string>& job_id,
                                    const std::vector<std::string>& replaced);
StoreResult<std::vector<UndoEntry>> store_list_undo_entries(const Store& store, int64_t limit);

StoreStatus store_add_file_log(const Store& store, const std::optional<std::string>& job_id, std::string_view action,
                               std::string_view path, const std::optional<std::string>& dest, std::string_view result,
                               const std::optional<std::string>& detail);
// One file-log line to write.
struct FileLogEntry {
  std::optional<std::string> job_id;
  std::string action;
  std::string path;
  std::optional<std::string> dest;
  std::string result;
  std::optional<std::string> detail;
};
// Elements for the array `member` of a pending undo entry's items (a JSON array text).
struct UndoPart {
  int64_t entry_id = 0;
  std::string member;
  std::string items_json;
};
// Writes many lines (a job's items) in one transaction, all or nothing, with one
// time; with the undo part of the same items when there is one.
StoreStatus store_add_file_log_rows(const Store& store, const std::vector<FileLogEntry>& rows,
                                    const UndoPart* part = nullptr);
// The same with parts for several members of the entry.
StoreStatus store_add_file_log_rows(const Store& store, const std::vector<FileLogEntry>& rows,
                                    std::vector<UndoPart> parts);
// The same, and the pending entry `entry` made done with the items' object
// `items_json` (as store_close_undo), in the same transaction: a job's last
// lines and the end of its record.
StoreStatus store_add_file_log_rows_closing_undo(const Store& store, const std::vector<FileLogEntry>& rows,
                                                 std::vector<UndoPart> parts, int64_t entry, std::string items_json);

// An entry that a job cut off by the end of the program left: the start-up
// made it done with its write-ahead parts still there ("intents", read in
// its items), or it is one of the jobs named (those the start-up just
// closed). `last_written`: when its job's row was last written.
struct CutOffEntry {
  UndoEntry entry;
  int64_t last_written = 0;
};
StoreResult<std::vector<CutOffEntry>> store_cut_off_undo_entries(const Store& store,
                                                                 const std::vector<std::string>& job_ids);
// What the start-up found of a cut-off entry on the disk goes in as parts,
// its write-ahead parts go, and it takes the time its job was cut off; an
// entry left with nothing to undo goes (`keep` false). The job's row counts
// at least the `finished` items.
StoreStatus store_settle_undo(const Store& store, int64_t id, std::vector<UndoPart> parts, int64_t made_at,
                              bool keep, int64_t finished = 0);
// A pending entry with its parts; none when it isn't pending (or isn't there).
StoreResult<std::optional<UndoEntry>> store_pending_undo_entry(const Store& store, int64_t id);
// A job's kind and its settings' text as stored; none without a row.
StoreResult<std::optional<std::pair<std::string, std::string>>> store_job_settings(const Store& store,
                                                                                  std::string_view job_id);
// The job's row counts at least `files_done` finished items.
StoreStatus store_count_job_done(const Store& store, std::string_view job_id, int64_t files_done);
// The jobs that ended (or ran) after the entry was made and still stand:
// not undo jobs, not undone, and they did something. None means the entry
// is the newest file job's.
StoreResult<int64_t> store_newer_file_jobs(const Store& store, const UndoEntry& entry);
// How many of the job's file-log rows have the result ("ok", "failed", "skipped").
StoreResult<int64_t> store_count_file_log(const Store& store, std::string_view job_id, std::string_view result);

// Rows whose path, destination, action or result contain the trimmed text
// (ASCII letters in any case), newest first, at most `limit`.
StoreResult<std::vector<FileLogRow>> store_search_file_log(const Store& store, std::string_view text, int64_t limit);

// The LIKE pattern of a file-log search: the trimmed text with '%', '_' and
// '\' escaped by '\', between two '%'.
std::string file_log_pattern(std::string_view text);

}  // namespace orv::store
