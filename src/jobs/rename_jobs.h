// Renames (local batches or on a server), new folders (local or on a
// server) and links made in a folder.
#pragma once
#include <string>
#include <vector>

#include "jobs/runner.h"
#include "vfs/links.h"

namespace orv::jobs {

JobOutcome run_rename(JobContext& ctx, const std::vector<PathPair>& pairs);
JobOutcome run_new_folders(JobContext& ctx, const std::string& base, const std::vector<std::string>& names);
JobOutcome run_link(JobContext& ctx, const std::vector<std::string>& sources, const std::string& dest,
                    vfs::LinkKind kind);

}  // namespace orv::jobs
