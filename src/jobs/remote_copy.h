// Copy and move jobs to, from and between servers: the whole tree is planned
// first on the job's thread (conflict questions, folders made on the target
// side, renames for a move within one server), then its files are
// transferred on several connections at once, those a server refused are
// tried once more one at a time, the originals of a move are removed, and
// the job reports. No undo record is kept for these jobs.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "jobs/remote_items.h"
#include "jobs/runner.h"

namespace orv::jobs {

// A plain copy or move whose destination or any source is a server address.
JobOutcome run_remote_transfer(JobContext& ctx, bool move, const std::vector<std::string>& sources,
                               const std::string& dest);

// Files and bytes at or below the place; unreadable places count nothing.
// Ends early (with what it counted) when the job is stopped.
std::pair<uint64_t, uint64_t> count_location(const Endpoint& place, const JobControl& control);

// The place itself when nothing is there, else the first free numbered name
// beside it ("report (2).txt"); a folder's name is not split at a dot. A name
// whose look-up fails counts as free.
Endpoint free_target_location(const Endpoint& target, bool is_folder);

// Folders deeper than this below a copied item are not walked (a link that
// leads back up would otherwise never end).
inline constexpr int kMaxTransferDepth = 256;

}  // namespace orv::jobs
