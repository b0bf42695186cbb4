// Secure deletion: every file below the chosen paths is overwritten with
// zeros, cut to nothing, renamed to a fresh id and deleted; the emptied
// folders go afterwards. Links are removed as links, never followed, and a
// file that has other hard links is left alone.
#pragma once
#include <string>
#include <vector>

#include "jobs/runner.h"
#include "sys/expected.h"

namespace orv::jobs {

JobOutcome run_wipe(JobContext& ctx, const std::vector<std::string>& paths);

}  // namespace orv::jobs
