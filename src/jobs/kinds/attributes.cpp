// Attribute and date changes.
#include "jobs/attribute_jobs.h"
#include "jobs/kinds.h"

namespace orv::jobs {

JobOutcome run_kind(JobContext& ctx, spec::Attributes& s) { return run_attributes(ctx, s.change, s.paths); }

}  // namespace orv::jobs
