// Copies and moves: on this PC, or to, from and between servers.
#include "jobs/kinds.h"
#include "jobs/local_copy.h"
#include "jobs/remote_copy.h"
#include "jobs/remote_items.h"

namespace orv::jobs {

// Within the place of this computer's folders the copy engine works on its
// own; between two places the items go through the places' operations.

JobOutcome run_kind(JobContext& ctx, spec::Copy& s) {
  if (!runs_here(s.sources, s.dest)) return run_remote_transfer(ctx, /*move=*/false, s.sources, s.dest);
  return run_local_copy_move(ctx, JobKind::Copy, s.sources, s.dest, {});
}

JobOutcome run_kind(JobContext& ctx, spec::Move& s) {
  if (!runs_here(s.sources, s.dest)) return run_remote_transfer(ctx, /*move=*/true, s.sources, s.dest);
  return run_local_copy_move(ctx, JobKind::Move, s.sources, s.dest, {});
}

JobOutcome run_kind(JobContext& ctx, spec::CopyWithOptions& s) {
  return run_local_copy_move(ctx, s.is_move ? JobKind::Move : JobKind::Copy, s.sources, s.dest, s.options);
}

}  // namespace orv::jobs
