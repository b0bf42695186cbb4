// Undo: the short names of undo records, and carrying one record out
// backwards as the work of an undo job.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/item_steps.h"
#include "jobs/runner.h"
#include "shell/fileops.h"
#include "store/jobs.h"

namespace orv::sys {
class HeldTrees;
class OpenFolder;
}  // namespace orv::sys

namespace orv::jobs {

// The name the undo log shows for a record: "Copy", "{0} of {1}" with a
// count of its items, or an unknown action as it stands.
std::string describe_undo_entry(std::string_view action, const nlohmann::json& items);

// Takes one record back and marks it undone, whatever came of it. Writes the
// undo job's row (kind "rename", spec {"undo": id}). `name_older`: when a
// later job still stands, the text names the job it undid, its folder and time.
JobOutcome run_undo(JobContext& ctx, store::UndoEntry entry, bool name_older = false);

// True for the record of a copy or move whose every change replaced an item:
// nothing of it can be taken back (it is listed as one that can't be undone).
bool undo_takes_nothing_back(std::string_view action, const nlohmann::json& items);

// The record's `pairs` and `recycled`; empty when the member doesn't read.
std::vector<PathPair> undo_pairs(const nlohmann::json& items);
std::vector<shell::RecycledItem> undo_recycled_items(const nlohmann::json& items);

// "Undid copy of {0}" with the count text.
std::string undid_copy_text(uint64_t n);

// Records an item made in a folder outside of a job (a new folder, a new
// file, an item from a template), so that Ctrl+Z takes it back while it is
// still as it was made: an empty folder as a new folder, anything else with
// what it is (and each item inside it).
void record_new_item(const store::Store& store, const std::string& path);

// Puts a moved item back at its former path (its folders made as needed);
// nothing at the former path is ever replaced. The failure's text:
// "cancelled" when the job was stopped, the item kept at both places, access
// denied, or the copy engine's own. With `held`, the former folder is
// entered (made where missing) in the folders it holds, and the item goes
// into it there: never through a link put in one's place meanwhile. With
// `from`, the item's folder held open by the caller, the item is taken by
// its name there (with what it holds), not by its path.
StepResult copy_back(std::string_view current, std::string_view former, JobControl& control,
                     sys::HeldTrees* held = nullptr, const sys::OpenFolder* from = nullptr);

// Writes the item's former details back (failures ignored) and gives its
// own values the former text, or removes them when there was none. Fails
// only with the text of that last step. With `in`, the item's folder held
// open, the item is looked for and its own values written by its name there.
StepResult restore_item_details(std::string_view path, const std::vector<DetailPair>& before,
                                const std::optional<std::string>& stream, const sys::OpenFolder* in = nullptr);

}  // namespace orv::jobs
