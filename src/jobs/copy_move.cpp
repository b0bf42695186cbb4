// Copies and moves: on this PC, or to, from and between servers.
#include "jobs/kinds.h"
#include "jobs/local_copy.h"
#include "jobs/remote_copy.h"
#include "jobs/remote_items.h"

namespace orv::jobs {
namespace {

// Between folders of this computer the copy is local; with a server at either end it goes through it.
bool through_servers(const std::vector<std::string>& sources, const std::string& dest) {
  return !all_nearby({dest}) || !all_nearby(sources);
}

}  // namespace

JobOutcome run_kind(JobContext& ctx, spec::Copy& s) {
  if (through_servers(s.sources, s.dest)) return run_remote_transfer(ctx, /*move=*/false, s.sources, s.dest);
  return run_local_copy_move(ctx, JobKind::Copy, s.sources, s.dest, {});
}

JobOutcome run_kind(JobContext& ctx, spec::Move& s) {
  if (through_servers(s.sources, s.dest)) return run_remote_transfer(ctx, /*move=*/true, s.sources, s.dest);
  return run_local_copy_move(ctx, JobKind::Move, s.sources, s.dest, {});
}

JobOutcome run_kind(JobContext& ctx, spec::CopyWithOptions& s) {
  return run_local_copy_move(ctx, s.is_move ? JobKind::Move : JobKind::Copy, s.sources, s.dest, s.options);
}

}  // namespace orv::jobs
