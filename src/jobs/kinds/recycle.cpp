// Sending items to the Recycle Bin, and deleting files by name below folders.
#include "jobs/delete_jobs.h"
#include "jobs/kinds.h"
#include "jobs/recycle.h"

namespace orv::jobs {

// Servers have no Recycle Bin: their items are deleted.
JobOutcome run_kind(JobContext& ctx, spec::Recycle& s) {
  if (any_server_address(s.paths)) return run_server_delete(ctx, s.paths);
  return run_recycle(ctx, s.paths);
}

JobOutcome run_kind(JobContext& ctx, spec::DeleteByName& s) { return run_delete_by_name(ctx, s.folders, s.names); }

}  // namespace orv::jobs
