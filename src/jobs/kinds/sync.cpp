// Carrying out a synchronisation.
#include "jobs/archive_jobs.h"
#include "jobs/kinds.h"

namespace orv::jobs {

JobOutcome run_kind(JobContext& ctx, spec::Sync& s) { return run_sync(ctx, s.ops, s.delete_first); }

}  // namespace orv::jobs
