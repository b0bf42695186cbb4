// Attribute jobs (bits and dates, optionally below folders), details jobs
// (properties and the own values) and picture conversions: lists of items
// treated one by one.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "jobs/runner.h"
#include "jobs/spec.h"

namespace orv::jobs {

// The paths and, when recursive, everything below those that are folders
// (links are not entered); each item before the items inside it.
// A folder whose items can't be listed goes into `unlisted` with the reason.
std::vector<std::string> attribute_targets(const std::vector<std::string>& paths, bool recursive,
                                           std::vector<std::pair<std::string, std::string>>* unlisted = nullptr);

JobOutcome run_attributes(JobContext& ctx, const AttrChange& change, const std::vector<std::string>& paths);
JobOutcome run_details(JobContext& ctx, const std::vector<std::string>& paths,
                       const std::vector<shell::PropertyEdit>& changes);
JobOutcome run_convert_pictures(JobContext& ctx, const std::vector<std::string>& sources, const std::string& dest,
                                const records::ConvertOptions& options);

}  // namespace orv::jobs
