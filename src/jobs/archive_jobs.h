// Jobs that count their work first and then run one long operation: making
// an archive, carrying out a synchronisation, and extracting an archive.
#pragma once
#include <string>
#include <vector>

#include "jobs/runner.h"
#include "jobs/spec.h"

namespace orv::jobs {

JobOutcome run_archive(JobContext& ctx, const spec::Archive& s);
JobOutcome run_sync(JobContext& ctx, const std::vector<SyncOp>& ops, bool delete_first);
JobOutcome run_extract(JobContext& ctx, const std::string& archive, const std::vector<std::string>& items,
                       const std::string& dest);

}  // namespace orv::jobs
