// Permanent deletions: local items through the shell, and items on servers.
#pragma once
#include <string>
#include <vector>

#include "jobs/runner.h"

namespace orv::jobs {

JobOutcome run_local_delete(JobContext& ctx, const std::vector<std::string>& paths);
// Deletes server items one by one; the first failure ends the job, and so
// does a stop (after the item in work).
JobOutcome run_server_delete(JobContext& ctx, const std::vector<std::string>& paths);

}  // namespace orv::jobs
