// Permanent deletion, on this PC or on a server.
#include "jobs/delete_jobs.h"
#include "jobs/kinds.h"

namespace orv::jobs {

JobOutcome run_kind(JobContext& ctx, spec::Delete& s) {
  if (any_server_address(s.paths)) return run_server_delete(ctx, s.paths);
  return run_local_delete(ctx, s.paths);
}

}  // namespace orv::jobs
