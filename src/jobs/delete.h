// Permanent deletions: local items through the shell, and items on servers.
#pragma once
#include <string>
#include <vector>

#include "core/location.h"
#include "jobs/runner.h"

namespace orv::jobs {

JobOutcome run_local_delete(JobContext& ctx, const std::vector<core::Location>& items);
// Deletes server items one by one through their place's operations; the
// first failure ends the job, and so does a stop (after the item in work).
JobOutcome run_server_delete(JobContext& ctx, const std::vector<core::Location>& items);

}  // namespace orv::jobs
