// Sending local items to the Recycle Bin: the recycle job, the search by name
// whose matches go there, and the deletion step of a synchronisation.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/location.h"
#include "jobs/runner.h"
#include "shell/fileops.h"

namespace orv::jobs {

// Recycles the paths in one batch, logs and records for undo every item
// that went (also when the shell failed part-way) and words the outcome.
JobOutcome run_recycle(JobContext& ctx, const std::vector<core::Location>& items);

// Finds the files matching the name patterns below the folders (links to
// folders are not entered) and recycles them.
JobOutcome run_delete_by_name(JobContext& ctx, const std::vector<std::string>& folders, const std::string& names);

class FoldersAhead;

// The names a job's record gives the items it is about to recycle, each
// after the name of its folder (FoldersAhead; `folders` when the job names
// folders for other items too).
std::vector<UndoIntent> recycle_intents(const std::vector<std::string>& paths, FoldersAhead* folders = nullptr);

// The deletion step of a synchronisation: does nothing once `failure` is
// set or with nothing to remove; else recycles the items and records those
// that went, or sets `failure`.
void recycle_and_record(shell::WindowHandle owner, const std::vector<std::string>& items,
                        std::optional<std::string>& failure, std::vector<shell::RecycledItem>& recorded);

}  // namespace orv::jobs
