// Copy and move jobs on this PC: the row, the count, the walk through the
// copy engine with progress and conflict questions, the administrator
// question for refused items, the file log, the undo record and the final text.
#pragma once
#include <string>
#include <vector>

#include "jobs/runner.h"
#include "records/options.h"

namespace orv::jobs {

// `kind` is JobKind::Copy or JobKind::Move.
JobOutcome run_local_copy_move(JobContext& ctx, JobKind kind, const std::vector<std::string>& sources,
                               const std::string& dest, const records::CopyOptions& options);

}  // namespace orv::jobs
