// Extracting archives.
#include "jobs/archive_jobs.h"
#include "jobs/kinds.h"

namespace orv::jobs {

// Passes archive, items and destination on; run_extract's outcome is the job's.
JobOutcome run_kind(JobContext& ctx, spec::Extract& s) { return run_extract(ctx, s.archive, s.items, s.dest); }

}  // namespace orv::jobs
