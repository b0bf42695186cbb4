// Copy and move jobs to, from and between servers: the whole tree is planned
// first on the job's thread (conflict questions, folders made on the target
// side, renames for a move within one server), then its files are
// transferred on several connections at once, those a server refused are
// tried once more one at a time, the originals of a move are removed, and
// the job reports. No undo record is kept for these jobs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/location.h"
#include "jobs/runner.h"
#include "sys/expected.h"

namespace orv::jobs {

// A plain copy or move between two places (a server at either end).
JobOutcome run_remote_transfer(JobContext& ctx, bool move, const std::vector<core::Location>& sources,
                               const core::Location& dest);

// The location of a source or a destination of these jobs: a path of this PC
// (never read as a place inside an archive) or a server's address; else the
// failure "{0} isn't a server's address".
sys::Expected<core::Location, std::string> transfer_location(const core::Location& given);

// Files and bytes at or below the item; unreadable items count nothing.
// Ends early (with what it counted) when the job is stopped.
std::pair<uint64_t, uint64_t> count_location(const core::Location& item, const JobControl& control);

// The item itself when nothing is there, else the first free numbered name
// beside it ("report (2).txt"); a folder's name is not split at a dot. A name
// whose look-up fails counts as free.
core::Location free_target_location(const core::Location& target, bool is_folder);

// Removes the hidden files that the uploads of server transfers cut off
// left (SettledJob::server_leftovers): each one only where it still has its
// hidden name, what can't be reached or removed staying as it is. Those
// still there to be tried again (a server out of reach or not signed in to).
std::vector<std::string> remove_server_leftovers(const std::vector<std::string>& locations);

// Folders deeper than this below a copied item are not walked (a link that
// leads back up would otherwise never end).
inline constexpr int kMaxTransferDepth = 256;

}  // namespace orv::jobs
