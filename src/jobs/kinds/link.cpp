// Links made in a folder.
#include "jobs/kinds.h"
#include "jobs/rename_jobs.h"

namespace orv::jobs {

JobOutcome run_kind(JobContext& ctx, spec::Link& s) { return run_link(ctx, s.sources, s.dest, s.kind); }

}  // namespace orv::jobs
