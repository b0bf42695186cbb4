// Making archives.
#include "jobs/archive_jobs.h"
#include "jobs/kinds.h"

namespace orv::jobs {

JobOutcome run_kind(JobContext& ctx, spec::Archive& s) { return run_archive(ctx, s); }

}  // namespace orv::jobs
