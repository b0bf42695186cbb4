// Copy and move jobs on this PC: the row, the count, the walk through the
// copy engine with progress and conflict questions, the administrator
// question for refused items, the file log, the undo record and the final text.
#pragma once
#include <string>
#include <vector>

#include "core/location.h"
#include "jobs/runner.h"
#include "records/options.h"

namespace orv::jobs {

// `kind` is JobKind::Copy or JobKind::Move; the items and the folder are
// in the place of this computer's folders (see runs_here).
JobOutcome run_local_copy_move(JobContext& ctx, JobKind kind, const std::vector<core::Location>& sources,
                               const core::Location& dest, const records::CopyOptions& options);

}  // namespace orv::jobs
