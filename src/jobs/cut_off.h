// Jobs cut off by the end of the program (kill -9, a power loss): what their
// write-ahead names in the undo record came to on the disk, so that the next
// start (and, should that fail, the undo itself) knows every item they made
// and removes the hidden partial files they left.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/spec.h"
#include "store/store.h"

namespace orv::jobs {

// What a cut-off job made that its record didn't hold yet, each item once.
struct FoundMade {
  std::vector<PathPair> pairs;         // copies made (a copy), items moved (a move)
  std::vector<PathPair> copies;        // a move's copies whose sources stayed
  std::vector<std::string> dirs;       // folders it made
  std::vector<std::string> replaced;   // items whose place one of its items took
  std::vector<PathPair> aside;         // existing items it renamed out of the way (former, new)
  uint64_t partials_removed = 0;       // hidden partial files removed
};

// Reads the record's write-ahead names ("intents") of a "copy" or "move"
// record against the disk. A name counts as the job's item only as the job
// would have left it: a copy with its source's size and time (a link for a
// link, a folder for a folder, with what inside it is the copies of the
// source's items), a moved item gone from its source. The partial files a
// copy or download writes beside a named item ("." name ".orv-copy-…",
// ".orv-part-…", ".orv-link-…") are removed.
FoundMade find_made(std::string_view action, const nlohmann::json& items);

// The record with what find_made found added to its members and its
// write-ahead names gone.
nlohmann::json with_found(std::string_view action, const nlohmann::json& items, const FoundMade& found);

// What the start-up did with one cut-off job's record.
struct SettledJob {
  std::string job_id;
  uint64_t finished = 0;             // items finished (its undo takes them back, but a server transfer's)
  uint64_t removed = 0;              // partial files removed
  bool undoable = false;             // its record stays and holds something to take back
};

// Settles every record that a cut-off job left (store_cut_off_undo_entries):
// what it made goes into the record, with a file-log row per item, and the
// record takes the time its job was cut off, so that Ctrl+Z takes it back
// before any older job (also when it had made nothing yet). A server
// transfer's, which only names its downloads for their partial files, goes.
// `job_ids`: the jobs the start-up just closed as cut off.
std::vector<SettledJob> settle_cut_off_jobs(const store::Store& store, const std::vector<std::string>& job_ids);

}  // namespace orv::jobs
