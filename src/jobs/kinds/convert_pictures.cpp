// Picture conversion.
#include "jobs/attribute_jobs.h"
#include "jobs/kinds.h"

namespace orv::jobs {

// Reached through run_job_kind's visit; run_convert_pictures does the work, and its outcome is
// returned unchanged.
JobOutcome run_kind(JobContext& ctx, spec::ConvertPictures& s) { return run_convert_pictures(ctx, s.sources, s.dest, s.options); }

}  // namespace orv::jobs
