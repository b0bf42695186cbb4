// New folders, on this PC or on a server.
#include "jobs/kinds.h"
#include "jobs/rename_jobs.h"

namespace orv::jobs {

JobOutcome run_kind(JobContext& ctx, spec::NewFolders& s) { return run_new_folders(ctx, s.base, s.names); }

}  // namespace orv::jobs
