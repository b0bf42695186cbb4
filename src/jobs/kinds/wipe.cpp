// Secure deletion.
#include "jobs/kinds.h"
#include "jobs/secure_delete.h"

namespace orv::jobs {

JobOutcome run_kind(JobContext& ctx, spec::Wipe& s) { return run_wipe(ctx, s.paths); }

}  // namespace orv::jobs
