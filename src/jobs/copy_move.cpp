// Copies and moves: on this PC, or to, from and between servers.
#include "core/path.h"
#include "jobs/kinds.h"
#include "jobs/local_copy.h"
#include "jobs/remote_copy.h"

namespace orv::jobs {
namespace {

bool any_server(const std::vector<std::string>& sources, const std::string& dest) {
  if (core::is_server_address(dest)) return true;
  for (const auto& s : sources)
    if (core::is_server_address(s)) return true;
  return false;
}

}  // namespace

JobOutcome run_kind(JobContext& ctx, spec::Copy& s) {
  if (any_server(s.sources, s.dest)) return run_remote_transfer(ctx, /*move=*/false, s.sources, s.dest);
  return run_local_copy_move(ctx, JobKind::Copy, s.sources, s.dest, {});
}

JobOutcome run_kind(JobContext& ctx, spec::Move& s) {
  if (any_server(s.sources, s.dest)) return run_remote_transfer(ctx, /*move=*/true, s.sources, s.dest);
  return run_local_copy_move(ctx, JobKind::Move, s.sources, s.dest, {});
}

JobOutcome run_kind(JobContext& ctx, spec::CopyWithOptions& s) {
  return run_local_copy_move(ctx, s.is_move ? JobKind::Move : JobKind::Copy, s.sources, s.dest, s.options);
}

}  // namespace orv::jobs
