// The batch rename dialog's working state, apart from the UI: the selected
// items and the rows planned for them, the rename rule, typed names and
// rows left out, the rename started from the dialog and the one it can undo,
// and what the preview shows. The window's naming controller owns one while
// the dialog is open and copies each RenameView into RenameState.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "app/naming/rename_items.h"
#include "core/rename_plan.h"

namespace orv::app {

// What the metadata codes of a pattern read for a file ("artist", "taken"...).
using RenameDetailsReader = std::function<std::map<std::string, std::string>(std::string_view path)>;

// The end of a pending rename worked out while its job runs, as if every pair
// were done: a job that renamed them all then ends without copying an item.
struct RenameFinishGuess {
  RenameRemapper done;  // what done_rename_pairs gives when every pair is done
  // Each item and row (by index): its place and kind when worked out, and the
  // item at its new place, for those still there at the end.
  struct Moved {
    std::string folder, name;
    bool is_folder = false;
    std::optional<size_t> companion_of;
    core::RenameSource to;
  };
  std::vector<Moved> items, rows;
};

// The rows of a session, shared with the previews planned from them: a
// preview takes them without a copy, and a change to rows that a preview
// still holds makes them anew first. The clash test's keys of the rows are
// made once for them, by the first preview that asks.
class RenameRows {
 public:
  RenameRows() = default;
  RenameRows(std::vector<core::RenameSource> rows) : held_(std::make_shared<Held>(std::move(rows))) {}

  const std::vector<core::RenameSource>& get() const { return held_ ? held_->rows : none(); }
  operator const std::vector<core::RenameSource>&() const { return get(); }
  size_t size() const { return get().size(); }
  bool empty() const { return get().empty(); }
  const core::RenameSource& operator[](size_t i) const { return get()[i]; }
  auto begin() const { return get().begin(); }
  auto end() const { return get().end(); }

  // The rows' keys, made at the first call (on any thread); nothing for no rows.
  const core::RenameSourceKeys* keys() const;

  // The rows to change, this session's own (copied when a preview holds them).
  std::vector<core::RenameSource>& edit();

 private:
  struct Held {
    explicit Held(std::vector<core::RenameSource> r) : rows(std::move(r)) {}
    std::vector<core::RenameSource> rows;
    std::once_flag keyed;
    std::optional<core::RenameSourceKeys> keys;
  };
  static const std::vector<core::RenameSource>& none();
  std::shared_ptr<Held> held_;
};

// The pairs of a pending rename, shared with the worker that works out its end.
class PendingRenamePairs {
 public:
  PendingRenamePairs(RenamePairs pairs = {}) : pairs_(std::make_shared<const RenamePairs>(std::move(pairs))) {}
  const RenamePairs& get() const { return *pairs_; }
  operator const RenamePairs&() const { return *pairs_; }
  std::shared_ptr<const RenamePairs> share() const { return pairs_; }

