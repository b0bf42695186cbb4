// Saving details.
#include "jobs/attribute_jobs.h"
#include "jobs/kinds.h"

namespace orv::jobs {

// Passes the paths and changes on; run_details' outcome is the job's.
JobOutcome run_kind(JobContext& ctx, spec::Details& s) { return run_details(ctx, s.paths, s.changes); }

}  // namespace orv::jobs
