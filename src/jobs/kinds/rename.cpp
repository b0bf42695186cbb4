// Renames, on this PC or on a server.
#include "jobs/kinds.h"
#include "jobs/rename_jobs.h"

namespace orv::jobs {

JobOutcome run_kind(JobContext& ctx, spec::Rename& s) { return run_rename(ctx, s.pairs); }

}  // namespace orv::jobs