 private:
  std::shared_ptr<const RenamePairs> pairs_;
};

struct PendingRename {
  std::string job;  // the job id
  PendingRenamePairs pairs;
  std::optional<RenameFinishGuess> guess;  // once worked out
};

// Items and rows as they were before the last finished rename, and that
// rename's own undo entry.
struct AppliedRename {
  std::vector<core::RenameSource> items;
  RenameRows rows;
  std::optional<int64_t> undo_entry;
};

struct RenameSession {
  std::optional<size_t> edited_row;  // the shown row whose new name is being typed
  std::string folder;                // the tab's path when the dialog opened
  std::vector<core::RenameSource> items;
  RenameRows rows;
  core::RenameSpec spec;
  core::RenamePlan plan;      // may be for an earlier preview than the last asked
  std::vector<size_t> shown;  // row indices the preview lists
  uint64_t asked = 0;         // the serial of the last preview asked for
  uint64_t planned = 0;       // the serial of the preview `plan` and `shown` come from
  std::optional<std::string> chosen_preset;
  std::optional<PendingRename> pending;
  std::optional<AppliedRename> applied;
  std::optional<std::string> undo_job;
  std::optional<std::string> note;
  std::map<size_t, std::string> typed;
  std::set<size_t> left_out;
  uint32_t editor_request = 0;
  bool truncated = false;
  bool details_loaded = false;
  bool hide_unchanged = false;
};

struct RenamePreviewLine {
  std::string new_name, note, old_name;  // as the user sees them
  core::RenameRowState state = core::RenameRowState::Unchanged;
  bool typed = false;
  bool operator==(const RenamePreviewLine&) const = default;
};

// The starting state of a preview row's name editor; lengths in UTF-8 bytes.
struct RenameRowEditor {
  std::string text;
  int text_length = 0;
  uint32_t serial = 0;
  int select_length = 0;  // the name before its extension
};

// Everything the dialog shows after a preview.
struct RenameView {
  std::vector<RenamePreviewLine> rows;
  std::string summary, error, case_label;
  bool can_rename = false, can_undo = false;
  int selected_row = -1;
};

// The rename rule used when none was stored.
core::RenameSpec default_rename_spec();

// "Rename “a.txt”" or "Rename 12 items".
std::string rename_dialog_title(const std::vector<core::RenameSource>& items);

// A new session for the items (in the order of the tab's entries).
RenameSession new_rename_session(std::string folder, std::vector<core::RenameSource> items, core::RenameSpec spec);

// The rows again from the items and the rule's two row flags; typed names,
// rows left out and the edited row go (their row numbers no longer fit).
void collect_rename_rows(RenameSession& s);
// Reads the rows' details once per set of rows, only when the patterns use them.
void load_rename_details(RenameSession& s, const RenameDetailsReader& read);

// What a preview is worked out from, copied from the session so that it can
// be planned apart from it (on a worker). Serials grow across sessions.
struct RenamePreviewRequest {
  uint64_t serial = 0;
  std::string folder;
  RenameRows rows;  // shared with the session
  core::RenameSpec spec;
  std::map<size_t, std::string> typed;
  std::set<size_t> left_out;
  bool hide_unchanged = false;
};

struct PlannedRenamePreview {
  uint64_t serial = 0;
  core::RenamePlan plan;
  std::vector<size_t> shown;
  std::vector<RenamePreviewLine> lines;  // one per shown row
};

// A preview of the session as it is now; it becomes the one the session waits for.
RenamePreviewRequest ask_rename_preview(RenameSession& s);
// Plans a preview, on any thread. `exists` answers whether an item is at a
// path (the clash test with the disk); once `stop` is asked the result is
// unfinished, for no use.
PlannedRenamePreview plan_rename_preview(const RenamePreviewRequest& request, const core::PathExistsFn& exists,
                                         std::stop_token stop = {});
// Takes a planned preview into the session when it is the one asked for
// last; an earlier one is dropped (false). The plan it replaces goes to
// `replaced` when given.
bool take_rename_preview(RenameSession& s, PlannedRenamePreview planned, core::RenamePlan* replaced = nullptr);
// Whether the session holds the plan of the last preview asked for.
bool rename_preview_current(const RenameSession& s);
// What the dialog shows from the session as it is, the rows aside.
RenameView rename_view(const RenameSession& s);

// A field changed: the rule read from the fields replaces the current one
// (the rows are collected again when a row flag changed) and the note goes.
void refresh_rename_spec(RenameSession& s, const core::RenameSpec& spec, bool hide_unchanged);

// The pairs to rename when the plan is current, can apply and nothing is pending.
std::optional<RenamePairs> rename_pairs_to_apply(const RenameSession& s);

// The starting state of the editor of a shown row, which becomes the edited row.
std::optional<RenameRowEditor> start_rename_row_edit(RenameSession& s, size_t shown_row);
// The row editor closed (commit false: cancelled).
void finish_rename_row_edit(RenameSession& s, bool commit, std::string_view text);
// Leaves a shown row out, or takes it back.
void toggle_rename_row(RenameSession& s, size_t shown_row);

// Every row's current name, CR LF between them.
std::string rename_names_text(const RenameSession& s);
// "Copied 3 names".
std::string copied_names_note(size_t count);
// Gives the clipboard's lines to the rows not left out, in order; sets the note.
void paste_rename_names(RenameSession& s, std::string_view clipboard);

// What a rename's end no longer needs: a path or more per pair, for the
// caller to free where the freeing keeps no one waiting.
struct FinishedRenameLeftovers {
  std::optional<PendingRename> pending;
  std::optional<RenameFinishGuess> guess;
  RenameRemapper remapper;
};

// The pending rename's job ended: the pairs that are done (checked from the
// shallowest), items and rows carried along, typed names dropped, the note
// "Renamed {0}". `undo_entry` is the rename's own undo entry, if any. With
// `all_done` (the job renamed every pair) nothing is checked on the disk.
FinishedRenameLeftovers finish_pending_rename(RenameSession& s,
                                              const std::function<bool(std::string_view)>& exists,
                                              std::optional<int64_t> undo_entry, bool all_done = false);
// Works out the pending rename's end ahead (see RenameFinishGuess); nothing
// when there is none or it is worked out already.
void guess_pending_rename_finish(RenameSession& s);
// The same for the pairs of a rename of those items and rows, on any thread.
RenameFinishGuess guess_rename_finish(const RenamePairs& pairs, const std::vector<core::RenameSource>& items,
                                      const std::vector<core::RenameSource>& rows);
// Takes an end worked out apart from the session for the job's rename; false
// (the guess dropped) when that job's rename is no longer the one pending or
// its end is worked out already.
bool take_rename_finish_guess(RenameSession& s, std::string_view job, RenameFinishGuess&& guess);
// The undo job ended: the old items and rows come back when all are there again.
void finish_rename_undo(RenameSession& s, const std::function<bool(std::string_view)>& exists);

// Rule fields as the dialog holds them: a number as typed ("12", " -3 ",
// "+7"; anything else reads as 1) and the digits clamped to 1..9.
int64_t rename_number_from_text(std::string_view text);
uint8_t rename_width_from_text(std::string_view text);

// One line for the recent-renames menu: "IMG_*  →  Photo [#], numbered".
std::string rename_rule_summary(const core::RenameSpec& spec);

// The pattern codes of the Codes menu: (code, English description).
struct RenameToken {
  std::string_view code, description;
};
extern const std::array<RenameToken, 15> RENAME_TOKENS;

}  // namespace orv::app
